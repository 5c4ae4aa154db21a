#include "batch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "io.h"
#include "kevris/design/choice_rules.h"

namespace kevris::cli {
namespace {

// Splits standard input into lines and lines into tab-separated columns while reading, so that
// memory is bounded by the longest column kept: columns past the ones wanted are only counted.
class ColumnReader {
 public:
  // Called as each kept column is complete, with its index and text.
  using ColumnDone = std::function<void(std::size_t index, const std::string& text)>;

  // Reads one line, keeping its first `keep` columns. False at the end of the input. A kept
  // column longer than `most` bytes is handed to `done` as soon as it is, cut there.
  bool NextLine(std::size_t keep, const ColumnDone& done = nullptr,
                std::size_t most = std::numeric_limits<std::size_t>::max()) {
    count_ = 0;
    if (columns_.size() < keep && keep != kKeepAll) columns_.resize(keep);
    std::size_t column = 0;
    bool anyByte = false;
    StartColumn(column, keep);
    for (;;) {
      if (block_.empty()) {
        block_ = input_.Next();
        if (block_.empty()) {
          if (!anyByte) return false;
          FinishColumn(column, keep, done);
          return true;
        }
      }
      anyByte = true;
      std::size_t i = 0;
      while (i < block_.size() && block_[i] != '\t' && block_[i] != '\n') ++i;
      if (column < keep) {
        std::string& text = columns_[column];
        // Up to one byte past `most`, so that a text cut there is known to be longer.
        const std::size_t room = text.size() > most ? 0 : most - text.size();
        if (text.size() <= most) text.append(block_.data(), room < i ? room + 1 : i);
        if (text.size() > most && done) done(column, text);
      }
      if (i == block_.size()) {
        block_ = {};
        continue;
      }
      const char separator = block_[i];
      block_.remove_prefix(i + 1);
      if (separator == '\n') {
        // Files saved on Windows end their lines with CR LF.
        if (column < keep && !columns_[column].empty() && columns_[column].back() == '\r')
          columns_[column].pop_back();
        FinishColumn(column, keep, done);
        return true;
      }
      FinishColumn(column, keep, done);
      StartColumn(++column, keep);
    }
  }

  std::size_t Count() const { return count_; }
  const std::string& Column(std::size_t index) const { return columns_[index]; }
  // The column's text moved out: a long one is never held twice.
  std::string TakeColumn(std::size_t index) { return std::move(columns_[index]); }
  bool Blank() const { return count_ == 1 && !columns_.empty() && columns_[0].empty(); }

  static constexpr std::size_t kKeepAll = std::numeric_limits<std::size_t>::max();

 private:
  void StartColumn(std::size_t column, std::size_t keep) {
    if (column >= keep) return;
    if (column >= columns_.size()) columns_.resize(column + 1);
    columns_[column].clear();
  }
  void FinishColumn(std::size_t column, std::size_t keep, const ColumnDone& done) {
    count_ = column + 1;
    if (column < keep && done) done(column, columns_[column]);
  }

  InputBlocks input_;
  std::string_view block_;
  std::vector<std::string> columns_;
  std::size_t count_ = 0;
};

[[noreturn]] void BatchError(long lineNumber, const std::string& problem) {
  StandardOutput().Flush();
  std::fprintf(stderr, "kevris-cli: line %ld: %s\n", lineNumber,
               design::Printable(problem, kMostMessageBytes).c_str());
  std::exit(kExitUsage);
}

}  // namespace

int RunBatch(Buttons buttons, const FieldTexts& base) {
  Output& out = StandardOutput();
  const std::vector<Field> outputs = OutputsOf(buttons);
  std::string row;
  for (Field field : outputs) row += design::FieldName(field) + '\t';
  row += "error\n";

  // The header: every column is checked as soon as it is read, a long one before it is read
  // whole (no name is near 256 bytes). A header can name each of the eleven input fields once,
  // so it never holds more than eleven columns.
  constexpr std::size_t kMostColumnName = 256;
  ColumnReader reader;
  std::vector<Field> columnFields;
  long lineNumber = 0;
  if (reader.NextLine(
          ColumnReader::kKeepAll,
          [&](std::size_t, const std::string& name) {
            const TypedField* input = FindColumn(name);
            if (input == nullptr) BatchError(1, "unknown column '" + design::Printable(name) + "'");
            for (Field seen : columnFields)
              if (seen == input->field)
                BatchError(1, "column '" + design::Printable(name) + "' given twice");
            columnFields.push_back(input->field);
          },
          kMostColumnName)) {
    lineNumber = 1;
  }
  out.Write(row);  // only once the header is known good: a bad one gives no output at all
  out.BeginRecord();

  FieldTexts fields;
  Outcome outcome;
  std::array<const std::string*, design::kFieldCount + 1> written{};
  while (reader.NextLine(columnFields.size())) {
    ++lineNumber;
    if (reader.Blank()) continue;  // editors leave empty lines; they are not cases
    if (reader.Count() != columnFields.size()) {
      BatchError(lineNumber, "expected " + std::to_string(columnFields.size()) +
                                 " columns, found " + std::to_string(reader.Count()));
    }
    fields = base;
    for (std::size_t c = 0; c < columnFields.size(); ++c)
      fields[columnFields[c]] = reader.TakeColumn(c);
    Press(buttons, fields, outcome);
    // The case's texts are done with; a long one leaves memory before its message is written.
    for (Field field : columnFields) std::string().swap(fields[field]);

    written.fill(nullptr);
    for (const auto& [field, text] : outcome.written)
      written[static_cast<std::size_t>(field)] = &text;
    row.clear();
    for (Field field : outputs) {
      if (const std::string* text = written[static_cast<std::size_t>(field)]) row += *text;
      row += '\t';
    }
    // The message goes out after the row, not through it: it can be as long as the line.
    out.BeginRecord();
    out.Write(row);
    if (outcome.failure) out.Write(*outcome.failure);
    out.Write("\n");
  }
  out.Flush();
  return kExitSuccess;
}

}  // namespace kevris::cli

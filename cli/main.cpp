// kevris-cli: the window's two calculations from the command line, one case or a batch.
//
//   kevris-cli core --power 100 --frequency 50 --steel-fill 0,95 --copper-fill 0,25
//                   --flux-density 1
//   Edit6	Требуемая мощность:165,067916255101
//   Edit9	120
//   Edit17	2,54823595718813
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/calculations.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace {

using kevris::Field;

enum class Command { Core, Windings, Both };

// The input fields, with the text each holds when the window opens.
struct InputField {
  Field field;
  const char* option;  // --editN
  const char* alias;   // readable option name
  const char* startText;
  const char* meaning;
};

constexpr std::array<InputField, 11> kInputs{{
    {Field::Edit1, "edit1", "power", "", "output power of the amplifier, W"},
    {Field::Edit2, "edit2", "frequency", "", "lowest working frequency, whole Hz (50-80 usual)"},
    {Field::Edit3, "edit3", "steel-fill", "", "fill factor of the core with steel (0,9-0,95)"},
    {Field::Edit4, "edit4", "copper-fill", "",
     "fill factor of the window with copper (0,19-0,27 by power)"},
    {Field::Edit5, "edit5", "flux-density", "", "flux density, T (0,7-1,1 by power)"},
    {Field::Edit7, "edit7", "core-area", "12", "cross-section area of the core, cm^2"},
    {Field::Edit8, "edit8", "window-area", "10", "window area of the core, cm^2"},
    {Field::Edit10, "edit10", "valve-load", "",
     "optimal load resistance of the output valves, Ohm"},
    {Field::Edit11, "edit11", "load", "", "load resistance, Ohm"},
    {Field::Edit12, "edit12", "parallel", "2", "number of parallel windings"},
    {Field::Edit17, "edit17", "current-density", "",
     "current density (written by core, read by windings)"},
}};

constexpr std::array<Field, 3> kCoreOutputs{Field::Edit6, Field::Edit9, Field::Edit17};
constexpr std::array<Field, 4> kWindingOutputs{Field::Edit13, Field::Edit14, Field::Edit15,
                                               Field::Edit16};

constexpr int kFieldSlots = 18;  // indexed by field number

const char kUsage[] =
    "usage: kevris-cli core|windings|both [--editN TEXT | --ALIAS TEXT]... [--batch]\n"
    "       kevris-cli --help\n";

void PrintHelp() {
  std::string help = kUsage;
  help +=
      "\n"
      "Runs the calculations of the kevris window. Numbers use a decimal comma.\n"
      "\n"
      "Commands:\n"
      "  core       required core power (Edit6), power the core offers (Edit9) and\n"
      "             current density (Edit17): the left-hand button\n"
      "  windings   turns and wire diameters of primary and secondary (Edit13-Edit16):\n"
      "             the right-hand button\n"
      "  both       core, then windings reading the Edit17 text core wrote\n"
      "\n"
      "Fields (--editN TEXT or --editN=TEXT; TEXT is taken byte for byte):\n";
  for (const InputField& input : kInputs) {
    char line[200];
    std::snprintf(line, sizeof line, "  --%-7s --%-16s %s%s%s%s\n", input.option, input.alias,
                  input.meaning, *input.startText ? " [\"" : "", input.startText,
                  *input.startText ? "\"]" : "");
    help += line;
  }
  help +=
      "  A field not given holds the text it has when the window opens (shown in brackets).\n"
      "\n"
      "Output: one line per field written, in the order written: EditN, a tab, the text.\n"
      "A failure prints the lines already written, then the window's message on standard\n"
      "error, and exits with status 1. Usage errors exit with status 2.\n"
      "\n"
      "--batch  reads tab-separated cases from standard input: a header line naming input\n"
      "         columns (Edit1... or aliases), then one case per line; options given on the\n"
      "         command line fill the fields no column names. Writes a header of the\n"
      "         fields the command writes plus 'error', then one row per case: the texts\n"
      "         written (empty where not written) and the failure message (empty if none).\n"
      "         A malformed line stops the batch with status 2.\n"
      "\n"
      "Example:\n"
      "  kevris-cli both --power 100 --frequency 50 --steel-fill 0,95 --copper-fill 0,25 \\\n"
      "                  --flux-density 1 --valve-load 5000 --load 8\n";
  std::fputs(help.c_str(), stdout);
}

[[noreturn]] void UsageError(const std::string& problem) {
  std::fprintf(stderr, "kevris-cli: %s\n%s", problem.c_str(), kUsage);
  std::fflush(stdout);
  std::exit(2);
}

const InputField* FindInput(std::string_view name) {
  for (const InputField& input : kInputs)
    if (name == input.option || name == input.alias) return &input;
  return nullptr;
}

// A column name of a batch header: EditN (any case of "edit") or an alias.
const InputField* FindColumn(std::string_view name) {
  if (name.size() > 4 && (name.substr(0, 4) == "Edit" || name.substr(0, 4) == "edit")) {
    std::string lowered = "edit";
    lowered += name.substr(4);
    return FindInput(lowered);
  }
  for (const InputField& input : kInputs)
    if (name == input.alias) return &input;
  return nullptr;
}

// The texts of all seventeen fields for one case.
struct Fields {
  std::array<std::string, kFieldSlots> text;
  std::string& operator[](Field f) { return text[static_cast<std::size_t>(f)]; }
  const std::string& operator[](Field f) const { return text[static_cast<std::size_t>(f)]; }
};

struct Outcome {
  std::vector<std::pair<Field, std::string>> written;
  std::optional<std::string> failure;  // as the window shows it
};

// Presses the buttons the command names, writing each result into `fields` as the window does.
void Run(Command command, Fields& fields, Outcome& outcome) {
  outcome.written.clear();
  outcome.failure.reset();
  const kevris::FieldWriter write = [&](Field field, const std::string& text) {
    fields[field] = text;
    outcome.written.emplace_back(field, text);
  };
  try {
    if (command != Command::Windings) {
      kevris::CalculateCore(
          {fields[Field::Edit1], fields[Field::Edit2], fields[Field::Edit3], fields[Field::Edit4],
           fields[Field::Edit5], fields[Field::Edit7], fields[Field::Edit8]},
          write);
    }
    if (command != Command::Core) {
      kevris::CalculateWindings(
          {fields[Field::Edit17], fields[Field::Edit10], fields[Field::Edit11],
           fields[Field::Edit12], fields[Field::Edit7], fields[Field::Edit3], fields[Field::Edit5],
           fields[Field::Edit2], fields[Field::Edit1]},
          write);
    }
  } catch (const kevris::Exception& failure) {
    outcome.failure = kevris::FailureDisplayText(failure.Message());
  }
}

std::vector<Field> OutputsOf(Command command) {
  std::vector<Field> outputs;
  if (command != Command::Windings)
    outputs.insert(outputs.end(), kCoreOutputs.begin(), kCoreOutputs.end());
  if (command != Command::Core)
    outputs.insert(outputs.end(), kWindingOutputs.begin(), kWindingOutputs.end());
  return outputs;
}

std::string FieldName(Field field) { return "Edit" + std::to_string(static_cast<int>(field)); }

// Reads lines of any length from a stream, one buffer reused: memory stays constant.
class LineReader {
 public:
  explicit LineReader(std::FILE* in) : in_(in) {}
  bool Next(std::string& line) {
    line.clear();
    for (;;) {
      if (pos_ == end_) {
        end_ = std::fread(buffer_.data(), 1, buffer_.size(), in_);
        pos_ = 0;
        if (end_ == 0) return !line.empty();
      }
      const char* start = buffer_.data() + pos_;
      const void* newline = std::memchr(start, '\n', end_ - pos_);
      if (newline != nullptr) {
        const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(newline) - start);
        line.append(start, n);
        pos_ += n + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();  // files saved on Windows
        return true;
      }
      line.append(start, end_ - pos_);
      pos_ = end_;
    }
  }

 private:
  std::FILE* in_;
  std::array<char, 1 << 16> buffer_{};
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
};

void SplitTabs(const std::string& line, std::vector<std::string_view>& columns) {
  columns.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string::npos) {
      columns.emplace_back(line.data() + start, line.size() - start);
      return;
    }
    columns.emplace_back(line.data() + start, tab - start);
    start = tab + 1;
  }
}

[[noreturn]] void BatchError(long lineNumber, const std::string& problem) {
  std::fflush(stdout);
  std::fprintf(stderr, "kevris-cli: line %ld: %s\n", lineNumber, problem.c_str());
  std::exit(2);
}

int RunBatch(Command command, const Fields& base) {
  const std::vector<Field> outputs = OutputsOf(command);
  std::string out;
  for (Field field : outputs) out += FieldName(field) + '\t';
  out += "error\n";

  LineReader reader(stdin);
  std::string line;
  std::vector<std::string_view> columns;
  std::vector<Field> columnFields;
  long lineNumber = 0;
  if (reader.Next(line)) {
    ++lineNumber;
    SplitTabs(line, columns);
    for (std::string_view name : columns) {
      const InputField* input = FindColumn(name);
      if (input == nullptr) BatchError(lineNumber, "unknown column '" + std::string(name) + "'");
      for (Field seen : columnFields)
        if (seen == input->field)
          BatchError(lineNumber, "column '" + std::string(name) + "' given twice");
      columnFields.push_back(input->field);
    }
  }

  Fields fields;
  Outcome outcome;
  std::array<const std::string*, kFieldSlots> written{};
  while (reader.Next(line)) {
    ++lineNumber;
    SplitTabs(line, columns);
    if (columns.size() != columnFields.size()) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      BatchError(lineNumber, "expected " + std::to_string(columnFields.size()) +
                                 " columns, found " + std::to_string(columns.size()));
    }
    fields = base;
    for (std::size_t c = 0; c < columns.size(); ++c) fields[columnFields[c]].assign(columns[c]);
    Run(command, fields, outcome);

    written.fill(nullptr);
    for (const auto& [field, text] : outcome.written)
      written[static_cast<std::size_t>(field)] = &text;
    for (Field field : outputs) {
      if (const std::string* text = written[static_cast<std::size_t>(field)]) out += *text;
      out += '\t';
    }
    if (outcome.failure) out += *outcome.failure;
    out += '\n';
    if (out.size() >= (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The window's texts and hints use a decimal comma; so do we, whatever the locale says.
  kevris::SetDecimalSeparator(',');

  std::optional<Command> command;
  bool batch = false;
  Fields fields;
  std::array<bool, kFieldSlots> given{};
  for (const InputField& input : kInputs) fields[input.field] = input.startText;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) == "--") {
      const std::size_t equals = arg.find('=');
      const std::string_view name =
          arg.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
      if (name == "batch") {
        if (equals != std::string_view::npos) UsageError("--batch takes no value");
        if (batch) UsageError("option --batch given twice");
        batch = true;
        continue;
      }
      const InputField* input = FindInput(name);
      if (input == nullptr) UsageError("unknown option '" + std::string(arg) + "'");
      std::string_view value;
      if (equals != std::string_view::npos) {
        value = arg.substr(equals + 1);
      } else {
        if (i + 1 >= argc) UsageError("option --" + std::string(name) + " needs a text");
        value = argv[++i];
      }
      bool& seen = given[static_cast<std::size_t>(input->field)];
      if (seen) UsageError("field " + FieldName(input->field) + " given twice");
      seen = true;
      fields[input->field].assign(value);
    } else if (!command) {
      if (arg == "core")
        command = Command::Core;
      else if (arg == "windings")
        command = Command::Windings;
      else if (arg == "both")
        command = Command::Both;
      else
        UsageError("unknown command '" + std::string(arg) + "'");
    } else {
      UsageError("unexpected argument '" + std::string(arg) + "'");
    }
  }
  if (!command) UsageError("missing command");

  if (batch) return RunBatch(*command, fields);

  Outcome outcome;
  Run(*command, fields, outcome);
  std::string out;
  for (const auto& [field, text] : outcome.written) out += FieldName(field) + '\t' + text + '\n';
  std::fwrite(out.data(), 1, out.size(), stdout);
  std::fflush(stdout);
  if (outcome.failure) {
    std::fprintf(stderr, "%s\n", outcome.failure->c_str());
    return 1;
  }
  return 0;
}

#include "loaded_design.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "io.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"
#include "kevris/design/core.h"
#include "kevris/design/material.h"
#include "kevris/failures.h"

namespace kevris::cli {
namespace {

bool Given(const Options& options, std::string_view name) {
  for (const auto& setting : options.settings)
    if (setting.first == name) return true;
  return false;
}

// The options as the design library's choice texts, read onto the design file's choices (or
// the defaults) by the one reader that files, the window and the page use.
void ApplySettings(const Options& options, design::Design& d) {
  if (Given(options, "arrangement") && Given(options, "plan"))
    Refuse("give --plan or --arrangement, not both");
  if (Given(options, "material") && Given(options, "mu-r"))
    Refuse("give --material or --mu-r, not both");
  if (Given(options, "core") && Given(options, "tongue"))
    UsageError("give --core or --tongue, not both");
  std::vector<design::ChoiceText> texts;
  for (const auto& [name, value] : options.settings) {
    if (name == "note") {
      d.note = value;
      continue;
    }
    const design::ChoiceRow& row = *design::ChoiceOfOption(name);
    std::string text = name == "single-ended" ? "true" : value;
    // --material names a library grade or a material file; the reader takes the file's content.
    if (name == "material" && design::FindMaterial(value) == nullptr) {
      try {
        text = design::MaterialJson(design::ReadMaterialFile(value), -1);
      } catch (const design::MaterialError& error) {
        Refuse(std::string(error.what()) +
               " (a library material's name, see 'kevris-cli "
               "materials', or a material file)");
      }
    }
    // An empty list would mean "the default" to the reader; on the command line it is a slip.
    if (row.kind != design::ChoiceKind::Flag && value.find_first_not_of(" \t") == std::string::npos)
      Refuse("option --" + name + " needs a value, not '" + design::Printable(value) + "'");
    texts.push_back({std::string(row.key), std::move(text)});
  }
  auto read = design::ReadChoiceTexts(texts, kDecimalComma, d.choices);
  if (const design::ChoiceError* error = std::get_if<design::ChoiceError>(&read))
    Refuse(design::ChoiceProblemText(*error, design::kEnglish, design::ChoiceNaming::Option));
  d.choices = std::get<design::DesignChoices>(std::move(read));
}

}  // namespace

LoadedDesign LoadDesign(const Options& options) {
  LoadedDesign input;
  design::Design& d = input.design;
  if (options.designPath) {
    try {
      d = design::ReadDesignFile(*options.designPath);
    } catch (const design::DesignFileError& error) {
      Refuse(error.what());
    }
    // kevris-cli reads and writes numbers with a decimal comma, as the window does.
    const design::FieldTexts inFile = d.fields;
    d.fields = d.fields.WithFormat(kDecimalComma);
    for (const design::FieldInfo& info : design::FieldTable())
      if (d.fields[info.field] != inFile[info.field])
        input.asInFile.emplace_back(d.fields[info.field], inFile[info.field]);
  }
  for (const auto& [field, text] : options.fieldTexts) {
    // Typed on the command line, the text is quoted as typed.
    const std::string& fromFile = d.fields[field];
    std::erase_if(input.asInFile, [&](const auto& texts) { return texts.first == fromFile; });
    d.fields[field] = text;
  }
  ApplySettings(options, d);
  return input;
}

std::string LoadedDesign::AsInFile(std::string message) const {
  for (const auto& [comma, file] : asInFile) {
    const std::string quoted = "'" + comma + "'";
    if (const std::size_t at = message.find(quoted); at == 0)
      return message.replace(at, quoted.size(), "'" + file + "'");
  }
  return message;
}

void SaveDesign(const std::string& path, design::Design design) {
  design.fields = design.fields.WithFormat(kDecimalComma);
  try {
    design::WriteDesignFile(path, design);
  } catch (const design::DesignFileError& error) {
    std::fprintf(stderr, "kevris-cli: %s\n",
                 design::Printable(error.what(), kMostMessageBytes).c_str());
    std::exit(kExitStream);
  }
}

bool MakeSheetOrReport(const Options& options, LoadedDesign& input, design::DesignSheet& sheet) {
  // A design the sheet cannot be made of is still saved where --save asks, as the window saves
  // it: the choices typed are the builder's work, and the file is how they mend them.
  try {
    sheet = design::MakeSheet(input.design.fields, input.design.choices);
  } catch (const Exception& failure) {
    if (options.savePath) SaveDesign(*options.savePath, input.design);
    std::fprintf(stderr, "%s\n",
                 design::PrintableWhole(input.AsInFile(FailureDisplayText(failure.Message())),
                                        design::OtherBytes::Keep)
                     .c_str());
    return false;
  }
  // Input to mend gives its message and status 2, never a sheet without its circuit.
  if (sheet.badInput) {
    SaveAfterRun(options, input, sheet);
    Refuse(design::EnglishText(sheet.circuitMissing.value_or("")));
  }
  return true;
}

void SaveAfterRun(const Options& options, LoadedDesign& input, const design::DesignSheet& sheet) {
  if (!options.savePath) return;
  input.design.fields = sheet.fields;
  SaveDesign(*options.savePath, input.design);
}

}  // namespace kevris::cli

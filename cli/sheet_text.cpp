#include "sheet_text.h"

#include <cmath>

#include "kevris/design/sheet_parts.h"
#include "text_format.h"

namespace kevris::cli {
namespace {

// A row of the design library, in English with a decimal point, as "  Name: value"; a material
// file's name and source are the user's text, which the rows hold printable, so nothing in them
// reaches the terminal as a command.
std::string RowLine(const design::SheetRow& row) {
  const std::string label = design::EnglishText(design::Message(row.label));
  std::string text =
      "  " + (label.empty() ? std::string() : label + ": ") + design::EnglishText(row.value) + "\n";
  if (row.note) text += "    source: " + design::EnglishText(*row.note) + "\n";
  return text;
}

// The candidate cores as a table, read across.
std::string CandidateLines(const design::DesignSheet& sheet) {
  std::string text;
  for (const design::CoreFigures& core : sheet.candidates)
    text += PrintfText(
        "  %-9s stack %6.2f mm  Sc %7.3f cm2  So %7.3f cm2  offers %8.2f  %s\n", core.name.c_str(),
        core.stack_mm, core.sc_cm2, core.so_cm2, core.offeredPower,
        std::isfinite(core.steelMass_kg) ? PrintfText("%.2f kg", core.steelMass_kg).c_str()
                                         : "mass not estimated");
  return text;
}

}  // namespace

std::string SheetText(const design::DesignSheet& sheet) {
  std::string text = "kevris design sheet\n";
  for (const design::SheetPart& part : design::SheetParts(sheet, design::kEnglish)) {
    text += "\n" + design::EnglishText(part.title) + "\n";
    if (part.lead) text += "  " + design::EnglishText(*part.lead) + "\n";
    if (part.id == "candidates") text += CandidateLines(sheet);
    for (const design::SheetRow& row : part.rows) text += RowLine(row);
  }
  return text;
}

}  // namespace kevris::cli

// The whole sheet as its parts, each a title and the design library's rows, in the order every
// front end draws them: where the design's turns or wires are given, the design as built leads
// and the form's starting estimate follows; otherwise the form's results lead. The candidate
// cores' table and the winding schedule's table are drawn from the sheet's figures where their
// part stands; everything else is a row.
//
//   SheetParts(sheet, kEnglish) -> {"circuit", "Coil and equivalent circuit", rows...},
//                                  {"estimate", "The form's starting estimate", rows...}, ...
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kevris/design/sheet.h"
#include "kevris/design/sheet_rows.h"

namespace kevris::design {

struct SheetPart {
  std::string id;  // "circuit", "schedule", "estimate", "wires", "candidates", "preview"
  Message title;
  std::optional<Message> lead;  // a sentence under the title
  std::vector<SheetRow> rows;
};

// Whether the sheet leads with the design as built: its turns or wires are given and the
// circuit could be worked out with them.
bool LeadsAsBuilt(const DesignSheet& sheet);

std::vector<SheetPart> SheetParts(const DesignSheet& sheet, const Language& language);
// The circuit of a previewed sheet (PreviewSheet), titled by the core it is previewed on, and
// its winding schedule; their rows' keys start "preview.".
std::vector<SheetPart> PreviewParts(const DesignSheet& preview, const Language& language);

// A part as JSON in `words`: {"id", "title", "lead", "rows": [{"key", "label", "value", "raw",
// "warning", "note", "detail", "printed"}]}, as the sheet's JSON holds its "parts".
std::string PartJson(const SheetPart& part, ResultLanguage words);

// The parts' rows, one after another (a front end that draws no titles).
std::vector<SheetRow> RowsOf(const std::vector<SheetPart>& parts);

// Counts as the language says them: "1 turn", "3 витка", "5 слоёв".
std::string TurnsWords(long long count, const Language& language);
std::string LayersWords(long long count, const Language& language);

}  // namespace kevris::design

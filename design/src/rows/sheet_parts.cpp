// The sheet's parts in the order they are drawn, and the counts said in either language.
#include "kevris/design/sheet_parts.h"

#include "rows/part_words.h"

namespace kevris::design {
namespace {

using M = MessageId;

// Russian counts take three forms: 1, 21 виток; 2-4, 22 витка; 5-20, 25 витков.
std::string Count(long long n, const Language& language, M one, M few, M many) {
  // The last digit picks the form, and the last two digits catch the teens. 21 has units 1 and
  // tens 21, so it takes "one"; 11 and 112 fall through to "many"; 22 takes "few".
  const long long tens = n % 100, units = n % 10;
  M form = many;
  // English uses two of the three forms: "one" for exactly 1, "many" for the rest, zero included.
  if (language.words == ResultLanguage::English) {
    form = n == 1 ? one : many;
  } else if (units == 1 && tens != 11) {
    form = one;
  } else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14)) {
    form = few;
  }
  return MessageText(Message(form, {std::to_string(n)}), language.words);
}

SheetPart CircuitPart(const DesignSheet& sheet, const PartWords& w) {
  return {"circuit", Message(M::PartCircuit), std::nullopt, CircuitRows(sheet, w)};
}

SheetPart SchedulePart(const DesignSheet& sheet, const PartWords& w) {
  return {"schedule", Message(M::PartSchedule), std::nullopt, ScheduleRows(sheet, w)};
}

// The rows here are only notices: that no candidate was found, and that a steel mass is missing.
// With candidates present and no mass missing, the part has a title and no rows.
SheetPart CandidatesPart(const DesignSheet& sheet, const PartWords& w) {
  SheetPart part{"candidates", Message(M::PartCandidates), std::nullopt, {}};
  if (sheet.candidates.empty())
    part.rows.push_back(Row("candidate_cores", M::Text, w.Say(M::NoCandidates)));
  if (sheet.steelMassMissing)
    part.rows.push_back(Row("steel_mass_missing", M::RowMasses,
                            w.Say(M::RowNotEstimated, {*sheet.steelMassMissing})));
  return part;
}

}  // namespace

// True only when the circuit is there as well as the build, so SheetParts can add the schedule
// without a further check in that case.
bool LeadsAsBuilt(const DesignSheet& sheet) {
  return sheet.circuitInputs.BuildGiven() && sheet.circuit.has_value();
}

// A built transformer leads with its circuit and schedule; otherwise the estimate, wires and
// candidates come first. The estimate's title and lead change with the same test, so order and
// wording go together.
std::vector<SheetPart> SheetParts(const DesignSheet& sheet, const Language& language) {
  const PartWords w(language);
  const bool built = LeadsAsBuilt(sheet);
  SheetPart estimate{"estimate", Message(built ? M::PartEstimate : M::PartResults),
                     built ? std::optional(Message(M::PartEstimateLead)) : std::nullopt,
                     EstimateRows(sheet, w)};
  SheetPart wires{"wires", Message(M::PartWires), std::nullopt, WireRows(sheet, w)};
  // Made before the order is chosen; without a circuit it has no rows and the second branch leaves
  // it out.
  SheetPart schedule = SchedulePart(sheet, w);
  std::vector<SheetPart> parts;
  if (built) {
    parts.push_back(CircuitPart(sheet, w));
    parts.push_back(std::move(schedule));
    parts.push_back(std::move(estimate));
    parts.push_back(std::move(wires));
    parts.push_back(CandidatesPart(sheet, w));
  } else {
    parts.push_back(std::move(estimate));
    parts.push_back(std::move(wires));
    parts.push_back(CandidatesPart(sheet, w));
    parts.push_back(CircuitPart(sheet, w));
    if (sheet.circuit) parts.push_back(std::move(schedule));
  }
  return parts;
}

// Reuses the circuit and schedule parts for a preview, giving the circuit part its own id, title
// and lead. The schedule part is added only when the preview has a circuit, and keeps its id.
std::vector<SheetPart> PreviewParts(const DesignSheet& preview, const Language& language) {
  const PartWords w(language);
  SheetPart circuit = CircuitPart(preview, w);
  circuit.id = "preview";
  // Without a chosen core the title is still built, with an empty name and a stack of 0.
  const std::string core = preview.chosenCore ? preview.chosenCore->name : std::string();
  const double stack = preview.chosenCore ? preview.chosenCore->stack_mm : 0;
  circuit.title = Message(M::PartPreview, {core, w.Fixed(stack, 2)});
  circuit.lead = Message(M::PartPreviewLead);
  std::vector<SheetPart> parts = {std::move(circuit)};
  if (preview.circuit) parts.push_back(SchedulePart(preview, w));
  // Runs after the parts are collected, so the schedule's rows are prefixed too: "terminals"
  // becomes "preview.terminals". This keeps the keys apart from the main sheet's.
  for (SheetPart& part : parts)
    for (SheetRow& row : part.rows) row.key = "preview." + row.key;
  return parts;
}

// Copies the rows and leaves the parts as they were, in part order and then row order.
std::vector<SheetRow> RowsOf(const std::vector<SheetPart>& parts) {
  std::vector<SheetRow> rows;
  for (const SheetPart& part : parts) rows.insert(rows.end(), part.rows.begin(), part.rows.end());
  return rows;
}

std::string TurnsWords(long long count, const Language& language) {
  return Count(count, language, M::TurnsOne, M::TurnsFew, M::TurnsMany);
}

std::string LayersWords(long long count, const Language& language) {
  return Count(count, language, M::LayersOne, M::LayersFew, M::LayersMany);
}

}  // namespace kevris::design

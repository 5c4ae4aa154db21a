// The winding schedule's rows, under its table of sections: how to read the wire, the sections
// whose last layer is short, the terminals, the direction, the taps, the wire to buy and how the
// sections connect.
#include "rows/part_words.h"

namespace kevris::design {
namespace {

using M = MessageId;

// The separator depends on the text so far, not on the position, so one item gets none and an
// empty list gives an empty string.
std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : "; ") + item;
  return text;
}

// A terminal with a load is named by its ohms, any other by its own name. The place follows as
// section/layer/turn: section 2, layer 3, turn 21 is written 2/3/21.
SheetRow TerminalsRow(const Circuit& c, const PartWords& w) {
  std::vector<std::string> terminals;
  for (const BuildersFigures::Terminal& t : c.builder.terminals) {
    const std::string name = t.load_ohm ? w.Say(M::Ohms, {w.Figure(*t.load_ohm)}) : t.name;
    terminals.push_back(name + " " + w.Whole(t.at.section) + "/" + w.Whole(t.at.layer) + "/" +
                        w.Whole(t.at.turn));
  }
  return Row("terminals", M::RowTerminals, Joined(terminals));
}

// Appends the taps, then the turns actually wound, then the ultralinear taps if the circuit has
// them. The taps row is written even when there are no taps, with an empty value.
void TapRows(const Circuit& c, const PartWords& w, std::vector<SheetRow>& rows) {
  std::vector<std::string> taps;
  for (const SecondaryTap& tap : c.builder.taps)
    taps.push_back(w.Say(M::TapValue, {w.Say(M::Ohms, {w.Figure(tap.load_ohm)}),
                                       TurnsWords(tap.turns, w.language()), w.Where(tap.at)}));
  rows.push_back(Row("taps", M::RowTaps, Joined(taps)));
  // The turns wound can exceed the coil's secondary turns. With 100 secondary turns and 120 wound,
  // the row uses the message about the highest tap; with 100 wound it gives the bare count. The
  // raw figure is the wound count in both cases.
  const long long wound = c.builder.secondaryWoundTurns;
  SheetRow woundTo = Row("secondary_wound_turns", M::RowWoundTo,
                         wound > c.coil.secondaryTurns
                             ? w.Say(M::WoundToHighestTap, {TurnsWords(wound, w.language())})
                             : TurnsWords(wound, w.language()),
                         static_cast<double>(wound));
  woundTo.detail = true;
  rows.push_back(std::move(woundTo));
  // The condition tests whether the optional holds a value; ul is a reference to the optional
  // itself, hence the arrow below.
  if (const auto& ul = c.builder.ultralinear)
    rows.push_back(
        Row("ultralinear", M::RowUltralinearTaps,
            w.Say(M::UltralinearValue,
                  {w.Figure(ul->percent), TurnsWords(ul->turnsFromCentreTap, w.language()),
                   w.Whole(ul->turnA), w.Where(ul->atA), w.Whole(ul->turnB), w.Where(ul->atB)}),
            ul->percent));
}

// The centre tap is named only for a design that is not single-ended and has one. Otherwise an
// empty string takes its place, so the message still has three parts. Half the primary turns is
// given as a whole number, rounded down: 2001 turns give 1000.
SheetRow ConnectionRow(const Circuit& c, const DesignChoices& in, const PartWords& w) {
  const std::string centre =
      !in.singleEnded && c.builder.centreTap
          ? w.Say(M::CentreTapAt, {w.Whole(c.coil.primaryTurns / 2), w.Where(*c.builder.centreTap)})
          : std::string();
  return Row(
      "connection", M::RowConnection,
      w.Say(M::ConnectionValue, {w.Figure(in.interlayer_mm), centre,
                                 Message(in.secondaryParallel ? M::InParallel : M::InSeries)}));
}

}  // namespace

// Without a circuit there is nothing to wind and the list is empty, so SheetParts may call this
// before it knows whether the part will be shown.
std::vector<SheetRow> ScheduleRows(const DesignSheet& sheet, const PartWords& w) {
  std::vector<SheetRow> rows;
  if (!sheet.circuit) return rows;
  const Circuit& c = *sheet.circuit;
  const DesignChoices& in = sheet.circuitInputs;
  rows.push_back(
      Row("wire_legend", M::RowWireLegend, w.Say(M::WireLegendValue, {w.Whole(in.grade)})));
  // Sections count from 0 in the key and from 1 in the text: the first is build.sections.0 in the
  // key and 1 in the words. Those with a full last layer are skipped, so the keys may have gaps.
  for (std::size_t i = 0; i < c.coil.sections.size(); ++i) {
    const Section& s = c.coil.sections[i];
    if (!s.lastLayerShort) continue;
    // Gives the turns in the full layers and the count if the last were filled too. With 5 layers
    // of 40 turns and 25 in the last, the full layers hold 160 and filling the last would make
    // 200.
    rows.push_back(Row("build.sections." + std::to_string(i) + ".whole_layer_turns",
                       M::RowWholeLayers,
                       w.Say(M::WholeLayersValue,
                             {w.Whole(static_cast<long long>(i) + 1), w.Whole(s.lastLayerTurns),
                              w.Whole(s.turnsPerLayer), w.Whole((s.layers - 1) * s.turnsPerLayer),
                              TurnsWords(s.layers * s.turnsPerLayer, w.language())})));
  }
  rows.push_back(TerminalsRow(c, w));
  rows.push_back(Row("direction", M::RowDirection, w.Say(M::DirectionValue)));
  TapRows(c, w, rows);
  const BuildersFigures& b = c.builder;
  // Length and copper mass for the primary, then for the secondary. The raw figure is the
  // primary's length alone, as the key says.
  rows.push_back(Row("windings.primary.wire_length_m", M::RowWireLengths,
                     w.Say(M::WireLengthsValue, {w.Figure(b.primaryMaterial.wireLength_m),
                                                 w.Figure(b.primaryMaterial.copperMass_kg, 3),
                                                 w.Figure(b.secondaryMaterial.wireLength_m),
                                                 w.Figure(b.secondaryMaterial.copperMass_kg, 3)}),
                     b.primaryMaterial.wireLength_m));
  rows.push_back(ConnectionRow(c, in, w));
  return rows;
}

}  // namespace kevris::design

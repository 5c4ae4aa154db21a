// The coil and its equivalent circuit as the sheet's rows: the assumptions, the turns and each
// section, the build against the window, the copper, the leakage and the capacitances, then the
// core's rows and the response's.
#include <cmath>

#include "rows/part_words.h"

namespace kevris::design {
namespace {

using M = MessageId;

// The coil's assumptions; the material has its own row with the core's.
SheetRow AssumptionsRow(const DesignChoices& in, const PartWords& w) {
  // The braces carry no names, so only their order ties a figure to its place in the message. The
  // finished coil text then goes in whole as the first figure of the row's own message below.
  const std::string coil =
      w.Say(M::AssumptionsCoil,
            {PlanText(in.Plan()), w.Whole(in.grade), w.Figure(in.bobbinWall_mm),
             w.Figure(in.cheek_mm), w.Figure(in.clearance_mm), w.Figure(in.interlayer_mm),
             w.Figure(in.betweenWindings_mm), w.Figure(in.wrap_mm)});
  // The plate resistance is optional; with none given the row says so in words rather than showing
  // a zero. CopperRows tests the same optional to choose the wording of the insertion loss.
  const std::string rp =
      in.plateResistance_ohm ? w.Si(*in.plateResistance_ohm, SiUnit::Ohm) : w.Say(M::NotGiven);
  return Row(
      "circuit_inputs", M::RowAssumptions,
      w.Say(M::AssumptionsRest, {coil, w.Figure(in.permittivity), w.Figure(in.temperature_c), rp}));
}

// The core the circuit is worked out on, and the stage that drives it.
void StageRows(const DesignSheet& sheet, const Circuit& c, const PartWords& w,
               std::vector<SheetRow>& rows) {
  // Without a core chosen from the list the row is named as a custom one. The tongue and stack
  // come from the circuit in both cases, so they are the sizes it was worked out with.
  const std::string name = sheet.chosenCore ? sheet.chosenCore->name : w.Say(M::CustomCore);
  rows.push_back(
      Row("chosen_core", M::RowCore,
          w.Say(M::CoreValue, {name, w.Figure(c.core.tongue_mm), w.Figure(c.core.stack_mm)}),
          c.core.stack_mm));
  rows.back().printed = false;  // the printed report names its core in its first line
  const DesignChoices& in = sheet.circuitInputs;
  // The tests run in order: single-ended wins before the class is looked at, and whatever is
  // neither B nor AB falls through to the plain class A words. For B the letter follows the
  // circuit's own drive; for AB it follows halfAlone, and an absent halfAlone reads as "A".
  const std::string stage =
      in.singleEnded ? w.Say(M::StageSingleEnded, {w.Si(in.dcCurrent_a, SiUnit::Ampere)})
      : in.pushPullClass == PushPullClass::B
          ? w.Say(M::StagePushPullB, {c.drive == DriveKind::HalfB ? "B" : "A"})
      : in.pushPullClass == PushPullClass::AB
          ? w.Say(M::StagePushPullAB,
                  {c.halfAlone && c.halfAlone->half == DriveKind::HalfB ? "B" : "A"})
          : w.Say(M::StagePushPullA);
  rows.push_back(Row("stage", M::RowStage, stage));
  // A single-ended stage's own row of the core says it with its current and gap; on paper that
  // row is enough.
  rows.back().printed = !in.singleEnded;
}

// The coil from its assumptions to its fit. A row that needs a flag or a warning is built as a
// local first and moved into the list once that is set; after the move the local must not be read
// again.
void CoilRows(const Circuit& c, const DesignChoices& in, const PartWords& w,
              std::vector<SheetRow>& rows) {
  rows.push_back(AssumptionsRow(in, w));
  // The factor is given to four decimals, and the same unrounded value goes along as the row's
  // number. Whether singleEnded is present picks the words after it.
  SheetRow model = Row(
      "rogowski", M::RowModel,
      w.Say(M::ModelValue, {w.Fixed(c.parasitics.rogowski, 4),
                            Message(c.singleEnded ? M::ModelAcrossPrimary : M::ModelAnodeToAnode)}),
      c.parasitics.rogowski);
  model.detail = true;
  rows.push_back(std::move(model));
  rows.push_back(Row("turns", M::RowTurns,
                     w.Whole(c.coil.primaryTurns) + " : " + w.Whole(c.coil.secondaryTurns)));
  // The text gives the core's window and the coil's winding width; the number the row carries is
  // the winding width, the one its key names.
  SheetRow window = Row(
      "winding_width_mm", M::RowWindow,
      w.Say(M::WindowValue, {w.Fixed(c.core.windowWidth_mm, 2), w.Fixed(c.core.windowHeight_mm, 2),
                             w.Fixed(c.coil.windingWidth_mm, 2), w.Fixed(c.coil.ratio, 4)}),
      c.coil.windingWidth_mm);
  window.detail = true;
  rows.push_back(std::move(window));
  // The key counts from 0 in the coil's own order, so the first section is "build.sections.0"
  // whichever winding it belongs to. The label alone tells the winding: 'P' is the primary and any
  // other letter is shown as the secondary.
  for (std::size_t i = 0; i < c.coil.sections.size(); ++i) {
    const Section& s = c.coil.sections[i];
    rows.push_back(
        Row("build.sections." + std::to_string(i),
            s.winding == 'P' ? M::RowPrimarySection : M::RowSecondarySection,
            w.Say(M::SectionValue, {TurnsWords(s.turns, w.language()), w.Whole(s.turnsPerLayer),
                                    LayersWords(s.layers, w.language()), w.Figure(s.build_mm),
                                    w.Figure(s.meanTurn_mm), w.Si(s.resistance_ohm, SiUnit::Ohm)}),
            s.build_mm));
  }
  // The verdict is read from c.coil.fits and not worked out again from the two builds shown beside
  // it, so the row cannot disagree with the coil's own result.
  SheetRow build =
      Row("build.needed_mm", M::RowCoilBuild,
          w.Say(M::BuildValue, {w.Figure(c.coil.neededBuild_mm), w.Figure(c.coil.availableBuild_mm),
                                Message(c.coil.fits ? M::BuildFits : M::BuildDoesNotFit)}),
          c.coil.neededBuild_mm);
  // The warning is the same message as the verdict inside the value; a coil that fits leaves it
  // unset.
  if (!c.coil.fits) build.warning = Message(M::BuildDoesNotFit);
  rows.push_back(std::move(build));
}

// The resistances of both windings, the secondary side seen from the primary, then what the copper
// costs in watts and in decibels.
void CopperRows(const Circuit& c, const DesignChoices& in, const PartWords& w,
                std::vector<SheetRow>& rows) {
  rows.push_back(
      Row("r1_ohm", M::RowResistances,
          w.Say(M::ResistancesValue,
                {w.Si(c.coil.r1_ohm, SiUnit::Ohm), w.Si(c.coil.r2_ohm, SiUnit::Ohm),
                 w.Si(c.coil.r1Ac20kHz_ohm, SiUnit::Ohm), w.Si(c.coil.r2Ac20kHz_ohm, SiUnit::Ohm)}),
          c.coil.r1_ohm));
  SheetRow referred = Row("r2_reflected_ohm", M::RowReferred,
                          w.Say(M::ReferredValue, {w.Si(c.r2Reflected_ohm, SiUnit::Ohm),
                                                   w.Si(c.loadReflected_ohm, SiUnit::Ohm)}),
                          c.r2Reflected_ohm);
  referred.detail = true;
  rows.push_back(std::move(referred));
  rows.push_back(
      Row("copper_loss_w", M::RowCopperLoss, w.Si(c.copperLoss_w, SiUnit::Watt), c.copperLoss_w));
  // Only the wording depends on the plate resistance: the figure is insertionLoss_db in both
  // cases, to three decimals.
  rows.push_back(Row("insertion_loss_db", M::RowInsertionLoss,
                     w.Say(in.plateResistance_ohm ? M::DecibelValue : M::InsertionNoSource,
                           {w.Fixed(c.insertionLoss_db, 3)}),
                     c.insertionLoss_db));
}

// Several of these rows depend on what the circuit holds: the taps, the halves and the core loss
// each add a row only when their figures exist, so a reader should find rows by key and not by
// position.
void ParasiticRows(const Circuit& c, const PartWords& w, std::vector<SheetRow>& rows) {
  const Parasitics& p = c.parasitics;
  rows.push_back(Row("leakage_h", M::RowLeakage,
                     w.Say(M::LeakageValue, {w.Si(p.leakage_h, SiUnit::Henry),
                                             w.Si(p.at1kHz.whole_h, SiUnit::Henry)}),
                     p.leakage_h));
  // Each tap with the load on it, the turns past it idle.
  if (c.builder.taps.size() > 1) {
    // The taps are joined into one text. The separator goes in only once the text is no longer
    // empty, so two taps give "first, second" with no comma at either end. A single tap gets no
    // row.
    std::string taps;
    for (const SecondaryTap& tap : c.builder.taps)
      taps += (taps.empty() ? "" : ", ") +
              w.Say(M::TapLeakageValue,
                    {w.Say(M::Ohms, {w.Figure(tap.load_ohm)}), w.Si(tap.leakage_h, SiUnit::Henry)});
    // No number goes with this row, since it holds one leakage for each tap.
    rows.push_back(Row("taps.leakage_h", M::RowTapLeakage, w.Say(M::TapLeakagesValue, {taps})));
    rows.back().printed = false;  // on screen and in the text; the report keeps to two pages
  }
  // All three must be present before any is read, because the row dereferences each of them. If
  // one is absent the whole row is left out.
  if (p.leakageHalfA_h && p.leakageHalfB_h && p.leakageHalfToHalf_h)
    rows.push_back(Row("leakage_half_to_half_h", M::RowLeakageHalves,
                       w.Say(M::LeakageHalvesValue, {w.Si(*p.leakageHalfA_h, SiUnit::Henry),
                                                     w.Si(*p.leakageHalfB_h, SiUnit::Henry),
                                                     w.Si(*p.leakageHalfToHalf_h, SiUnit::Henry)}),
                       *p.leakageHalfToHalf_h));
  rows.push_back(
      Row("capacitance_f", M::RowCapacitances,
          w.Say(M::CapacitancesValue, {w.Si(p.c1_f, SiUnit::Farad), w.Si(p.c2_f, SiUnit::Farad),
                                       w.Si(p.capacitance_f, SiUnit::Farad)}),
          p.capacitance_f));
  // The secondary is tested first, whatever the stage; only with another winding innermost does
  // single-ended or push-pull choose the name of the end. The row below repeats the 'S' test to
  // name C2 or C1, so the two tests must stay alike.
  const M innermost = p.innermost == 'S' ? M::InnermostSecondary
                      : c.singleEnded    ? M::InnermostAnode
                                         : M::InnermostA1;
  rows.push_back(
      Row("capacitance_to_core_f", M::RowCoreCapacitance,
          w.Say(M::CoreCapacitanceValue, {w.Si(p.toCore_f, SiUnit::Farad), Message(innermost),
                                          p.innermost == 'S' ? "C2" : "C1"}),
          p.toCore_f));
  rows.back().printed = false;  // on screen and in the text; the report keeps to two pages
  std::string cells;
  // Farads per square metre times 1e8 are picofarads per square centimetre: 2e-7 F/m2 becomes 20.
  for (const Parasitics::Cell& cell : p.cells)
    cells += (cells.empty() ? "" : ", ") +
             w.Say(M::CapacitanceCellValue,
                   {cell.between, w.Figure(cell.perArea_f_m2 * 1e8), w.Figure(cell.insulation_mm)});
  // This row is added even when there are no cells; its value is then an empty text.
  SheetRow perArea = Row("capacitance_per_area", M::RowCapacitancePerArea, cells);
  perArea.detail = true;
  rows.push_back(std::move(perArea));
  // The shunt the core's loss stands for: the SPICE model's, not the builder's, so on screen only.
  if (c.coreLoss_ohm) {
    // The shunt is optional, and without it there is no row rather than a row saying why.
    rows.push_back(Row("core_loss_resistance_ohm", M::RowCoreLossShunt,
                       w.Si(*c.coreLoss_ohm, SiUnit::Ohm), *c.coreLoss_ohm));
    rows.back().printed = false;
  }
}

}  // namespace

// Gives either the full set of circuit rows or a single row saying why there is no circuit. The
// order of the calls is the order of the rows on the sheet.
std::vector<SheetRow> CircuitRows(const DesignSheet& sheet, const PartWords& w) {
  std::vector<SheetRow> rows;
  if (!sheet.circuit) {
    // The reason is itself a message placed inside another; when none was recorded an empty one
    // takes its place, so the row still appears.
    SheetRow missing =
        Row("circuit_missing", M::RowCircuit,
            w.Say(M::CircuitNotWorkedOut, {sheet.circuitMissing.value_or(Message())}));
    // The whole value doubles as the warning. It has to be copied before the row is moved into the
    // list.
    missing.warning = missing.value;
    rows.push_back(std::move(missing));
    return rows;
  }
  const Circuit& c = *sheet.circuit;
  // The choices come from circuitInputs, as in StageRows, so the stage, the assumptions and the
  // direct current below are all taken from one set.
  const DesignChoices& in = sheet.circuitInputs;
  StageRows(sheet, c, w, rows);
  CoilRows(c, in, w, rows);
  CopperRows(c, in, w, rows);
  ParasiticRows(c, w, rows);
  // The returned vector lives until the loop ends, so going through it by reference is sound; each
  // row is copied into the list.
  for (SheetRow& row : MagneticsRows(c, in.dcCurrent_a, w.language())) rows.push_back(row);
  rows.push_back(CoreAssumptionsRow(c, w.language()));
  for (SheetRow& row : ResponseRows(c, w.language())) rows.push_back(row);
  return rows;
}

}  // namespace kevris::design

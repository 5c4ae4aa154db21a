// The form's results as the sheet's rows: the seven texts the buttons wrote, the core's power
// against what it needs, the standard wire for each winding and the copper fill. Where the
// design is built with its own turns or wires, each verdict says it is the starting estimate's.
#include "rows/part_words.h"

namespace kevris::design {
namespace {

using M = MessageId;

void ResultRows(const DesignSheet& sheet, const PartWords& w, std::vector<SheetRow>& rows) {
  static constexpr std::pair<Field, M> kResults[] = {
      {Field::Edit6, M::RowRequiredPower},         {Field::Edit9, M::RowOfferedPower},
      {Field::Edit17, M::RowCurrentDensity},       {Field::Edit13, M::RowPrimaryTurnsResult},
      {Field::Edit14, M::RowSecondaryTurnsResult}, {Field::Edit15, M::RowPrimaryDiameter},
      {Field::Edit16, M::RowSecondaryDiameter}};
  // Each as the form writes it, byte for byte in its words: a text that names itself ("Первичка:
  // 2969,3 Витков") needs no label, one that is a bare number (Edit9, Edit17) gets one.
  // The texts take the sheet's separator, as the window's do when its language changes.
  const ResultLanguage words = w.language().words;
  const FieldTexts shown = sheet.fields.WithFormat(w.language().format);
  for (const auto& [field, label] : kResults) {
    const FieldInfo& info = InfoOf(field);
    const bool named =
        !(words == ResultLanguage::English ? info.englishPrefix : info.prefix).empty();
    rows.push_back(Row("fields." + std::string(info.name), named ? M::Text : label,
                       ResultWordsIn(field, shown[field], words)));
  }
}

std::string WireSize(const WireOption& wire, bool awg, const PartWords& w) {
  if (awg) return w.Say(M::WireAwgSize, {AwgName(wire.awgGauge), w.Figure(wire.nominal_mm, 4)});
  if (wire.strands > 1)
    return w.Say(M::WireStrands, {w.Whole(wire.strands), w.Fixed(wire.nominal_mm, 3)});
  return w.Say(M::WireSize, {w.Fixed(wire.nominal_mm, 3)});
}

SheetRow WireRow(const std::string& key, M label, const WireOption& wire, bool awg,
                 const PartWords& w) {
  return Row(key, label,
             w.Say(M::WireValue, {WireSize(wire, awg, w), w.Fixed(wire.grade1_mm, 3),
                                  w.Fixed(wire.grade2_mm, 3), w.Figure(wire.copper_mm2),
                                  w.Figure(wire.ohmPerMetre20), w.Figure(wire.currentDensity, 3)}),
             wire.nominal_mm);
}

void WireRows(const std::string& key, M label, const WireChoice& wire, const PartWords& w,
              std::vector<SheetRow>& rows) {
  if (wire.missing) {
    SheetRow missing = Row(key + ".missing", label, w.Say(M::WireNotEstimated, {*wire.missing}));
    missing.warning = missing.value;
    rows.push_back(std::move(missing));
    return;
  }
  rows.push_back(
      Row(key + ".required_mm", label,
          w.Say(M::WireRequired, {w.Figure(wire.required_mm, 6), w.Figure(wire.current_a)}),
          wire.required_mm));
  if (wire.belowSmallest)
    rows.push_back(Row(key + ".below_smallest", M::Text, w.Say(M::WireBelowSmallest)));
  if (wire.stranded) rows.push_back(Row(key + ".stranded", M::Text, w.Say(M::WireStranded)));
  if (wire.iec) rows.push_back(WireRow(key + ".iec", M::RowIec, *wire.iec, false, w));
  if (wire.alternative) {
    rows.push_back(WireRow(key + ".alternative", M::RowNextBelow, *wire.alternative, false, w));
    rows.back().printed = false;
  }
  if (wire.awg) {
    rows.push_back(WireRow(key + ".awg", M::RowAwg, *wire.awg, true, w));
    rows.back().printed = false;
  }
  if (!wire.iec) rows.push_back(Row(key + ".iec", M::Text, w.Say(M::WireNoStandard)));
}

SheetRow CorePowerRow(const DesignSheet& sheet, bool built, const PartWords& w) {
  const M verdict = sheet.coreSufficient ? M::CoreLargeEnough : M::CoreTooSmall;
  SheetRow row = Row(
      "core_power", M::RowCore,
      w.Say(built ? M::CorePowerEstimateValue : M::CorePowerValue,
            {w.Fixed(sheet.requiredPower, 2), w.Fixed(sheet.offeredPower, 2), Message(verdict)}),
      sheet.requiredPower);
  if (!sheet.coreSufficient) row.warning = Message(verdict);
  return row;
}

SheetRow CopperFillRow(const DesignSheet& sheet, bool built, const PartWords& w) {
  if (sheet.copperFillMissing)
    return Row("copper_fill", M::RowCopperFill,
               w.Say(M::RowNotEstimated, {*sheet.copperFillMissing}));
  std::string value = w.Say(M::CopperFillValue,
                            {w.Figure(sheet.copperArea_mm2), w.Figure(sheet.windowArea_mm2),
                             w.Figure(sheet.copperFill, 3), w.Figure(sheet.assumedCopperFill, 3)});
  SheetRow row = Row("copper_fill", M::RowCopperFill, "", sheet.copperFill);
  if (sheet.copperFill > 1) {
    const Message over(built ? M::CopperOverfullEstimate : M::CopperOverfull);
    value += "; " + w.Text(over);
    row.warning = over;
  }
  row.value = Message(std::move(value));
  return row;
}

}  // namespace

std::vector<SheetRow> EstimateRows(const DesignSheet& sheet, const PartWords& w) {
  std::vector<SheetRow> rows;
  ResultRows(sheet, w, rows);
  rows.push_back(CorePowerRow(sheet, LeadsAsBuilt(sheet), w));
  return rows;
}

std::vector<SheetRow> WireRows(const DesignSheet& sheet, const PartWords& w) {
  const bool built = LeadsAsBuilt(sheet);
  std::vector<SheetRow> rows;
  WireRows("primary_wire", M::RowPrimaryWire, sheet.primary, w, rows);
  WireRows("secondary_wire", sheet.parallel > 1 ? M::RowSecondaryWireEach : M::RowSecondaryWire,
           sheet.secondary, w, rows);
  rows.push_back(CopperFillRow(sheet, built, w));
  return rows;
}

}  // namespace kevris::design

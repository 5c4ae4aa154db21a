// The core's rows of the sheet: the material, the flux against its limit, the single-ended
// stage's gap and L1 or the push-pull L1 and unbalance, the bass by level, the losses and the
// distortion. Each figure the magnetics could not estimate says why.
#include <cmath>
#include <iterator>

#include "kevris/design/choice_rules.h"
#include "kevris/design/sheet_rows.h"

namespace kevris::design {
namespace {

using M = MessageId;

// Puts figures into the sheet's language and finds the reason for an absent one. It holds
// references to the magnetics and the language, so both must outlive it; here it lives only for
// one call of MagneticsRows.
class RowWriter {
 public:
  RowWriter(const Magnetics& m, const Language& language) : m_(m), language_(language) {}

  std::string Fixed(double value, int decimals) const {
    return FixedWords(value, decimals, language_.format);
  }
  std::string Si(double value, SiUnit unit) const { return SiWords(value, unit, language_); }
  std::string Text(const Message& message) const { return MessageText(message, language_.words); }

  // A figure, or "not estimated: why".
  template <class Show>
  std::string Or(const std::optional<double>& value, const char* key, Show show) const {
    // The show function runs only on a present value, so it never has to deal with an empty one.
    // An absent value is looked up in the magnetics' missing reasons under the key, which must
    // therefore be spelled exactly as it was stored there; a key not found gives the bare words
    // without a reason.
    if (value) return show(*value);
    const auto why = m_.missing.find(key);
    return why == m_.missing.end() ? Text(Message(M::RowNotEstimatedBare))
                                   : Text(Message(M::RowNotEstimated, {why->second}));
  }
  // Makes the show function that Or takes. It captures this, so it must not be kept longer than
  // the writer.
  auto SiOf(SiUnit unit) const {
    return [this, unit](double v) { return Si(v, unit); };
  }
  // The unit is appended as it stands, so it has to bring its own leading space, as " %" does.
  // Left out, it is empty and the figure stands bare.
  auto FixedOf(int decimals, std::string unit = {}) const {
    return [this, decimals, unit](double v) { return Fixed(v, decimals) + unit; };
  }

 private:
  const Magnetics& m_;
  const Language& language_;
};

// A level's low point, or why there is none ("limited by saturation at 15.2 Hz").
std::string LevelPoint(const RowWriter& w, const LevelResponse& level,
                       const std::optional<double>& hz, const char* key) {
  if (hz) return w.Si(*hz, SiUnit::Hertz);
  // A level keeps its own reasons, apart from those of the magnetics, so RowWriter's Or cannot be
  // used for its points.
  const auto why = level.missing.find(key);
  if (why == level.missing.end()) return w.Text(Message(M::RowNotEstimatedBare));
  // Saturation is worded with the frequency where the curve stops, which needs stop_hz. Without
  // that frequency the reason is given in its own words by the last line.
  if (why->second.id == M::LevelLimitedBySaturation && level.stop_hz)
    return w.Text(Message(M::RowLimitedAt, {w.Si(*level.stop_hz, SiUnit::Hertz)}));
  return w.Text(why->second);
}

// One row for all the levels, or none when the circuit has no levels. Each level gives its -1 dB
// and -3 dB points or the reason for their absence.
std::optional<SheetRow> LevelsRow(const RowWriter& w, const Circuit& c) {
  // The names are matched to c.levels by position, so the two must keep the same order: milliwatt,
  // watt, full power. The loop stops at the shorter of the two.
  static constexpr M kNames[] = {M::RowLevelMilliwatt, M::RowLevelWatt, M::RowLevelFullPower};
  std::optional<std::string> joined;
  for (std::size_t i = 0; i < c.levels.size() && i < std::size(kNames); ++i) {
    const LevelResponse& level = c.levels[i];
    // The texts are made before the wording is chosen, because two absent points are merged only
    // if their reasons read the same. A -1 dB point that exists always gets the two-point wording.
    const std::string oneDb = LevelPoint(w, level, level.fLow1dB_hz, "f_low_1db_hz");
    const std::string threeDb = LevelPoint(w, level, level.fLow_hz, "f_low_hz");
    // Both points none for one reason: the reason once.
    const std::string part =
        !level.fLow1dB_hz && oneDb == threeDb
            ? w.Text(Message(M::RowLevelReason, {Message(kNames[i]), oneDb}))
            : w.Text(Message(M::RowLevelPoints, {Message(kNames[i]), oneDb, threeDb}));
    // Each new part is joined to all that came before, so three levels become join(join(first,
    // second), third). The first part is taken as it is, with no joining words.
    joined = joined ? w.Text(Message(M::RowLevelJoin, {*joined, part})) : part;
  }
  if (!joined) return std::nullopt;
  return SheetRow{"magnetics.f_low_levels",
                  M::RowLevels,
                  Message(*joined),
                  std::nullopt,
                  std::nullopt,
                  std::nullopt};
}

// The caller must have checked that c.singleEnded is present, since it is dereferenced at once;
// MagneticsRows does so.
void SingleEndedRows(const RowWriter& w, const Circuit& c, double dcCurrent_a,
                     std::vector<SheetRow>& rows) {
  const Magnetics& m = c.magnetics;
  const SingleEnded& se = *c.singleEnded;
  // The gap is shown whole and halved, so 0.3 mm reads 0.300 and 0.150; the number carried is the
  // whole gap. The closing words tell whether the gap was given or the best one was taken.
  rows.push_back(
      {"single_ended.gap_mm", M::RowSingleEnded,
       Message(M::RowSingleEndedValue,
               {w.Si(dcCurrent_a, SiUnit::Ampere), w.Fixed(se.gap_mm, 3),
                w.Fixed(se.gap_mm / 2.0, 3), w.Or(se.bDc_t, "b_dc_t", w.FixedOf(3)),
                w.Fixed(se.bAc_t, 3), Message(m.gapGiven ? M::RowGapGiven : M::RowGapBestTaken)}),
       se.gap_mm, std::nullopt, std::nullopt});
  // L1 is a plain figure and is shown as it is, while muDelta may be absent and then gives its
  // reason in the same place.
  rows.push_back({"magnetics.l1_h", M::RowL1Incremental,
                  Message(M::RowL1IncrementalValue,
                          {w.Si(m.l1_h, SiUnit::Henry), w.Or(m.muDelta, "mu_delta", w.FixedOf(0))}),
                  m.l1_h, std::nullopt, std::nullopt});
  // The full wording needs both the best gap and the L1 at it. With either absent the row falls
  // back to the gap alone, or to the reason there is none. The number is passed on as an optional,
  // so it stays empty with the gap.
  rows.push_back({"magnetics.gap_best_mm", M::RowBestGap,
                  m.gapBest_mm && m.l1BestGap_h
                      ? Message(M::RowBestGapValue,
                                {w.Fixed(*m.gapBest_mm, 3), w.Si(*m.l1BestGap_h, SiUnit::Henry)})
                      : Message(w.Or(m.gapBest_mm, "gap_best_mm", w.FixedOf(3))),
                  m.gapBest_mm, std::nullopt, std::nullopt});
  // The same pattern with one figure: the gap and its half when present, otherwise the reason
  // recorded under its key.
  rows.push_back({"magnetics.gap_min_mm", M::RowSmallestGap,
                  m.gapMin_mm ? Message(M::RowSmallestGapValue,
                                        {w.Fixed(*m.gapMin_mm, 3), w.Fixed(*m.gapMin_mm / 2.0, 3)})
                              : Message(w.Or(m.gapMin_mm, "gap_min_mm", w.FixedOf(3))),
                  m.gapMin_mm, std::nullopt, std::nullopt});
  // The drop in volts is the row's number; the copper loss from the direct current stands beside
  // it or gives its reason.
  rows.push_back({"single_ended.dc_drop_v", M::RowQuiescentDrop,
                  Message(M::RowQuiescentDropValue,
                          {w.Si(se.dcDrop_v, SiUnit::Volt),
                           w.Or(m.dcCopperLoss_w, "dc_copper_loss_w", w.SiOf(SiUnit::Watt))}),
                  se.dcDrop_v, std::nullopt, std::nullopt});
}

// The counterpart of SingleEndedRows: L1 at three levels, then how much unbalance the core stands.
// The L1 row carries the one-watt figure as its number, in keeping with its key, and each of the
// three can be absent on its own.
void PushPullRows(const RowWriter& w, const Magnetics& m, std::vector<SheetRow>& rows) {
  rows.push_back(
      {"magnetics.l1_1w_h", M::RowL1,
       Message(M::RowL1Value, {w.Or(m.l1Initial_h, "l1_initial_h", w.SiOf(SiUnit::Henry)),
                               w.Or(m.l1OneWatt_h, "l1_1w_h", w.SiOf(SiUnit::Henry)),
                               w.Or(m.l1FullPower_h, "l1_full_power_h", w.SiOf(SiUnit::Henry))}),
       m.l1OneWatt_h, std::nullopt, std::nullopt});
  // Worked out first because both wordings below end with it.
  const std::string tolerance =
      w.Or(m.unbalanceTolerance_a, "unbalance_tolerance_a", w.SiOf(SiUnit::Ampere));
  // Only an unbalance above zero is shown with the steady flux density beside it; at zero the row
  // gives the tolerance alone. The number is the tolerance in both cases, not the unbalance.
  rows.push_back({"magnetics.unbalance_tolerance_a", M::RowUnbalance,
                  m.unbalance_a > 0 ? Message(M::RowUnbalanceValue,
                                              {w.Si(m.unbalance_a, SiUnit::Ampere),
                                               w.Or(m.bDc_t, "b_dc_t", w.FixedOf(3)), tolerance})
                                    : Message(M::RowUnbalanceNone, {tolerance}),
                  m.unbalanceTolerance_a, std::nullopt, std::nullopt});
}

}  // namespace

// The rows run from the material and the flux through those of the stage to the bass, the losses
// and the distortion. The direct current is used only for a single-ended stage; a push-pull one
// ignores it.
std::vector<SheetRow> MagneticsRows(const Circuit& c, double dcCurrent_a,
                                    const Language& language) {
  const Magnetics& m = c.magnetics;
  const RowWriter w(m, language);
  std::vector<SheetRow> rows;
  // The material has no number. Its source goes in the last member, apart from the value, and both
  // texts pass through PrintableWhole first.
  rows.push_back({"magnetics.material", M::RowCoreMaterial,
                  Message(M::RowMaterialValue, {PrintableWhole(m.material)}), std::nullopt,
                  std::nullopt, Message(PrintableWhole(m.source.str()))});
  // One message serves twice: inside the flux row's value whichever way it falls, and as that
  // row's warning only when the core saturates.
  const Message verdict(m.saturates ? M::RowSaturates : M::RowWithinLimit);
  rows.push_back(
      {"magnetics.b_peak_full_power_t", M::RowFlux,
       Message(M::RowFluxValue,
               {w.Or(m.bPeakFullPower_t, "b_peak_full_power_t", w.FixedOf(3)), w.Fixed(m.bMax_t, 2),
                verdict, w.Or(m.fSat_hz, "f_sat_hz", w.SiOf(SiUnit::Hertz)),
                w.Or(m.pMax_w, "p_max_w", w.SiOf(SiUnit::Watt))}),
       m.bPeakFullPower_t, m.saturates ? std::optional(verdict) : std::nullopt, std::nullopt});
  // The presence of singleEnded alone decides, so a sheet has the rows of one kind of stage and
  // not of both.
  if (c.singleEnded)
    SingleEndedRows(w, c, dcCurrent_a, rows);
  else
    PushPullRows(w, m, rows);
  if (std::optional<SheetRow> levels = LevelsRow(w, c)) rows.push_back(std::move(*levels));
  const bool english = language.words == ResultLanguage::English;
  // Each of the five figures can be absent by itself, and its reason then stands in its place
  // while the others are still shown. The efficiency is held as a fraction and shown in percent:
  // 0.934 reads "93.4 %". Of the units written here only the kilogram changes with the language.
  rows.push_back(
      {"magnetics.core_loss_w", M::RowCoreLoss,
       Message(M::RowCoreLossValue,
               {w.Or(m.coreLoss_w, "core_loss_w", w.SiOf(SiUnit::Watt)),
                w.Or(m.coreLoss1kHz_w, "core_loss_1khz_w", w.SiOf(SiUnit::Watt)),
                w.Or(m.coreMass_kg, "core_mass_kg", w.FixedOf(3, english ? " kg" : " кг")),
                w.Or(m.efficiency, "efficiency",
                     [&](double v) { return w.Fixed(100.0 * v, 1) + " %"; }),
                w.Or(m.temperatureRise_c, "temperature_rise_c", w.FixedOf(0, " °C"))}),
       m.coreLoss_w, std::nullopt, std::nullopt});
  // Distortion at full power and at one watt, each with its own reason if absent; the row's number
  // is the full-power one.
  rows.push_back({"magnetics.thd_full_power_pct", M::RowDistortion,
                  Message(M::RowDistortionValue,
                          {w.Or(m.thdFullPower_pct, "thd_full_power_pct", w.FixedOf(3, " %")),
                           w.Or(m.thdOneWatt_pct, "thd_1w_pct", w.FixedOf(3, " %"))}),
                  m.thdFullPower_pct, std::nullopt, std::nullopt});
  return rows;
}

// These figures are plain values that need no reasons, so they are formatted directly without a
// RowWriter. The joint gap is shown whole and halved to four decimals, 0.05 mm as 0.0500 and
// 0.0250, with the fringing factor between them.
SheetRow CoreAssumptionsRow(const Circuit& c, const Language& language) {
  const Magnetics& m = c.magnetics;
  return {"magnetics.joint_gap_mm",
          MessageId::RowCoreAssumptions,
          Message(MessageId::RowCoreAssumptionsValue,
                  {FixedWords(m.jointGap_mm, 4, language.format),
                   FixedWords(m.fringingFactor, 3, language.format),
                   FixedWords(m.jointGap_mm / 2.0, 4, language.format)}),
          m.jointGap_mm,
          std::nullopt,
          std::nullopt};
}

}  // namespace kevris::design

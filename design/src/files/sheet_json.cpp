// The design sheet as JSON, through nlohmann/json. Keys name their units; a figure that does
// not exist (no core chosen, no plate resistance, no crossing) is null.
#include <nlohmann/json.hpp>

#include "catalogue/core_json.h"
#include "files/choices_json.h"
#include "files/json_optional.h"
#include "kevris/design/sheet.h"
#include "kevris/design/sheet_parts.h"

namespace kevris::design {
namespace {

// A circuit's figure, directly or in one of its parts.
template <class M>
const M& FigureAt(const Circuit& c, M Circuit::*member) {
  // The result is a reference into the circuit, not a copy, so the circuit must outlive its use.
  return c.*member;
}
// The number of member pointers picks the overload: &Circuit::l1_h alone takes the one above,
// &Circuit::coil with &Coil::r1_ohm this one.
template <class Part, class M>
const M& FigureAt(const Circuit& c, Part Circuit::*part, M Part::*member) {
  return (c.*part).*member;
}

using Json = nlohmann::ordered_json;

// A row in the words of its language: label, value, raw figure, the verdict's words, the note.
Json RowObject(const SheetRow& row, ResultLanguage words) {
  const auto text = [&](const Message& message) { return MessageText(message, words); };
  // A list of pairs that each begin with a string becomes a JSON object. Both sides of each ?: are
  // wrapped in Json because they must have one type; a missing figure, warning or note becomes
  // null and keeps its key.
  return {{"key", row.key},
          {"label", text(Message(row.label))},
          {"value", text(row.value)},
          {"raw", row.raw ? Json(*row.raw) : Json(nullptr)},
          {"warning", row.warning ? Json(text(*row.warning)) : Json(nullptr)},
          {"note", row.note ? Json(text(*row.note)) : Json(nullptr)},
          {"detail", row.detail},
          {"printed", row.printed}};
}

Json PartObject(const SheetPart& part, ResultLanguage words) {
  // Starts as an array, so a part without rows gives [] and not null.
  Json rows = Json::array();
  for (const SheetRow& row : part.rows) rows.push_back(RowObject(row, words));
  return {{"id", part.id},
          {"title", MessageText(part.title, words)},
          {"lead", part.lead ? Json(MessageText(*part.lead, words)) : Json(nullptr)},
          {"rows", rows}};
}

// One layout for metric and AWG wires; the flag only puts the gauge and its name in front. The
// caller decides, by which of the choice's wires it passes.
Json WireJson(const WireOption& wire, bool awg) {
  Json j;
  if (awg) {
    j["gauge"] = wire.awgGauge;
    j["name"] = AwgName(wire.awgGauge);
  }
  j["nominal_mm"] = wire.nominal_mm;
  j["overall_grade1_mm"] = wire.grade1_mm;
  j["overall_grade2_mm"] = wire.grade2_mm;
  j["strands"] = wire.strands;
  j["copper_mm2"] = wire.copper_mm2;
  j["ohm_per_m_20c"] = wire.ohmPerMetre20;
  j["current_density_a_mm2"] = wire.currentDensity;
  return j;
}

Json ChoiceJson(const WireChoice& choice, ResultLanguage words) {
  Json j;
  j["required_mm"] = choice.required_mm;
  j["current_a"] = choice.current_a;
  j["below_smallest"] = choice.belowSmallest;
  j["stranded"] = choice.stranded;
  // The three wires are independent of each other, and each is null when the choice has none. Only
  // the last one is written with its gauge.
  j["iec"] = choice.iec ? WireJson(*choice.iec, false) : Json(nullptr);
  j["alternative"] = choice.alternative ? WireJson(*choice.alternative, false) : Json(nullptr);
  j["awg"] = choice.awg ? WireJson(*choice.awg, true) : Json(nullptr);
  j["missing"] = choice.missing ? Json(MessageText(*choice.missing, words)) : Json(nullptr);
  return j;
}

}  // namespace

// The one place that sets a core's keys, so the core list, the sheet's candidates and its chosen
// core read alike. It stands outside the unnamed namespace, which is closed before it and opened
// again after it.
Json CoreJson(const CoreFigures& core) {
  return Json{{"name", core.name},
              {"tongue_mm", core.tongue_mm},
              {"stack_mm", core.stack_mm},
              {"sc_cm2", core.sc_cm2},
              {"so_cm2", core.so_cm2},
              {"sc_text", core.scText},
              {"so_text", core.soText},
              {"offered", core.offeredPower},
              {"steel_mass_kg", core.steelMass_kg}};
}

namespace {

// The bass by level: each level's low points, where its curve stops, and why a point is none;
// null without a response (no plate resistance).
Json LevelsJson(const Circuit& c, ResultLanguage words) {
  // Null rather than an empty object; MagneticsJson gives the reason under f_low_levels.
  if (c.levels.empty()) return Json(nullptr);
  Json j = Json::object();
  for (const LevelResponse& level : c.levels) {
    // Maps a figure's key to the reason it is absent, in words, so a reader that meets a null can
    // look up why.
    Json missing = Json::object();
    for (const auto& [key, why] : level.missing) missing[key] = MessageText(why, words);
    // Levels are filed under their own keys, so two levels with the same key would leave only the
    // later one.
    j[level.key] = {{"power_w", level.power_w},
                    {"f_low_1db_hz", OrNull(level.fLow1dB_hz)},
                    {"f_low_hz", OrNull(level.fLow_hz)},
                    {"stop_hz", OrNull(level.stop_hz)},
                    {"stops_at_saturation", level.stopsAtSaturation},
                    {"missing", missing}};
  }
  return j;
}

// Figures that may not exist go through OrNull and keep their key as null; the others are plain
// members and are written directly. When a member becomes optional, its line has to change to
// OrNull.
Json MagneticsJson(const Circuit& c, ResultLanguage words) {
  const Magnetics& m = c.magnetics;
  Json j;
  j["material"] = m.material;
  j["source"] = m.source.str();
  j["fringing_factor"] = m.fringingFactor;
  j["joint_gap_mm"] = m.jointGap_mm;
  j["gap_mm"] = m.gap_mm;
  j["gap_given"] = m.gapGiven;
  j["b_max_t"] = m.bMax_t;
  j["b_dc_t"] = OrNull(m.bDc_t);
  j["b_ac_t"] = m.bAc_t;
  j["b_peak_full_power_t"] = OrNull(m.bPeakFullPower_t);
  j["saturates"] = m.saturates;
  j["f_sat_hz"] = OrNull(m.fSat_hz);
  j["p_max_w"] = OrNull(m.pMax_w);
  j["l1_initial_h"] = OrNull(m.l1Initial_h);
  j["l1_1w_h"] = OrNull(m.l1OneWatt_h);
  j["l1_full_power_h"] = OrNull(m.l1FullPower_h);
  j["l1_h"] = m.l1_h;
  j["gap_min_mm"] = OrNull(m.gapMin_mm);
  j["mu_delta"] = OrNull(m.muDelta);
  j["gap_best_mm"] = OrNull(m.gapBest_mm);
  j["l1_best_gap_h"] = OrNull(m.l1BestGap_h);
  // Each point is a pair [gap, l1], in the order the circuit holds them. Without points the curve
  // is [], not null.
  Json curve = Json::array();
  for (const auto& [gap, l1] : m.l1AgainstGap) curve.push_back({gap, l1});
  j["l1_against_gap"] = curve;
  j["unbalance_current_a"] = m.unbalance_a;
  j["unbalance_tolerance_a"] = OrNull(m.unbalanceTolerance_a);
  j["core_mass_kg"] = OrNull(m.coreMass_kg);
  j["core_loss_w"] = OrNull(m.coreLoss_w);
  j["core_loss_1khz_w"] = OrNull(m.coreLoss1kHz_w);
  j["core_loss_resistance_ohm"] = OrNull(m.coreLossResistance_ohm);
  j["efficiency"] = OrNull(m.efficiency);
  j["dc_copper_loss_w"] = OrNull(m.dcCopperLoss_w);
  j["temperature_rise_c"] = OrNull(m.temperatureRise_c);
  j["thd_full_power_pct"] = OrNull(m.thdFullPower_pct);
  j["thd_1w_pct"] = OrNull(m.thdOneWatt_pct);
  j["f_low_levels"] = LevelsJson(c, words);
  // Reasons for the nulls above, by key. The circuit's own come first; the one for f_low_levels is
  // added by hand, because LevelsJson returns a bare null.
  Json missing = Json::object();
  for (const auto& [key, why] : m.missing) missing[key] = MessageText(why, words);
  if (c.levels.empty())
    missing["f_low_levels"] = MessageText(Message(MessageId::GivePlateResistance), words);
  j["missing"] = missing;
  return j;
}

// Uses the design file's own writers, so the inputs carry the same keys in both places. Passing
// true asks for the keys of inputs not given as well.
Json InputsJson(const DesignChoices& in) {
  Json j;
  PutChoices(j, in);
  j["plate_resistance_ohm"] = OrNull(in.plateResistance_ohm);
  PutAsBuiltInputs(j, in, true);
  // Has to follow PutAsBuiltInputs, which wrote in.plan, or null where that was empty. This puts
  // the text of in.Plan() over it, and the key keeps its place in the order.
  j["plan"] = PlanText(in.Plan());
  return j;
}

// A tap's or a half's band after `head`: the -3 and -1 dB points, the peak and the verdict.
Json BandJson(const TapResponse& r, Json head) {
  // The caller's keys are already in head and so come first: the load and turns of a tap, or which
  // half it is. Taking head by value lets a temporary be passed and handed back.
  head["f_low_hz"] = OrNull(r.fLow_hz);
  head["f_high_hz"] = OrNull(r.fHigh_hz);
  head["f_low_1db_hz"] = OrNull(r.fLow1dB_hz);
  head["f_high_1db_hz"] = OrNull(r.fHigh1dB_hz);
  head["peak_hz"] = OrNull(r.peak_hz);
  head["peak_db"] = OrNull(r.peak_db);
  head["band_met"] = OrNull(r.bandMet);
  head["band_worst_db"] = OrNull(r.bandWorst_db);
  return head;
}

// Adds to the caller's object instead of returning one, so the circuit's figures stand at the top
// level of the sheet. The same top-level keys are written with and without a circuit; without one
// they are null. A new key needs both ways too.
void CircuitJson(const std::optional<Circuit>& circuit, Json& j, ResultLanguage words) {
  const Circuit* c = circuit ? &*circuit : nullptr;
  // A figure of the circuit, or of one of its parts (&Circuit::coil, &Coil::r1_ohm).
  const auto value = [&](auto... path) { return c ? Json(FigureAt(*c, path...)) : Json(nullptr); };
  // For members that are std::optional, where value above is for plain ones. Null then means
  // either no circuit or a circuit without this figure.
  const auto optional = [&](auto... path) {
    return c ? OrNull(FigureAt(*c, path...)) : Json(nullptr);
  };
  if (c) {
    Json sections = Json::array();
    for (const Section& s : c->coil.sections) {
      // The winding is a char, which the library would write as a number, hence the string of one.
      // whole_layer_turns gives the turns that fill one layer fewer and all the layers: with 50
      // turns a layer and 3 layers it is [100, 150]. With a single layer the first figure is 0.
      sections.push_back(
          {{"winding", std::string(1, s.winding)},
           {"turns", s.turns},
           {"turns_per_layer", s.turnsPerLayer},
           {"layers", s.layers},
           {"build_mm", s.build_mm},
           {"inner_mm", s.inner_mm},
           {"outer_mm", s.outer_mm},
           {"mean_turn_mm", s.meanTurn_mm},
           {"resistance_ohm", s.resistance_ohm},
           {"wire_mm", s.wireBare_mm},
           {"wire_overall_mm", s.wireOverall_mm},
           {"strands", s.strands},
           {"in_hand", s.inHand},
           {"last_layer_turns", s.lastLayerTurns},
           {"ac_factor_20khz", s.acFactor20kHz},
           {"last_layer_short", s.lastLayerShort},
           {"whole_layer_turns", {(s.layers - 1) * s.turnsPerLayer, s.layers * s.turnsPerLayer}},
           {"insulation_after_mm", s.insulationAfter_mm}});
    }
    // The margin is what is left of the window, negative when the coil needs more: 10 mm available
    // and 12 mm needed give -2. Whether it fits is the coil's own verdict, not worked out from
    // this sign.
    j["build"] = {{"fits", c->coil.fits},
                  {"needed_mm", c->coil.neededBuild_mm},
                  {"available_mm", c->coil.availableBuild_mm},
                  {"margin_mm", c->coil.availableBuild_mm - c->coil.neededBuild_mm},
                  {"winding_width_mm", c->coil.windingWidth_mm},
                  {"secondary_sections", c->coil.secondaryParallel ? "parallel" : "series"},
                  {"sections", sections}};
  } else {
    j["build"] = nullptr;
  }
  j["primary_turns"] = c ? Json(c->coil.primaryTurns) : Json(nullptr);
  j["secondary_turns"] = c ? Json(c->coil.secondaryTurns) : Json(nullptr);
  j["ratio"] = value(&Circuit::coil, &Coil::ratio);
  j["r1_ohm"] = value(&Circuit::coil, &Coil::r1_ohm);
  // Testing half A alone relies on the two halves being set together; B is read without a test of
  // its own. The leakages of the halves below follow the same rule.
  j["r1_half_ohm"] = c && c->coil.r1HalfA_ohm
                         ? Json{{"a", *c->coil.r1HalfA_ohm}, {"b", *c->coil.r1HalfB_ohm}}
                         : Json(nullptr);
  j["r2_ohm"] = value(&Circuit::coil, &Coil::r2_ohm);
  j["r1_ac_20khz_ohm"] = value(&Circuit::coil, &Coil::r1Ac20kHz_ohm);
  j["r2_ac_20khz_ohm"] = value(&Circuit::coil, &Coil::r2Ac20kHz_ohm);
  j["r2_reflected_ohm"] = value(&Circuit::r2Reflected_ohm);
  j["load_reflected_ohm"] = value(&Circuit::loadReflected_ohm);
  j["copper_loss_w"] = value(&Circuit::copperLoss_w);
  j["insertion_loss_db"] = value(&Circuit::insertionLoss_db);
  j["source_resistance_ohm"] = value(&Circuit::sourceResistance_ohm);
  j["core_loss_resistance_ohm"] = optional(&Circuit::coreLoss_ohm);
  j["magnetic_path_m"] = value(&Circuit::core, &CoreGeometry::magneticPath_m);
  j["iron_area_m2"] = value(&Circuit::core, &CoreGeometry::ironArea_m2);
  j["mean_turn_coil_mm"] = value(&Circuit::coil, &Coil::meanTurnCoil_mm);
  j["l1_h"] = value(&Circuit::l1_h);
  j["leakage_h"] = value(&Circuit::parasitics, &Parasitics::leakage_h);
  j["rogowski_factor"] = value(&Circuit::parasitics, &Parasitics::rogowski);
  // The halves share one object, so they are either both there or the key is null.
  j["leakage_half_h"] =
      c && c->parasitics.leakageHalfA_h
          ? Json{{"a", *c->parasitics.leakageHalfA_h}, {"b", *c->parasitics.leakageHalfB_h}}
          : Json(nullptr);
  j["leakage_half_to_half_h"] = optional(&Circuit::parasitics, &Parasitics::leakageHalfToHalf_h);
  // The same at 1 kHz, where the sections' resistance shares their current too.
  if (c) {
    const Leakages& low = c->parasitics.at1kHz;
    // Repeats the key names of the leakages above inside an object of its own, so the two sets can
    // be compared name by name.
    j["leakage_1khz"] = {
        {"leakage_h", low.whole_h},
        {"leakage_half_h",
         low.halfA_h ? Json{{"a", *low.halfA_h}, {"b", *low.halfB_h}} : Json(nullptr)},
        {"leakage_half_to_half_h", OrNull(low.halfToHalf_h)}};
  } else {
    j["leakage_1khz"] = nullptr;
  }
  j["c1_f"] = value(&Circuit::parasitics, &Parasitics::c1_f);
  j["c2_f"] = value(&Circuit::parasitics, &Parasitics::c2_f);
  j["capacitance_f"] = value(&Circuit::parasitics, &Parasitics::capacitance_f);
  j["capacitance_to_core_f"] = value(&Circuit::parasitics, &Parasitics::toCore_f);
  if (c) {
    // An S innermost gives secondary_0 whatever the stage. Otherwise it is the primary's end that
    // is named, and that depends on the stage: anode when single-ended, a1 in push-pull.
    j["innermost"] = c->parasitics.innermost == 'S' ? "secondary_0"
                     : c->singleEnded               ? "anode"
                                                    : "a1";
    // With a circuit this is an array even when it has no cells; null is kept for no circuit.
    Json cells = Json::array();
    for (const Parasitics::Cell& cell : c->parasitics.cells) {
      Json wires = Json::array();
      // Each entry is a wire's bare and overall diameter. They are written as named keys, so a
      // reader does not depend on their order.
      for (const auto& [bare, overall] : cell.wires) {
        Json wire;
        wire["bare_mm"] = bare;
        wire["overall_mm"] = overall;
        // Moved, as are the cells below, because copying a Json copies the whole tree under it.
        wires.push_back(std::move(wire));
      }
      Json one;
      one["between"] = cell.between;
      one["wires"] = std::move(wires);
      one["insulation_mm"] = cell.insulation_mm;
      one["f_per_m2"] = cell.perArea_f_m2;
      cells.push_back(std::move(one));
    }
    j["capacitance_per_area"] = std::move(cells);
  } else {
    j["innermost"] = nullptr;
    j["capacitance_per_area"] = nullptr;
  }
  // The circuit is tested first, since c may be null. A push-pull circuit gives null here as well,
  // so this key alone does not tell whether there is a circuit.
  if (c && c->singleEnded) {
    const SingleEnded& se = *c->singleEnded;
    // The steady flux, the peak and the smallest gap may each be missing while the rest of the
    // object stands.
    j["single_ended"] = {{"b_dc_t", OrNull(se.bDc_t)},
                         {"b_ac_t", se.bAc_t},
                         {"b_peak_t", OrNull(se.bPeak_t)},
                         {"b_max_t", se.bMax_t},
                         {"gap_mm", se.gap_mm},
                         {"gap_min_mm", OrNull(se.gapMin_mm)},
                         {"saturates", se.saturates},
                         {"dc_drop_v", se.dcDrop_v}};
  } else {
    j["single_ended"] = nullptr;
  }
  // An object of its own, because several of its names, such as l1_h, also stand at the top level.
  j["magnetics"] = c ? MagneticsJson(*c, words) : Json(nullptr);
  j["midband_gain"] = optional(&Circuit::midbandGain);
  j["open_peak_db"] = optional(&Circuit::openPeak_db);
  j["open_peak_hz"] = optional(&Circuit::openPeak_hz);
  if (c && c->feedback) {
    const Circuit::Feedback& fb = *c->feedback;
    // A figure or null, for the margins and peaks that need not exist: a loop gain that never
    // crosses over has no crossover frequency.
    const auto maybe = [](const std::optional<double>& v) { return v ? Json(*v) : Json(nullptr); };
    // The depth, the loop gain and the two wanted margins are always there. The rest are tested
    // one by one, so a loop may have its high-frequency margins and no low-frequency ones.
    j["feedback"] = {{"depth_db", fb.depth_db},
                     {"loop_gain", fb.loopGain},
                     {"crossover_high_hz", maybe(fb.crossoverHigh_hz)},
                     {"phase_margin_high_deg", maybe(fb.phaseMarginHigh_deg)},
                     {"crossover_low_hz", maybe(fb.crossoverLow_hz)},
                     {"phase_margin_low_deg", maybe(fb.phaseMarginLow_deg)},
                     {"phase_180_high_hz", maybe(fb.phase180High_hz)},
                     {"gain_margin_high_db", maybe(fb.gainMarginHigh_db)},
                     {"phase_180_low_hz", maybe(fb.phase180Low_hz)},
                     {"gain_margin_low_db", maybe(fb.gainMarginLow_db)},
                     {"phase_margin_wanted_deg", fb.phaseMarginWanted_deg},
                     {"gain_margin_wanted_db", fb.gainMarginWanted_db},
                     {"most_feedback_db", maybe(fb.most_db)},
                     {"closed_loop_peak_db", maybe(fb.closedPeak_db)},
                     {"closed_loop_peak_hz", maybe(fb.closedPeak_hz)},
                     {"closed_loop_open_peak_db", maybe(fb.openPeak_db)},
                     {"closed_loop_open_peak_hz", maybe(fb.openPeak_hz)}};
  } else {
    j["feedback"] = nullptr;
  }
  j["f_low_hz"] = optional(&Circuit::fLow_hz);
  j["f_high_hz"] = optional(&Circuit::fHigh_hz);
  j["f_low_1db_hz"] = optional(&Circuit::fLow1dB_hz);
  j["f_high_1db_hz"] = optional(&Circuit::fHigh1dB_hz);
  // The flag is a plain bool and cannot say "not known". The midband gain stands in for that:
  // without it there is no response, and the answer is null.
  j["band_dips_below_3db"] = c && c->midbandGain ? Json(c->dipsInsideBand) : Json(nullptr);
  // Three answers: true, false, and null when there is no verdict, so a reader must not take null
  // for a band that was missed.
  j["band_met"] = c && c->bandMet ? Json(*c->bandMet) : Json(nullptr);
  j["band_worst_db"] = optional(&Circuit::bandWorst_db);
  // The drive of the stage's class, and the band as one generator across the whole primary (the
  // centre tap floating) gives it.
  static constexpr const char* kDrives[] = {"antiphase", "half_a", "half_b"};
  // The enumerator's value is the index, so the names must stay in the order of DriveKind, and a
  // new drive needs a new name or the index would run past the array.
  j["drive"] = c && c->drive ? Json(kDrives[static_cast<int>(*c->drive)]) : Json(nullptr);
  if (c && c->halfAlone) {
    // Only HalfB is written as b; any other drive kind gives a.
    j["class_b_half"] = BandJson(c->halfAlone->band,
                                 {{"half", c->halfAlone->half == DriveKind::HalfB ? "b" : "a"}});
  } else {
    j["class_b_half"] = nullptr;
  }
  if (c && c->benchFloating) {
    const FloatingBench& f = *c->benchFloating;
    // Written out here and not through BandJson, as it has a midband gain of its own but no peak
    // and no verdict on the band.
    j["bench_floating"] = {{"midband_gain", f.midbandGain},
                           {"f_low_hz", OrNull(f.fLow_hz)},
                           {"f_high_hz", OrNull(f.fHigh_hz)},
                           {"f_low_1db_hz", OrNull(f.fLow1dB_hz)},
                           {"f_high_1db_hz", OrNull(f.fHigh1dB_hz)}};
  } else {
    j["bench_floating"] = nullptr;
  }
  // worstTap is an index into the taps, but the key gives that tap's load: with taps of 4, 8 and
  // 16 ohm, index 2 gives 16. The tap can then be found in the list below by its load_ohm.
  j["band_worst_tap_ohm"] =
      c && c->worstTap ? Json(c->builder.taps[*c->worstTap].load_ohm) : Json(nullptr);
  j["f_low_estimate_hz"] = optional(&Circuit::fLowEstimate_hz);
  j["f_high_estimate_hz"] = optional(&Circuit::fHighEstimate_hz);
  j["peak_hz"] = optional(&Circuit::peak_hz);
  j["peak_db"] = optional(&Circuit::peak_db);
  j["l1_needed_h"] = optional(&Circuit::builder, &BuildersFigures::l1Needed_h);
  j["l1_enough"] = c ? OrNull(c->builder.l1Enough) : Json(nullptr);
  // One form for a place in the coil, shared by the taps, the terminals, the centre tap and the
  // ultralinear taps.
  const auto at = [](const TapPosition& p) {
    return Json{{"section", p.section}, {"layer", p.layer}, {"turn_in_layer", p.turn}};
  };
  // Filled only with a circuit and chosen further down: [] means a circuit without taps, null
  // means no circuit. The terminals work the same way.
  Json taps = Json::array();
  if (c)
    for (const SecondaryTap& tap : c->builder.taps)
      taps.push_back(BandJson(tap.response, {{"load_ohm", tap.load_ohm},
                                             {"turns", tap.turns},
                                             {"at", at(tap.at)},
                                             {"leakage_h", tap.leakage_h},
                                             {"leakage_1khz_h", tap.leakage1kHz_h},
                                             {"r2_ohm", tap.r2_ohm}}));
  j["taps"] = c ? taps : Json(nullptr);
  j["secondary_wound_turns"] = c ? Json(c->builder.secondaryWoundTurns) : Json(nullptr);
  Json terminals = Json::array();
  if (c)
    for (const BuildersFigures::Terminal& t : c->builder.terminals) {
      // Starts from the position and adds the name to it, so the place stands beside the name and
      // not in an "at" object as for the taps.
      Json terminal = at(t.at);
      terminal["name"] = t.name;
      terminals.push_back(terminal);
    }
  j["terminals"] = c ? terminals : Json(nullptr);
  j["centre_tap"] = c && c->builder.centreTap ? at(*c->builder.centreTap) : Json(nullptr);
  // Null also for a circuit without ultralinear taps. The percentage and the turns from the centre
  // tap are given once; the turn and the place are given for each half.
  j["ultralinear"] =
      c && c->builder.ultralinear
          ? Json{{"percent", c->builder.ultralinear->percent},
                 {"turns_from_centre_tap", c->builder.ultralinear->turnsFromCentreTap},
                 {"turn_a", c->builder.ultralinear->turnA},
                 {"turn_b", c->builder.ultralinear->turnB},
                 {"at_a", at(c->builder.ultralinear->atA)},
                 {"at_b", at(c->builder.ultralinear->atB)}}
          : Json(nullptr);
  // Shared by both windings, so that their objects have the same keys.
  const auto material = [](const WindingMaterial& m) {
    return Json{{"length_m", m.length_m},
                {"wire_length_m", m.wireLength_m},
                {"copper_mass_kg", m.copperMass_kg}};
  };
  j["windings"] = c ? Json{{"primary", material(c->builder.primaryMaterial)},
                           {"secondary", material(c->builder.secondaryMaterial)}}
                    : Json(nullptr);
}

}  // namespace

// No cores give an empty array. The dump is the library's strict one, so the names must be UTF-8,
// or it throws.
std::string CoresJson(const std::vector<CoreFigures>& cores) {
  Json j = Json::array();
  for (const CoreFigures& core : cores) j.push_back(CoreJson(core));
  return j.dump(2) + "\n";
}

// The same object as an entry of "parts" in SheetJson, but on one line and without a newline at
// the end.
std::string PartJson(const SheetPart& part, ResultLanguage words) {
  return PartObject(part, words).dump();
}

// Puts the form's results first, then the circuit's inputs and figures, then the parts ready to
// draw. CircuitJson writes into the same object, so a name used both here and there would silently
// replace the earlier value.
std::string SheetJson(const DesignSheet& sheet, ResultLanguage words) {
  Json j;
  Json fields;
  for (const FieldInfo& info : FieldTable())
    fields[std::string(info.name)] = sheet.fields[info.field];
  j["fields"] = fields;
  j["core_power"] = {{"required", sheet.requiredPower},
                     {"offered", sheet.offeredPower},
                     {"sufficient", sheet.coreSufficient}};
  j["current_density"] = sheet.core.currentDensity;
  j["turns"] = {{"primary", sheet.windings.primaryTurns},
                {"secondary", sheet.windings.secondaryTurns}};
  j["parallel"] = sheet.parallel;
  j["primary_wire"] = ChoiceJson(sheet.primary, words);
  j["secondary_wire"] = ChoiceJson(sheet.secondary, words);
  // The reason decides: without one the fill and the copper area are written and "missing" is
  // null; with one it is the other way round. The assumed fill and the window area are written in
  // both cases.
  const bool fill = !sheet.copperFillMissing;
  j["copper_fill"] = {
      {"fraction", fill ? Json(sheet.copperFill) : Json(nullptr)},
      {"assumed", sheet.assumedCopperFill},
      {"copper_mm2", fill ? Json(sheet.copperArea_mm2) : Json(nullptr)},
      {"window_mm2", sheet.windowArea_mm2},
      {"missing", fill ? Json(nullptr) : Json(MessageText(*sheet.copperFillMissing, words))}};
  // Kept as an array when no core qualifies, so a reader can loop over it without testing for
  // null.
  Json candidates = Json::array();
  for (const CoreFigures& core : sheet.candidates) candidates.push_back(CoreJson(core));
  j["candidate_cores"] = candidates;
  j["steel_mass_missing"] =
      sheet.steelMassMissing ? Json(MessageText(*sheet.steelMassMissing, words)) : Json(nullptr);
  j["chosen_core"] = sheet.chosenCore ? CoreJson(*sheet.chosenCore) : Json(nullptr);
  // The inputs the sheet's circuit is drawn from, written even when there is no circuit.
  j["circuit_inputs"] = InputsJson(sheet.circuitInputs);
  // The design's own turns or wires are given and its circuit is there: it is the design the
  // sheet is of, and the form's results are its starting estimate.
  j["as_built"] = LeadsAsBuilt(sheet);
  // A reason is given only when there is no circuit and the sheet has one to give. Null here is
  // therefore no proof of a circuit; "build" is null exactly when there is none.
  j["circuit_missing"] = sheet.circuit || !sheet.circuitMissing
                             ? Json(nullptr)
                             : Json(MessageText(*sheet.circuitMissing, words));
  CircuitJson(sheet.circuit, j, words);
  // The sheet as every front end draws it, in the words and numbers of kevris-cli's text (English
  // with a decimal point) or of the page's Russian.
  const Language language{words == ResultLanguage::English ? kDecimalPoint : sheet.fields.format,
                          words};
  // The language passes the number format on to SheetParts. PartObject gets only the words, so it
  // cannot set the separator afterwards.
  Json parts = Json::array();
  for (const SheetPart& part : SheetParts(sheet, language))
    parts.push_back(PartObject(part, words));
  j["parts"] = parts;
  // Field texts are bytes as typed; a byte that is not UTF-8 shows as U+FFFD here.
  return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace kevris::design

// A found design's key figures as JSON, under the names the sheet's JSON gives them.
#include <nlohmann/json.hpp>

#include "files/json_optional.h"
#include "kevris/design/search.h"

namespace kevris::design {
namespace {

// The design's key figures under the sheet's JSON names (sheet --json), and its mass.
nlohmann::ordered_json Figures(const FoundDesign& found) {
  const Circuit& c = found.circuit;
  const Magnetics& m = c.magnetics;
  // The ordered type writes its keys in the order they are first assigned, so the order of the
  // statements below is the order in the output.
  nlohmann::ordered_json figures;
  figures["mass_kg"] = found.mass_kg;
  figures["core_mass_kg"] = found.coreMass_kg;
  figures["copper_mass_kg"] = found.copperMass_kg;
  // The core here, and both wires and strand counts below, are read without a check: the design's
  // inputs must already have them set.
  figures["core"] =
      found.inputs.core->lamination.empty() ? "custom" : found.inputs.core->lamination;
  figures["stack_mm"] = found.inputs.core->stack_mm;
  figures["plan"] = PlanText(found.inputs.plan);
  figures["secondary_sections"] = found.inputs.secondaryParallel ? "parallel" : "series";
  figures["primary_turns"] = c.coil.primaryTurns;
  figures["secondary_turns"] = c.coil.secondaryTurns;
  figures["primary_wire_mm"] = *found.inputs.primaryWire_mm;
  figures["primary_strands"] = *found.inputs.primaryStrands;
  figures["secondary_wire_mm"] = *found.inputs.secondaryWire_mm;
  figures["secondary_strands"] = *found.inputs.secondaryStrands;
  figures["secondary_parallel_windings"] = found.parallelWindings;
  figures["gap_mm"] = c.magnetics.gap_mm;
  figures["f_low_1db_hz"] = OrNull(c.fLow1dB_hz);
  figures["f_high_1db_hz"] = OrNull(c.fHigh1dB_hz);
  figures["f_low_hz"] = OrNull(c.fLow_hz);
  figures["f_high_hz"] = OrNull(c.fHigh_hz);
  // A band that was not judged is written as false too, so false alone does not tell a missed band
  // from an unknown one.
  figures["band_met"] = c.bandMet.value_or(false);
  figures["band_worst_db"] = OrNull(c.bandWorst_db);
  figures["leakage_h"] = c.parasitics.leakage_h;
  figures["l1_1w_h"] = OrNull(m.l1OneWatt_h);
  // A ratio of the two -1 dB frequencies, not a difference in Hz: 20 Hz to 40000 Hz gives 2000,
  // and 0 stands for either one missing.
  figures["band_width"] = found.BandWidth();
  figures["insertion_loss_db"] = c.insertionLoss_db;
  figures["open_peak_db"] = OrNull(c.openPeak_db);
  figures["open_peak_hz"] = OrNull(c.openPeak_hz);
  figures["b_max_t"] = m.bMax_t;
  figures["copper_loss_w"] = c.copperLoss_w;
  figures["core_loss_w"] = OrNull(m.coreLoss_w);
  figures["efficiency"] = OrNull(m.efficiency);
  figures["temperature_rise_c"] = OrNull(m.temperatureRise_c);
  figures["thd_full_power_pct"] = OrNull(m.thdFullPower_pct);
  figures["b_peak_full_power_t"] = OrNull(m.bPeakFullPower_t);
  figures["saturates"] = m.saturates;
  figures["fits"] = c.coil.fits;
  figures["build_needed_mm"] = c.coil.neededBuild_mm;
  figures["build_available_mm"] = c.coil.availableBuild_mm;
  figures["primary_current_density_a_mm2"] = found.primaryCurrentDensity_a_mm2;
  figures["secondary_current_density_a_mm2"] = found.secondaryCurrentDensity_a_mm2;
  return figures;
}

}  // namespace

// Written compactly on one line; a figure that is infinite or not a number comes out as null.
std::string FiguresJson(const FoundDesign& found) { return Figures(found).dump(); }

std::string MissesJson(const SearchResult& result, ResultLanguage words) {
  // Indexed by the numeric value of LimitMiss::Limit, so the order must follow that enum, and a
  // new limit needs its name at the same position.
  static constexpr const char* kLimits[] = {"wire_area",      "build",    "temperature_rise",
                                            "band",           "coil",     "distortion",
                                            "insertion_loss", "open_peak"};
  nlohmann::ordered_json misses = nlohmann::ordered_json::array();
  // The core, plan and turns are those of the limit's nearest miss. For a temperature limit of 60,
  // a rise of 66 gives relative 0.1 and excess 6; a refused coil has the fixed pair 1 and 0, and
  // its cause in "why".
  for (const LimitMiss& miss : result.misses)
    misses.push_back({{"limit", kLimits[miss.limit]},
                      {"stopped", miss.stopped},
                      {"relative", miss.relative},
                      {"excess", miss.excess},
                      {"core", miss.core.lamination.empty() ? "—" : miss.core.lamination},
                      {"stack_mm", miss.core.stack_mm},
                      {"plan", PlanText(miss.plan)},
                      {"secondary_sections", miss.secondaryParallel ? "parallel" : "series"},
                      {"turns", miss.turns},
                      {"why", MessageText(miss.why, words)}});
  nlohmann::ordered_json j;
  // Finish composes this in English, whatever language `words` asks for; the "why" texts and
  // "nothing_tried" do follow `words`.
  j["reason"] = result.reason;
  // Both arms are wrapped in the JSON type because a string and nullptr have no common type for
  // the conditional. Finish sets the message only when the front is empty and the first round had
  // no walks.
  j["nothing_tried"] = result.nothingTried
                           ? nlohmann::ordered_json(MessageText(*result.nothingTried, words))
                           : nlohmann::ordered_json(nullptr);
  j["misses"] = misses;
  return j.dump(2);
}

}  // namespace kevris::design

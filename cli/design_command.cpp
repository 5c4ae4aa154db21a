// design: the search for the lightest transformers that meet the wanted band, each with the
// `kevris-cli sheet` options that reproduce it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "commands.h"
#include "io.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"
#include "kevris/design/search.h"
#include "kevris/failures.h"
#include "loaded_design.h"
#include "text_format.h"

namespace kevris::cli {
namespace {

// The options the search sets for each design; the builder's own are dropped from its command.
const std::set<std::string> kSearched = {"core",
                                         "tongue",
                                         "stack",
                                         "window-width",
                                         "window-height",
                                         "path-length",
                                         "arrangement",
                                         "plan",
                                         "secondary-sections",
                                         "primary-turns",
                                         "secondary-turns",
                                         "primary-wire",
                                         "secondary-wire",
                                         "primary-strands",
                                         "secondary-strands",
                                         "band"};

// The shortest text that reads back as the same double, with no needless exponent (40, not
// 4e+01), as the choices' writer gives it.
std::string Number(double value) { return design::FigureText(value, kDecimalPoint); }

// Each limit read by the design library's one rule for figures ('.' or ','), in its range, over
// the design file's own.
design::SearchLimits Limits(const Options& options, design::SearchLimits limits) {
  for (const auto& [name, text] : options.limits)
    for (const design::SearchLimitRow& row : design::SearchLimitRows())
      if (name == row.option) {
        const std::optional<double> value = design::ReadFigure(text);
        if (!value || !(*value >= row.least && *value <= row.most))
          UsageError(PrintfText("--%s needs a number from %g to %g, not '", row.option, row.least,
                                row.most) +
                     text + "'");
        limits.*row.member = *value;
      }
  return limits;
}

// The builder's fields and fixed choices as given, then the design's own.
std::vector<std::string> SheetOptions(const Options& options, const design::FoundDesign& found) {
  std::vector<std::string> args;
  if (options.designPath) args.insert(args.end(), {"--design", *options.designPath});
  for (const auto& [field, text] : options.fieldTexts) {
    const design::FieldInfo& info = design::InfoOf(field);
    args.push_back("--" + std::string(info.alias.empty() ? info.option : info.alias));
    args.push_back(text);
  }
  const design::DesignChoices& in = found.inputs;
  for (const auto& [name, value] : options.settings) {
    if (kSearched.count(name) || (name == "gap" && in.singleEnded)) continue;
    args.push_back("--" + name);
    if (name != "single-ended") args.push_back(value);
  }
  const design::CoreChoice& core = *in.core;
  if (!core.lamination.empty()) {
    args.insert(args.end(), {"--core", core.lamination});
  } else {
    args.insert(args.end(), {"--tongue", Number(core.tongue_mm)});
    if (core.windowWidth_mm)
      args.insert(args.end(), {"--window-width", Number(*core.windowWidth_mm)});
    if (core.windowHeight_mm)
      args.insert(args.end(), {"--window-height", Number(*core.windowHeight_mm)});
    if (core.pathLength_mm) args.insert(args.end(), {"--path-length", Number(*core.pathLength_mm)});
  }
  args.insert(
      args.end(),
      {"--stack", Number(core.stack_mm), "--plan", design::PlanText(in.plan),
       "--secondary-sections", in.secondaryParallel ? "parallel" : "series", "--primary-turns",
       std::to_string(*in.primaryTurns), "--secondary-turns", std::to_string(*in.secondaryTurns),
       "--primary-wire", Number(*in.primaryWire_mm), "--primary-strands",
       std::to_string(*in.primaryStrands), "--secondary-wire", Number(*in.secondaryWire_mm),
       "--secondary-strands", std::to_string(*in.secondaryStrands)});
  if (in.singleEnded && in.gap_mm) args.insert(args.end(), {"--gap", Number(*in.gap_mm)});
  // The grade the search took, where it is not the builder's own.
  bool materialGiven = false;
  for (const auto& [name, value] : options.settings)
    materialGiven = materialGiven || name == "material" || name == "mu-r";
  if (!materialGiven && in.materialKind == design::DesignChoices::MaterialKind::Library &&
      in.materialName != design::kDefaultMaterial)
    args.insert(args.end(), {"--material", in.materialName});
  // The flux limit the search kept the design within, where it is the form's and not given.
  bool bMaxGiven = false;
  for (const auto& [name, value] : options.settings) bMaxGiven = bMaxGiven || name == "b-max";
  if (in.bMax_t && !bMaxGiven) args.insert(args.end(), {"--b-max", Number(*in.bMax_t)});
  args.insert(args.end(), {"--band", Number(in.band->from_hz) + " " + Number(in.band->to_hz) + " " +
                                         Number(in.band->db)});
  return args;
}

// A frequency in four digits, written out where it is whole (40480, not 4.048e+04).
std::string Hz(const std::optional<double>& hz) {
  const double value = hz.value_or(0);
  if (std::fabs(value) >= 1e4 && std::fabs(value) < 1e15) {
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 3);
    return PrintfText("%.0f", std::round(value / unit) * unit);
  }
  return PrintfText("%.4g", value);
}

// A word of a shell command, quoted where the shell would split or expand it.
std::string ShellWord(const std::string& word) {
  // An empty word must be quoted as well, or it would vanish from the command and the option
  // before it would take the next word as its value.
  if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_.,/:=+") == std::string::npos)
    return word;
  std::string quoted = "'";
  // Nothing is special inside single quotes except the quote itself, so each one closes the
  // quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string Text(const Options& options, const design::SearchResult& result,
                 const design::DesignChoices::Band& band) {
  std::string text = PrintfText(
      "%zu designs on the front of mass, band width, insertion loss and distortion, the band %g Hz "
      "to %g Hz within %g dB (%lld evaluated, %lld ruled out unevaluated)\n",
      result.front.size(), band.from_hz, band.to_hz, band.db, result.evaluated, result.skipped);
  int number = 0;
  for (const design::FoundDesign& d : result.front) {
    const design::Circuit& c = d.circuit;
    const design::DesignChoices& in = d.inputs;
    text += PrintfText(
        "\n%d. %.3f kg (core %.3f, copper %.3f): %s, stack %g mm, %s%s, %lld:%lld turns, "
        "primary %lld x %g mm, secondary %lld x %g mm%s\n",
        ++number, d.mass_kg, d.coreMass_kg, d.copperMass_kg,
        in.core->lamination.empty() ? "custom core" : in.core->lamination.c_str(),
        in.core->stack_mm, design::PlanText(in.plan).c_str(),
        in.secondaryParallel ? " (secondaries in parallel)" : "", c.coil.primaryTurns,
        c.coil.secondaryTurns, *in.primaryStrands, *in.primaryWire_mm, d.SecondaryWiresInHand(),
        *in.secondaryWire_mm,
        in.singleEnded ? PrintfText(", gap %g mm", c.magnetics.gap_mm).c_str() : "");
    text += PrintfText(
        "   -1 dB %s Hz to %s Hz, -3 dB %s Hz to %s Hz; leakage %.4g mH, L1 at 1 W %.4g H; "
        "copper %.3g W, core %.3g W, efficiency %.1f %%, rise %.1f degC, THD %.3g %%, "
        "insertion loss %.3g dB%s\n",
        Hz(c.fLow1dB_hz).c_str(), Hz(c.fHigh1dB_hz).c_str(), Hz(c.fLow_hz).c_str(),
        Hz(c.fHigh_hz).c_str(), c.parasitics.leakage_h * 1e3,
        c.magnetics.l1OneWatt_h.value_or(c.l1_h), c.copperLoss_w,
        c.magnetics.coreLoss_w.value_or(0), 100 * c.magnetics.efficiency.value_or(0),
        c.magnetics.temperatureRise_c.value_or(0), c.magnetics.thdFullPower_pct.value_or(0),
        c.insertionLoss_db,
        c.openPeak_db
            ? PrintfText(", open peak %.3g dB at %s Hz", *c.openPeak_db, Hz(c.openPeak_hz).c_str())
                  .c_str()
            : "");
    std::string command = "   kevris-cli sheet";
    for (const std::string& word : SheetOptions(options, d)) command += " " + ShellWord(word);
    text += command + "\n";
  }
  return text;
}

}  // namespace

int RunDesign(const Options& options) {
  const LoadedDesign input = LoadDesign(options);
  design::SearchRequest request;
  request.fields = input.design.fields;
  request.fixed = input.design.choices;
  request.limits = Limits(options, input.design.searchLimits);
  // A grade the builder names, or a design's own that is not the default, stays.
  for (const auto& [name, value] : options.settings)
    request.onlyMaterial = request.onlyMaterial || name == "material" || name == "mu-r";
  design::SearchResult result;
  try {
    result = design::SearchDesigns(request);
  } catch (const Exception& failure) {
    std::fprintf(
        stderr, "%s\n",
        design::PrintableWhole(FailureDisplayText(failure.Message()), design::OtherBytes::Keep)
            .c_str());
    return kExitCalculationFailed;
  } catch (const design::MessageError& reason) {
    // On the command line the missing input is named by its option.
    Refuse(reason.message().id == design::MessageId::SearchNeedsRp
               ? design::EnglishText(design::Message(design::MessageId::SearchNeedsRpOption))
               : std::string(reason.what()));
  }
  if (result.front.empty()) {
    // A script reading the JSON gets the reasons there too, not an empty output.
    if (options.json) {
      nlohmann::ordered_json none = {{"designs", nlohmann::ordered_json::array()}};
      none.update(nlohmann::ordered_json::parse(design::MissesJson(result)));
      StandardOutput().Write(none.dump(2) + "\n");
      StandardOutput().Flush();
    }
    std::fprintf(stderr, "kevris-cli: no design found: %s\n",
                 design::Printable(result.reason, kMostMessageBytes).c_str());
    return kExitCalculationFailed;
  }
  Output& out = StandardOutput();
  if (options.json) {
    nlohmann::ordered_json designs = nlohmann::ordered_json::array();
    for (const design::FoundDesign& found : result.front)
      designs.push_back({{"options", SheetOptions(options, found)},
                         {"figures", nlohmann::ordered_json::parse(design::FiguresJson(found))}});
    out.Write(designs.dump(2) + "\n");
  } else {
    out.Write(Text(options, result, *result.front.front().inputs.band));
  }
  out.Flush();
  return kExitSuccess;
}

}  // namespace kevris::cli

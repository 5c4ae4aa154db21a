#include "sheet_text.h"

#include <cmath>
#include <cstdio>

#include "kevris/design/choice_rules.h"
#include "kevris/design/sheet_rows.h"
#include "kevris/design/si_prefix.h"
#include "text_format.h"

namespace kevris::cli {
namespace {

using design::WireChoice;
using design::WireOption;

std::string Si(double value, const char* unit) {
  if (!std::isfinite(value)) return "-";
  const design::SiPrefix& prefix = design::kSiPrefixes[design::SiPrefixOf(value)];
  return PrintfText("%.4g %s%s", value / prefix.scale, std::string(prefix.symbol).c_str(), unit);
}

std::string WireLine(const char* label, const WireOption& wire, bool awg) {
  const std::string size =
      awg ? PrintfText("AWG %s (%.4f mm)", design::AwgName(wire.awgGauge).c_str(), wire.nominal_mm)
          : (wire.strands > 1 ? PrintfText("%d x %.3f mm", wire.strands, wire.nominal_mm)
                              : PrintfText("%.3f mm", wire.nominal_mm));
  return PrintfText("  %-12s %-22s overall %.3f / %.3f mm, %.4f mm2, %.4f Ohm/m, %.2f A/mm2\n",
                    label, size.c_str(), wire.grade1_mm, wire.grade2_mm, wire.copper_mm2,
                    wire.ohmPerMetre20, wire.currentDensity);
}

std::string WindingBlock(const char* name, double turns, const WireChoice& wire) {
  if (wire.missing)
    return PrintfText("%s: %.2f turns, wire not estimated: %s\n", name, turns,
                      design::EnglishText(*wire.missing).c_str());
  std::string text = PrintfText("%s: %.2f turns, computed diameter %.6f mm at %.4f A\n", name,
                                turns, wire.required_mm, wire.current_a);
  if (wire.belowSmallest) text += "  below the smallest standard size, 0.050 mm\n";
  if (wire.stranded) text += "  over 2.5 mm: parallel strands of one size\n";
  if (wire.iec) text += WireLine("IEC 60317", *wire.iec, false);
  if (wire.alternative) text += WireLine("next below", *wire.alternative, false);
  if (wire.awg) text += WireLine("AWG", *wire.awg, true);
  if (!wire.iec) text += "  no standard wire reaches this diameter\n";
  return text;
}

// The core's part: the design library's rows, in English with a decimal point, each as
// "  Name: value"; a material file's name and source are the user's text, so nothing in them
// reaches the terminal as a command (the rows hold them printable).
std::string RowLine(const design::SheetRow& row) {
  std::string text = "  " + design::EnglishText(design::Message(row.label)) + ": " +
                     design::EnglishText(row.value) + "\n";
  if (row.note) text += "    source: " + design::EnglishText(*row.note) + "\n";
  return text;
}

std::string MagneticsBlock(const design::Circuit& c, double dcCurrent_a) {
  std::string text;
  for (const design::SheetRow& row : design::MagneticsRows(c, dcCurrent_a, design::kEnglish))
    text += RowLine(row);
  return text + RowLine(design::CoreAssumptionsRow(c, design::kEnglish));
}

std::string CircuitBlock(const design::DesignSheet& sheet) {
  const design::DesignChoices& in = sheet.circuitInputs;
  if (!sheet.circuit)
    return "Circuit: not estimated: " + design::EnglishText(sheet.circuitMissing.value_or("")) +
           "\n";
  const design::Circuit& c = *sheet.circuit;
  std::string text = PrintfText(
      "Circuit on %s, tongue %.3f mm, stack %.3f mm, plan %s (secondary sections in %s),"
      " grade %d wire, %s\n",
      sheet.chosenCore ? sheet.chosenCore->name.c_str() : "custom", c.core.tongue_mm,
      c.core.stack_mm, design::PlanText(in.Plan()).c_str(),
      in.secondaryParallel ? "parallel" : "series", in.grade,
      in.singleEnded                                 ? "single-ended"
      : in.pushPullClass == design::PushPullClass::B ? "push-pull class B"
                                                     : "push-pull class A");
  text += PrintfText(
      "  assumptions: bobbin wall %g mm, cheek %g mm, clearance %g mm, interlayer %g mm,\n"
      "  between windings %g mm, wrap %g mm, permittivity %g, %g degC, material %s, rp %s\n",
      in.bobbinWall_mm, in.cheek_mm, in.clearance_mm, in.interlayer_mm, in.betweenWindings_mm,
      in.wrap_mm, in.permittivity, in.temperature_c, c.magnetics.material.c_str(),
      in.plateResistance_ohm ? Si(*in.plateResistance_ohm, "Ohm").c_str() : "not given");
  text += PrintfText(
      "  assumed for the as-built figures: leakage from the MMF across the build with the"
      " Rogowski factor %.4f;\n"
      "  capacitance from the energy between adjacent layers, enamel (overall - bare) / 2 a wire;"
      " V1 = 1 %s\n",
      c.parasitics.rogowski, c.singleEnded ? "across the primary" : "anode to anode");
  text +=
      PrintfText("  turns %lld : %lld (ratio %.4f), window %.2f x %.2f mm, winding width %.2f mm\n",
                 c.coil.primaryTurns, c.coil.secondaryTurns, c.coil.ratio, c.core.windowWidth_mm,
                 c.core.windowHeight_mm, c.coil.windingWidth_mm);
  for (const design::Section& s : c.coil.sections) {
    text += PrintfText(
        "  %c %7lld %s, %5lld per layer, %4lld %s, build %.3f mm, MLT %.1f mm,"
        " %s\n",
        s.winding, s.turns, s.turns == 1 ? "turn" : "turns", s.turnsPerLayer, s.layers,
        s.layers == 1 ? "layer" : "layers", s.build_mm, s.meanTurn_mm,
        Si(s.resistance_ohm, "Ohm").c_str());
    if (s.lastLayerShort)
      text += PrintfText(
          "    its last layer holds %lld of %lld turns, under a quarter: whole layers take %lld or "
          "%lld turns\n",
          s.lastLayerTurns, s.turnsPerLayer, (s.layers - 1) * s.turnsPerLayer,
          s.layers * s.turnsPerLayer);
  }
  text += PrintfText("  build %.2f mm of %.2f mm available: %s by %.2f mm\n", c.coil.neededBuild_mm,
                     c.coil.availableBuild_mm, c.coil.fits ? "fits" : "does not fit",
                     std::fabs(c.coil.availableBuild_mm - c.coil.neededBuild_mm));
  text += "  R1 " + Si(c.coil.r1_ohm, "Ohm") + ", R2 " + Si(c.coil.r2_ohm, "Ohm") + ", R2' " +
          Si(c.r2Reflected_ohm, "Ohm") + ", R'L " + Si(c.loadReflected_ohm, "Ohm") + "\n";
  text += "  at 20 kHz (Dowell, layer by layer): R1 " + Si(c.coil.r1Ac20kHz_ohm, "Ohm") + ", R2 " +
          Si(c.coil.r2Ac20kHz_ohm, "Ohm") + "\n";
  text +=
      PrintfText("  copper loss at full power %.3g W, insertion loss %.3f dB%s\n", c.copperLoss_w,
                 c.insertionLoss_db, in.plateResistance_ohm ? "" : " (source resistance 0)");
  text += "  L1 " + Si(c.l1_h, "H") + ", leakage " + Si(c.parasitics.leakage_h, "H");
  if (c.parasitics.leakageHalfA_h)
    text += " (half A " + Si(*c.parasitics.leakageHalfA_h, "H") + ", half B " +
            Si(*c.parasitics.leakageHalfB_h, "H") +
            ", referred to the whole primary; half to half " +
            Si(*c.parasitics.leakageHalfToHalf_h, "H") + ")";
  text += "\n  capacitance " + Si(c.parasitics.capacitance_f, "F") + ": C1 " +
          Si(c.parasitics.c1_f, "F") + " across the primary, C2 " + Si(c.parasitics.c2_f, "F") +
          " across the load (referred)\n";
  if (c.coreLoss_ohm) text += "  core-loss resistance " + Si(*c.coreLoss_ohm, "Ohm") + "\n";
  text += "  secondary taps:";
  for (const design::SecondaryTap& tap : c.builder.taps)
    text += PrintfText(" %g Ohm at %lld turns (section %lld, layer %lld, turn %lld);", tap.load_ohm,
                       tap.turns, tap.at.section, tap.at.layer, tap.at.turn);
  text += "\n  terminals (section, layer, turn in the layer):";
  for (const design::BuildersFigures::Terminal& t : c.builder.terminals)
    text += PrintfText(" %s %lld/%lld/%lld;", t.name.c_str(), t.at.section, t.at.layer, t.at.turn);
  text += PrintfText(
      "\n  secondary wound to %lld turns%s\n", c.builder.secondaryWoundTurns,
      c.builder.secondaryWoundTurns > c.coil.secondaryTurns ? " (to its highest tap)" : "");
  if (c.builder.centreTap)
    text +=
        PrintfText("  centre tap after %lld primary turns (section %lld, layer %lld, turn %lld)\n",
                   c.coil.primaryTurns / 2, c.builder.centreTap->section,
                   c.builder.centreTap->layer, c.builder.centreTap->turn);
  if (c.builder.ultralinear)
    text += PrintfText(
        "  ultralinear tap: %g %% of each half, %lld turns from the centre tap (turns %lld"
        " and %lld: section %lld layer %lld turn %lld, section %lld layer %lld turn %lld)\n",
        c.builder.ultralinear->percent, c.builder.ultralinear->turnsFromCentreTap,
        c.builder.ultralinear->turnA, c.builder.ultralinear->turnB,
        c.builder.ultralinear->atA.section, c.builder.ultralinear->atA.layer,
        c.builder.ultralinear->atA.turn, c.builder.ultralinear->atB.section,
        c.builder.ultralinear->atB.layer, c.builder.ultralinear->atB.turn);
  text += PrintfText(
      "  wire: primary %.1f m (%.3f kg copper), secondary %.1f m (%.3f kg copper)\n",
      c.builder.primaryMaterial.wireLength_m, c.builder.primaryMaterial.copperMass_kg,
      c.builder.secondaryMaterial.wireLength_m, c.builder.secondaryMaterial.copperMass_kg);
  text += MagneticsBlock(c, in.dcCurrent_a);
  for (const design::SheetRow& row : design::ResponseRows(c, design::kEnglish))
    text += RowLine(row);
  return text;
}

}  // namespace

std::string SheetText(const design::DesignSheet& sheet) {
  // A design with its own turns or wires leads with itself as built; the window's results
  // follow as its starting estimate.
  const bool built = sheet.circuitInputs.BuildGiven() && sheet.circuit.has_value();
  std::string text = "kevris design sheet\n\n";
  if (built)
    text += CircuitBlock(sheet) +
            "\nThe window's starting estimate (the design above is built with its own turns and "
            "wires)\n";
  else
    text += "Window results\n";
  for (Field field : {Field::Edit6, Field::Edit9, Field::Edit17, Field::Edit13, Field::Edit14,
                      Field::Edit15, Field::Edit16})
    text += "  " + design::FieldName(field) + "\t" + sheet.fields[field] + "\n";

  text +=
      PrintfText("\nCore power%s: required %.2f, offered %.2f: %s\n",
                 built ? " by the starting estimate" : "", sheet.requiredPower, sheet.offeredPower,
                 sheet.coreSufficient ? "the core is large enough" : "the core is too small");
  text += "\n" + WindingBlock("Primary", sheet.windings.primaryTurns, sheet.primary);
  text += WindingBlock(PrintfText("Secondary (each of %g parallel)", sheet.parallel).c_str(),
                       sheet.windings.secondaryTurns, sheet.secondary);
  if (!sheet.copperFillMissing) {
    text += PrintfText(
        "\nCopper fill: %.1f mm2 of copper in a %.1f mm2 window = %.3f (assumed %.3f)\n",
        sheet.copperArea_mm2, sheet.windowArea_mm2, sheet.copperFill, sheet.assumedCopperFill);
  } else {
    text += "\nCopper fill: not estimated: " + design::EnglishText(*sheet.copperFillMissing) + "\n";
  }

  text += "\nCandidate cores (scrapless EI, offering at least the required power):\n";
  if (sheet.candidates.empty()) text += "  none in the catalogue\n";
  for (const design::CoreFigures& core : sheet.candidates) {
    text += PrintfText(
        "  %-9s stack %6.2f mm  Sc %7.3f cm2  So %7.3f cm2  offers %8.2f  %s\n", core.name.c_str(),
        core.stack_mm, core.sc_cm2, core.so_cm2, core.offeredPower,
        std::isfinite(core.steelMass_kg) ? PrintfText("%.2f kg", core.steelMass_kg).c_str()
                                         : "mass not estimated");
  }
  if (sheet.steelMassMissing)
    text += "  masses not estimated: " + design::EnglishText(*sheet.steelMassMissing) + "\n";
  if (!built) text += "\n" + CircuitBlock(sheet);
  return text;
}

}  // namespace kevris::cli

/*
 * Turns field texts and design choices into one DesignSheet: core and winding figures, standard
 * wires, copper fill, candidate cores and the evaluated circuit. MakeSheet does the work on its
 * own copy of the texts, because a chosen core rewrites two area fields that the later
 * calculations read. Where a wire, a fill, a steel mass or the circuit cannot be given, the sheet
 * carries a message instead; a text that cannot be read throws to the caller. PreviewSheet runs
 * MakeSheet again on a candidate core.
 */
#include "kevris/design/sheet.h"

#include <cmath>
#include <stdexcept>

#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace kevris::design {
namespace {

// Throws EConvertError or EOverflow when the text gives no finite double.
double Number(const FieldTexts& fields, Field field) {
  return TextToNumber(fields[field], fields.format);
}

// A wire for a current beyond the range of numbers (parallel windings of 1E-320) is no figure.
WireChoice ChooseWireOrSayWhy(double required_mm, double current_a) {
  if (std::isfinite(required_mm) && std::isfinite(current_a))
    return ChooseWire(required_mm, current_a);
  WireChoice none;
  // `iec` stays empty, which is what MakeSheet tests before it uses a wire.
  none.required_mm = none.current_a = std::nan("");
  none.missing = Message(MessageId::WireCurrentBeyond);
  return none;
}

}  // namespace

CoreFigures FiguresOf(const CoreChoice& choice, double steelFill, NumberFormat format) {
  return FiguresOf(choice.lamination.empty() ? "custom" : choice.lamination, choice.tongue_mm,
                   choice.stack_mm, steelFill, format);
}

// 2.5 fails against its floor, NaN fails the first comparison and infinity the last. The upper
// bound also keeps the later cast to int in range.
bool ParallelWindingsWhole(double parallel) {
  return parallel >= 1 && parallel == std::floor(parallel) && parallel <= 1000;
}

// Needs the sheet's windings, parallel count and wires filled in, and for each winding either a
// given diameter or a chosen standard wire. MakeSheet checks this before the call.
WindingData CircuitWindingData(const DesignSheet& sheet, const DesignChoices& inputs) {
  const WindingQuantities& w = sheet.windings;
  const FieldTexts& f = sheet.fields;
  const double valveLoad = Number(f, field::kValveLoad);
  WindingData data;
  // As built where given, else as computed: whole turns, the chosen standard wire.
  data.primaryTurns =
      inputs.primaryTurns ? static_cast<double>(*inputs.primaryTurns) : w.primaryTurns;
  data.secondaryTurns =
      inputs.secondaryTurns ? static_cast<double>(*inputs.secondaryTurns) : w.secondaryTurns;
  data.parallel = static_cast<int>(sheet.parallel);
  const auto wire = [&](const std::optional<double>& given, const std::optional<long long>& strands,
                        const std::optional<WireOption>& chosen, double& bare, double& overall,
                        int& count) {
    // With a diameter given, `chosen` is not touched and may be empty; without one it is
    // dereferenced unchecked.
    bare = given ? *given : chosen->nominal_mm;
    overall = given ? OverallDiameter(*given, inputs.grade) : chosen->Overall(inputs.grade);
    // A wire given without strands has one; strands alone are of the chosen size.
    count = strands ? static_cast<int>(*strands) : given ? 1 : chosen->strands;
  };
  wire(inputs.primaryWire_mm, inputs.primaryStrands, sheet.primary.iec, data.primaryBare_mm,
       data.primaryOverall_mm, data.primaryStrands);
  wire(inputs.secondaryWire_mm, inputs.secondaryStrands, sheet.secondary.iec, data.secondaryBare_mm,
       data.secondaryOverall_mm, data.secondaryStrands);
  data.primaryCurrent_a = w.primaryVoltage / valveLoad;  // the signal's (I0 is counted apart)
  // The whole secondary current, not the share of one parallel winding that sizes the wire in
  // MakeSheet.
  data.secondaryCurrent_a = w.secondaryCurrent;
  data.load_ohm = Number(f, field::kLoad);
  data.valveLoad_ohm = valveLoad;
  data.frequency_hz = Number(f, field::kLowestFrequency);
  data.power_w = Number(f, field::kOutputPower);
  data.steelFill = Number(f, field::kSteelFill);
  return data;
}

DesignSheet MakeSheet(const FieldTexts& input, const DesignChoices& inputs) {
  DesignSheet sheet;
  sheet.fields = input;
  sheet.circuitInputs = inputs;
  if (inputs.core) {
    // The steel fill is not read yet, so 1.0 goes in here and steelMass_kg is set again below from
    // the field's value.
    sheet.chosenCore = FiguresOf(*inputs.core, 1.0, input.format);
    sheet.fields[field::kCoreArea] = sheet.chosenCore->scText;
    sheet.fields[field::kWindowArea] = sheet.chosenCore->soText;
  }
  // Each chain runs once: the quantities are the doubles behind the texts just written.
  sheet.core = PressCore(sheet.fields);
  sheet.windings = PressWindings(sheet.fields);
  const FieldTexts& f = sheet.fields;
  const double valveLoad = Number(f, field::kValveLoad);
  sheet.parallel = Number(f, field::kParallelWindings);
  const double steelFill = Number(f, field::kSteelFill);
  if (sheet.chosenCore)
    sheet.chosenCore->steelMass_kg =
        SteelMass_kg(sheet.chosenCore->tongue_mm, sheet.chosenCore->stack_mm, steelFill);

  sheet.requiredPower = sheet.core.requiredPower;
  sheet.offeredPower = sheet.core.offeredPower;
  // Equal powers suffice; a NaN on either side compares false.
  sheet.coreSufficient = sheet.offeredPower >= sheet.requiredPower;

  const WindingQuantities& w = sheet.windings;
  // A single-ended primary carries the quiescent current besides the signal's: its wire is
  // sized on the rms current at the same current density, the diameter growing as the square
  // root of the current (the form's texts stay as the button wrote them).
  const double signal = w.primaryVoltage / valveLoad;
  // A standing current entered for a push-pull stage is ignored.
  const double dc = inputs.singleEnded ? inputs.dcCurrent_a : 0.0;
  const double rms = std::sqrt(dc * dc + signal * signal);
  // With 0.03 A of signal and 0.04 A of dc, rms is 0.05 A and the diameter grows by sqrt(0.05 /
  // 0.03), about 1.29. A zero signal beside dc makes the product non-finite, which ends in a
  // message instead of a wire.
  sheet.primary = dc > 0 ? ChooseWireOrSayWhy(w.primaryDiameter * std::sqrt(rms / signal), rms)
                         : ChooseWireOrSayWhy(w.primaryDiameter, signal);
  sheet.secondary = ChooseWireOrSayWhy(w.secondaryDiameter, w.secondaryCurrent / sheet.parallel);

  // From cm² to mm²: 12.5 becomes 1250.
  sheet.windowArea_mm2 = Number(f, field::kWindowArea) * 100.0;
  if (sheet.primary.iec && sheet.secondary.iec) {
    // Uses the computed turns and standard wires, not the as-built ones. 2000 turns of 0.1 mm² and
    // 100 turns of 1 mm² in two parallel windings give 200 + 200 = 400 mm², a fill of 0.32 in a
    // 1250 mm² window.
    sheet.copperArea_mm2 = w.primaryTurns * sheet.primary.iec->copper_mm2 +
                           w.secondaryTurns * sheet.parallel * sheet.secondary.iec->copper_mm2;
  } else {
    sheet.copperArea_mm2 = std::nan("");
  }
  sheet.copperFill = sheet.copperArea_mm2 / sheet.windowArea_mm2;
  // The order picks the message: a missing wire also makes the fill NaN, so it is tested first. An
  // infinite window would give a finite fill of 0, and a negative one a finite negative fill, so
  // the window needs tests of its own.
  if (!sheet.primary.iec || !sheet.secondary.iec)
    sheet.copperFillMissing = Message(MessageId::NoStandardWire);
  else if (!std::isfinite(sheet.windowArea_mm2))
    sheet.copperFillMissing = Message(MessageId::WindowAreaBeyond);
  else if (!std::isfinite(sheet.copperFill) || !(sheet.windowArea_mm2 > 0))
    sheet.copperFillMissing = Message(MessageId::WindowAreaNoFill);
  if (sheet.copperFillMissing) sheet.copperArea_mm2 = sheet.copperFill = std::nan("");
  sheet.assumedCopperFill = Number(f, field::kCopperFill);
  sheet.candidates = CandidateCores(sheet.requiredPower, steelFill, f.format);
  // An unusable steel fill costs only the masses; the candidates and the chosen core stay listed.
  if (!IsSteelFill(steelFill)) {
    sheet.steelMassMissing = Message(MessageId::SteelFillNotFraction);
    for (CoreFigures& core : sheet.candidates) core.steelMass_kg = std::nan("");
    if (sheet.chosenCore) sheet.chosenCore->steelMass_kg = std::nan("");
  }

  // These tests guard the dereferences and the cast in CircuitWindingData. A given diameter makes
  // up for a missing standard wire, so the circuit can exist while the copper fill is missing.
  if (!inputs.core) {
    sheet.circuitMissing = Message(MessageId::NoCoreChosen);
  } else if ((!sheet.primary.iec && !inputs.primaryWire_mm) ||
             (!sheet.secondary.iec && !inputs.secondaryWire_mm)) {
    sheet.circuitMissing = Message(MessageId::NoStandardWire);
  } else if (!ParallelWindingsWhole(sheet.parallel)) {
    sheet.circuitMissing = Message(MessageId::ParallelNotWhole);
  } else {
    // Outside the try: an unreadable load, frequency or power text fails the whole sheet, while
    // the failures caught below cost only the circuit.
    const WindingData data = CircuitWindingData(sheet, inputs);
    try {
      sheet.circuit = EvaluateCircuit(inputs, data);
    } catch (const BadInput& reason) {
      sheet.circuitMissing = reason.message();
      sheet.badInput = true;
    } catch (const MessageError& reason) {
      sheet.circuitMissing = reason.message();
    }
  }
  return sheet;
}

std::optional<DesignSheet> PreviewSheet(const DesignSheet& sheet, const FieldTexts& fields,
                                        const DesignChoices& inputs) {
  // A preview is made only while no core is chosen; `front()` needs a non-empty list.
  if (inputs.core || sheet.candidates.empty()) return std::nullopt;
  const CoreFigures& smallest = sheet.candidates.front();
  DesignChoices onSmallest = inputs;
  onSmallest.core = CoreChoice{smallest.name, smallest.tongue_mm, smallest.stack_mm};
  try {
    return MakeSheet(fields, onSmallest);
  } catch (const kevris::Exception&) {
    return std::nullopt;  // without a preview the sheet still says what it needs
  }
}

}  // namespace kevris::design

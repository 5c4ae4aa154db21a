#include "kevris/design/sheet.h"

#include <cmath>
#include <stdexcept>

#include "kevris/number_text.h"

namespace kevris::design {
namespace {

double Number(const FieldTexts& fields, Field field) { return TextToNumber(fields[field]); }

}  // namespace

CoreFigures FiguresOf(const CoreChoice& choice, double steelFill) {
  return FiguresOf(choice.lamination.empty() ? "custom" : choice.lamination, choice.tongue_mm,
                   choice.stack_mm, steelFill);
}

DesignSheet MakeSheet(const FieldTexts& input, const CircuitInputs& inputs) {
  DesignSheet sheet;
  sheet.fields = input;
  sheet.circuitInputs = inputs;
  if (inputs.core) {
    // The steel fill only weighs the core here; an unreadable one fails in the calculation.
    sheet.chosenCore = FiguresOf(*inputs.core, 1.0);
    sheet.fields[Field::Edit7] = sheet.chosenCore->scText;
    sheet.fields[Field::Edit8] = sheet.chosenCore->soText;
  }
  CalculateBoth(sheet.fields);

  // The same chains on numbers: every quantity is the double behind the texts just written.
  const FieldTexts& f = sheet.fields;
  sheet.core =
      EvaluateCore({Number(f, Field::Edit1), Number(f, Field::Edit2), Number(f, Field::Edit3),
                    Number(f, Field::Edit4), Number(f, Field::Edit5), Number(f, Field::Edit7),
                    Number(f, Field::Edit8)});
  const double valveLoad = Number(f, Field::Edit10), load = Number(f, Field::Edit11);
  sheet.parallel = Number(f, Field::Edit12);
  sheet.windings =
      EvaluateWindings({Number(f, Field::Edit17), valveLoad, load, sheet.parallel,
                        Number(f, Field::Edit7), Number(f, Field::Edit3), Number(f, Field::Edit5),
                        Number(f, Field::Edit2), Number(f, Field::Edit1)});
  const double steelFill = Number(f, Field::Edit3);
  if (sheet.chosenCore) sheet.chosenCore = FiguresOf(*inputs.core, steelFill);

  sheet.requiredPower = sheet.core.requiredPower;
  sheet.offeredPower = sheet.core.actualPower;
  sheet.coreSufficient = sheet.offeredPower >= sheet.requiredPower;

  const WindingQuantities& w = sheet.windings;
  sheet.primary = ChooseWire(w.primaryDiameter, w.primaryVoltage / valveLoad);
  sheet.secondary = ChooseWire(w.secondaryDiameter, w.secondaryCurrent / sheet.parallel);

  sheet.windowArea_mm2 = Number(f, Field::Edit8) * 100.0;
  if (sheet.primary.iec && sheet.secondary.iec) {
    sheet.copperArea_mm2 = w.primaryTurns * sheet.primary.iec->copper_mm2 +
                           w.secondaryTurns * sheet.parallel * sheet.secondary.iec->copper_mm2;
  } else {
    sheet.copperArea_mm2 = std::nan("");
  }
  sheet.copperFill = sheet.copperArea_mm2 / sheet.windowArea_mm2;
  if (!sheet.primary.iec || !sheet.secondary.iec)
    sheet.copperFillMissing = "no standard wire for a winding";
  else if (!std::isfinite(sheet.copperFill) || !(sheet.windowArea_mm2 > 0))
    sheet.copperFillMissing = "the window area (Edit8) leaves no fill to compare";
  if (!sheet.copperFillMissing.empty()) sheet.copperArea_mm2 = sheet.copperFill = std::nan("");
  sheet.assumedCopperFill = Number(f, Field::Edit4);
  sheet.candidates = CandidateCores(sheet.requiredPower, steelFill);

  if (!inputs.core) {
    sheet.circuitMissing = "no core chosen (a catalogue core, or a custom tongue and stack)";
  } else if (!sheet.primary.iec || !sheet.secondary.iec) {
    sheet.circuitMissing = "no standard wire for a winding";
  } else if (!(sheet.parallel >= 1) || sheet.parallel != std::floor(sheet.parallel) ||
             sheet.parallel > 1000) {
    sheet.circuitMissing = "the number of parallel windings is not a whole number from 1";
  } else {
    WindingData data;
    data.primaryTurns = w.primaryTurns;
    data.secondaryTurns = w.secondaryTurns;
    data.parallel = static_cast<int>(sheet.parallel);
    data.primaryBare_mm = sheet.primary.iec->nominal_mm;
    data.primaryOverall_mm = sheet.primary.iec->Overall(inputs.grade);
    data.primaryStrands = sheet.primary.iec->strands;
    data.secondaryBare_mm = sheet.secondary.iec->nominal_mm;
    data.secondaryOverall_mm = sheet.secondary.iec->Overall(inputs.grade);
    data.secondaryStrands = sheet.secondary.iec->strands;
    data.primaryCurrent_a = sheet.primary.current_a;
    data.secondaryCurrent_a = w.secondaryCurrent;
    data.load_ohm = load;
    data.steelFill = steelFill;
    try {
      sheet.circuit = EvaluateCircuit(inputs, data);
    } catch (const std::invalid_argument& reason) {
      sheet.circuitMissing = reason.what();
    }
  }
  return sheet;
}

}  // namespace kevris::design

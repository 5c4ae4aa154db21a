// The design sheet: both buttons' results for a set of field texts, turned into parts one can
// buy (standard wire, catalogue cores) and, on a chosen core, into the circuit estimates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kevris/calculations.h"
#include "kevris/design/circuit.h"
#include "kevris/design/core.h"
#include "kevris/design/fields.h"
#include "kevris/design/wire.h"

namespace kevris::design {

struct DesignSheet {
  FieldTexts fields;  // after both buttons: the seven result texts as the window shows them
  CoreQuantities core;
  WindingQuantities windings;
  double requiredPower = 0;  // Preq
  double offeredPower = 0;   // S = Sc So
  bool coreSufficient = false;
  double parallel = 0;        // Edit12
  WireChoice primary;         // at I1 = U1 / Ra
  WireChoice secondary;       // per parallel winding, at sqrt(P / RL) / parallel
  double copperArea_mm2 = 0;  // bare copper of all turns in the chosen IEC wires
  double windowArea_mm2 = 0;
  double copperFill = 0;                     // copperArea / windowArea
  std::optional<Message> copperFillMissing;  // why there is no copper fill, when there is none
  double assumedCopperFill = 0;              // Edit4
  std::vector<CoreFigures> candidates;
  std::optional<Message> steelMassMissing;  // why the cores' masses are not estimated (NaN)
  std::optional<CoreFigures> chosenCore;    // with a core chosen, Edit7 and Edit8 come from it
  DesignChoices circuitInputs;
  std::optional<Circuit> circuit;
  std::optional<Message> circuitMissing;  // why there is no circuit, when there is none
  bool badInput = false;                  // and that reason is input to mend (circuit.h, BadInput)
};

// Throws the calculations' failures (kevris::Exception) exactly as the buttons do. The core of
// `inputs` (catalogue or custom) replaces the texts of Edit7 and Edit8.
DesignSheet MakeSheet(const FieldTexts& fields, const DesignChoices& inputs = {});

// With no core chosen, the circuit previewed on the smallest candidate core that offers the
// required power (the first of `sheet.candidates`): the sheet on that core, which the front end
// shows beside the form's own until a core is taken (the form changes only then). None with a
// core chosen, no candidate, or where the calculations refuse that core.
std::optional<DesignSheet> PreviewSheet(const DesignSheet& sheet, const FieldTexts& fields,
                                        const DesignChoices& inputs);

// The parallel windings (Edit12) a circuit can be wound with: a whole number from 1 to 1000; why
// not, where they are not.
bool ParallelWindingsWhole(double parallel);

// What the circuit takes from a sheet built with a core, the wires as `inputs` give them (or the
// sheet's choice): the turns, wires, currents and the form's figures (Edit1, 2, 3, 10, 11, 12).
// Needs the sheet's standard wire where `inputs` gives none.
WindingData CircuitWindingData(const DesignSheet& sheet, const DesignChoices& inputs);

// The core a choice names: a catalogue lamination with its stack, or a custom tongue.
CoreFigures FiguresOf(const CoreChoice& choice, double steelFill, NumberFormat format);

// The sheet as JSON for programs (numbers in SI units named in each key), with the reasons for
// what is not estimated in `words` (kevris-cli's are English).
std::string SheetJson(const DesignSheet& sheet, ResultLanguage words = ResultLanguage::English);

}  // namespace kevris::design

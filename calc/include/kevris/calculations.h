// The two calculations behind the window's buttons, as functions from field texts to field
// texts, and the same formula chains on numbers for callers that already hold doubles.
//
// Worked example (core selection, then windings), with "," as the decimal separator:
//   power "100", frequency "50", steel fill "0,95", copper fill "0,25", flux density "1",
//   core area "12", window area "10"
//     -> Edit6  "Требуемая мощность:165,067916255101"
//        Edit9  "120"
//        Edit17 "2,54823595718813"
//   then current density "2,54823595718813", valve load "5000", load "8", parallel "2"
//     -> Edit13 "Первичка: 2942,19470723657 Витков"
//        Edit14 "Вторичка: 124,053821260798 Витков"
//        Edit15 "Диаметр первички: 0,300161534590208 мм"
//        Edit16 "Диаметр вторички: 0,859172773422827 мм"
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "kevris/number_text.h"

namespace kevris {

// The window's edit fields; the value is the number in the field's name (Edit1 ... Edit17).
enum class Field : int {
  Edit1 = 1,
  Edit2,
  Edit3,
  Edit4,
  Edit5,
  Edit6,
  Edit7,
  Edit8,
  Edit9,
  Edit10,
  Edit11,
  Edit12,
  Edit13,
  Edit14,
  Edit15,
  Edit16,
  Edit17
};

// The fixed words around the number in each result text: one place for them, which the
// calculations write and the design library reads to find the number in a result.
struct ResultWords {
  Field field;
  std::string_view prefix, suffix;
};
inline constexpr ResultWords kResultWords[] = {
    {Field::Edit6, "Требуемая мощность:", ""},
    {Field::Edit9, "", ""},
    {Field::Edit17, "", ""},
    {Field::Edit13, "Первичка: ", " Витков"},
    {Field::Edit14, "Вторичка: ", " Витков"},
    {Field::Edit15, "Диаметр первички: ", " мм"},
    {Field::Edit16, "Диаметр вторички: ", " мм"},
};

// Receives each result text the moment a calculation produces it.
using FieldWriter = std::function<void(Field field, const std::string& text)>;

// Texts of the seven fields the core selection reads. The views must outlive the call.
struct CoreTexts {
  std::string_view power;        // Edit1, W
  std::string_view frequency;    // Edit2, Hz, must also be a whole number
  std::string_view steelFill;    // Edit3
  std::string_view copperFill;   // Edit4
  std::string_view fluxDensity;  // Edit5, T
  std::string_view coreArea;     // Edit7, cm^2
  std::string_view windowArea;   // Edit8, cm^2
};

// Texts of the nine fields the winding calculation reads.
struct WindingTexts {
  std::string_view currentDensity;  // Edit17
  std::string_view valveLoad;       // Edit10, optimal load of the output valves, Ohm
  std::string_view load;            // Edit11, Ohm
  std::string_view parallel;        // Edit12, number of parallel windings
  std::string_view coreArea;        // Edit7
  std::string_view steelFill;       // Edit3
  std::string_view fluxDensity;     // Edit5
  std::string_view frequency;       // Edit2
  std::string_view power;           // Edit1
};

// The same chains on numbers, every named quantity rounded to double as it is stored.
struct CoreInputs {
  double power, frequency, steelFill, copperFill, fluxDensity, coreArea, windowArea;
};
struct CoreQuantities {
  double powerOverEfficiency;  // a = P / 0.91
  double relativeFrequency;    // b = f / 50
  double currentDensity;       // j
  double requiredPower;        // Preq
  double offeredPower;         // S
};
CoreQuantities EvaluateCore(const CoreInputs& in);

struct WindingInputs {
  double currentDensity, valveLoad, load, parallel, coreArea, steelFill, fluxDensity, frequency,
      power;
};
struct WindingQuantities {
  double powerOverEfficiency;  // p = P / 0.9
  double primaryVoltage;       // U1
  double coreFactor;           // A = Sc kc B f
  double turnsPerVolt;         // w
  double primaryTurns;         // N1
  double secondaryTurns;       // N2
  double densityAllowance;     // dj = j / 5
  double primaryDiameter;      // d1, mm
  double secondaryCurrent;     // I2
  double secondaryVoltage;     // U2
  double secondaryDiameter;    // d2, mm
};
WindingQuantities EvaluateWindings(const WindingInputs& in);

// Writes Edit6 (the required core power behind its prefix), then Edit9 (the power the core
// offers), then Edit17 (the current density), reading and writing numbers in `format`. The first
// failure stops it: texts already handed to `write` stay written, later ones never come. Returns
// the quantities behind the texts (those of EvaluateCore on the same inputs).
CoreQuantities CalculateCore(const CoreTexts& texts, const FieldWriter& write, NumberFormat format);

// Writes Edit13 to Edit16 (turns and wire diameters of primary and secondary), all after every
// step has succeeded, so a failure writes nothing.
// Returns the quantities behind the texts.
WindingQuantities CalculateWindings(const WindingTexts& texts, const FieldWriter& write,
                                    NumberFormat format);

}  // namespace kevris

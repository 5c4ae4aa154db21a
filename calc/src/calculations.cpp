/*
 * Turns field texts into result texts through two formula chains, core selection and windings,
 * computed in emulated 80-bit arithmetic. The Calculate functions parse their texts, run the same
 * chain as the matching Evaluate function and pass each result to the caller's writer. Store
 * rounds every named quantity to double before later steps use it, and the checked operators throw
 * on a zero divisor, an invalid operation or an overflow. The chains are linked only by the
 * current density, which the caller carries over as text, so core selection comes first. Each
 * entry point holds a WorkingPrecisionScope while it computes.
 */
#include "kevris/calculations.h"

#include "extended.h"
#include "kevris/number_text.h"

namespace kevris {

using detail::Extended;
using detail::Sqrt;
using detail::Store;

namespace {

// Formula constants: the extended values nearest the decimals, as an 80-bit unit loads a
// decimal literal, not the nearest doubles; the results' last digits depend on it.
struct Constants {
  // Only decimals with no exact binary form need an entry here; 50, 2.25, 20, 100 and 1000 are
  // exact as doubles and stand as plain literals in the chains.
  Extended efficiency = Extended::Nearest("0.91");  // core selection
  Extended frequencyRatio = Extended::Nearest("7.7");
  Extended coreFactor = Extended::Nearest("0.022");
  Extended windingEfficiency = Extended::Nearest("0.9");  // windings
  Extended primaryWire = Extended::Nearest("1.11");
  Extended secondaryWire = Extended::Nearest("1.13");
};

// The decimals are parsed once, on the first call, and the language makes that initialization
// thread-safe.
const Constants& Constant() {
  static const Constants constants;
  return constants;
}

// Core selection up to the required power. `betweenCurrentDensityAndPower` runs where the
// button's handler checks the frequency text as a whole number: after j, before Preq.
template <class Step>
CoreQuantities RequiredCorePower(const CoreInputs& in, Step&& betweenCurrentDensityAndPower) {
  const Constants& k = Constant();
  // offeredPower stays zero here; both callers fill it in afterwards.
  CoreQuantities q{};
  q.powerOverEfficiency = Store(Extended(in.power) / k.efficiency);
  q.relativeFrequency = Store(Extended(in.frequency) / 50.0);
  // A negative frequency fails in this root with EInvalidOp, so "-50,5" never reaches the
  // whole-number check below.
  q.currentDensity = Store(Sqrt(Extended(in.frequency) / k.frequencyRatio) * in.fluxDensity);
  betweenCurrentDensityAndPower();
  const Extended numerator = Extended(q.powerOverEfficiency) * q.relativeFrequency;
  // The grouping is part of the result: each product is rounded to 64 bits, so reordering the
  // factors can change the last digits.
  const Extended denominator =
      ((((k.coreFactor * in.frequency) * in.steelFill) * in.copperFill) * in.fluxDensity) *
      q.currentDensity;
  // For the header's example this is about 109.89 / 0.6657 = 165.07. A zero fill factor gives
  // EZeroDivide, but zero frequency makes both sides zero and gives EInvalidOp.
  q.requiredPower = Store(numerator / denominator);
  return q;
}

double OfferedCorePower(double coreArea, double windowArea) {
  return Store(Extended(coreArea) * windowArea);
}

}  // namespace

CoreQuantities EvaluateCore(const CoreInputs& in) {
  detail::WorkingPrecisionScope scope;
  // There is no text to check here, so a fractional frequency is accepted.
  CoreQuantities q = RequiredCorePower(in, [] {});
  q.offeredPower = OfferedCorePower(in.coreArea, in.windowArea);
  return q;
}

namespace {

// A result's number between its fixed words.
std::string ResultText(Field field, double value, NumberFormat format) {
  for (const ResultWords& words : kResultWords) {
    if (words.field == field) {
      return std::string(words.prefix) + NumberToText(value, format) + std::string(words.suffix);
    }
  }
  // Reached only for a field without a row in kResultWords, which gets the bare number.
  return NumberToText(value, format);
}

}  // namespace

CoreQuantities CalculateCore(const CoreTexts& texts, const FieldWriter& write,
                             NumberFormat format) {
  detail::WorkingPrecisionScope scope;  // one switch of MPFR's range for the whole calculation
  // Braced initializers are evaluated left to right, so when several texts are bad, the first in
  // this order decides the message.
  const CoreInputs in{
      TextToNumber(texts.power, format),       TextToNumber(texts.frequency, format),
      TextToNumber(texts.steelFill, format),   TextToNumber(texts.copperFill, format),
      TextToNumber(texts.fluxDensity, format), TextToNumber(texts.coreArea, format),
      TextToNumber(texts.windowArea, format)};
  // The frequency must also be a whole number of hertz; the value itself is not used.
  CoreQuantities q = RequiredCorePower(in, [&] { TextToWholeNumber(texts.frequency); });
  // Written before the offered power is computed, so an overflow in that product still leaves the
  // required power shown.
  write(Field::Edit6, ResultText(Field::Edit6, q.requiredPower, format));
  q.offeredPower = OfferedCorePower(in.coreArea, in.windowArea);
  write(Field::Edit9, ResultText(Field::Edit9, q.offeredPower, format));
  // The winding calculation reads j back from this text, 15 digits and all.
  write(Field::Edit17, ResultText(Field::Edit17, q.currentDensity, format));
  // Holds j at full double precision, while the Edit17 text has at most 15 digits, so windings
  // computed from each may differ slightly.
  return q;
}

WindingQuantities EvaluateWindings(const WindingInputs& in) {
  detail::WorkingPrecisionScope scope;
  const Constants& k = Constant();
  WindingQuantities q{};
  q.powerOverEfficiency = Store(Extended(in.power) / k.windingEfficiency);
  {
    const Extended rootPower = Sqrt(Extended(q.powerOverEfficiency));  // taken first
    q.primaryVoltage = Store(Sqrt(Extended(in.valveLoad)) * rootPower);
  }
  q.coreFactor = Store(((Extended(in.coreArea) * in.steelFill) * in.fluxDensity) * in.frequency);
  // A zero area, steel fill, flux density or frequency makes coreFactor zero and fails here with
  // EZeroDivide. In the example, 2.25 / 570 * 1000 is about 3.947 turns per volt.
  q.turnsPerVolt = Store((Extended(2.25) / q.coreFactor) * 1000.0);
  q.primaryTurns = Store(Extended(q.turnsPerVolt) * q.primaryVoltage);
  q.secondaryTurns =
      Store(Extended(q.primaryTurns) / Sqrt((k.windingEfficiency * in.valveLoad) / in.load));
  // Multiplying by 20 and dividing by 100 uses exact constants, whereas a literal 0.2 would bring
  // in its own rounding error.
  q.densityAllowance = Store((Extended(in.currentDensity) * 20.0) / 100.0);
  // The primary is sized for the density less this fifth and the secondary for the density plus
  // it: about 2.039 and 3.058 in the example.
  q.primaryDiameter =
      Store(Sqrt(Extended(q.primaryVoltage) /
                 ((Extended(in.currentDensity) - q.densityAllowance) * in.valveLoad)) *
            k.primaryWire);
  q.secondaryCurrent = Store(Sqrt(Extended(in.power) / in.load));
  q.secondaryVoltage = Store(Extended(in.load) * q.secondaryCurrent);
  q.secondaryDiameter = Store(
      Sqrt(Extended(q.secondaryVoltage) / ((Extended(in.load) * in.parallel) *
                                           (Extended(in.currentDensity) + q.densityAllowance))) *
      k.secondaryWire);
  return q;
}

WindingQuantities CalculateWindings(const WindingTexts& texts, const FieldWriter& write,
                                    NumberFormat format) {
  detail::WorkingPrecisionScope scope;
  // Unlike core selection, this takes the frequency only as a number, so "50,5" passes.
  const WindingInputs in{
      TextToNumber(texts.currentDensity, format), TextToNumber(texts.valveLoad, format),
      TextToNumber(texts.load, format),           TextToNumber(texts.parallel, format),
      TextToNumber(texts.coreArea, format),       TextToNumber(texts.steelFill, format),
      TextToNumber(texts.fluxDensity, format),    TextToNumber(texts.frequency, format),
      TextToNumber(texts.power, format)};
  const WindingQuantities q = EvaluateWindings(in);
  write(Field::Edit13, ResultText(Field::Edit13, q.primaryTurns, format));
  write(Field::Edit14, ResultText(Field::Edit14, q.secondaryTurns, format));
  write(Field::Edit15, ResultText(Field::Edit15, q.primaryDiameter, format));
  write(Field::Edit16, ResultText(Field::Edit16, q.secondaryDiameter, format));
  return q;
}

}  // namespace kevris

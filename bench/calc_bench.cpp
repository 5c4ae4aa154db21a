// Cost of the conversions and the two calculations, with the native x87 chain beside the
// emulated one as a reference line where long double is the 80-bit format.
#include <benchmark/benchmark.h>

#include <cmath>
#include <limits>
#include <string>

#include "kevris/calculations.h"
#include "kevris/number_text.h"

namespace {

// DoNotOptimize keeps each result alive, so the compiler cannot drop the conversion being timed.
void BM_TextToNumber(benchmark::State& state, const char* text) {
  for (auto _ : state) benchmark::DoNotOptimize(kevris::TextToNumber(text, kevris::kDecimalComma));
}
// The texts must carry a comma because the loop reads them in kDecimalComma; "0.95" would throw
// EConvertError out of the benchmark.
BENCHMARK_CAPTURE(BM_TextToNumber, short, "0,95");
BENCHMARK_CAPTURE(BM_TextToNumber, fifteen_digits, "2,54823595718813");
BENCHMARK_CAPTURE(BM_TextToNumber, exponent, "1,5E-7");

void BM_TextToWholeNumber(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(kevris::TextToWholeNumber("50"));
}
BENCHMARK(BM_TextToWholeNumber);

void BM_NumberToText(benchmark::State& state, double value) {
  for (auto _ : state) benchmark::DoNotOptimize(kevris::NumberToText(value, kevris::kDecimalComma));
}
// This value has more digits than the 15 that NumberToText keeps, so rounding is part of the cost;
// the result is "2,54823595718813". The next two take the whole-number form "120" and, being below
// 1E-4, the scientific form.
BENCHMARK_CAPTURE(BM_NumberToText, fraction, 2.5482359571881316);
BENCHMARK_CAPTURE(BM_NumberToText, integer, 120.0);
BENCHMARK_CAPTURE(BM_NumberToText, scientific, 1.5e-7);

// Built once at namespace scope, so the timed loops pay for calling the std::function but not for
// creating it.
const kevris::FieldWriter kDiscard = [](kevris::Field, const std::string& text) {
  benchmark::DoNotOptimize(text.data());
};

void BM_CalculateCore(benchmark::State& state) {
  for (auto _ : state)
    kevris::CalculateCore({"100", "50", "0,95", "0,25", "1", "12", "10"}, kDiscard,
                          kevris::kDecimalComma);
}
BENCHMARK(BM_CalculateCore);

// The texts are matched to WindingTexts by position: current density comes first and power last,
// unlike CoreTexts, where power leads.
void BM_CalculateWindings(benchmark::State& state) {
  for (auto _ : state)
    kevris::CalculateWindings(
        {"2,54823595718813", "5000", "8", "2", "12", "0,95", "1", "50", "100"}, kDiscard,
        kevris::kDecimalComma);
}
BENCHMARK(BM_CalculateWindings);

// One full case of both buttons, as the window or a batch runs it: the right button reads the
// current density the left one wrote.
void BM_FullBothCase(benchmark::State& state) {
  // Declared outside the loop because the winding call receives only a view of this string, which
  // must stay valid until that call returns.
  std::string currentDensity;
  const kevris::FieldWriter keep = [&](kevris::Field field, const std::string& text) {
    if (field == kevris::Field::Edit17) currentDensity = text;
    benchmark::DoNotOptimize(text.data());
  };
  for (auto _ : state) {
    // Has to run before the winding call in each pass, since its Edit17 write is what fills
    // currentDensity.
    kevris::CalculateCore({"100", "50", "0,95", "0,25", "1", "12", "10"}, keep,
                          kevris::kDecimalComma);
    kevris::CalculateWindings({currentDensity, "5000", "8", "2", "12", "0,95", "1", "50", "100"},
                              kDiscard, kevris::kDecimalComma);
  }
}
BENCHMARK(BM_FullBothCase);

// Starts from doubles, so no text is parsed or written; set against BM_FullBothCase, it shows how
// much of a full case the texts take.
void BM_EvaluateChainsExact(benchmark::State& state) {
  const kevris::CoreInputs core{100, 50, 0.95, 0.25, 1, 12, 10};
  const kevris::WindingInputs windings{2.54823595718813, 5000, 8, 2, 12, 0.95, 1, 50, 100};
  for (auto _ : state) {
    benchmark::DoNotOptimize(kevris::EvaluateCore(core));
    benchmark::DoNotOptimize(kevris::EvaluateWindings(windings));
  }
}
BENCHMARK(BM_EvaluateChainsExact);

// Reference: the same two chains on the hardware's own extended arithmetic, unchecked.
void BM_EvaluateChainsNativeX87(benchmark::State& state) {
  // The x87 format has a 64-bit significand; where long double is a plain double (53) or a quad
  // (113), the comparison would be meaningless.
  if (std::numeric_limits<long double>::digits != 64) {
    state.SkipWithError("long double is not x87 extended here");
    return;
  }
  using L = long double;
  // volatile forces a fresh read in every pass; with plain constants the compiler could work out
  // the whole chain in advance and leave nothing to time.
  volatile double P = 100, f = 50, kc = 0.95, km = 0.25, B = 1, Sc = 12, So = 10,
                  j = 2.54823595718813, Ra = 5000, Rl = 8, n = 2;
  for (auto _ : state) {
    // Each cast to double stands where the emulated chain calls Store, so both round the named
    // quantities at the same points.
    const double a = static_cast<double>(L{P} / 0.91L), b = static_cast<double>(L{f} / 50.0L);
    const double jj = static_cast<double>(std::sqrt(L{f} / 7.7L) * B);
    benchmark::DoNotOptimize(
        static_cast<double>((L{a} * b) / ((((0.022L * f) * kc) * km) * B * jj)));
    benchmark::DoNotOptimize(static_cast<double>(L{Sc} * So));
    const double p = static_cast<double>(L{P} / 0.9L);
    const double U1 = static_cast<double>(std::sqrt(L{Ra}) * std::sqrt(L{p}));
    const double A = static_cast<double>(((L{Sc} * kc) * B) * f);
    const double w = static_cast<double>((2.25L / A) * 1000.0L);
    const double N1 = static_cast<double>(L{w} * U1);
    // With these inputs N1 is about 2942.19 and the root is sqrt(562.5), about 23.72, giving about
    // 124.05 secondary turns.
    benchmark::DoNotOptimize(static_cast<double>(L{N1} / std::sqrt((0.9L * Ra) / Rl)));
    const double dj = static_cast<double>((L{j} * 20.0L) / 100.0L);
    benchmark::DoNotOptimize(static_cast<double>(std::sqrt(L{U1} / ((L{j} - dj) * Ra)) * 1.11L));
    const double I2 = static_cast<double>(std::sqrt(L{P} / Rl));
    const double U2 = static_cast<double>(L{Rl} * I2);
    benchmark::DoNotOptimize(
        static_cast<double>(std::sqrt(L{U2} / ((L{Rl} * n) * (L{j} + dj))) * 1.13L));
  }
}
BENCHMARK(BM_EvaluateChainsNativeX87);

}  // namespace

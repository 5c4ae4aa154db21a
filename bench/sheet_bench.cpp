// The design sheet with the circuit and its response, as the sheet window and kevris-cli
// sheet make it: target under 1 ms.
#include <benchmark/benchmark.h>

#include "kevris/design/sheet.h"
#include "kevris/number_text.h"

namespace {

using kevris::Field;
using namespace kevris::design;

FieldTexts Example() {
  FieldTexts f = FieldTexts::StartTexts();
  f[Field::Edit1] = "100";
  f[Field::Edit2] = "50";
  f[Field::Edit3] = "0,95";
  f[Field::Edit4] = "0,25";
  f[Field::Edit5] = "1";
  f[Field::Edit10] = "5000";
  f[Field::Edit11] = "8";
  return f;
}

void BM_SheetWithResponse(benchmark::State& state) {
  const FieldTexts fields = Example();
  DesignChoices in;
  in.core = CoreChoice{"", 32, 37.5};
  in.plateResistance_ohm = 2000;
  in.materialKind = DesignChoices::MaterialKind::ConstantMu;
  in.muR = 2000;
  for (auto _ : state) benchmark::DoNotOptimize(MakeSheet(fields, in));
}
BENCHMARK(BM_SheetWithResponse)->Unit(benchmark::kMicrosecond);

// The core as a material with everything it gives: a single-ended core's load line and
// smallest gap, loss, heat, and the distortion at full power and at 1 W. Kept under 1 ms.
void BM_SheetWithMaterialAndThd(benchmark::State& state) {
  const FieldTexts fields = Example();
  DesignChoices in;
  in.core = CoreChoice{"EI-120", 40, 60};
  in.materialName = "27ZH100";
  in.singleEnded = true;
  in.dcCurrent_a = 0.08;
  in.gap_mm = 0.5;
  in.plateResistance_ohm = 800;
  for (auto _ : state) benchmark::DoNotOptimize(MakeSheet(fields, in));
}
BENCHMARK(BM_SheetWithMaterialAndThd)->Unit(benchmark::kMicrosecond);

// The transformer as built, the longest sheet: seven sections, class B halves, the core-loss
// shunt, a response with its peak search. Kept under 1 ms.
void BM_SheetAsBuiltSevenSections(benchmark::State& state) {
  const FieldTexts fields = Example();
  DesignChoices in;
  in.core = CoreChoice{"", 44, 62};
  in.plan = ParsePlan("P S P S P S P");
  in.pushPullClass = PushPullClass::B;
  in.primaryTurns = 2320;
  in.secondaryTurns = 51;
  in.coreLossResistance_ohm = 80000;
  in.plateResistance_ohm = 2000;
  for (auto _ : state) benchmark::DoNotOptimize(MakeSheet(fields, in));
}
BENCHMARK(BM_SheetAsBuiltSevenSections)->Unit(benchmark::kMicrosecond);

void BM_SheetJson(benchmark::State& state) {
  DesignChoices in;
  in.core = CoreChoice{"", 32, 37.5};
  in.plateResistance_ohm = 2000;
  const DesignSheet sheet = MakeSheet(Example(), in);
  for (auto _ : state) benchmark::DoNotOptimize(SheetJson(sheet));
}
BENCHMARK(BM_SheetJson)->Unit(benchmark::kMicrosecond);

}  // namespace

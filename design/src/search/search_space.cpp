#include "search/search_space.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "kevris/design/choices.h"
#include "kevris/design/core.h"
#include "kevris/design/magnetics.h"
#include "kevris/design/wire.h"

namespace kevris::design {
namespace {

double Number(const FieldTexts& fields, Field field) {
  return TextToNumber(fields[field], fields.format);
}

// The thinnest IEC 60317-0-1 size that carries `current_a` within `density` in `strands`.
std::optional<WirePick> ThinnestWire(double current_a, int strands, double density, int grade) {
  for (const IecWireSize& size : IecWireSizes())
    if (current_a / (strands * CopperArea(size.nominal_mm)) <= density)
      return WirePick{size.nominal_mm, strands, OverallDiameter(size.nominal_mm, grade)};
  return std::nullopt;
}

}  // namespace

SearchSpace::SearchSpace(const SearchRequest& request)
    : limits(request.limits),
      band(WantedBand(request)),
      fields_(request.fields),
      fixed_(request.fixed) {
  if (!fixed_.plateResistance_ohm) throw MessageError(Message(MessageId::SearchNeedsRp));
  if (!(band.from_hz > 0) || !(band.to_hz > band.from_hz) || !(band.db > 0))
    throw MessageError(Message(MessageId::BandNeedsOrder));
  // The form's results on the first core: its Sc and So in Edit7 and Edit8, as a sheet puts
  // them, without the circuit on it, which no walk needs.
  FieldTexts onFirst = fields_;
  const CoreFigures first = FiguresOf(Cores().front(), 1.0, fields_.format);
  onFirst[field::kCoreArea] = first.scText;
  onFirst[field::kWindowArea] = first.soText;
  DesignChoices noCore = fixed_;
  noCore.core.reset();
  base_ = MakeSheet(onFirst, noCore);
  if (!ParallelWindingsWhole(base_.parallel))
    throw MessageError(Message(MessageId::ParallelNotWhole));
  const WindingQuantities& w = base_.windings;
  ratio_ = w.primaryTurns / w.secondaryTurns;
  primaryCurrent_a_ = base_.primary.current_a;      // rms, with a single-ended stage's I0
  secondaryCurrent_a_ = base_.secondary.current_a;  // in each parallel winding
  steelFill_ = Number(fields_, field::kSteelFill);
  lowest_hz_ = Number(fields_, field::kLowestFrequency);
  // The flux at the lowest frequency at full power stays within the form's flux density, as
  // the builder typed it, and never beyond the material's B_max; a B_max given overrides both.
  const double formB = Number(fields_, field::kFluxDensity);
  if (std::isfinite(formB) && formB > 0) formB_t_ = formB;
  materials_ = {""};
  // A design on a grade of its own (not the default) keeps it, as one on a file or a mu_r does.
  if (!request.onlyMaterial && fixed_.materialKind == DesignChoices::MaterialKind::Library &&
      fixed_.materialName == kDefaultMaterial)
    for (std::string_view grade : EiLaminationGrades()) {
      // A grade without a loss table has no rise to hold to the limit.
      const Material* material = FindMaterial(grade);
      if (grade != fixed_.materialName && material && !material->loss.empty())
        materials_.emplace_back(grade);
    }
  if (!std::isfinite(ratio_) || !(ratio_ > 0) || !std::isfinite(primaryCurrent_a_) ||
      !std::isfinite(secondaryCurrent_a_))
    throw MessageError(Message(MessageId::NothingToSearch));
}

std::vector<CoreChoice> SearchSpace::Cores() const {
  if (fixed_.core) return {*fixed_.core};
  std::vector<CoreChoice> cores;
  for (const CoreFigures& core : Catalogue(1.0, fields_.format))
    cores.emplace_back(core.name, core.tongue_mm, core.stack_mm);
  return cores;
}

// P-S up to nine sections, alternating from the bobbin with a primary; two or more secondary
// sections in series and in parallel. Each section takes its default share.
std::vector<SearchPlan> SearchSpace::Plans() const {
  std::vector<SearchPlan> plans;
  for (int count = 2; count <= kMostSearchSections; ++count) {
    SearchPlan plan;
    for (int i = 0; i < count; ++i) plan.sections.push_back({i % 2 == 0 ? 'P' : 'S', 0});
    plan.secondarySections = count / 2;
    plans.push_back(plan);
    if (plan.secondarySections > 1) {
      plan.parallel = true;
      plans.push_back(plan);
    }
  }
  return plans;
}

// For each winding the thinnest wire within the current density in 1 to 4 strands, the sheet's
// own choice where it is within it, and thicker single wires; both windings take the same kind.
// Each of the secondary's wires carries its share: a plan's sections in parallel divide it.
double SearchSpace::SecondaryWireCurrent(const SearchPlan& plan) const {
  return secondaryCurrent_a_ / (plan.parallel ? plan.secondarySections : 1);
}

std::vector<std::pair<WirePick, WirePick>> SearchSpace::Wires(const SearchPlan& plan) const {
  const double secondaryCurrent = SecondaryWireCurrent(plan);
  std::vector<std::pair<WirePick, WirePick>> pairs;
  const auto add = [&](std::optional<WirePick> p, std::optional<WirePick> s) {
    if (!p || !s) return;
    for (const auto& [a, b] : pairs)
      if (a.nominal_mm == p->nominal_mm && a.strands == p->strands &&
          b.nominal_mm == s->nominal_mm && b.strands == s->strands)
        return;
    pairs.emplace_back(*p, *s);
  };
  const auto sheetChoice = [&](const WireChoice& choice) -> std::optional<WirePick> {
    if (!choice.iec || choice.iec->currentDensity > limits.currentDensity_a_mm2) return {};
    return WirePick{choice.iec->nominal_mm, choice.iec->strands, choice.iec->Overall(fixed_.grade)};
  };
  add(sheetChoice(base_.primary), sheetChoice(base_.secondary));
  for (int strands = 1; strands <= kMostStrands; ++strands)
    add(ThinnestWire(primaryCurrent_a_, strands, limits.currentDensity_a_mm2, fixed_.grade),
        ThinnestWire(secondaryCurrent, strands, limits.currentDensity_a_mm2, fixed_.grade));
  // Heavier copper for less loss: single wires at a half, a third and a quarter of the density
  // (twice the density's diameter), which the front keeps where their lower resistance lowers
  // the loss or widens the band.
  for (double fraction : {0.5, 1.0 / 3.0, 0.25})
    add(ThinnestWire(primaryCurrent_a_, 1, fraction * limits.currentDensity_a_mm2, fixed_.grade),
        ThinnestWire(secondaryCurrent, 1, fraction * limits.currentDensity_a_mm2, fixed_.grade));
  return pairs;
}

// B_ac = sqrt(2) V1 / (2 pi f N Ae) at full power and the lowest frequency (the sheet's
// magnetics): the fewest whole turns that keep it within B_max, and at least two.
long long SearchSpace::FewestTurns(const CoreChoice& core, double bMax_t) const {
  const double area_m2 = core.tongue_mm * core.stack_mm * steelFill_ * 1e-6;
  const double turns = std::sqrt(2.0) * base_.windings.primaryVoltage /
                       (2.0 * std::numbers::pi * lowest_hz_ * area_m2 * bMax_t);
  if (!std::isfinite(turns) || turns > 1e8) return 0;
  return std::max(2LL, static_cast<long long>(std::ceil(turns - 1e-9)));
}

// The flux limit on a material (empty: the builder's): the form's flux density capped by the
// material's B_max, unless a B_max is given.
double SearchSpace::BMaxOn(const std::string& material) const {
  if (fixed_.bMax_t) return *fixed_.bMax_t;
  const Material* m = material.empty() ? fixed_.MaterialInUse() : FindMaterial(material);
  const double materialBMax = m ? m->bMax_t : kConstantMuBMax_t;
  return formB_t_ ? std::min(*formB_t_, materialBMax) : materialBMax;
}

std::optional<Walk> SearchSpace::MakeWalk(const CoreChoice& core, const std::string& material,
                                          const SearchPlan& plan, const WirePick& primary,
                                          const WirePick& secondary, double gapFactor) const {
  const double windowWidth = core.windowWidth_mm.value_or(core.tongue_mm / 2.0);
  const double windowHeight = core.windowHeight_mm.value_or(1.5 * core.tongue_mm);
  const double width = windowHeight - 2.0 * fixed_.cheek_mm;
  const double build = windowWidth - fixed_.bobbinWall_mm - fixed_.clearance_mm;
  const double bMax = BMaxOn(material);
  const long long fewest = FewestTurns(core, bMax);
  if (!(width > 0) || !(build > 0) || fewest == 0) return std::nullopt;
  return Walk{core, material, plan, primary, secondary, gapFactor, 0, bMax, fewest, width * build};
}

std::vector<Walk> SearchSpace::Walks() const {
  std::vector<Walk> walks;
  const std::vector<SearchPlan> plans = Plans();
  std::vector<std::vector<std::pair<WirePick, WirePick>>> wires;
  for (const SearchPlan& plan : plans) wires.push_back(Wires(plan));
  for (const CoreChoice& core : Cores())
    for (std::size_t k = 0; k < plans.size(); ++k)
      for (const auto& [primary, secondary] : wires[k])
        if (std::optional<Walk> walk = MakeWalk(core, "", plans[k], primary, secondary, 1))
          walks.push_back(std::move(*walk));
  return walks;
}

Message SearchSpace::WhyNoWalk() const {
  const auto figure = [](double value) { return FigureText(value, kDecimalPoint); };
  const auto noWire = [&](MessageId winding, double current_a) {
    return Message(winding, {figure(current_a), figure(limits.currentDensity_a_mm2)});
  };
  // The most strands carry the most: where they cannot, no fewer can.
  if (!ThinnestWire(primaryCurrent_a_, kMostStrands, limits.currentDensity_a_mm2, fixed_.grade))
    return noWire(MessageId::NoPrimaryWire, primaryCurrent_a_);
  if (!ThinnestWire(secondaryCurrent_a_, kMostStrands, limits.currentDensity_a_mm2, fixed_.grade))
    return noWire(MessageId::NoSecondaryWire, secondaryCurrent_a_);
  bool room = false;
  for (const CoreChoice& core : Cores()) {
    const double windowWidth = core.windowWidth_mm.value_or(core.tongue_mm / 2.0);
    const double windowHeight = core.windowHeight_mm.value_or(1.5 * core.tongue_mm);
    room = room || (windowHeight - 2.0 * fixed_.cheek_mm > 0 &&
                    windowWidth - fixed_.bobbinWall_mm - fixed_.clearance_mm > 0);
  }
  if (!room)
    return Message(MessageId::NoWindingRoom, {figure(fixed_.bobbinWall_mm), figure(fixed_.cheek_mm),
                                              figure(fixed_.clearance_mm)});
  return Message(MessageId::TurnsBeyondReach, {figure(BMaxOn(""))});
}

long long SearchSpace::SecondaryTurns(long long primaryTurns) const {
  return std::max(1LL, std::llround(static_cast<double>(primaryTurns) / ratio_));
}

double SearchSpace::CopperSquares(const Walk& walk, long long primaryTurns) const {
  const double p = walk.primary.overall_mm, s = walk.secondary.overall_mm;
  const double secondaryWires =
      base_.parallel * (walk.plan.parallel ? walk.plan.secondarySections : 1.0);
  return static_cast<double>(primaryTurns) * walk.primary.strands * p * p +
         static_cast<double>(SecondaryTurns(primaryTurns)) * walk.secondary.strands *
             secondaryWires * s * s;
}

DesignChoices SearchSpace::InputsFor(const Walk& walk, long long primaryTurns) const {
  DesignChoices inputs = fixed_;
  inputs.core = walk.core;
  inputs.plan = walk.plan.sections;
  inputs.secondaryParallel = walk.plan.parallel;
  inputs.primaryTurns = primaryTurns;
  inputs.secondaryTurns = SecondaryTurns(primaryTurns);
  inputs.primaryWire_mm = walk.primary.nominal_mm;
  inputs.primaryStrands = walk.primary.strands;
  inputs.secondaryWire_mm = walk.secondary.nominal_mm;
  inputs.secondaryStrands = walk.secondary.strands;
  inputs.band = band;
  if (!walk.material.empty()) {
    inputs.materialKind = DesignChoices::MaterialKind::Library;
    inputs.materialName = walk.material;
  }
  // The sheet judges the flux by the same limit the search kept it within.
  const Material* material = inputs.MaterialInUse();
  if (!fixed_.bMax_t && walk.bMax_t < (material ? material->bMax_t : kConstantMuBMax_t))
    inputs.bMax_t = walk.bMax_t;
  return inputs;
}

DesignChoices SearchSpace::InputsOf(const SearchChoice& chosen) const {
  DesignChoices inputs = fixed_;
  inputs.core = chosen.core;
  inputs.plan = chosen.plan;
  inputs.secondaryParallel = chosen.parallel;
  inputs.primaryTurns = chosen.turns.first;
  inputs.secondaryTurns = chosen.turns.second;
  inputs.primaryWire_mm = chosen.primary.first;
  inputs.primaryStrands = chosen.primary.second;
  inputs.secondaryWire_mm = chosen.secondary.first;
  inputs.secondaryStrands = chosen.secondary.second;
  inputs.band = band;
  if (fixed_.materialKind == DesignChoices::MaterialKind::Library &&
      chosen.material != fixed_.materialName) {
    inputs.materialName = chosen.material;
  }
  inputs.gap_mm = chosen.gap_mm;
  inputs.bMax_t = chosen.bMax_t;
  return inputs;
}

WindingData SearchSpace::DataFor(const DesignChoices& inputs) const {
  return CircuitWindingData(base_, inputs);
}

void SearchSpace::Weigh(FoundDesign& design) const {
  const Circuit& c = design.circuit;
  const CoreChoice& core = *design.inputs.core;
  design.coreMass_kg =
      c.magnetics.coreMass_kg.value_or(SteelMass_kg(core.tongue_mm, core.stack_mm, steelFill_));
  design.copperMass_kg =
      c.builder.primaryMaterial.copperMass_kg + c.builder.secondaryMaterial.copperMass_kg;
  // Summed in the order a reader of the sheet's figures sums them: core, primary, secondary.
  design.mass_kg = design.coreMass_kg + c.builder.primaryMaterial.copperMass_kg +
                   c.builder.secondaryMaterial.copperMass_kg;
  const DesignChoices& in = design.inputs;
  design.parallelWindings = static_cast<int>(base_.parallel);  // whole (ParallelWindingsWhole)
  design.primaryCurrentDensity_a_mm2 =
      primaryCurrent_a_ /
      (static_cast<double>(*in.primaryStrands) * CopperArea(*in.primaryWire_mm));
  const double sections = in.secondaryParallel
                              ? static_cast<double>(std::count_if(
                                    in.plan.begin(), in.plan.end(),
                                    [](const PlanSection& s) { return s.winding == 'S'; }))
                              : 1.0;
  design.secondaryCurrentDensity_a_mm2 =
      secondaryCurrent_a_ /
      (sections * static_cast<double>(*in.secondaryStrands) * CopperArea(*in.secondaryWire_mm));
}

void SearchSpace::Confirm(FoundDesign& design) const {
  const DesignSheet sheet = MakeSheet(fields_, design.inputs);
  if (sheet.circuit) design.circuit = *sheet.circuit;
  Weigh(design);
}

}  // namespace kevris::design

// The bass at three levels of drive: at each level's V1, L1 at a frequency f takes the
// amplitude permeability at the flux that frequency gives, B_ac(f, V1) = sqrt(2) V1 / (2 pi f N
// Ae) ([R] ch. 5), with V1 not iterated; a single-ended core keeps its incremental L1 at every
// level. Each curve stops where its flux leaves the material's curve, the full-power one at
// f_sat, where B_dc + B_ac reaches B max.
//  [R]  F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5.
#include <cmath>

#include "magnetics/path.h"

namespace kevris::design {

double LevelInductance::At(double frequency_hz, double v1_v) const {
  if (constant_h) return *constant_h;
  const double b = magnetics::FluxDensity(v1_v, frequency_hz, turns, ironArea_m2);
  // Past the curve's top a level's curve has stopped; the top's mu stands there.
  const double mu =
      material ? PermeabilityAt(*material, b).value_or(material->permeability.back().second) : muR;
  return magnetics::Inductance(mu, turns, ironArea_m2, path_m, effectiveGap_m);
}

namespace magnetics {

void BassLevels(const MagneticsConditions& in, const Path& p, Magnetics& m) {
  LevelInductance& l = m.levelInductance;
  if (in.material) l.material = SharedMaterial(*in.material);
  l.muR = in.muR;
  l.turns = in.turns;
  l.ironArea_m2 = in.ironArea_m2;
  l.path_m = in.path_m;
  l.effectiveGap_m = p.geff_m;
  if (in.singleEnded) l.constant_h = m.l1_h;

  const struct {
    const char* key;
    double power_w;
  } kLevels[] = {{"1mw", 0.001}, {"1w", 1.0}, {"full_power", in.power_w}};
  const std::optional<double> top = p.curve.Top();
  for (std::size_t i = 0; i < m.levels.size(); ++i) {
    BassLevel& level = m.levels[i];
    level.key = kLevels[i].key;
    level.power_w = kLevels[i].power_w;
    level.v1_v = m.v1_v * std::sqrt(level.power_w / in.power_w);
    if (!m.bDc_t) {
      level.none =
          Message(in.singleEnded ? MessageId::QuiescentSaturates : MessageId::UnbalanceSaturates);
      continue;
    }
    // The frequency at which B_dc + B_ac(f, V1) reaches a flux density b.
    const auto reaching = [&](double b) {
      return FrequencyOfFlux(level.v1_v, b - *m.bDc_t, in.turns, in.ironArea_m2);
    };
    if (i + 1 == m.levels.size()) {
      level.stopsAtSaturation = true;
      if (m.fSat_hz)
        level.stop_hz = *m.fSat_hz;
      else
        level.none = Message(MessageId::NoFullPowerCurve);
    } else if (top) {
      if (*top > *m.bDc_t)
        level.stop_hz = reaching(*top);
      else
        level.none = Message(MessageId::FluxLeavesCurve);
    }
  }
}

}  // namespace magnetics
}  // namespace kevris::design

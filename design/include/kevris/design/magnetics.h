// The core as a material: the magnetic path with its gap, joints and fringing, the flux at the
// lowest frequency against the steel's limit, the primary inductance at low level, at 1 W and
// at full power, the gap a single-ended core needs, the core's loss and mass, the temperature
// rise and the low-frequency distortion. Engineering estimates in double precision; a figure
// that does not apply or cannot be estimated is empty, with the reason in `missing`.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "kevris/design/material.h"
#include "kevris/design/message.h"

namespace kevris::design {

// What the magnetics need from the core, the coil and the circuit.
// The flux density limit of a core of constant mu_r, which has no curve to say its own.
constexpr double kConstantMuBMax_t = 1.5;

struct MagneticsConditions {
  const Material* material = nullptr;  // none: the constant mu_r below, with no loss data
  double muR = 1000;
  double turns = 0;                    // N1
  double ironArea_m2 = 0;              // Ae = T h kc
  double path_m = 0;                   // le
  double tongue_mm = 0, stack_mm = 0;  // T h: the gap's area, gross
  double windowWidth_mm = 0, windowHeight_mm = 0;
  double gap_mm = 0;                  // total air gap along the path
  std::optional<double> jointGap_mm;  // the stack's joints; default 0.01 mm with a material
  std::optional<double> bMax_t;       // default the material's (1.5 T for a constant mu_r)
  bool singleEnded = false;
  double dcCurrent_a = 0;         // I0
  double power_w = 0;             // P (Edit1)
  double valveLoad_ohm = 0;       // Ra (Edit10)
  double lowestFrequency_hz = 0;  // f_L (Edit2)
  std::optional<double> plateResistance_ohm;
  double loadReflected_ohm = 0;  // R'L
  double copperLoss_w = 0;
  double bobbinWall_mm = 0, buildNeeded_mm = 0;
  bool distortion = true;  // the THD figures (a search weighing limits goes without)
};

struct Magnetics {
  std::string material;  // the material's name, or "mu_r 1000"
  SharedText source;
  double fringingFactor = 1, jointGap_mm = 0;
  double effectiveGap_m = 0;  // joint + g / F
  double bMax_t = 0;
  double v1_v = 0;              // V1 = I1 Ra at full power
  std::optional<double> bDc_t;  // 0 in push-pull; none where I0 saturates the core
  double bAc_t = 0;             // B_ac at f_L and full power
  std::optional<double> bPeakFullPower_t, fSat_hz, pMax_w;
  bool saturates = false;
  bool dcSaturates = false;  // the quiescent current alone saturates the core
  std::optional<double> l1Initial_h, l1OneWatt_h, l1FullPower_h;
  double l1_h = 0;  // the one the circuit uses: at 1 W (push-pull), incremental (single-ended)
  std::optional<double> gapMin_mm;
  std::optional<double> coreMass_kg, coreLoss_w, coreLoss1kHz_w, coreLossResistance_ohm, efficiency,
      temperatureRise_c;
  std::optional<double> thdFullPower_pct, thdOneWatt_pct;
  std::map<std::string, Message> missing;  // JSON key -> why it is empty
};

// Throws MessageError where L1 itself cannot be had (the flux at 1 W leaves the curve).
Magnetics EvaluateMagnetics(const MagneticsConditions& in);

}  // namespace kevris::design

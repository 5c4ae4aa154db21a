// The material library. Each entry's `source` says where its numbers come from, and which are
// estimates and why. Keys of the sources:
//  [VA]   voestalpine isovac 50 Hz J(H) curves (sheet samples), as published in the Modelica
//         Standard Library, Magnetic.FluxTubes.Material.SoftMagnetic.SSEE; mu = B / (mu0 H) with
//         B = J + mu0 H.
//  [EN]   EN 10106:2015 (IEC 60404-8-4): the grade's name is 100 x its guaranteed maximum loss at
//         1.5 T, 50 Hz, and 100 x its thickness.
//  [ED]   EDCOR Electronics, "M-6 Steel Laminations - technical specs" (29 ga, 0.014 in).
//  [ZT]   a transformer maker's design table of grain-oriented steels at 50 Hz (W/kg and VA/kg
//         against peak B); mu derived from the exciting power.
//  [PML]  PML India, "Soft Magnetic Alloys and Their Properties" (nickel-iron table).
//  [MSL]  Modelica Standard Library, FluxTubes.Material.SoftMagnetic mu_r(B) fits ("compiled from
//         measurements and literature", mostly 50 Hz commutation curves).
//  [MG]   Metglas Inc., "Amorphous Alloys for Transformer Cores" (2605SA1), 2011.
//  [FM]   Proterial FINEMET ribbon data (PR-EM07) as digitised in the OpenMagnetics MAS data set.
//  [RDH]  F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5: incremental
//         permeability of silicon steel under d.c. magnetisation, a few hundred to about 1000.
// No source gives the incremental permeability under a d.c. bias for these grades; each value
// below is an estimate (for silicon steel from [RDH]); in a gapped single-ended core the gap
// dominates the path's reluctance, which makes L1 insensitive to it.
#include "kevris/design/material.h"

namespace kevris::design {
namespace {

const std::vector<Material>& Library() {
  static const std::vector<Material> library = {
      {"M400-50A",
       "Non-oriented, 0.50 mm. Curve: [VA] 50 Hz amplitude permeability, measured nodes from "
       "0.5 T, the lowest measured node and one point interpolated log-log at 0.1 T. Loss: [EN] "
       "4.0 W/kg at 1.5 T, 50 Hz (guaranteed maximum). Density [VA]. Resistivity 0.42 uOhm m and "
       "incremental permeability 500: estimates (typical of the grade's silicon content; [RDH]).",
       {{0.0118, 934},
        {0.1, 1835},
        {0.5001, 5306},
        {0.6001, 5685},
        {0.7001, 5991},
        {0.8001, 6122},
        {0.9001, 6122},
        {1.0002, 5940},
        {1.1002, 5506},
        {1.2003, 4800},
        {1.3004, 3669},
        {1.4006, 2207},
        {1.5016, 931},
        {1.6042, 382},
        {1.7085, 200},
        {1.8147, 123},
        {1.9239, 80.394}},
       1.5,
       500,
       {{1.5, 4.0}},
       50,
       0.5,
       0.42e-6,
       7700},
      {"M530-50A",
       "Non-oriented, 0.50 mm. Curve: [VA] 50 Hz amplitude permeability (lowest measured node "
       "0.0023 T, others interpolated log-log between measured nodes). Loss: [EN] 5.3 W/kg at "
       "1.5 T, 50 Hz. Density [VA]. Resistivity 0.35 uOhm m and incremental permeability 400: "
       "estimates ([RDH]).",
       {{0.0023, 183},
        {0.1, 1203},
        {0.5, 4148},
        {1.0, 5846},
        {1.1138, 5910},
        {1.2, 5506},
        {1.5, 1331},
        {1.7, 239}},
       1.5,
       400,
       {{1.5, 5.3}},
       50,
       0.5,
       0.35e-6,
       7700},
      {"M6",
       "Grain-oriented, 0.35 mm (AISI M-6, 29 ga). Curve: [ED] permeability of the strip as "
       "printed (d.c.: an assembled EI core and 50 Hz give less). Loss: [ED] hysteresis 0.17 W/kg "
       "at 1.0 T, 50 Hz, plus the classical eddy loss of the lamination (0.15 W/kg), derived. "
       "Thickness, density (7.65) and resistivity (45 uOhm cm) [ED]. Incremental permeability "
       "1000: estimate ([RDH]).",
       {{0.01, 6000}, {0.1, 17000}, {1.0, 50000}, {1.6, 47000}},
       1.6,
       1000,
       {{1.0, 0.32}},
       50,
       0.355,
       0.45e-6,
       7650},
      {"27ZH100",
       "Grain-oriented high-permeability, 0.27 mm. Curve from 1.05 T and loss at 50 Hz: [ZT] "
       "(mu derived from the exciting power). Below 1.05 T the M6 strip values at 0.01 and 0.1 T "
       "[ED]: an estimate, no low-field data for this grade. Density 7650 and resistivity "
       "0.48 uOhm m: typical of 3 % silicon grain-oriented steel, estimates. Incremental "
       "permeability 1000: estimate ([RDH]).",
       {{0.01, 6000},
        {0.1, 17000},
        {1.05, 45038},
        {1.1, 45452},
        {1.2, 46594},
        {1.3, 46568},
        {1.4, 46082},
        {1.5, 45390},
        {1.6, 41831},
        {1.7, 34980},
        {1.8, 21177},
        {1.85, 12428},
        {1.89, 6633},
        {1.9, 5565}},
       1.7,
       1000,
       {{1.05, 0.338},
        {1.1, 0.37},
        {1.2, 0.44},
        {1.3, 0.515},
        {1.4, 0.6},
        {1.5, 0.7},
        {1.6, 0.81},
        {1.7, 0.96},
        {1.8, 1.202},
        {1.85, 1.36},
        {1.89, 1.516},
        {1.9, 1.56}},
       50,
       0.27,
       0.48e-6,
       7650},
      {"NiFe 48 %",
       "Nickel-iron, 47-48 % Ni (the 50 % class). [PML]: mu4 10 400 at 60 Hz (taken at 4 mT), "
       "1.2 T at 100 A/m (d.c.), saturation 1.53 T. The points at 0.5 T (54 000, [PML] "
       "'mu 60 Hz') and 1.45 T (2000) are estimates of the curve's shape. No loss table. "
       "Thickness 0.35 mm, density 8250 and resistivity 0.45 uOhm m: typical values, estimates. "
       "Incremental permeability 2000: estimate.",
       {{0.004, 10400}, {0.5, 54000}, {1.2, 9549}, {1.45, 2000}},
       1.2,
       2000,
       {},
       50,
       0.35,
       0.45e-6,
       8250},
      {"NiFe 80 %",
       "Nickel-iron, 77-81 % Ni (mumetal class). Curve: [MSL] MuMetall fit evaluated from 1 mT "
       "to 0.7 T; saturation about 0.75 T [PML]. Density 8.7 and resistivity 60 uOhm cm [PML]. "
       "No loss table (the maker's figure gives no induction). Thickness 0.1 mm and incremental "
       "permeability 5000: estimates.",
       {{0.001, 29322}, {0.01, 46171}, {0.1, 140639}, {0.3, 206590}, {0.5, 158413}, {0.7, 21950}},
       0.6,
       5000,
       {},
       50,
       0.1,
       0.6e-6,
       8700},
      {"NiFe 36 %",
       "Nickel-iron, 36 % Ni (Permenorm 3601 K3). Curve: [MSL] fit evaluated from 1 mT to "
       "1.0 T. No loss table. Thickness 0.35 mm, density 8150, resistivity 0.75 uOhm m and "
       "incremental permeability 1500: typical values, estimates.",
       {{0.001, 3064},
        {0.01, 3617},
        {0.1, 7712},
        {0.3, 12261},
        {0.5, 14149},
        {0.7, 11049},
        {1.0, 1688}},
       0.9,
       1500,
       {},
       50,
       0.35,
       0.75e-6,
       8150},
      {"2605SA1",
       "Fe-based amorphous ribbon (Metglas 2605SA1), 25 um. Curve: [MG] at 10 mT, 0.1 T and "
       "1.0 T (about 70 Hz); the point at 1.45 T (30 000) is an estimate below the 1.56 T "
       "saturation. Loss at 50 Hz, thickness, density and resistivity [MG]. Incremental "
       "permeability 2000: estimate.",
       {{0.01, 10842}, {0.1, 48865}, {1.0, 154141}, {1.45, 30000}},
       1.3,
       2000,
       {{0.5, 0.024}, {1.0, 0.073}, {1.3, 0.111}},
       50,
       0.025,
       1.3e-6,
       7180},
      {"FINEMET FT-3",
       "Nanocrystalline ribbon (FINEMET). Loss at 1 kHz, density and resistivity [FM]; "
       "saturation 1.21 T [FM]. The curve is an estimate: [FM] gives permeability about 42 700 "
       "but no mu(B); it is taken flat to 1.0 T, falling towards saturation. Thickness 18 um and "
       "incremental permeability 5000: estimates.",
       {{0.01, 40000}, {0.5, 42685}, {1.0, 35000}, {1.15, 10000}},
       1.0,
       5000,
       {{0.1, 0.002}, {0.2, 0.01}, {0.5, 0.07}},
       1000,
       0.018,
       1.2e-6,
       7300},
  };
  return library;
}

}  // namespace

std::span<const Material> MaterialLibrary() { return Library(); }

const Material* FindMaterial(std::string_view name) {
  for (const Material& material : Library())
    if (material.name == name) return &material;
  return nullptr;
}

std::span<const std::string_view> EiLaminationGrades() {
  static constexpr std::string_view kGrades[] = {"M400-50A", "M530-50A", "NiFe 48 %", "NiFe 80 %"};
  return kGrades;
}

}  // namespace kevris::design

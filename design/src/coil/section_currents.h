// The leakage inductance of a drive with each section's current found by its impedance: in the
// 1-D field across the build ([D]) the coil's parts (each section, a primary section split into
// its two halves' shares) couple through M_ij = mu0 K / h_w * integral g_i g_j MLT dx, g_i the
// part's enclosed turns; the secondary's parts in parallel share its current as R and j omega M
// say, with the core's EMF per turn e and the ampere-turns in balance (an ideal core).
#pragma once

#include <vector>

#include "coil/coil_layers.h"
#include "kevris/design/circuit.h"

namespace kevris::design {

// The field of the coil with the load on the secondary's first `loadTurns` turns (a tap's, the
// turns past it idle), shorted: the parts' couplings, worked out once for every drive.
class SectionField {
 public:
  SectionField(const CoilLayers& coil, const std::vector<Section>& sections, bool secondaryParallel,
               long long loadTurns, double rogowski, double windingWidth_mm);
  // The leakage with `halfA` and `halfB` amperes in the primary's halves (0: open) at
  // `frequency_hz`: L = Re(i^H M i) / |i|^2, i the driven turns' current, referred to the whole
  // primary by (N1 / N_driven)^2.
  double Leakage(double halfA, double halfB, double frequency_hz) const;
  // The copper of the secondary's turns to the load: the sections' shares in series, or in
  // parallel where the sections are.
  double SecondaryResistance() const;

 private:
  const std::vector<Section>& sections_;
  bool parallel_;
  std::size_t parts_;
  std::vector<double> turns_, mutual_;  // each part's turns; M_pq in henries
};

}  // namespace kevris::design

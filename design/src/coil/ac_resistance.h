// The resistance of a winding at a high frequency, layer by layer, after Dowell:
//  P. L. Dowell, "Effects of eddy currents in transformer windings", Proc. IEE 113 (8), 1966.
// Round wire is taken as a square conductor of the same area (side h = (sqrt(pi)/2) d) and the
// layer as a foil of porosity eta = (conductors in the layer) h / (winding width).
#pragma once

namespace kevris::design {

// Delta = (h / delta) sqrt(eta), with the skin depth delta = sqrt(rho / (pi f mu0)).
double DowellDelta(double bare_mm, double conductors, double windingWidth_mm,
                   double resistivity_ohm_m, double frequency_hz);

// A layer's AC-to-DC resistance ratio, with H1 and H2 the ampere-turns at its inner and outer
// face (any unit, H1 != H2):
//   F = Delta [(H1^2 + H2^2) G1 - 4 H1 H2 G2] / (H2 - H1)^2,
//   G1 = (sinh 2D + sin 2D) / (cosh 2D - cos 2D), G2 = (sinh D cos D + cosh D sin D) /
//   (cosh 2D - cos 2D).
double DowellLayerFactor(double delta, double h1, double h2);

}  // namespace kevris::design

// The capacitance per unit area of a layer of round enamelled wire: against a plane (the core,
// or the mid-plane of the insulation between two layers of the same wire), and between two
// layers. The wires of a layer touch (the pitch is the overall diameter); the permittivity is
// one value through enamel, tape and bobbin. Solved as the coil's own 2-D electrostatic field of
// the cell, periodic in the pitch (round_wire_capacitance.cpp).
#pragma once

namespace kevris::design {

struct RoundWire {
  double bare_mm = 0;     // the copper
  double overall_mm = 0;  // with its enamel: the pitch of a layer
};

// A layer of `wire` with its centres `centreToPlane_mm` from a conducting plane: F/m².
// Example (checked by a test): 0.355 mm wire, 0.392 mm overall, 0.2 mm from the bobbin's face
// to the core, relative permittivity 3: 1.092e-7 F/m² (a flat plate at the enamel's and wall's
// thickness would say 1.216e-7).
double LayerToPlaneCapacitance(RoundWire wire, double centreToPlane_mm, double permittivity);

// Two layers with `insulation_mm` of tape between their enamel, the wires of the same size
// aligned: the mid-plane is then an equipotential and the pair is its two halves in series,
// exactly. Of different sizes the same two halves in series stand for it.
double LayerToLayerCapacitance(RoundWire lower, RoundWire upper, double insulation_mm,
                               double permittivity);

}  // namespace kevris::design

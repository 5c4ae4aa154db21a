// The sheet's equivalent circuit ([R] ch. 5, the network response.cpp analyses) written as a
// SPICE3 subcircuit. The ideal transformer is built from controlled sources, as circuit
// simulators' manuals build it: a VCVS sets each other winding's volts per turn from half A (or
// the single-ended primary), and a CCCS drives that winding with the others' ampere-turns, so
// the magnetizing current is L1's alone. Coupled inductors with K = 1 would make the simulator
// solve a singular pair.
#include "kevris/design/spice.h"

#include <cctype>
#include <cmath>
#include <complex>
#include <cstdio>
#include <string>
#include <vector>

#include "kevris/design/circuit.h"
#include "kevris/design/fields.h"
#include "kevris/design/magnetics.h"
#include "kevris/design/material.h"
#include "kevris/number_text.h"

namespace kevris::design {
namespace {

// Runs snprintf twice, first with no buffer to learn the length and then into a string one byte
// longer for the terminator, which pop_back drops. Arguments go through C varargs, so callers must
// pass c_str() and not a std::string.
std::string Printf(const char* format, auto... values) {
  const int size = std::snprintf(nullptr, 0, format, values...);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, values...);
  text.pop_back();
  return text;
}

// A SPICE comment holds printable ASCII only: other bytes become '?'.
std::string Plain(const std::string& text) {
  std::string plain;
  for (const char c : text) plain += c >= 0x20 && c < 0x7f ? c : '?';
  return plain;
}

// Append-only text: the order of calls is the order of the lines in the netlist.
class Netlist {
 public:
  void Comment(const std::string& text) { text_ += "* " + text + "\n"; }
  void Line(const std::string& text) { text_ += text + "\n"; }
  // An element with the sheet figure it comes from on the line before.
  void Element(const std::string& from, const std::string& name, const std::string& nodes,
               double value) {
    // A value of 0.5 for R2 between wr and S+ gives the comment line and then "R2 wr S+ 500m".
    Comment(from);
    Line(name + " " + nodes + " " + SpiceNumber(value));
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

void Header(Netlist& net, const DesignSheet& sheet, const SpiceOptions& options) {
  const Circuit& c = *sheet.circuit;
  const DesignChoices& in = sheet.circuitInputs;
  net.Comment(
      Printf("kevris %s: output transformer model, %s", KEVRIS_VERSION, options.date.c_str()));
  net.Comment("Design inputs:");
  for (const FieldInfo& info : FieldTable()) {
    if (!info.input || info.alias.empty()) continue;
    net.Comment(Plain(Printf("  %-16s %s %s", std::string(info.alias).c_str(),
                             sheet.fields[info.field].c_str(), std::string(info.unit).c_str())));
  }
  net.Comment(Plain(Printf("  core %s, tongue %.3f mm, stack %.3f mm, %s, gap %g mm (L1 at 1 W)",
                           sheet.chosenCore ? sheet.chosenCore->name.c_str() : "custom",
                           c.core.tongue_mm, c.core.stack_mm,
                           ("material " + c.magnetics.material).c_str(), c.magnetics.gap_mm)));
  net.Comment(Plain(Printf("  plan %s, secondary sections in %s, %s", PlanText(in.Plan()).c_str(),
                           c.coil.secondaryParallel ? "parallel" : "series",
                           in.singleEnded                          ? "single-ended"
                           : in.pushPullClass == PushPullClass::B  ? "push-pull class B"
                           : in.pushPullClass == PushPullClass::AB ? "push-pull class AB"
                                                                   : "push-pull class A")));
  net.Comment(
      Printf("  turns %lld : %lld, %g degC, rp %s", c.coil.primaryTurns, c.coil.secondaryTurns,
             in.temperature_c,
             in.plateResistance_ohm ? SpiceNumber(*in.plateResistance_ohm).c_str() : "not given"));
  if (in.singleEnded)
    net.Comment(Printf("  quiescent current %g A through the primary", in.dcCurrent_a));
}

// A tap's pin: "T" and its load, a point written "p" ("T4", "T2p5").
std::string TapPin(double load_ohm) {
  std::string pin = "T" + Printf("%g", load_ohm);
  for (char& ch : pin)
    if (ch == '.') ch = 'p';
  return pin;
}

// The pins past the five: the screen taps, then each secondary tap that is not the load's.
std::string ExtraPins(const Circuit& c) {
  std::string pins;
  if (c.builder.ultralinear) pins += " G2A G2B";
  for (const SecondaryTap& tap : c.builder.taps)
    if (tap.turns != c.coil.secondaryTurns) pins += " " + TapPin(tap.load_ohm);
  return pins;
}

// The secondary as a chain from S- through each tap and the load's turns (S+), each link an
// ideal winding of its own turns with the copper and the leakage it adds. A tap's leg is the
// one that gives the whole primary the sheet's leakage with the load on that tap, the turns
// past it idle; the primary's legs are the load's. `emf` is the winding the volts per turn
// are taken from ("wa CT", or "wa B+") and its name, `turns` its turns; `legOnLoad` the load's
// secondary leg referred to the whole primary.
void SecondaryChain(Netlist& net, const Circuit& c, const char* emf, const char* emfName,
                    double turns, double legOnLoad) {
  struct Point {
    long long turns;
    double leg_h, r2_ohm;  // the leg referred to the whole primary; the copper to it
    std::string node, tag;
  };
  // In the order of their turns along the chain.
  std::vector<Point> points{{c.coil.secondaryTurns, legOnLoad, c.coil.r2_ohm, "S+", ""}};
  for (const SecondaryTap& tap : c.builder.taps) {
    if (tap.turns == c.coil.secondaryTurns) continue;
    std::size_t at = 0;
    while (at < points.size() && points[at].turns < tap.turns) ++at;
    const std::string pin = TapPin(tap.load_ohm);
    points.insert(
        points.begin() + static_cast<std::ptrdiff_t>(at),
        {tap.turns, legOnLoad + tap.leakage_h - c.parasitics.leakage_h, tap.r2_ohm, pin, pin});
  }
  const double n1 = static_cast<double>(c.coil.primaryTurns);
  std::string from = "S-";
  long long turnsBefore = 0;
  double legBefore = 0, r2Before = 0;  // on the secondary's side
  for (const Point& p : points) {
    const double ratio = static_cast<double>(p.turns - turnsBefore) / turns;
    const double n = n1 / static_cast<double>(p.turns);
    const char *t = p.tag.c_str(), *to = p.node.c_str();
    const std::string r = SpiceNumber(ratio);
    net.Comment(Printf("ideal transformer, the secondary to %s: %lld turns, %s of %s's volts", to,
                       p.turns - turnsBefore, r.c_str(), emfName));
    net.Line(Printf("ES%s ws%s %s %s %s", t, t, from.c_str(), emf, r.c_str()));
    net.Comment("ideal transformer: senses that link's current");
    net.Line(Printf("VS%s ws%s wx%s 0", t, t, t));
    net.Comment("ideal transformer: the primary carries that link's ampere-turns");
    net.Line(Printf("FS%s %s VS%s %s", t, emf, t, r.c_str()));
    const double leg = p.leg_h / (n * n);
    net.Element(Printf("leakage star, secondary leg to %s: %s referred to the primary; negative "
                       "where the halves' leakages exceed the whole's (SPICE takes a negative "
                       "inductance)",
                       to, SpiceNumber(p.leg_h).c_str()),
                Printf("LS%s", t), Printf("wx%s wr%s", t, t), leg - legBefore);
    net.Element(Printf("R2, the copper of the secondary to %s", to), Printf("R2%s", t),
                Printf("wr%s %s", t, to), p.r2_ohm - r2Before);
    from = p.node;
    turnsBefore = p.turns;
    legBefore = leg;
    r2Before = p.r2_ohm;
  }
}

// Both models end alike: the secondary's capacitance across the load (referred back by n^2),
// and the subcircuit's end.
void CapacitanceAndEnd(Netlist& net, const Circuit& c) {
  const double n = c.coil.ratio;
  net.Element(Printf("C2 across the load: %s referred to the primary",
                     SpiceNumber(c.parasitics.c2_f).c_str()),
              "C2", "S+ S-", c.parasitics.c2_f * n * n);
  net.Line(Printf(".ends %s", kSpiceSubcircuit));
}

// Ultralinear: each screen tap an ideal winding of its turns from the centre tap, its
// copper their share of the half's.
void ScreenTaps(Netlist& net, const Circuit& c) {
  const UltralinearTap& ul = *c.builder.ultralinear;
  const double k =
      static_cast<double>(ul.turnsFromCentreTap) / (static_cast<double>(c.coil.primaryTurns) / 2.0);
  for (const bool a : {true, false}) {
    const char* side = a ? "A" : "B";
    net.Comment(
        Printf("screen tap G2%s: %lld turns from the centre tap (%g %%), %s of half A's "
               "volts",
               side, ul.turnsFromCentreTap, ul.percent, SpiceNumber(a ? k : -k).c_str()));
    net.Line(Printf("EG%s wg%s CT wa CT %s", side, side, SpiceNumber(a ? k : -k).c_str()));
    net.Comment("ideal transformer: senses the screen's current");
    net.Line(Printf("VG%s wh%s wg%s 0", side, side, side));
    net.Comment("ideal transformer, half A: carries the screen's ampere-turns");
    net.Line(Printf("FG%s wa CT VG%s %s", side, side, SpiceNumber(a ? -k : k).c_str()));
    net.Element(
        Printf("the copper from the centre tap to G2%s, its turns' share of half %s's", side, side),
        Printf("RG%s", side), Printf("G2%s wh%s", side, side),
        k * (a ? *c.coil.r1HalfA_ohm : *c.coil.r1HalfB_ohm));
  }
}

// [R] ch. 5 the path and the gap in series, from the material's curve as the sheet takes it:
// node bcore integrates the magnetising branch's volts over N1 Ae (1 V on it is 1 T, starting
// at `bStart`), and the branch draws i = (H(B) le + B g_eff / mu0) / N1. H(B) goes as a table,
// each segment of the curve (log-log between its points) in eight straight pieces, and above
// the curve's top the path as air (the core saturated).
void CurveCore(Netlist& net, const Circuit& c, const std::string& from, const std::string& to,
               double bStart) {
  const LevelInductance& path = c.magnetics.levelInductance;
  const Material& m = *path.material;
  constexpr double kMu0 = 4e-7 * 3.14159265358979323846;
  constexpr int kPieces = 8;
  const auto current = [&](double b) {
    return (*FieldAt(m, b) * path.path_m + b * path.effectiveGap_m / kMu0) / path.turns;
  };
  std::vector<std::pair<double, double>> table{{0.0, 0.0}};
  const double top = m.permeability.back().first;
  for (std::size_t k = 0; k + 1 < m.permeability.size(); ++k) {
    const double a = m.permeability[k].first, b = m.permeability[k + 1].first;
    for (int piece = 0; piece < kPieces; ++piece) {
      const double at = a * std::pow(b / a, static_cast<double>(piece) / kPieces);
      table.emplace_back(at, current(at));
    }
  }
  table.emplace_back(top, current(top));
  const double beyond = 2.0 * top;
  table.emplace_back(beyond, current(top) + (beyond - top) * (path.path_m + path.effectiveGap_m) /
                                                kMu0 / path.turns);
  net.Comment(Printf(
      "the core from the curve of %s: le %s m, Ae %s m^2, g_eff %s m, N1 %g; "
      "V(bcore) is B in T",
      Plain(m.name).c_str(), SpiceNumber(path.path_m).c_str(),
      SpiceNumber(path.ironArea_m2).c_str(), SpiceNumber(path.effectiveGap_m).c_str(), path.turns));
  net.Line(Printf("GCORE 0 bcore %s %s %s", from.c_str(), to.c_str(),
                  SpiceNumber(1.0 / (path.turns * path.ironArea_m2)).c_str()));
  net.Line("CCORE bcore 0 1 IC=" + SpiceNumber(bStart));
  net.Line("RCOREB bcore 0 1e12");
  // The table's numbers plain (an expression reads no engineering suffixes everywhere).
  std::string pwl;
  for (const auto& [b, i] : table) pwl += Printf(",\n+ %.9g,%.9g", b, i);
  net.Line(Printf("BCORE %s %s I={sgn(V(bcore))*pwl(abs(V(bcore))", from.c_str(), to.c_str()) +
           pwl + ")}");
}

// The magnetising branch: L1, or the material's curve where asked and there is one.
void Magnetising(Netlist& net, const Circuit& c, bool curve, const std::string& from,
                 const std::string& to, const std::string& l1Comment) {
  if (curve && c.magnetics.levelInductance.material) {
    CurveCore(net, c, from, to, c.singleEnded ? c.magnetics.bDc_t.value_or(0.0) : 0.0);
    return;
  }
  if (curve) net.Comment("a constant mu_r: the curve is L1's own straight line");
  net.Element(l1Comment, "L1", from + " " + to, c.l1_h);
}

void PushPull(Netlist& net, const Circuit& c, bool curve) {
  const double l = c.parasitics.leakage_h, la = *c.parasitics.leakageHalfA_h,
               lb = *c.parasitics.leakageHalfB_h;
  const double x = 2.0 * l - (la + lb) / 2.0;
  const double n = c.coil.ratio;
  net.Line(Printf(".subckt %s A1 CT A2 S+ S-%s", kSpiceSubcircuit, ExtraPins(c).c_str()));
  net.Element("R1, half A: the copper of the primary's first N1/2 turns", "R1A", "A1 ia",
              *c.coil.r1HalfA_ohm);
  net.Element("R1, half B: the copper of the primary's other turns", "R1B", "A2 ib",
              *c.coil.r1HalfB_ohm);
  Magnetising(net, c, curve, "ia", "ib", "L1, the primary inductance, across the primary");
  if (c.coreLoss_ohm)
    net.Element("the core-loss resistance across the primary", "RCORE", "ia ib", *c.coreLoss_ohm);
  net.Element("C1 across the primary", "C1", "ia ib", c.parasitics.c1_f);
  net.Element(
      Printf("leakage star, leg A: (L_A - X)/4, L_A = %s (half A alone)", SpiceNumber(la).c_str()),
      "LA", "ia wa", (la - x) / 4.0);
  net.Element(
      Printf("leakage star, leg B: (L_B - X)/4, L_B = %s (half B alone)", SpiceNumber(lb).c_str()),
      "LB", "ib wb", (lb - x) / 4.0);
  // The ideal transformer, N1/2 : N1/2 : N2.
  const std::string ratioText = "N1/N2 = " + SpiceNumber(n);
  net.Comment("ideal transformer, half B: half A's volts, the same sense from the centre tap");
  net.Line("EB wbi CT wa CT -1");
  net.Comment("ideal transformer: senses half B's current");
  net.Line("VB wbi wb 0");
  net.Comment("ideal transformer, half A: carries half B's ampere-turns");
  net.Line("FB wa CT VB -1");
  net.Comment("ideal transformer, the secondary: N2 / (N1/2) of half A's volts, " + ratioText +
              "; the secondary's leg of the leakage star X = 2 L_leak - (L_A + L_B)/2 = " +
              SpiceNumber(x) + ", L_leak = " + SpiceNumber(l));
  SecondaryChain(net, c, "wa CT", "half A", static_cast<double>(c.coil.primaryTurns) / 2.0, x);
  if (c.builder.ultralinear) ScreenTaps(net, c);
  CapacitanceAndEnd(net, c);
}

void SingleEndedModel(Netlist& net, const Circuit& c, bool curve) {
  const double n = c.coil.ratio;
  net.Line(Printf(".subckt %s A B+ S+ S-%s", kSpiceSubcircuit, ExtraPins(c).c_str()));
  net.Element("R1, the copper of the primary", "R1", "A ia", c.coil.r1_ohm);
  Magnetising(net, c, curve, "ia", "B+",
              Printf("L1, the primary inductance with the %g mm gap, across the primary",
                     c.singleEnded->gap_mm));
  if (c.coreLoss_ohm)
    net.Element("the core-loss resistance across the primary", "RCORE", "ia B+", *c.coreLoss_ohm);
  net.Element("C1 across the primary", "C1", "ia B+", c.parasitics.c1_f);
  net.Element("L_leak, the leakage inductance referred to the primary", "LLEAK", "ia wa",
              c.parasitics.leakage_h);
  net.Comment("ideal transformer, the secondary: N2/N1 of the primary's volts, N1/N2 = " +
              SpiceNumber(n));
  SecondaryChain(net, c, "wa B+", "the primary", static_cast<double>(c.coil.primaryTurns), 0.0);
  CapacitanceAndEnd(net, c);
}

void Bench(Netlist& net, const DesignSheet& sheet) {
  const Circuit& c = *sheet.circuit;
  const double load = TextToNumber(sheet.fields[field::kLoad], sheet.fields.format);
  const double midband_db = 20.0 * std::log10(*c.midbandGain / c.coil.ratio);
  net.Line("");
  const double rp = c.sourceResistance_ohm;
  // The screen taps and the other secondary taps left open.
  std::string open = ExtraPins(c);
  for (char& ch : open) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (!c.drive) {
    net.Comment("Test bench: the output valve as one source with rp (the sheet's network); the");
    net.Comment("load RL across the secondary; the output is V(out).");
    net.Line("VIN in 0 DC 0 AC 1");
    net.Element("rp, the plate resistance", "RP", "in p1", rp);
    net.Line(Printf("XOT p1 0 out 0%s %s", open.c_str(), kSpiceSubcircuit));
  } else if (*c.drive == DriveKind::Antiphase) {
    net.Comment(
        "Test bench: class A push-pull, each valve a source with rp/2 in antiphase into its");
    net.Comment("half, the centre tap at a.c. ground (the sheet's drive); the load RL across the");
    net.Comment("secondary; the output is V(out) per volt plate to plate.");
    net.Line("VA pa 0 DC 0 AC 0.5");
    net.Line("VB pb 0 DC 0 AC 0.5 180");
    net.Element("rp/2, valve A", "RPA", "pa p1", rp / 2.0);
    net.Element("rp/2, valve B", "RPB", "pb p2", rp / 2.0);
    net.Line(Printf("XOT p1 0 p2 out 0%s %s", open.c_str(), kSpiceSubcircuit));
  } else {
    const bool a = *c.drive == DriveKind::HalfA;
    net.Comment(
        Printf("Test bench: class B, valve %s conducting, a source with rp/2 into its half,",
               a ? "A" : "B"));
    net.Comment("the other valve cut off (its half open), the centre tap at a.c. ground: the half");
    net.Comment(
        "whose high end falls first; the load RL across the secondary; the output is V(out).");
    net.Line("VA pa 0 DC 0 AC 1");
    net.Element("rp/2, the conducting valve", "RPA", a ? "pa p1" : "pa p2", rp / 2.0);
    net.Line(Printf("XOT p1 0 p2 out 0%s %s", open.c_str(), kSpiceSubcircuit));
  }
  net.Element("RL, the load", "RL", "out 0", load);
  net.Line(".ac dec 50 1 1Meg");
  net.Line(".save v(out)");
  net.Comment(Printf("mid-band: V(out)/V(in) = %.9g (%.6f dB); the -3 dB points below it",
                     *c.midbandGain / c.coil.ratio, midband_db));
  // The band's edges as the sheet finds them over the same sweep: the low one where the gain
  // first rises to the level, the high one where it last falls from it. A crossing the sheet
  // says is not there gets no measure (a rising edge taken for a falling one would report one
  // crossing as both), and says so.
  const auto edge = [&](const char* name, const std::optional<double>& sheetHz, bool low,
                        double level_db) {
    if (sheetHz) {
      net.Line(Printf(".meas ac %s WHEN vdb(out)=%.6f %s", name, midband_db + level_db,
                      low ? "RISE=1" : "FALL=LAST"));
    } else {
      net.Comment(Printf("%s: none from 1 Hz to 1 MHz, as the sheet says", name));
    }
  };
  edge("f_low", c.fLow_hz, true, -3.0102999566);
  edge("f_high", c.fHigh_hz, false, -3.0102999566);
  // The -1 dB points, the same crossings at -1 dB.
  edge("f_low_1db", c.fLow1dB_hz, true, -1.0);
  edge("f_high_1db", c.fHigh1dB_hz, false, -1.0);
  net.Line(".end");
}

// The primary's volts (behind its copper) per source volt at f: the sheet's ladder, source,
// shunt (C1, L1, the core loss) and the branch to the load.
double PrimaryPerSourceVolt(const Circuit& c, double f) {
  using Complex = std::complex<double>;
  const Complex s(0.0, 2.0 * 3.14159265358979323846 * f);
  Complex shunt = s * c.parasitics.c1_f + 1.0 / (s * c.l1_h);
  if (c.coreLoss_ohm) shunt += 1.0 / *c.coreLoss_ohm;
  const Complex load = 1.0 / (s * c.parasitics.c2_f + 1.0 / c.loadReflected_ohm);
  const Complex branch = s * c.parasitics.leakage_h + c.r2Reflected_ohm + load;
  const Complex node = 1.0 / (shunt + 1.0 / branch);
  return std::abs(node / (c.sourceResistance_ohm + c.coil.r1_ohm + node));
}

void TransientBench(Netlist& net, const DesignSheet& sheet) {
  const Circuit& c = *sheet.circuit;
  const double load = TextToNumber(sheet.fields[field::kLoad], sheet.fields.format);
  const double f = TextToNumber(sheet.fields[field::kLowestFrequency], sheet.fields.format);
  const double amplitude = std::sqrt(2.0) * c.magnetics.v1_v / PrimaryPerSourceVolt(c, f);
  const double rp = c.sourceResistance_ohm;
  std::string open = ExtraPins(c);
  for (char& ch : open) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  net.Line("");
  net.Comment(
      Printf("Transient bench at the lowest frequency, %g Hz, at full power: the source's", f));
  net.Comment(Printf("peak %s V puts V1 = %s V rms across the primary there, the flux the sheet's",
                     SpiceNumber(amplitude).c_str(), SpiceNumber(c.magnetics.v1_v).c_str()));
  net.Comment("B_ac assumes; the output's harmonics 2-15 on the last period (.four).");
  if (!c.singleEnded) {
    net.Comment("Push-pull: each valve a source with rp/2 in antiphase into its half, the");
    net.Comment("centre tap at ground, as the sheet's distortion drives the whole primary.");
    net.Line(Printf("VA pa 0 SIN(0 %s %s)", SpiceNumber(amplitude / 2.0).c_str(),
                    SpiceNumber(f).c_str()));
    net.Line(Printf("VB pb 0 SIN(0 %s %s 0 0 180)", SpiceNumber(amplitude / 2.0).c_str(),
                    SpiceNumber(f).c_str()));
    net.Element("rp/2, valve A", "RPA", "pa p1", rp / 2.0);
    net.Element("rp/2, valve B", "RPB", "pb p2", rp / 2.0);
    net.Line(Printf("XOT p1 0 p2 out 0%s %s", open.c_str(), kSpiceSubcircuit));
  } else {
    net.Comment("Single-ended: the valve a source with rp; its standing current held by a");
    net.Comment("current source from the anode (B+ at ground for the signal).");
    net.Line(
        Printf("VIN in 0 SIN(0 %s %s)", SpiceNumber(amplitude).c_str(), SpiceNumber(f).c_str()));
    net.Element("rp, the plate resistance", "RP", "in p1", rp);
    net.Line(Printf("IQ p1 0 DC %s", SpiceNumber(sheet.circuitInputs.dcCurrent_a).c_str()));
    net.Line(Printf("XOT p1 0 out 0%s %s", open.c_str(), kSpiceSubcircuit));
  }
  net.Element("RL, the load", "RL", "out 0", load);
  // Twenty periods: the bass's transient has died down by the last, which .four takes.
  const double period = 1.0 / f;
  net.Line(Printf(".tran %s %s 0 %s uic", SpiceNumber(period / 256.0).c_str(),
                  SpiceNumber(20.0 * period).c_str(), SpiceNumber(period / 256.0).c_str()));
  net.Line(".options nfreqs=16");
  net.Line(Printf(".four %s v(out)", SpiceNumber(f).c_str()));
  net.Comment(Printf(
      "the sheet: THD %s %% at %g Hz at full power",
      c.magnetics.thdFullPower_pct ? SpiceNumber(*c.magnetics.thdFullPower_pct).c_str() : "none",
      f));
  net.Line(".end");
}

}  // namespace

std::string SpiceNumber(double value) {
  // Zero is handled first, or it would fall under the 1e-15 limit below and be printed in exponent
  // form.
  if (value == 0) return "0";
  if (!std::isfinite(value) || std::fabs(value) >= 1e12 || std::fabs(value) < 1e-15)
    return Printf("%.7e", value);
  // The scales must stay in descending order, since the first one that fits wins: 4700 becomes
  // "4.7k" and 0.0125 "12.5m". A million needs "Meg" because SPICE ignores case and reads M as
  // milli.
  static constexpr struct {
    double scale;
    const char* symbol;
  } kSuffixes[] = {{1e9, "G"},  {1e6, "Meg"}, {1e3, "k"},   {1, ""},     {1e-3, "m"},
                   {1e-6, "u"}, {1e-9, "n"},  {1e-12, "p"}, {1e-15, "f"}};
  for (const auto& suffix : kSuffixes) {
    if (std::fabs(value) >= suffix.scale || suffix.scale == 1e-15)
      return Printf("%.7g", value / suffix.scale) + suffix.symbol;
  }
  return Printf("%.7e", value);
}

std::string SpiceModel(const DesignSheet& sheet, const SpiceOptions& options) {
  if (!sheet.circuit)
    throw BadInput(Message(MessageId::NoModel, {sheet.circuitMissing.value_or(Message())}));
  const Circuit& c = *sheet.circuit;
  if ((options.bench || options.benchTransient) && !c.midbandGain)
    throw BadInput(Message(MessageId::BenchNeedsRp));
  Netlist net;
  Header(net, sheet, options);
  if (c.singleEnded)
    SingleEndedModel(net, c, options.curveCore);
  else
    PushPull(net, c, options.curveCore);
  if (options.bench) Bench(net, sheet);
  if (options.benchTransient) TransientBench(net, sheet);
  return net.Text();
}

}  // namespace kevris::design

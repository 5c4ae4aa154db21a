// Frequency response of the output transformer's equivalent circuit [R] ch. 5 (F.
// Langford-Smith, Radiotron Designer's Handbook, 4th ed.): the source rp, then R1 in series,
// C1, L1 and the core-loss resistance across, L_leak and R2' in series, and C2 across the
// reflected load R'L; the output is taken across R'L.
#include "response/response.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace kevris::design {
namespace {

using Complex = std::complex<double>;

constexpr double kHalfPower = 0.70710678118654752440;  // 1/sqrt(2): -3.01 dB
// 10^(-1/20): -1 dB
const double kOneDecibel = std::pow(10.0, -1.0 / 20.0);
// The grid: 100 points a decade from 1 Hz to 1 MHz.
constexpr int kGridPoints = 601;
// Worked out once: every band and peak of a search sweeps the same grid.
double GridHz(int i) {
  static const std::array<double, kGridPoints> kGrid = [] {
    std::array<double, kGridPoints> grid{};
    for (int k = 0; k < kGridPoints; ++k)
      grid[static_cast<std::size_t>(k)] = std::pow(10.0, k / 100.0);
    return grid;
  }();
  return kGrid[static_cast<std::size_t>(i)];
}
constexpr double kEdgeTolerance = 1e-12;  // in log10 f
constexpr double kPeakTolerance = 1e-12;  // relative, in f
constexpr double kPeakAboveMidband_db = 0.1;

// A value and its derivative with respect to the angular frequency: the response is a rational
// function of s = j omega, so d|H|^2/d omega comes exact from the same arithmetic.
struct Dual {
  Complex v, d;
};
Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
Dual operator-(Dual a, Dual b) { return {a.v - b.v, a.d - b.d}; }
Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
// a / b by R. L. Smith, "Algorithm 116: Complex division", Commun. ACM 5 (8), 1962: the
// smaller part of b over the larger, so nothing squares past the range of doubles; without the
// library's scaling for the edges of that range, which took a quarter of a search's time.
Complex Quotient(Complex a, Complex b) {
  if (std::fabs(b.real()) >= std::fabs(b.imag())) {
    const double r = b.imag() / b.real(), d = b.real() + b.imag() * r;
    return {(a.real() + a.imag() * r) / d, (a.imag() - a.real() * r) / d};
  }
  const double r = b.real() / b.imag(), d = b.imag() + b.real() * r;
  return {(a.real() * r + a.imag()) / d, (a.imag() * r - a.real()) / d};
}
Dual Quotient(Dual a, Dual b) {
  return {Quotient(a.v, b.v), Quotient(a.d * b.v - a.v * b.d, b.v * b.v)};
}
Dual Constant(double x) { return {Complex(x), Complex(0.0)}; }
Dual Inverse(Dual a) { return Quotient(Constant(1.0), a); }

Complex ConstantOf(Complex, double x) { return Complex(x); }
Dual ConstantOf(Dual, double x) { return Constant(x); }
Complex InverseOf(Complex a) { return Quotient(Complex(1.0), a); }  // as Dual's value part
Dual InverseOf(Dual a) { return Inverse(a); }
Complex FrequencyOf(Complex, double omega) { return Complex(0.0, omega); }
Dual FrequencyOf(Dual, double omega) { return {Complex(0.0, omega), Complex(0.0, 1.0)}; }

// The output per source volt at angular frequency omega: a Complex, or a Dual with its
// derivative. The value is the same arithmetic either way, so the two agree to the bit.
template <class T>
T Ladder(const Circuit& c, double omega, double l1_h) {
  const T zero{};
  const auto k = [&](double x) { return ConstantOf(zero, x); };
  const T s = FrequencyOf(zero, omega);
  T shunt = s * k(c.parasitics.c1_f) + InverseOf(s * k(l1_h));
  if (c.coreLoss_ohm) shunt = shunt + k(1.0 / *c.coreLoss_ohm);
  const T load = InverseOf(s * k(c.parasitics.c2_f) + k(1.0 / c.loadReflected_ohm));
  const T branch = InverseOf(s * k(c.parasitics.leakage_h) + k(c.r2Reflected_ohm) + load);
  const T source = k(c.sourceResistance_ohm + c.coil.r1_ohm);
  // The node's voltage divided from the source, Z / (Rs + Z) with Z = 1 / (Y_shunt + Y_branch),
  // is 1 / (1 + Rs (Y_shunt + Y_branch)); the load takes Z_load / Z_branch of it.
  return Quotient(load * branch, k(1.0) + source * (shunt + branch));
}

// The pivot's size: |z|^2 orders the candidates as |z| does, without a square root.
double SizeOf(Complex v) { return std::norm(v); }
double SizeOf(Dual v) { return std::norm(v.v); }

// The push-pull model's network (spice.cpp) driven as the stage drives it: R1 of each half, L1,
// the core-loss shunt and C1 across the primary, the leakage star's legs, the ideal transformer
// N1/2 : N1/2 : N2, R2, C2 referred and the load, the centre tap and S- at ground. Class A: +1/2
// and -1/2 behind rp/2 into A1 and A2; class B: 1 behind rp/2 into one half, the other open.
// With u half A's volts on the ideal transformer (half B's are -u, the secondary's 2u/n), the
// nodes ia, ib, u and S+ take four equations, [V] J. Vlach, K. Singhal, Computer Methods for
// Circuit Analysis and Design, 2nd ed., 1994, ch. 3 (nodal analysis):
//   (Gsa + Yp + Ya) Via - Yp Vib - Ya u                = Gsa Va
//   -Yp Via + (Gsb + Yp + Yb) Vib + Yb u               = Gsb Vb
//   Ya Via - Yb Vib - (Ya + Yb + k^2 Ys) u + k Ys Vout = 0      (the ampere-turns, k = 2/n)
//   k Ys u - (Ys + Yo) Vout                            = 0
// the legs' admittances Ya, Yb, the secondary's Ys = 1/(s LS + R2), Yo = s C2 + 1/RL. The output
// is V(S+) per volt of drive, times N1/N2 as the ladder gives it. At mid-band (L1 and the
// capacitances gone, the legs shorted) u = Via = -Vib and two unknowns are left.
template <class T>
T DrivenTransfer(const Circuit& c, double omega, double l1_h, bool midband) {
  const T zero{};
  const auto k = [&](double x) { return ConstantOf(zero, x); };
  const T s = FrequencyOf(zero, omega);
  const Parasitics& x = c.parasitics;
  const double ratio = c.coil.ratio, turns = 2.0 / ratio, rp = c.sourceResistance_ohm;
  const double star = 2.0 * x.leakage_h - (*x.leakageHalfA_h + *x.leakageHalfB_h) / 2.0;
  const DriveKind drive = *c.drive;
  const double va = drive == DriveKind::Antiphase ? 0.5 : drive == DriveKind::HalfA ? 1.0 : 0.0;
  const double vb = drive == DriveKind::Antiphase ? -0.5 : drive == DriveKind::HalfB ? 1.0 : 0.0;
  const T gsa = k(drive == DriveKind::HalfB ? 0.0 : 1.0 / (rp / 2.0 + *c.coil.r1HalfA_ohm));
  const T gsb = k(drive == DriveKind::HalfA ? 0.0 : 1.0 / (rp / 2.0 + *c.coil.r1HalfB_ohm));
  const double load = c.loadReflected_ohm / (ratio * ratio);
  T yp = k(c.coreLoss_ohm ? 1.0 / *c.coreLoss_ohm : 0.0);
  if (midband) {
    // u = Via = -Vib: the two halves' currents into the transformer, the secondary's R2 and RL.
    const T ys = k(1.0 / c.coil.r2_ohm), yo = k(1.0 / load);
    // Vout = k Ys u / (Ys + Yo); the ampere-turns then give u.
    const T out = Quotient(k(turns) * ys, ys + yo);
    const T into = gsa * k(va) - gsb * k(vb);
    const T u = Quotient(into, gsa + gsb + k(4.0) * yp + k(turns) * ys * (k(turns) - out));
    return u * out * k(ratio);
  }
  yp = yp + InverseOf(s * k(l1_h)) + s * k(x.c1_f);
  const T ya = InverseOf(s * k((*x.leakageHalfA_h - star) / 4.0));
  const T yb = InverseOf(s * k((*x.leakageHalfB_h - star) / 4.0));
  const T ys = InverseOf(s * k(star / (ratio * ratio)) + k(c.coil.r2_ohm));
  const T yo = s * k(x.c2_f * ratio * ratio) + k(1.0 / load);
  const T kt = k(turns);
  T m[4][5] = {{gsa + yp + ya, zero - yp, zero - ya, zero, gsa * k(va)},
               {zero - yp, gsb + yp + yb, yb, zero, gsb * k(vb)},
               {ya, zero - yb, zero - (ya + yb + kt * kt * ys), kt * ys, zero},
               {zero, zero, kt * ys, zero - (ys + yo), zero}};
  // Gaussian elimination with partial pivoting on the values.
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (SizeOf(m[r][col]) > SizeOf(m[pivot][col])) pivot = r;
    for (int j = 0; j < 5; ++j) std::swap(m[col][j], m[pivot][j]);
    for (int r = col + 1; r < 4; ++r) {
      const T factor = Quotient(m[r][col], m[col][col]);
      for (int j = col; j < 5; ++j) m[r][j] = m[r][j] - factor * m[col][j];
    }
  }
  T v[4] = {zero, zero, zero, zero};
  for (int r = 3; r >= 0; --r) {
    T sum = m[r][4];
    for (int j = r + 1; j < 4; ++j) sum = sum - m[r][j] * v[j];
    v[r] = Quotient(sum, m[r][r]);
  }
  return v[3] * k(ratio);
}

// The stage's drive where the circuit has one (push-pull), else the ladder: one source across the
// primary, which the single-ended stage is and the floating bench of a push-pull measures.
template <class T>
T Transfer(const Circuit& c, double omega, double l1_h) {
  return c.drive ? DrivenTransfer<T>(c, omega, l1_h, false) : Ladder<T>(c, omega, l1_h);
}

double Omega(double f) { return 2.0 * std::numbers::pi * f; }

double Parallel2(double a, double b) { return a * b / (a + b); }

// The crossing of `level` by a gain between a and b, bisected in log frequency.
template <class Gain>
double BisectGain(const Gain& gain, double a, double b, double level) {
  const bool aAbove = gain(a) >= level;
  for (int i = 0; i < 200 && std::log10(b / a) > kEdgeTolerance; ++i) {
    const double mid = std::sqrt(a * b);
    if ((gain(mid) >= level) == aAbove)
      a = mid;
    else
      b = mid;
  }
  return std::sqrt(a * b);
}

// |H(f)| relative to a mid-band worked out once, not at every frequency (a push-pull drive's
// mid-band is a network solve of its own): the same figure RelativeGain gives.
// |h| without hypot's care for the ends of the doubles' range: a transfer is far inside it.
double Magnitude(Complex h) { return std::sqrt(std::norm(h)); }

class GainOf {
 public:
  explicit GainOf(const Circuit& c) : c_(c), midband_(MidbandGain(c)) {}
  double operator()(double f) const {
    return Magnitude(Transfer<Complex>(c_, Omega(f), c_.l1_h)) / midband_;
  }

 private:
  const Circuit& c_;
  double midband_;
};

// d|H|^2/d omega at f.
double Slope(const Circuit& c, double f) {
  const Dual h = Transfer<Dual>(c, Omega(f), c.l1_h);
  return 2.0 * (std::conj(h.v) * h.d).real();
}

}  // namespace

double MidbandGain(const Circuit& c) {
  if (c.drive) return std::abs(DrivenTransfer<Complex>(c, 1.0, c.l1_h, true));
  const double branch = c.r2Reflected_ohm + c.loadReflected_ohm;
  const double node = c.coreLoss_ohm ? Parallel2(*c.coreLoss_ohm, branch) : branch;
  return node / (c.sourceResistance_ohm + c.coil.r1_ohm + node) * c.loadReflected_ohm / branch;
}

double RelativeGain(const Circuit& c, double frequency_hz) {
  return RelativeGainWithL1(c, frequency_hz, c.l1_h);
}

double RelativeGainWithL1(const Circuit& c, double frequency_hz, double l1_h) {
  return Magnitude(Transfer<Complex>(c, Omega(frequency_hz), l1_h)) / MidbandGain(c);
}

double PhaseDegrees(const Circuit& c, double frequency_hz) {
  return std::arg(Transfer<Complex>(c, Omega(frequency_hz), c.l1_h)) * 180.0 / std::numbers::pi;
}

void FindBand(Circuit& c, const std::optional<DesignChoices::Band>& wanted) {
  const GainOf relative(c);
  std::array<double, kGridPoints> gain{};
  for (int i = 0; i < kGridPoints; ++i) gain[static_cast<std::size_t>(i)] = relative(GridHz(i));
  const auto edges = [&](double level, std::optional<double>& low, std::optional<double>& high) {
    low.reset();
    high.reset();
    int first = -1, last = -1;
    for (int i = 0; i < kGridPoints; ++i)
      if (gain[static_cast<std::size_t>(i)] >= level) {
        if (first < 0) first = i;
        last = i;
      }
    if (first < 0) return std::pair{first, last};
    if (first > 0) low = BisectGain(relative, GridHz(first - 1), GridHz(first), level);
    if (last < kGridPoints - 1) high = BisectGain(relative, GridHz(last), GridHz(last + 1), level);
    return std::pair{first, last};
  };
  const auto [first, last] = edges(kHalfPower, c.fLow_hz, c.fHigh_hz);
  edges(kOneDecibel, c.fLow1dB_hz, c.fHigh1dB_hz);
  c.dipsInsideBand = false;
  for (int i = first + 1; first >= 0 && i < last; ++i)
    c.dipsInsideBand = c.dipsInsideBand || gain[static_cast<std::size_t>(i)] < kHalfPower;

  c.bandMet.reset();
  c.bandWorst_db.reset();
  c.wantedBand = wanted;
  if (!wanted) return;
  // Met where the gain at both ends of the wanted band and at every grid point inside it stays
  // within its decibels of mid-band, either way (a peak counts as much as a fall).
  double worst = 0;
  const auto consider = [&](double g) {
    const double db = 20.0 * std::log10(g);
    if (std::fabs(db) > std::fabs(worst)) worst = db;
  };
  consider(relative(wanted->from_hz));
  consider(relative(wanted->to_hz));
  for (int i = 0; i < kGridPoints; ++i)
    if (GridHz(i) > wanted->from_hz && GridHz(i) < wanted->to_hz)
      consider(gain[static_cast<std::size_t>(i)]);
  c.bandWorst_db = worst;
  c.bandMet = std::fabs(worst) <= wanted->db;
}

namespace {

// The crossing of `level` at the low end of a level's curve, which starts at `stop` (or 1 Hz):
// bisected in log f between the grid point below the first one at or above the level and that
// one, or between the stop and the first grid point; none where the curve starts above it.
template <class Gain>
std::optional<double> LowCrossing(const Gain& gain, double level, std::optional<double> stop,
                                  bool stopIsSaturation, Message& why) {
  if (stop && *stop <= GridHz(0)) stop.reset();  // below the grid: runs down to 1 Hz
  int start = 0;
  while (stop && start < kGridPoints && GridHz(start) < *stop) ++start;
  int j = start;
  while (j < kGridPoints && gain(GridHz(j)) < level) ++j;
  if (j == kGridPoints) {
    why = Message(MessageId::LevelNeverReached);
    return std::nullopt;
  }
  double a = 0, b = GridHz(j);
  if (j > start) {
    a = GridHz(j - 1);
  } else if (!stop) {
    why = Message(MessageId::LevelBelowOneHertz);
    return std::nullopt;
  } else if (gain(*stop) >= level) {
    why =
        Message(stopIsSaturation ? MessageId::LevelLimitedBySaturation : MessageId::LevelBelowStop);
    return std::nullopt;
  } else {
    a = *stop;
  }
  return BisectGain(gain, a, b, level);
}

}  // namespace

void FindLevels(Circuit& c) {
  const Magnetics& m = c.magnetics;
  c.levels.clear();
  for (const BassLevel& level : m.levels) {
    LevelResponse r;
    r.key = level.key;
    r.power_w = level.power_w;
    r.stop_hz = level.stop_hz;
    r.stopsAtSaturation = level.stopsAtSaturation;
    if (level.none) {
      r.missing["f_low_1db_hz"] = r.missing["f_low_hz"] = *level.none;
      r.gain_db.assign(c.response.size(), std::nullopt);
      c.levels.push_back(std::move(r));
      continue;
    }
    const auto gain = [&](double f) {
      return RelativeGainWithL1(c, f, m.levelInductance.At(f, level.v1_v));
    };
    for (const ResponsePoint& point : c.response)
      r.gain_db.push_back(r.stop_hz && point.frequency_hz < *r.stop_hz
                              ? std::nullopt
                              : std::optional(20.0 * std::log10(gain(point.frequency_hz))));
    Message why;
    r.fLow1dB_hz = LowCrossing(gain, kOneDecibel, r.stop_hz, r.stopsAtSaturation, why);
    if (!r.fLow1dB_hz) r.missing["f_low_1db_hz"] = why;
    r.fLow_hz = LowCrossing(gain, kHalfPower, r.stop_hz, r.stopsAtSaturation, why);
    if (!r.fLow_hz) r.missing["f_low_hz"] = why;
    c.levels.push_back(std::move(r));
  }
}

void FindPeak(Circuit& c) {
  c.peak_hz.reset();
  c.peak_db.reset();
  constexpr int kPoints = kGridPoints;
  const auto at = GridHz;
  double best = 0;
  const GainOf relative(c);
  std::array<double, kPoints> grid{};
  for (int i = 0; i < kPoints; ++i) grid[static_cast<std::size_t>(i)] = relative(at(i));
  for (int i = 1; i + 1 < kPoints; ++i) {
    // A maximum inside: the grid point above its neighbours, and the slope turning from rising
    // to falling around it (the slope is worked out only where the gains say there may be one).
    const double below = at(i - 1), above = at(i + 1);
    const std::size_t here = static_cast<std::size_t>(i);
    if (!(grid[here] >= grid[here - 1] && grid[here] >= grid[here + 1])) continue;
    if (!(Slope(c, below) > 0 && Slope(c, above) < 0)) continue;
    double a = below, b = above;
    for (int k = 0; k < 200 && (b - a) / a > kPeakTolerance; ++k) {
      const double mid = std::sqrt(a * b);
      (Slope(c, mid) > 0 ? a : b) = mid;
    }
    const double f = std::sqrt(a * b), gain = relative(f);
    if (gain > best) {
      best = gain;
      c.peak_hz = f;
    }
  }
  if (c.peak_hz && 20.0 * std::log10(best) > kPeakAboveMidband_db) {
    c.peak_db = 20.0 * std::log10(best);
  } else {
    c.peak_hz.reset();
  }
}

void FindOpenPeak(Circuit& c) {
  constexpr double kRemoved_ohm = 1e12;
  Circuit unloaded = c;
  unloaded.loadReflected_ohm = kRemoved_ohm;
  FindPeak(unloaded);
  c.openPeakChecked = true;
  c.openPeak_hz = unloaded.peak_hz;
  c.openPeak_db = unloaded.peak_db;
}

}  // namespace kevris::design

// Global feedback through the transformer (feedback.h).
#include "response/feedback.h"

#include <cmath>
#include <complex>
#include <functional>
#include <vector>

#include "response/response.h"

namespace kevris::design {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = 3.14159265358979323846;
constexpr int kPerDecade = 100;
constexpr double kLowest_hz = 0.01, kHighest_hz = 1e7;
constexpr double kRemoved_ohm = 1e12;  // the load removed, as FindOpenPeak removes it

// A H at f, the phase unwrapped against `near` (degrees) where given.
struct Open {
  double magnitude, phase_deg;
};

// Evaluates A H at one frequency. It keeps references, so the circuit and the choices must outlive
// it; only the reference gain and the mid-band phase are stored by value.
class Loop {
 public:
  Loop(const Circuit& c, const DesignChoices& in, double referenceGain)
      : c_(c), in_(in), reference_(referenceGain) {
    // The transformer's phase here becomes zero, so a polarity turn or constant offset in H drops
    // out. FindFeedback starts its sweep from the same frequency, which lets the unwrapping begin
    // near 0 degrees.
    const double fm = c.fLow_hz && c.fHigh_hz ? std::sqrt(*c.fLow_hz * *c.fHigh_hz) : 1000.0;
    midPhase_ = PhaseDegrees(c, fm);
  }
  Open At(double f, double near) const {
    Complex a(1.0, 0.0);
    for (double pole : in_.ampPoles_hz) a /= Complex(1.0, f / pole);
    for (double pole : in_.ampLfPoles_hz) a *= Complex(0.0, f / pole) / Complex(1.0, f / pole);
    // RelativeGain divides by this circuit's own mid band; multiplying it back and dividing by the
    // reference lets an unloaded circuit be measured against the loaded mid band.
    const double h = RelativeGain(c_, f) * MidbandGain(c_) / reference_;
    double phase = PhaseDegrees(c_, f) - midPhase_ + std::arg(a) * 180.0 / kPi;
    // Adds whole turns until the phase lies within 180 degrees of `near`: with near = -170, a raw
    // 175 becomes -185.
    phase += 360.0 * std::round((near - phase) / 360.0);
    return {h * std::abs(a), phase};
  }

 private:
  const Circuit& c_;
  const DesignChoices& in_;
  double reference_, midPhase_ = 0;
};

double GridHz(int i) { return kLowest_hz * std::pow(10.0, static_cast<double>(i) / kPerDecade); }
// Nine decades at 100 points each, plus the end point: 901.
int GridPoints() {
  return static_cast<int>(std::lround(std::log10(kHighest_hz / kLowest_hz) * kPerDecade)) + 1;
}

// The first frequency from mid band outward (step +1 up, -1 down) where `crossed` turns true,
// bisected in log f, with A H there (its phase followed from mid band); none on the sweep.
struct Crossing {
  double hz;
  Open at;
};
std::optional<Crossing> FirstCrossing(const Loop& loop, int from, int step,
                                      const std::function<bool(const Open&)>& crossed) {
  Open last = loop.At(GridHz(from), 0.0);
  for (int i = from + step; i >= 0 && i < GridPoints(); i += step) {
    // Each point unwraps against its neighbour, so the phase can run past 180 degrees instead of
    // jumping back.
    const Open here = loop.At(GridHz(i), last.phase_deg);
    if (crossed(here)) {
      double inside = GridHz(i - step), outside = GridHz(i);
      Open at = last;
      // The absolute value is needed because `outside` is the lower frequency when stepping down.
      for (int k = 0; k < 100 && std::fabs(std::log(outside / inside)) > 1e-12; ++k) {
        const double middle = std::sqrt(inside * outside);
        const Open m = loop.At(middle, at.phase_deg);
        if (crossed(m)) {
          outside = middle;
        } else {
          inside = middle;
          // The phase reference moves only with the uncrossed side, keeping it next to the
          // shrinking bracket.
          at = m;
        }
      }
      const double hz = std::sqrt(inside * outside);
      return Crossing{hz, loop.At(hz, at.phase_deg)};
    }
    last = here;
  }
  return std::nullopt;
}

// The largest rise of (1 + T0) A H / (1 + T0 A H) above 0 dB on the sweep, refined around it.
void ClosedPeak(const Loop& loop, double t0, std::optional<double>& peak_db,
                std::optional<double>& peak_hz) {
  const auto closed = [&](double f) {
    // Unwrapping against 0 is enough here, since whole turns do not change the complex value.
    const Open o = loop.At(f, 0.0);
    const Complex g = std::polar(o.magnitude, o.phase_deg * kPi / 180.0);
    return 20.0 * std::log10(std::abs((1.0 + t0) * g / (1.0 + t0 * g)));
  };
  int best = 0;
  double bestDb = -1e300;
  for (int i = 0; i < GridPoints(); ++i)
    if (const double db = closed(GridHz(i)); db > bestDb) {
      bestDb = db;
      best = i;
    }
  // The neighbours of the best grid point bracket the peak; the clamps keep the bracket on the
  // sweep when the best point is an end.
  double a = GridHz(std::max(best - 1, 0)), b = GridHz(std::min(best + 1, GridPoints() - 1));
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  // Golden-section search in log f: each pass keeps 0.618 of the bracket, so two grid steps shrink
  // to 1e-12 in about 51 passes.
  for (int k = 0; k < 100 && std::log(b / a) > 1e-12; ++k) {
    const double x1 = b * std::pow(a / b, ratio), x2 = a * std::pow(b / a, ratio);
    (closed(x1) < closed(x2) ? a : b) = closed(x1) < closed(x2) ? x1 : x2;
  }
  const double f = std::sqrt(a * b), db = std::max(closed(f), bestDb);
  // A rise of 0.1 dB or less leaves both outputs as they were, here empty.
  if (db > 0.1) {
    peak_db = db;
    peak_hz = f;
  }
}

}  // namespace

void FindFeedback(Circuit& c, const DesignChoices& in) {
  c.feedback.reset();
  if (!in.feedback_db || !c.midbandGain) return;
  Circuit::Feedback fb;
  fb.depth_db = *in.feedback_db;
  // 20 dB of feedback gives T0 = 10 - 1 = 9.
  fb.loopGain = std::pow(10.0, fb.depth_db / 20.0) - 1.0;
  fb.phaseMarginWanted_deg = in.phaseMarginWanted_deg;
  fb.gainMarginWanted_db = in.gainMarginWanted_db;
  const Loop loop(c, in, MidbandGain(c));
  const double fm = c.fLow_hz && c.fHigh_hz ? std::sqrt(*c.fLow_hz * *c.fHigh_hz) : 1000.0;
  const int mid = static_cast<int>(std::lround(std::log10(fm / kLowest_hz) * kPerDecade));
  const double t0 = fb.loopGain;
  std::optional<double> most;
  // Keeps the smallest T0 allowed by any limit on either side.
  const auto limit = [&](double value) { most = most ? std::min(*most, value) : value; };
  for (int step : {+1, -1}) {
    const double sign = step > 0 ? -1.0 : 1.0;  // the phase lags above, leads below
    const auto unity =
        FirstCrossing(loop, mid, step, [&](const Open& o) { return t0 * o.magnitude < 1; });
    const auto half =
        FirstCrossing(loop, mid, step, [&](const Open& o) { return sign * o.phase_deg >= 180.0; });
    // A wanted margin of 45 degrees puts this crossing at 135 degrees of lag or lead.
    const auto kept = FirstCrossing(loop, mid, step, [&](const Open& o) {
      return sign * o.phase_deg >= 180.0 - fb.phaseMarginWanted_deg;
    });
    std::optional<double> pm, gm;
    // A phase of -150 degrees at unity gain leaves 30; beyond 180 the margin turns negative.
    if (unity) pm = 180.0 - std::fabs(unity->at.phase_deg);
    // With T0 |A H| = 0.25 at 180 degrees the margin is about 12 dB.
    if (half) gm = -20.0 * std::log10(t0 * half->at.magnitude);
    if (kept) limit(1.0 / kept->at.magnitude);
    if (half) limit(std::pow(10.0, -fb.gainMarginWanted_db / 20.0) / half->at.magnitude);
    const auto hz = [](const std::optional<Crossing>& x) {
      return x ? std::optional<double>(x->hz) : std::nullopt;
    };
    (step > 0 ? fb.crossoverHigh_hz : fb.crossoverLow_hz) = hz(unity);
    (step > 0 ? fb.phaseMarginHigh_deg : fb.phaseMarginLow_deg) = pm;
    (step > 0 ? fb.phase180High_hz : fb.phase180Low_hz) = hz(half);
    (step > 0 ? fb.gainMarginHigh_db : fb.gainMarginLow_db) = gm;
  }
  // Back from T0 to decibels of feedback, the inverse of the loopGain formula; stays empty when
  // neither side reached a limiting phase.
  if (most) fb.most_db = 20.0 * std::log10(1.0 + *most);
  ClosedPeak(loop, t0, fb.closedPeak_db, fb.closedPeak_hz);
  Circuit unloaded = c;
  unloaded.loadReflected_ohm = kRemoved_ohm;
  // The copy keeps the loaded band edges, so the phase is still zeroed at the loaded middle
  // frequency, and the gain is divided by the loaded mid band.
  const Loop open(unloaded, in, MidbandGain(c));
  ClosedPeak(open, t0, fb.openPeak_db, fb.openPeak_hz);
  c.feedback = fb;
}

}  // namespace kevris::design

// The front of four counts (front.h).
#include "search/front.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kevris::design {
namespace {

// The four counts a design is judged on: mass, band width, insertion loss and distortion at
// the lowest frequency at full power, each as "less is better".
std::array<double, 4> Counts(const FoundDesign& d) {
  // Band width is negated so that a wider band compares as less. A distortion that was not
  // computed enters as 0.
  const Magnetics& m = d.circuit.magnetics;
  return {d.mass_kg, -d.BandWidth(), d.circuit.insertionLoss_db, m.thdFullPower_pct.value_or(0)};
}

// Needs a to be no worse on every count and better on at least one. Equal designs therefore do not
// beat each other, and the callers settle such ties by position.
bool Beats(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  bool better = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] > b[i]) return false;
    better = better || a[i] < b[i];
  }
  return better;
}

}  // namespace

// Compares each design with the others. The j < i test makes a later duplicate count as beaten by
// the earlier one, so one of a group of equals stays. The pointers must not be null.
std::vector<bool> NonDominatedMask(const std::vector<const FoundDesign*>& found) {
  std::vector<std::array<double, 4>> counts;
  for (const FoundDesign* d : found) counts.push_back(Counts(*d));
  std::vector<bool> kept(found.size(), false);
  for (std::size_t i = 0; i < found.size(); ++i) {
    bool beaten = false;
    for (std::size_t j = 0; j < found.size() && !beaten; ++j)
      beaten = j != i && (Beats(counts[j], counts[i]) || (j < i && counts[j] == counts[i]));
    kept[i] = !beaten;
  }
  return kept;
}

std::vector<FoundDesign> NonDominated(std::vector<FoundDesign> found) {
  std::vector<const FoundDesign*> all;
  for (const FoundDesign& d : found) all.push_back(&d);
  // The mask is complete before anything is moved: `all` points into `found`, whose designs are
  // moved out just below.
  const std::vector<bool> mask = NonDominatedMask(all);
  std::vector<FoundDesign> kept;
  for (std::size_t i = 0; i < found.size(); ++i)
    if (mask[i]) kept.push_back(std::move(found[i]));
  return kept;
}

// Sorts, drops the beaten designs, merges those too close to tell apart, then thins to the limit.
// After the sort, `kept` holds indices into `found` in rising order, so each step keeps the
// designs lightest first.
std::vector<FoundDesign> Front(std::vector<FoundDesign> found, std::size_t most) {
  // At equal mass the wider band comes first, and full ties keep their input order. The merging
  // and thinning below rely on this order.
  std::stable_sort(found.begin(), found.end(), [](const FoundDesign& a, const FoundDesign& b) {
    return a.mass_kg != b.mass_kg ? a.mass_kg < b.mass_kg : a.BandWidth() > b.BandWidth();
  });
  // Taken after the sort, so counts[i] belongs to found[i] from here on.
  std::vector<std::array<double, 4>> counts;
  for (const FoundDesign& d : found) counts.push_back(Counts(d));
  std::vector<std::size_t> kept;
  for (std::size_t i = 0; i < found.size(); ++i) {
    bool beaten = false;
    for (std::size_t j = 0; j < found.size() && !beaten; ++j)
      beaten = j != i && (Beats(counts[j], counts[i]) || (j < i && counts[j] == counts[i]));
    if (!beaten) kept.push_back(i);
  }
  // The best on each count is always kept.
  const auto bestOnEach = [&] {
    // The flags follow positions in `kept`, not in `found`, so they must be worked out again
    // whenever `kept` changes. The strict comparison gives a tie to the earlier design, which is
    // no heavier.
    std::vector<bool> best(kept.size(), false);
    for (std::size_t count = 0; count < 4; ++count) {
      std::size_t at = 0;
      for (std::size_t k = 1; k < kept.size(); ++k)
        if (counts[kept[k]][count] < counts[kept[at]][count]) at = k;
      if (!kept.empty()) best[at] = true;
    }
    return best;
  };
  // Steps a builder can tell apart: of designs alike on every count (1 % in mass, 2 % in band
  // width, 0.02 dB of loss, 2 % of distortion), the lightest stands for them.
  {
    const std::vector<bool> best = bestOnEach();
    std::vector<std::size_t> distinct;
    // Each design is compared only with those already accepted, so closeness does not chain. With
    // the other counts close, masses of 100, 100.9 and 101.8 keep the first and third: the second
    // is within 1 % of 100, the third is not. A best on any count stays even when alike.
    for (std::size_t k = 0; k < kept.size(); ++k) {
      const std::array<double, 4>& a = counts[kept[k]];
      bool alike = false;
      for (std::size_t d : distinct) {
        const std::array<double, 4>& b = counts[d];
        // The band width is stored negative, so its tolerance needs the absolute value; without it
        // the limit would be below zero and nothing would match.
        alike = alike || (std::abs(a[0] - b[0]) <= 0.01 * b[0] &&
                          std::abs(a[1] - b[1]) <= 0.02 * std::abs(b[1]) &&
                          std::abs(a[2] - b[2]) <= 0.02 && std::abs(a[3] - b[3]) <= 0.02 * b[3]);
      }
      if (!alike || best[k]) distinct.push_back(kept[k]);
    }
    kept = std::move(distinct);
  }
  if (kept.size() > most) {
    std::vector<bool> take = bestOnEach();
    const std::size_t extremes =
        static_cast<std::size_t>(std::count(take.begin(), take.end(), true));
    // Guards the unsigned subtraction, which would wrap. When the bests alone exceed `most` they
    // all stay, so with four of them and a limit of 2 the front has four.
    const std::size_t rest = most > extremes ? most - extremes : 0;
    std::vector<std::size_t> others;
    for (std::size_t k = 0; k < kept.size(); ++k)
      if (!take[k]) others.push_back(k);
    // Spreads the picks from the lightest of the others to the heaviest: 4 picks from 10 take
    // positions 0, 3, 6 and 9. A single pick takes the middle, which also avoids dividing by zero.
    // There are more others than picks here, so no position repeats.
    for (std::size_t j = 0; j < rest; ++j)
      take[others[rest == 1 ? others.size() / 2 : j * (others.size() - 1) / (rest - 1)]] = true;
    std::vector<std::size_t> thinned;
    for (std::size_t k = 0; k < kept.size(); ++k)
      if (take[k]) thinned.push_back(kept[k]);
    kept = std::move(thinned);
  }
  std::vector<FoundDesign> front;
  // The designs are moved only now, when the indices are final and each occurs once.
  for (std::size_t i : kept) front.push_back(std::move(found[i]));
  return front;
}

void AddMisses(std::map<LimitMiss::Limit, LimitMiss>& all,
               const std::map<LimitMiss::Limit, LimitMiss>& more) {
  for (const auto& [limit, miss] : more) {
    // emplace leaves an existing entry alone, so a limit seen for the first time is complete and
    // the rest of the loop is for merging.
    auto [it, fresh] = all.emplace(limit, miss);
    if (fresh) continue;
    // Summed before the nearer miss overwrites the entry, count included, and put back after. 10
    // stopped at 0.2 and 5 at 0.1 give 15 at 0.1. Equal misses keep the earlier one.
    const long long stopped = it->second.stopped + miss.stopped;
    if (miss.relative < it->second.relative) it->second = miss;
    it->second.stopped = stopped;
  }
}

std::vector<LimitMiss> Misses(std::map<LimitMiss::Limit, LimitMiss> all) {
  std::vector<LimitMiss> misses;
  for (auto& [limit, miss] : all) misses.push_back(std::move(miss));
  // Stable, so limits that stopped equally many stay in the map's key order.
  std::stable_sort(misses.begin(), misses.end(),
                   [](const LimitMiss& a, const LimitMiss& b) { return a.stopped > b.stopped; });
  return misses;
}

}  // namespace kevris::design

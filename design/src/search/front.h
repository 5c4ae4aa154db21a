// The search's front: the designs no other beats on all four counts, and what stopped the rest.
#pragma once

#include <cstddef>
#include <map>
#include <vector>

#include "kevris/design/search.h"

namespace kevris::design {

// The designs no other beats on mass, band width, insertion loss and distortion (of designs
// equal on all four, the first), in their order.
std::vector<FoundDesign> NonDominated(std::vector<FoundDesign> found);
// Which of `found`, in that order, NonDominated keeps.
std::vector<bool> NonDominatedMask(const std::vector<const FoundDesign*>& found);
// The same, lightest first, one for each group a builder cannot tell apart; more than `most`
// are thinned evenly along the masses, keeping the best on each count.
std::vector<FoundDesign> Front(std::vector<FoundDesign> found, std::size_t most);

// Each limit's stopped walks summed and its nearest miss kept.
void AddMisses(std::map<LimitMiss::Limit, LimitMiss>& all,
               const std::map<LimitMiss::Limit, LimitMiss>& more);
// The limits that stopped designs, the most first.
std::vector<LimitMiss> Misses(std::map<LimitMiss::Limit, LimitMiss> all);

}  // namespace kevris::design

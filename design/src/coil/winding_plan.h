// How a plan divides a winding's turns among its sections.
#pragma once

#include <vector>

#include "kevris/design/circuit.h"

namespace kevris::design {

// Each section's share: its own, or by default 2 for a section with sections of the other
// winding on both sides and 1 otherwise (so each interface carries the same ampere-turns:
// P S P S P is 1/4 1/2 1/4 of the primary).
std::vector<int> SectionShares(const std::vector<PlanSection>& plan);

// `turns` in whole turns by the largest remainder of turns x share / sum of shares (ties to the
// earlier section).
std::vector<long long> SplitTurns(long long turns, const std::vector<int>& shares);

}  // namespace kevris::design

// Winding plans: their text, and the usual plans by name.
#include "coil/winding_plan.h"

#include <stdexcept>
#include <string>

#include "kevris/design/circuit.h"

namespace kevris::design {

// Turns winding arrangements into lists of sections, reads and writes such lists as text, and
// divides turns among the sections. A plan comes from a usual name through PlanOf or from free
// text through ParsePlan, and PlanText writes it back in a form that ParsePlan reads.
// SectionShares then weighs the sections, and SplitTurns makes whole turns of such weights. A
// section's share of 0 stands for "none given" throughout.
std::string ArrangementName(Arrangement arrangement) {
  switch (arrangement) {
    case Arrangement::PS:
      return "P-S";
    case Arrangement::PSP:
      return "P-S-P";
    case Arrangement::PSPSP:
      return "P-S-P-S-P";
  }
  return "";
}

std::optional<Arrangement> ArrangementNamed(std::string_view name) {
  for (Arrangement a : {Arrangement::PS, Arrangement::PSP, Arrangement::PSPSP})
    if (name == ArrangementName(a)) return a;
  return std::nullopt;
}

// The sections are read off the name itself, so "P-S-P" gives P, S, P, each without a share of its
// own.
std::vector<PlanSection> PlanOf(Arrangement arrangement) {
  std::vector<PlanSection> plan;
  for (char letter : ArrangementName(arrangement))
    if (letter != '-') plan.push_back({letter, 0});
  return plan;
}

std::vector<PlanSection> ParsePlan(std::string_view text) {
  // Names go first: the section loop below would refuse the '-' in "P-S".
  if (const auto named = ArrangementNamed(text)) return PlanOf(*named);
  std::vector<PlanSection> plan;
  std::size_t i = 0;
  const auto fail = [&](MessageId why, std::vector<Message> parts = {}) {
    parts.insert(parts.begin(), std::string(text));
    return MessageError(Message(why, std::move(parts)));
  };
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    PlanSection section;
    if (text[i] != 'P' && text[i] != 'S')
      throw fail(MessageId::PlanBadLetter, {std::string(1, text[i])});
    section.winding = text[i++];
    if (i < text.size() && text[i] == ':') {
      ++i;
      int share = 0, digits = 0;
      // Three digits are enough for 100 to reach the range test below and be refused there, and
      // too few to overflow an int.
      while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3) {
        share = share * 10 + (text[i++] - '0');
        ++digits;
      }
      if (digits == 0 || share < 1 || share > 99) throw fail(MessageId::PlanBadShare);
      section.share = share;
    }
    if (i < text.size() && text[i] != ' ') throw fail(MessageId::PlanNeedsSpace);
    plan.push_back(section);
  }
  if (plan.size() < 2 || plan.size() > static_cast<std::size_t>(kMostSections))
    throw fail(MessageId::PlanSectionCount, {std::to_string(kMostSections)});
  bool primary = false, secondary = false;
  for (const PlanSection& s : plan) (s.winding == 'P' ? primary : secondary) = true;
  if (!primary || !secondary) throw fail(MessageId::PlanNeedsBoth);
  return plan;
}

std::string PlanText(const std::vector<PlanSection>& plan) {
  std::string text;
  for (const PlanSection& s : plan) {
    if (!text.empty()) text += ' ';
    text += s.winding;
    if (s.share != 0) text += ':' + std::to_string(s.share);
  }
  return text;
}

std::vector<int> SectionShares(const std::vector<PlanSection>& plan) {
  std::vector<int> shares;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (plan[i].share != 0) {
      shares.push_back(plan[i].share);
      continue;
    }
    // Between two sections of the other winding a section carries the ampere-turns of two
    // interfaces, so it takes twice the share: each interface then sees the same.
    const char other = plan[i].winding == 'P' ? 'S' : 'P';
    // The bounds tests come first, so the end sections read no neighbour and get 1: P S P S P
    // gives 1 2 2 2 1.
    const bool inside = i > 0 && i + 1 < plan.size() && plan[i - 1].winding == other &&
                        plan[i + 1].winding == other;
    shares.push_back(inside ? 2 : 1);
  }
  return shares;
}

// 10 turns over shares 1 2 1 give quotients 2 5 2 with remainders 2 0 2; one turn is left and goes
// to the first section: 3 5 2. The shares must add up to more than 0, since their sum is the
// divisor.
std::vector<long long> SplitTurns(long long turns, const std::vector<int>& shares) {
  long long total = 0;
  for (int share : shares) total += share;
  std::vector<long long> split(shares.size());
  std::vector<long long> remainder(shares.size());
  long long given = 0;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    const long long exact = turns * shares[i];  // N share / total, as quotient and remainder
    split[i] = exact / total;
    remainder[i] = exact % total;
    given += split[i];
  }
  // The largest remainders get one turn more; of equal remainders the earlier section.
  for (long long left = turns - given; left > 0; --left) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < shares.size(); ++i)
      if (remainder[i] > remainder[best]) best = i;
    ++split[best];
    // Below any real remainder, so no section gets a second extra turn; fewer turns are left over
    // than there are sections.
    remainder[best] = -1;
  }
  return split;
}

}  // namespace kevris::design

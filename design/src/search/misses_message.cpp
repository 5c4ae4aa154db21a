// Why a search found nothing, as one message the front ends say in their language: kevris-cli's
// English (SearchResult::reason), the window's and the page's Russian or English.
#include <cmath>
#include <cstdio>

#include "kevris/design/choices.h"
#include "kevris/design/search.h"

namespace kevris::design {
namespace {

// A miss's amount with its decimals, or in four digits with an exponent where it is so large
// that its digits would run to hundreds.
Message Amount(double value, int decimals, NumberFormat format) {
  char text[48];
  if (std::fabs(value) < 1e6)
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
  else
    std::snprintf(text, sizeof text, "%.4g", value);
  std::string shown = text;
  for (char& c : shown)
    if (c == '.') c = format.decimalSeparator;
  return shown;
}

Message Nearest(const LimitMiss& miss, NumberFormat format) {
  switch (miss.limit) {
    case LimitMiss::WireArea:
      return Message(MessageId::NearestWireArea, {Amount(100 * (1 + miss.excess), 0, format)});
    case LimitMiss::Build:
      return Message(MessageId::NearestBuild, {Amount(miss.excess, 2, format)});
    case LimitMiss::TemperatureRise:
      return Message(MessageId::NearestRise, {Amount(miss.excess, 1, format)});
    case LimitMiss::Band:
      return Message(MessageId::NearestBand, {Amount(miss.excess, 2, format)});
    case LimitMiss::Distortion:
      return Message(MessageId::NearestDistortion, {Amount(miss.excess, 2, format)});
    case LimitMiss::InsertionLoss:
      return Message(MessageId::NearestInsertionLoss, {Amount(miss.excess, 3, format)});
    case LimitMiss::OpenPeak:
      return Message(MessageId::NearestOpenPeak, {Amount(miss.excess, 2, format)});
    case LimitMiss::Coil:
      break;
  }
  return miss.why;
}

// The nearest miss's core, plan and turns.
Message Where(const LimitMiss& miss, NumberFormat format) {
  return Message(MessageId::MissWhere,
                 {miss.core.lamination.empty() ? Message(MessageId::MissCustomCore)
                                               : Message(miss.core.lamination),
                  Amount(miss.core.stack_mm, 1, format), PlanText(miss.plan),
                  miss.secondaryParallel ? Message(MessageId::MissParallel) : Message(""),
                  std::to_string(miss.turns)});
}

constexpr MessageId kLimitNames[] = {MessageId::MissWireArea,      MessageId::MissBuild,
                                     MessageId::MissRise,          MessageId::MissBand,
                                     MessageId::MissCoil,          MessageId::MissDistortion,
                                     MessageId::MissInsertionLoss, MessageId::MissOpenPeak};

}  // namespace

Message MissesMessage(const SearchResult& result, NumberFormat format) {
  if (result.cancelled) return Message(MessageId::SearchCancelled);
  if (result.misses.empty())
    return result.nothingTried ? Message(MessageId::NothingTried, {*result.nothingTried})
                               : Message(MessageId::NothingTriedUnknown);
  std::optional<Message> list;
  for (const LimitMiss& miss : result.misses) {
    Message stopped(MessageId::MissStopped,
                    {Message(kLimitNames[miss.limit]), std::to_string(miss.stopped),
                     Nearest(miss, format), Where(miss, format)});
    list = list ? Message(MessageId::MissJoin, {*list, stopped}) : stopped;
  }
  return Message(MessageId::NoDesignMeets, {*list});
}

}  // namespace kevris::design

// The response's rows of the sheet: the band's edges, what L1 the lowest frequency needs and
// whether the core gives it, the wanted band, the peak.
#include <cmath>

#include "kevris/design/sheet_rows.h"

namespace kevris::design {
namespace {

using M = MessageId;

}  // namespace

namespace {

// The loop through the transformer, where feedback is given (response/feedback.h).
void FeedbackRows(const Circuit::Feedback& fb, const Language& language,
                  std::vector<SheetRow>& rows) {
  // An absent frequency becomes a dash, so the message still gets all its parts in their places.
  const auto hz = [&](const std::optional<double>& f) {
    return f ? SiWords(*f, SiUnit::Hertz, language) : std::string("—");
  };
  const auto figure = [&](const std::optional<double>& v) {
    return v ? FigureWords(*v, language.format, 3) : std::string("—");
  };
  // The parts go by position: depth, then phase margin and crossover at the high end, the same
  // pair at the low end, then the two gain margins. Any of them may be absent and print as a dash.
  rows.push_back(
      {"feedback_db",
       M::RowFeedbackMargins,
       Message(M::FeedbackMarginsValue,
               {figure(fb.depth_db), figure(fb.phaseMarginHigh_deg), hz(fb.crossoverHigh_hz),
                figure(fb.phaseMarginLow_deg), hz(fb.crossoverLow_hz), figure(fb.gainMarginHigh_db),
                figure(fb.gainMarginLow_db)}),
       fb.phaseMarginHigh_deg,
       std::nullopt,
       {}});
  // Without most_db the row stays, with other words and no raw figure, so its key is present
  // whenever feedback is given.
  rows.push_back({"most_feedback_db",
                  M::RowMostFeedback,
                  fb.most_db ? Message(M::MostFeedbackValue,
                                       {figure(fb.most_db), figure(fb.phaseMarginWanted_deg),
                                        figure(fb.gainMarginWanted_db)})
                             : Message(M::MostFeedbackNone),
                  fb.most_db,
                  std::nullopt,
                  {}});
  // The decibels alone decide whether there is a rise. A rise without a frequency is still
  // reported, with a dash for the frequency.
  const auto rise = [&](const std::optional<double>& db, const std::optional<double>& f) {
    return db ? Message(M::ClosedLoopRise, {figure(db), hz(f)}) : Message(M::ClosedLoopNoRise);
  };
  // Closed loop first, then open; the raw figure is the closed loop's peak and is empty when there
  // is none.
  rows.push_back({"closed_loop_peak_db",
                  M::RowClosedLoop,
                  Message(M::ClosedLoopValue, {rise(fb.closedPeak_db, fb.closedPeak_hz),
                                               rise(fb.openPeak_db, fb.openPeak_hz)}),
                  fb.closedPeak_db,
                  std::nullopt,
                  {}});
}

}  // namespace

// Builds the rows in their printed order: band, estimates, wanted band, floating bench, taps,
// peak, open peak, feedback. Apart from the band and peak rows, each is added only when the
// circuit holds its figures, so a reader must look rows up by key and not by position.
std::vector<SheetRow> ResponseRows(const Circuit& c, const Language& language) {
  const auto hz = [&](const std::optional<double>& f) {
    return f ? SiWords(*f, SiUnit::Hertz, language) : std::string("—");
  };
  std::vector<SheetRow> rows;
  // Without a midband gain one row stands for the whole response, under the band row's usual key,
  // and says what is needed. The early return skips everything below, feedback included.
  if (!c.midbandGain) {
    rows.push_back(
        {"f_low_hz", M::RowBand, Message(M::RowBandNeedsRp), std::nullopt, std::nullopt, {}});
    return rows;
  }
  const BuildersFigures& b = c.builder;
  // Stays an empty message unless both the needed inductance and the verdict on it are known, so
  // the band row below has six parts in every case.
  Message l1Needed("");
  if (b.l1Needed_h && b.l1Enough)
    l1Needed = Message(*b.l1Enough ? M::RowL1NeededEnough : M::RowL1NeededShort,
                       {SiWords(*b.l1Needed_h, SiUnit::Henry, language)});
  rows.push_back({"f_low_hz",
                  M::RowBand,
                  Message(M::RowBandValue,
                          {hz(c.fLow_hz), hz(c.fHigh_hz), hz(c.fLow1dB_hz), hz(c.fHigh1dB_hz),
                           c.dipsInsideBand ? Message(M::RowBandDips) : Message(""), l1Needed}),
                  c.fLow_hz,
                  std::nullopt,
                  {}});
  // Both estimates are needed, as the row gives them as a pair; with only one known there is no
  // row.
  if (c.fLowEstimate_hz && c.fHighEstimate_hz)
    rows.push_back({"f_low_estimate_hz",
                    M::RowEstimates,
                    Message(M::RowEstimatesValue, {hz(c.fLowEstimate_hz), hz(c.fHighEstimate_hz)}),
                    c.fLowEstimate_hz,
                    std::nullopt,
                    {},
                    true});
  // All three are dereferenced below, so the row needs the wanted band, the verdict and the worst
  // deviation together. The deviation may be negative: the sign is kept in the first figure and
  // dropped for the second. With a worst of -1.5 dB and 1 dB allowed, the figures are -1.5 and
  // 0.5.
  if (c.wantedBand && c.bandMet && c.bandWorst_db) {
    const DesignChoices::Band& band = *c.wantedBand;
    // How far the gain strays, and how far past the decibels allowed.
    // Missed on a tap: that tap named.
    std::vector<Message> figures = {
        FigureWords(*c.bandWorst_db, language.format, 3),
        FigureWords(std::fabs(*c.bandWorst_db) - band.db, language.format, 3)};
    // worstTap is an index into builder.taps. The third figure, the tap's load, is added under the
    // same condition that picks RowBandMissedOnTap below, so the message and its parts agree.
    if (c.worstTap)
      figures.push_back(
          Message(M::Ohms, {FigureWords(c.builder.taps[*c.worstTap].load_ohm, language.format)}));
    // The figures are computed in either case but reach the text only when the band is missed.
    const Message verdict =
        *c.bandMet ? Message(M::RowBandMet)
                   : Message(c.worstTap ? M::RowBandMissedOnTap : M::RowBandMissed, figures);
    // The verdict goes into the value in both cases, and a second time in a field of its own only
    // when the band is missed. There is no raw figure.
    rows.push_back(
        {"band_met",
         M::RowWantedBand,
         Message(M::RowWantedBandValue, {SiWords(band.from_hz, SiUnit::Hertz, language),
                                         SiWords(band.to_hz, SiUnit::Hertz, language),
                                         FigureWords(band.db, language.format, 3), verdict}),
         std::nullopt,
         *c.bandMet ? std::nullopt : std::optional(verdict),
         {}});
  }
  if (c.benchFloating) {
    const FloatingBench& f = *c.benchFloating;
    // The 1 dB edges come first and the outer edges after them. The raw figure is the upper 1 dB
    // edge, the one the key names.
    SheetRow row{"bench_floating.f_high_1db_hz",
                 M::RowFloatingBench,
                 Message(M::FloatingBenchValue,
                         {hz(f.fLow1dB_hz), hz(f.fHigh1dB_hz), hz(f.fLow_hz), hz(f.fHigh_hz)}),
                 f.fHigh1dB_hz,
                 std::nullopt,
                 {},
                 false};
    row.printed = false;  // on screen and in the text; the report keeps to two pages
    rows.push_back(std::move(row));
  }
  // Written only for more than one tap, and only when the circuit itself has a lower 1 dB edge.
  if (c.builder.taps.size() > 1 && c.fLow1dB_hz) {
    std::string taps;
    // A missing edge is said in words here, not with the dash that hz gives.
    const auto edge = [&](const std::optional<double>& point) {
      return point ? SiWords(*point, SiUnit::Hertz, language)
                   : MessageText(Message(M::TapNoEdge), language.words);
    };
    // Each tap gives its load, lower edge and upper edge. The entries are worded now and joined
    // with "; " into one string, so the row holds finished text and no raw figure.
    for (const SecondaryTap& tap : c.builder.taps)
      taps += (taps.empty() ? "" : "; ") +
              MessageText(Message(M::TapBandValue,
                                  {Message(M::Ohms, {FigureWords(tap.load_ohm, language.format)}),
                                   edge(tap.response.fLow1dB_hz), edge(tap.response.fHigh1dB_hz)}),
                          language.words);
    SheetRow row{
        "taps.f_high_1db_hz", M::RowTapBands, Message(taps), std::nullopt, std::nullopt, {}, false};
    row.printed = false;  // on screen and in the text; the report keeps to two pages
    rows.push_back(std::move(row));
  }
  // The peak needs both its frequency and its height. Otherwise a row under the same key says
  // there is none, so "peak_db" is present whenever the midband gain is.
  if (c.peak_hz && c.peak_db)
    rows.push_back(
        {"peak_db",
         M::RowPeak,
         Message(M::RowPeakValue, {FigureWords(*c.peak_db, language.format, 3), hz(c.peak_hz)}),
         c.peak_db,
         std::nullopt,
         {}});
  else
    rows.push_back(
        {"peak_db", M::RowPeak, Message(M::RowNoPeak), std::nullopt, std::nullopt, {}, true});
  // What a feedback loop through the transformer meets with the loudspeaker disconnected.
  if (c.openPeakChecked) {
    // openPeakChecked separates two cases: not checked gives no row, while checked with no peak
    // found gives a row that says so.
    SheetRow open{"open_peak_db",
                  M::RowOpenPeak,
                  c.openPeak_db
                      ? Message(M::OpenPeakValue, {FigureWords(*c.openPeak_db, language.format, 3),
                                                   hz(c.openPeak_hz)})
                      : Message(M::OpenPeakNone),
                  c.openPeak_db,
                  std::nullopt,
                  {}};
    open.printed = false;  // on screen and in the text; the report keeps to two pages
    rows.push_back(std::move(open));
  }
  if (c.feedback) FeedbackRows(*c.feedback, language, rows);
  return rows;
}

}  // namespace kevris::design

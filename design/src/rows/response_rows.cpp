// The response's rows of the sheet: the band's edges, what L1 the lowest frequency needs and
// whether the core gives it, the wanted band, the peak.
#include <cmath>

#include "kevris/design/sheet_rows.h"

namespace kevris::design {
namespace {

using M = MessageId;

}  // namespace

std::vector<SheetRow> ResponseRows(const Circuit& c, const Language& language) {
  const auto hz = [&](const std::optional<double>& f) {
    return f ? SiWords(*f, SiUnit::Hertz, language) : std::string("—");
  };
  std::vector<SheetRow> rows;
  if (!c.midbandGain) {
    rows.push_back(
        {"f_low_hz", M::RowBand, Message(M::RowBandNeedsRp), std::nullopt, std::nullopt, {}});
    return rows;
  }
  const BuildersFigures& b = c.builder;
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
  if (c.fLowEstimate_hz && c.fHighEstimate_hz)
    rows.push_back({"f_low_estimate_hz",
                    M::RowEstimates,
                    Message(M::RowEstimatesValue, {hz(c.fLowEstimate_hz), hz(c.fHighEstimate_hz)}),
                    c.fLowEstimate_hz,
                    std::nullopt,
                    {},
                    true});
  if (c.wantedBand && c.bandMet && c.bandWorst_db) {
    const DesignChoices::Band& band = *c.wantedBand;
    // How far the gain strays, and how far past the decibels allowed.
    const Message verdict =
        *c.bandMet
            ? Message(M::RowBandMet)
            : Message(M::RowBandMissed,
                      {FigureWords(*c.bandWorst_db, language.format, 3),
                       FigureWords(std::fabs(*c.bandWorst_db) - band.db, language.format, 3)});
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
  return rows;
}

}  // namespace kevris::design

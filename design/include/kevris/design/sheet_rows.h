// The sheet's rows, described once: each row's key (the JSON key of its main figure), its name
// and its value as messages in either language, the figure in SI units, and its verdict. The
// window's sheet and report, the page and kevris-cli's text only draw them; a new figure is a
// new row here. For now the core's part (the magnetics) and the response; the rest of the sheet
// follows.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/design/circuit.h"
#include "kevris/design/fields.h"
#include "kevris/design/message.h"

namespace kevris::design {

struct SheetRow {
  std::string key;  // "magnetics.l1_h": the JSON key of the figure the row shows first
  MessageId label = MessageId::Text;
  Message value;              // the figures already in the language's words and number format
  std::optional<double> raw;  // that figure as its JSON key holds it (the unit the key names)
  // A row whose verdict is against the design names the words that say so (drawn as a warning).
  std::optional<Message> warning;
  std::optional<Message> note;  // small print beside the value (the material's source)
  bool detail = false;          // kevris-cli's text only (the window and the page leave it out)
  bool printed = true;          // false: on screen only, so the printed report keeps to two pages
};

// The core's rows of a sheet with a circuit, in the order they are drawn.
std::vector<SheetRow> MagneticsRows(const Circuit& circuit, double dcCurrent_a,
                                    const Language& language);
// The response's rows: the band at -3 and -1 dB with the L1 the lowest frequency needs, the
// wanted band met or by how much, the peak; without the plate resistance, what it needs.
std::vector<SheetRow> ResponseRows(const Circuit& circuit, const Language& language);
// The assumptions the core's figures rest on: the joints with their source, the fringing.
SheetRow CoreAssumptionsRow(const Circuit& circuit, const Language& language);

// Figures as a person reads them, in a language's words and number format: `digits`
// significant digits (a whole number of up to 15 digits written out), a fixed number of
// decimals, and engineering notation with an SI prefix and the unit's symbol (0.00031 H ->
// "310 мГн" / "310 mH").
enum class SiUnit { Henry, Hertz, Watt, Ampere, Volt, Ohm, Farad };
std::string FigureWords(double value, NumberFormat format, int digits = 4);
std::string FixedWords(double value, int decimals, NumberFormat format);
std::string SiWords(double value, SiUnit unit, const Language& language);

}  // namespace kevris::design

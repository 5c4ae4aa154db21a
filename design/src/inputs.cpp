/*
 * Turns typed figures into numbers, checks a circuit's inputs against fixed limits and escapes
 * text for display. Two constant tables drive the checks, kRanges for real values and kWholeInputs
 * for turns and strands. OutOfRange walks both: it fetches real values with ValueOf, tests them
 * with InRange and words a refusal with RangeText. The lookup functions return pointers into these
 * tables, which stay valid for the whole run. ReadFigure judges only the form of a number, so a
 * caller must still check its range.
 */
#include "kevris/design/inputs.h"

#include "files/utf8.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kevris::design {
namespace {

// The ranges: geometry a hand-wound bobbin can have, and the copper model's temperature range
// (IEC 60028 resistivity, linear from -60 to 250 degC; below about -234.5 degC it would
// give negative resistance).
constexpr InputRange kRanges[] = {
    {"tongue_mm", "tongue", 0, 1000, true, "a lamination's tongue", nullptr},
    {"stack_mm", "stack", 0, 2000, true, "a stack of laminations", nullptr},
    {"bobbin_wall_mm", "bobbin-wall", 0, 100, false, "a bobbin wall",
     &CircuitInputs::bobbinWall_mm},
    {"cheek_mm", "cheek", 0, 100, false, "a bobbin cheek", &CircuitInputs::cheek_mm},
    {"clearance_mm", "clearance", 0, 100, false, "the clearance to the outer leg",
     &CircuitInputs::clearance_mm},
    {"interlayer_mm", "interlayer", 0, 10, false, "insulation between layers",
     &CircuitInputs::interlayer_mm},
    {"between_windings_mm", "between-windings", 0, 50, false, "insulation between windings",
     &CircuitInputs::betweenWindings_mm},
    {"wrap_mm", "wrap", 0, 50, false, "the outer wrap", &CircuitInputs::wrap_mm},
    {"permittivity", "permittivity", 1, 100, false, "an insulation's relative permittivity",
     &CircuitInputs::permittivity},
    {"temperature_c", "temperature", -60, 250, false, "the copper model",
     &CircuitInputs::temperature_c},
    {"mu_r", "mu-r", 1, 1e6, false, "an assembled core's relative permeability",
     &CircuitInputs::muR},
    {"plate_resistance_ohm", "plate-resistance", 0, 1e8, false, "output valves' plate resistance",
     nullptr},
    {"dc_current_a", "dc-current", 0, 100, false, "a valve's quiescent current",
     &CircuitInputs::dcCurrent_a},
    {"gap_mm", "gap", 0, 100, false, "an air gap in the magnetic path", &CircuitInputs::gap_mm},
    {"b_max_t", "b-max", 0, 5, true, "a steel's flux density", nullptr},
    {"joint_gap_mm", "joint-gap", 0, 10, false, "the joints of a stacked core", nullptr},
    {"core_loss_resistance_ohm", "core-loss-resistance", 0, 1e9, true,
     "a shunt standing for the core's loss", nullptr},
    {"window_width_mm", "window-width", 0, 1000, true, "a lamination's window", nullptr},
    {"window_height_mm", "window-height", 0, 1000, true, "a lamination's window", nullptr},
    {"path_length_mm", "path-length", 0, 10000, true, "a core's magnetic path", nullptr},
    {"primary_wire_mm", "primary-wire", 0, 10, true, "a wire's bare diameter", nullptr},
    {"secondary_wire_mm", "secondary-wire", 0, 10, true, "a wire's bare diameter", nullptr},
    {"ultralinear_percent", "ultralinear", 0, 100, true, "a screen tap of a half-primary", nullptr},
    {"tap_ohm", "taps", 0, 10000, true, "a loudspeaker's load", nullptr},
};

// Both limits are inclusive, unlike kRanges, where a row can exclude its lower one.
constexpr WholeInput kWholeInputs[] = {
    {"primary_turns", "primary-turns", 1, 100'000'000, &CircuitInputs::primaryTurns},
    {"secondary_turns", "secondary-turns", 1, 100'000'000, &CircuitInputs::secondaryTurns},
    {"primary_strands", "primary-strands", 1, 1000, &CircuitInputs::primaryStrands},
    {"secondary_strands", "secondary-strands", 1, 1000, &CircuitInputs::secondaryStrands},
};

// Ten significant digits print the largest limit, 1e9, in full as 1000000000 and not in exponent
// form.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

// Copies the text into dotted as it checks it, so that strtod sees a point even where a comma was
// typed: "12,5" gives 12.5.
std::optional<double> ReadFigure(std::string_view text) {
  std::string dotted;
  std::size_t i = 0, digits = 0;
  const auto take = [&](char c) {
    dotted += c;
    ++i;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) take(text[i]);
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), ++digits;
  // One mark is accepted, and a comma is always a decimal mark: "1,234" reads as 1.234, while
  // "1,234.5" is refused for the ".5" left over.
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    dotted += '.';
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), ++digits;
  }
  // Digits on either side of the mark are enough, so ".5" and "5." pass, but a lone sign or mark
  // does not.
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    take(text[i]);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) take(text[i]);
    std::size_t exponentDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), ++exponentDigits;
    // Without this "1e" would pass, since strtod reads the 1 and ignores the rest.
    if (exponentDigits == 0) return std::nullopt;
  }
  // Anything left over refuses the whole text, including spaces and units such as "10 mm".
  if (i != text.size()) return std::nullopt;
  // The grammar above is what strtod reads in the C locale kevris runs in (no setlocale):
  // decimal only, so strtod's hexadecimal, "inf" and "nan" never reach it.
  errno = 0;
  const double value = std::strtod(dotted.c_str(), nullptr);
  // A well-formed figure can still overflow: "1e999" comes back from strtod as infinity.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

std::span<const InputRange> InputRanges() { return kRanges; }

// Returns null for an unknown key.
const InputRange* RangeOfKey(std::string_view key) {
  for (const InputRange& range : kRanges)
    if (range.key == key) return &range;
  return nullptr;
}

const InputRange* RangeOfOption(std::string_view option) {
  for (const InputRange& range : kRanges)
    if (range.option == option) return &range;
  return nullptr;
}

// The lower limit counts as inside unless the row excludes it: a tongue of 0 is refused, a bobbin
// wall of 0 accepted. NaN and infinities are outside any range.
bool InRange(const InputRange& range, double value) {
  return std::isfinite(value) && value >= range.least && value <= range.most &&
         !(range.leastExcluded && value == range.least);
}

// Gives "above 0, at most 1000" for the tongue and "from -60 to 250" for the temperature.
std::string RangeText(const InputRange& range) {
  return (range.leastExcluded ? "above " + Number(range.least) + ", at most "
                              : "from " + Number(range.least) + " to ") +
         Number(range.most);
}

// Rows with a member pointer are read through it; the others are optional or belong to the core
// and are matched by key. A new row with a null member needs a branch here, or OutOfRange will
// skip it as not given.
std::optional<double> ValueOf(const CircuitInputs& in, const InputRange& range) {
  if (range.member != nullptr) return in.*range.member;
  const std::string_view key = range.key;
  if (key == "plate_resistance_ohm") return in.plateResistance_ohm;
  if (key == "core_loss_resistance_ohm") return in.coreLossResistance_ohm;
  if (key == "b_max_t") return in.bMax_t;
  if (key == "joint_gap_mm") return in.jointGap_mm;
  if (key == "primary_wire_mm") return in.primaryWire_mm;
  if (key == "secondary_wire_mm") return in.secondaryWire_mm;
  if (key == "ultralinear_percent") return in.ultralinear_percent;
  // The keys below this test are read from the core, so it must come before them.
  if (!in.core) return std::nullopt;
  if (key == "tongue_mm") return in.core->tongue_mm;
  if (key == "stack_mm") return in.core->stack_mm;
  if (key == "window_width_mm") return in.core->windowWidth_mm;
  if (key == "window_height_mm") return in.core->windowHeight_mm;
  if (key == "path_length_mm") return in.core->pathLength_mm;
  // tap_ohm ends here: the taps are a list with no single value, and OutOfRange checks them
  // itself.
  return std::nullopt;
}

std::span<const WholeInput> WholeInputs() { return kWholeInputs; }

const WholeInput* WholeInputOfOption(std::string_view option) {
  for (const WholeInput& input : kWholeInputs)
    if (input.option == option) return &input;
  return nullptr;
}

// Returns the message for the first value found out of range, or an empty string if there is none.
// Inputs that are not given are passed over.
std::string OutOfRange(const CircuitInputs& in) {
  for (const InputRange& range : kRanges) {
    const std::optional<double> value = ValueOf(in, range);
    if (value && !InRange(range, *value))
      return std::string(range.key) + " must be " + RangeText(range) + " (" +
             std::string(range.why) + "), not " + Number(*value);
  }
  // Dereferenced without a null test, so the tap_ohm row must stay in kRanges.
  const InputRange& tap = *RangeOfKey("tap_ohm");
  for (double load : in.taps_ohm)
    if (!InRange(tap, load))
      return "a tap's load must be " + RangeText(tap) + " Ohm, not " + Number(load);
  for (const WholeInput& input : kWholeInputs) {
    const std::optional<long long>& value = in.*input.member;
    if (value && (*value < input.least || *value > input.most))
      return std::string(input.key) + " must be a whole number from " +
             std::to_string(input.least) + " to " + std::to_string(input.most);
  }
  return {};
}

// Checks combinations that are wrong even when each value is within its range; an empty string
// means no conflict.
std::string AsBuiltConflict(const CircuitInputs& in) {
  if (!in.singleEnded && in.dcCurrent_a != 0) return "a DC current goes with a single-ended stage";
  if (in.singleEnded && in.pushPullClass == PushPullClass::B)
    return "a single-ended stage has no class: class B is for push-pull";
  return {};
}

// Control characters (C0, DEL, and C1 written as UTF-8, which terminals take for escape
// sequences too) and bytes that are no UTF-8 are shown as escapes; the rest as it is.
std::string Printable(std::string_view text, std::size_t most) {
  std::string shown;
  const auto escape = [&](const char* format, unsigned value) {
    char escaped[12];
    std::snprintf(escaped, sizeof escaped, format, value);
    shown += escaped;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The limit counts bytes of output and is tested before each character, so the result can
    // exceed it by the rest of one character or escape, plus the dots. With most = 3, "abcdef"
    // gives "abc...".
    if (shown.size() >= most) {
      shown += "...";
      break;
    }
    if (byte >= 0x80) {
      // A stray continuation byte also gets length 2 here; InvalidUtf8At then refuses it.
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      const std::string_view character = text.substr(i, length);
      // substr clips at the end of the text, so the size test catches a cut-off character and
      // makes sure character[1] exists below.
      if (character.size() < length || InvalidUtf8At(character) != std::string_view::npos) {
        escape("\\x%02x", byte);
        // Only the bad byte is skipped, so a good character right after it is still shown: C3 41
        // gives "\xc3A".
        ++i;
      } else if (byte == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0) {
        escape("\\u%04x", static_cast<unsigned char>(character[1]));
        i += length;
      } else {
        shown += character;
        i += length;
      }
      continue;
    }
    if (byte == 0) {
      shown += "\\0";
    } else if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      escape("\\x%02x", byte);
    } else {
      // A backslash passes through unchanged, so the result is for reading and cannot be decoded
      // back without doubt.
      shown += text[i];
    }
    ++i;
  }
  return shown;
}

}  // namespace kevris::design

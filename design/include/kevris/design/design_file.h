// Design files (.kevris): the seventeen field texts exactly as typed, the decimal separator
// they are written with, the choices for core and circuit, and a note. JSON:
//
//   {"format": "kevris-design", "version": 2, "decimal_separator": ",",
//    "fields": {"Edit1": "100", ..., "Edit17": "2,54823595718813"},
//    "choices": {"core": "EI-105", "stack_mm": 53, "arrangement": "P-S", "grade": 2, ...,
//                "plan": "P S P:2 S P", "primary_turns": 2320, "single_ended": true, ...},
//    "note": "...", "search_limits": {"thd_pct": 1, ...}}
// The as-built keys are written only where given, so a design without them reads as before; so
// are the search's limits (those not at their defaults), and a file without them is version 2.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kevris/design/circuit.h"
#include "kevris/design/fields.h"
#include "kevris/design/message.h"
#include "kevris/design/search.h"

namespace kevris::design {

constexpr const char* kDesignFormat = "kevris-design";
// 2 adds the winding plan and the as-built and single-ended inputs, 3 the search's limits;
// older files read as before.
constexpr int kDesignVersion = 3;
// Room for the largest material file (1 MiB) embedded, the fields and a long note.
constexpr std::size_t kMaxDesignFileBytes = 4 << 20;

struct Design {
  FieldTexts fields = FieldTexts::StartTexts();  // with the format they are written in
  DesignChoices choices;
  std::string note;
  SearchLimits searchLimits;  // the design search's, as the builder set them
  bool operator==(const Design&) const = default;
};

// A design file that cannot be read or written; the message names the file.
class DesignFileError : public MessageError {
 public:
  using MessageError::MessageError;
};

// The message for a file over kMaxDesignFileBytes, which is refused before it is read.
Message TooLargeMessage(const std::string& name);

// Throws DesignFileError where the text would not open again (over kMaxDesignFileBytes, say).
std::string DesignToJson(const Design& design);
// The same text without that check, for a front end that reads the design's shape from it and
// writes no file (the page's view of a design it has just read).
std::string DesignJsonUnchecked(const Design& design);
// `name` is the file's name for messages.
Design DesignFromJson(std::string_view text, const std::string& name);

Design ReadDesignFile(const std::string& path);
// Writes a temporary file in the same folder and renames it over `path`, so a failed save
// leaves the file that was there untouched.
void WriteDesignFile(const std::string& path, const Design& design);

// Every file kevris writes (design files, PDF, print to file, SPICE models) goes through this
// one rule: the whole old or the whole new file under the name, a link followed and kept, and
// never a device, FIFO, socket or folder replaced ("not a regular file"). Throws MessageError
// "Cannot write 'path': why".
void WriteExportFile(const std::string& path, std::string_view content);

}  // namespace kevris::design

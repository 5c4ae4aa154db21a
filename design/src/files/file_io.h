// Whole files in and out, for design files: read in one pass and only when nothing changed it
// meanwhile; written so that the name always holds the whole old or the whole new file.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "kevris/design/message.h"

namespace kevris::design {

// The reason a file could not be read or written, without the file's name.
class FileError : public MessageError {
 public:
  using MessageError::MessageError;
};

// Reads a regular file of at most `most` bytes. Opens without blocking (a FIFO with no writer
// is refused, not waited on) and reads again when the file changed while it was read; throws
// FileError, or TooLarge for a file over `most`.
struct TooLarge {};
std::string ReadWholeFile(const std::string& path, std::size_t most);

// Replaces `path` with `content`. A link is followed and stays (a dangling one gets its target
// written, a loop is refused); a device or folder is never replaced, nor a file the user may
// not write ("Permission denied"). The new file keeps the old one's permission bits (never
// set-user-ID, set-group-ID or sticky) and its owner: where a new file cannot be given the old
// owner, the old file is written over in place. Written unnamed (O_TMPFILE) where the
// filesystem allows, so a crash leaves nothing; elsewhere under a short ".kevris-save-" name
// that later saves in that folder remove. `Named` takes the second way everywhere (the
// filesystems without O_TMPFILE: NFS, vfat, CIFS, FUSE), for tests.
enum class SaveMethod { Best, Named };
void WriteWholeFile(const std::string& path, std::string_view content,
                    SaveMethod method = SaveMethod::Best);

}  // namespace kevris::design

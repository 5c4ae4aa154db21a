// Checked standard streams for kevris-cli: a script must never take lost output, or an input
// it could not read, for a finished run.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kevris::cli {

// Exit statuses. 0-2 are what scripts already rely on; 3 is for the streams themselves.
constexpr int kExitSuccess = 0;
constexpr int kExitCalculationFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStream = 3;
// How much of a message quoting input reaches the terminal.
constexpr std::size_t kMostMessageBytes = 2000;

// Standard output through a buffer of its own, written with write(2) so that every failure is
// seen with its errno. A failed write ends the program with "kevris-cli: cannot write output:
// <reason>" and kExitStream; a broken pipe ends it quietly with the same status.
//
// Output is made of records (a batch row); a record is never left half-written: where a write
// fails part way (a full disk, a file size limit) and standard output is a regular file, the
// file is cut back to the end of the last whole record.
class Output {
 public:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void BeginRecord();
  void Write(std::string_view text);
  void Flush();
  // Leaves the record begun last unwritten, and writes the whole ones before it (for a run
  // that must stop in the middle of one).
  void DropRecord();

 private:
  void WriteAll(std::string_view text);
  [[noreturn]] void Failed(int error);
  std::string buffer_;
  long long flushed_ = 0;      // bytes written so far
  long long recordStart_ = 0;  // where the current record starts, counted like flushed_
  long long writeStart_ = 0;   // where the write under way started
  long long fileStart_ = -1;   // standard output's offset before the first write; -1 unknown
  bool started_ = false;
};
Output& StandardOutput();

// A closed standard descriptor stays unusable, but no file the program opens may take its
// number and receive its output: each closed one is held by /dev/null opened the other way
// round, so reading and writing it still fail with EBADF.
void HoldClosedStandardDescriptors();

// What the run cannot go on without (memory, the file size it may write) ends it with a
// message and kExitStream: SIGXFSZ is ignored, so that a write past the limit fails as EFBIG.
void EndOnResourceLimits();
[[noreturn]] void OutOfMemory();

// Ends the program for a read failure: "kevris-cli: cannot read input: <reason>".
[[noreturn]] void InputFailed(int error);

// Reads standard input in blocks; a read error is reported, never taken as the end of input.
class InputBlocks {
 public:
  // The next block, or an empty view at the end of input.
  std::string_view Next();

 private:
  std::array<char, 1 << 16> buffer_{};
};

}  // namespace kevris::cli

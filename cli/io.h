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

// Standard output through a buffer of its own, written with write(2) so that every failure is
// seen with its errno. A failed write ends the program with "kevris-cli: cannot write output:
// <reason>" and kExitStream; a broken pipe ends it quietly with the same status.
class Output {
 public:
  static constexpr std::size_t kBufferSize = 1 << 16;
  void Write(std::string_view text);
  void Flush();

 private:
  void WriteAll(std::string_view text);
  std::string buffer_;
};
Output& StandardOutput();

// A closed standard descriptor stays unusable, but no file the program opens may take its
// number and receive its output: each closed one is held by /dev/null opened the other way
// round, so reading and writing it still fail with EBADF.
void HoldClosedStandardDescriptors();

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

#include "io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kevris::cli {
namespace {

[[noreturn]] void OutputFailed(int error) {
  // Whoever reads a broken pipe has gone away: nothing to tell them.
  if (error != EPIPE)
    std::fprintf(stderr, "kevris-cli: cannot write output: %s\n", std::strerror(error));
  std::_Exit(kExitStream);
}

}  // namespace

void Output::Write(std::string_view text) {
  if (text.size() >= kBufferSize) {  // a large text goes out as it is, never copied
    Flush();
    WriteAll(text);
    return;
  }
  buffer_.append(text);
  if (buffer_.size() >= kBufferSize) Flush();
}

void Output::WriteAll(std::string_view text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      OutputFailed(errno);
    }
    if (n == 0) OutputFailed(EIO);
    done += static_cast<std::size_t>(n);
  }
}

void Output::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
}

Output& StandardOutput() {
  static Output output;
  return output;
}

void HoldClosedStandardDescriptors() {
  const struct {
    int fd;
    int flags;
  } kHolds[] = {{STDIN_FILENO, O_WRONLY}, {STDOUT_FILENO, O_RDONLY}, {STDERR_FILENO, O_RDONLY}};
  for (const auto& hold : kHolds) {
    // open() returns the lowest free number, which is this one while the lower ones are open.
    if (::fcntl(hold.fd, F_GETFD) < 0 && errno == EBADF) ::open("/dev/null", hold.flags);
  }
}

void InputFailed(int error) {
  std::fprintf(stderr, "kevris-cli: cannot read input: %s\n", std::strerror(error));
  std::_Exit(kExitStream);
}

std::string_view InputBlocks::Next() {
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer_.data(), buffer_.size());
    if (n >= 0) return {buffer_.data(), static_cast<std::size_t>(n)};
    if (errno != EINTR) InputFailed(errno);
  }
}

}  // namespace kevris::cli

#include "io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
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

void Output::BeginRecord() { recordStart_ = flushed_ + static_cast<long long>(buffer_.size()); }

void Output::DropRecord() {
  const long long buffered = recordStart_ - flushed_;
  if (buffered >= 0) {
    buffer_.resize(static_cast<std::size_t>(buffered));
    Flush();
  } else if (fileStart_ >= 0) {  // part of it was written already
    (void)::ftruncate(STDOUT_FILENO, fileStart_ + recordStart_);
  }
}

// Cut back to a record's end: this write began at one (the buffer goes out in whole records),
// unless it is part of the record begun last.
void Output::Failed(int error) {
  if (fileStart_ >= 0)
    (void)::ftruncate(STDOUT_FILENO, fileStart_ + std::min(recordStart_, writeStart_));
  OutputFailed(error);
}

void Output::Write(std::string_view text) {
  if (text.size() >= kBufferSize) {  // a large text goes out as it is, never copied
    Flush();
    WriteAll(text);
    return;
  }
  buffer_.append(text);
  if (buffer_.size() < kBufferSize) return;
  // The whole records go; the one being made waits for its end, unless it fills the buffer.
  const auto whole = static_cast<std::size_t>(std::max(recordStart_ - flushed_, 0LL));
  if (whole == 0) return Flush();
  WriteAll(std::string_view(buffer_).substr(0, whole));
  buffer_.erase(0, whole);
}

void Output::WriteAll(std::string_view text) {
  if (!started_) {
    started_ = true;
    struct stat info {};
    // Only a regular file not opened for appending can be cut back to where this run began.
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (::fstat(STDOUT_FILENO, &info) == 0 && S_ISREG(info.st_mode) && flags >= 0 &&
        !(flags & O_APPEND))
      fileStart_ = ::lseek(STDOUT_FILENO, 0, SEEK_CUR);
  }
  writeStart_ = flushed_;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(STDOUT_FILENO, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Failed(errno);
    }
    if (n == 0) Failed(EIO);
    done += static_cast<std::size_t>(n);
    flushed_ += n;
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

void EndOnResourceLimits() { std::signal(SIGXFSZ, SIG_IGN); }

void OutOfMemory() {
  StandardOutput().DropRecord();
  std::fprintf(stderr, "kevris-cli: out of memory\n");
  std::_Exit(kExitStream);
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

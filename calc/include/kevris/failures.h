// The failure classes of kevris. Every failure carries the exact message text the user sees;
// the window adds the closing full stop when it shows one.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace kevris {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }
  const std::string& Message() const noexcept { return message_; }
  // The message moved out, for a handler that consumes the failure (it is left empty).
  std::string TakeMessage() noexcept { return std::move(message_); }

 private:
  std::string message_;
};

// A field text that is not a number of the kind asked for.
class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// Failures of the arithmetic itself, the ones a trapping floating-point unit raises: each step
// is checked in software so they arise the same on every machine.
class EExternal : public Exception {
 public:
  using Exception::Exception;
};

class EMathError : public EExternal {
 public:
  using EExternal::EExternal;
};

class EZeroDivide : public EMathError {
 public:
  EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
 public:
  EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EOverflow : public EMathError {
 public:
  EOverflow() : EMathError("Floating point overflow") {}
};

// The text a failure is shown with: its message, with "." appended when the message is not empty
// and its last character sorts after "." (every message above ends that way), as the window's
// message box shows it.
inline std::string FailureDisplayText(std::string message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  return message;
}

}  // namespace kevris

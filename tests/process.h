// Runs a program with exact arguments and standard input; captures its output and exit status.
#pragma once

#include <string>
#include <vector>

namespace kevris::testing {

struct ProcessResult {
  int exitCode = -1;  // -1 when it did not exit normally
  std::string out;
  std::string err;
  long maxResidentKiB = 0;  // peak memory of the process
};

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "");

}  // namespace kevris::testing

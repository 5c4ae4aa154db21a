// Runs a program with exact arguments and standard input; captures its output and exit status.
#pragma once

#include <filesystem>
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

// A new empty folder of the test's own, removed with everything in it.
class TemporaryFolder {
 public:
  TemporaryFolder();
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  std::string Path(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// kevris-cli, as KEVRIS_CLI names it, with `args` and `input`.
ProcessResult Cli(const std::vector<std::string>& args, const std::string& input = "");
// A bash script with $CLI set to kevris-cli, for pipes and redirections.
ProcessResult Shell(const std::string& script);

}  // namespace kevris::testing

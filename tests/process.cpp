/*
 * Starts a child program with its standard streams bound to temporary files, waits for it to end,
 * and returns its exit code, output and peak memory. The input file is written before the spawn,
 * and both output files are read back after the wait. Cli and Shell take the path of kevris-cli
 * from KEVRIS_CLI and go through RunProcess. TemporaryFolder stands apart: it gives a test a
 * directory that lives as long as the object.
 */
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kevris::testing {
namespace {

std::string TempPath(const char* tag) {
  std::string path = "/tmp/kevris-test-" + std::to_string(::getpid()) + "-" + tag + "-XXXXXX";
  const int fd = ::mkstemp(path.data());
  if (fd < 0) throw std::runtime_error("mkstemp failed");
  ::close(fd);
  return path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Files rather than pipes: no risk of a deadlock when the program writes a lot.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
  const std::string inPath = TempPath("in"), outPath = TempPath("out"), errPath = TempPath("err");
  std::ofstream(inPath, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  // O_CREAT is not needed: mkstemp in TempPath has already created the file, so the child only
  // truncates it.
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_TRUNC, 0);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_TRUNC, 0);

  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  // The pointers borrow from `program` and `args`, which outlive the spawn; the list must end with
  // a null.
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ProcessResult result;
  if (spawned == 0) {
    int status = 0;
    struct rusage usage {};
    ::wait4(pid, &status, 0, &usage);
    result.maxResidentKiB = usage.ru_maxrss;
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.out = ReadAll(outPath);
    result.err = ReadAll(errPath);
  }
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  std::remove(errPath.c_str());
  // Thrown after the removals, so a program that cannot start leaves no temporary files behind.
  if (spawned != 0) throw std::runtime_error("cannot start " + program);
  return result;
}

namespace {

std::string CliPath() {
  const char* program = std::getenv("KEVRIS_CLI");
  if (program == nullptr) throw std::runtime_error("KEVRIS_CLI is not set");
  return program;
}

}  // namespace

TemporaryFolder::TemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kevris-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
  // The error_code overload of remove_all reports a failed removal without throwing, which a
  // destructor must not do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ProcessResult Cli(const std::vector<std::string>& args, const std::string& input) {
  return RunProcess(CliPath(), args, input);
}

ProcessResult Shell(const std::string& script) {
  // The single quotes keep bash from splitting or expanding spaces and $ in the path.
  return RunProcess("/bin/bash", {"-c", "CLI='" + CliPath() + "'\n" + script});
}

}  // namespace kevris::testing

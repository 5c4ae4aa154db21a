// kevris-cli through the real executable: arguments, output, exit status, batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "process.h"

namespace {

using kevris::testing::Cli;
using kevris::testing::ProcessResult;
using kevris::testing::Shell;

// kevris-cli on WebAssembly under node (the web tests set this).
bool OnNode() { return std::getenv("KEVRIS_CLI_ON_NODE") != nullptr; }

const std::vector<std::string> kFirstCore = {"--edit1", "100",     "--edit2", "50",      "--edit3",
                                             "0,95",    "--edit4", "0,25",    "--edit5", "1"};
const char kFirstCoreOut[] =
    "Edit6\tТребуемая мощность:165,067916255101\nEdit9\t120\nEdit17\t2,54823595718813\n";
const char kFirstWindingsOut[] =
    "Edit13\tПервичка: 2942,19470723657 Витков\n"
    "Edit14\tВторичка: 124,053821260798 Витков\n"
    "Edit15\tДиаметр первички: 0,300161534590208 мм\n"
    "Edit16\tДиаметр вторички: 0,859172773422827 мм\n";

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Cli, WorkedExamples) {
  ProcessResult core = Cli(Concat({"core"}, kFirstCore));
  EXPECT_EQ(core.exitCode, 0);
  EXPECT_EQ(core.out, kFirstCoreOut);
  EXPECT_EQ(core.err, "");

  // Aliases and --name=TEXT spell the same fields.
  ProcessResult windings = Cli({"windings", "--current-density=2,54823595718813", "--valve-load",
                                "5000", "--load=8", "--core-area", "12", "--steel-fill", "0,95",
                                "--flux-density", "1", "--frequency", "50", "--power", "100"});
  EXPECT_EQ(windings.exitCode, 0);
  EXPECT_EQ(windings.out, kFirstWindingsOut);

  // both: the right button reads the Edit17 text the left one wrote.
  ProcessResult both = Cli(Concat({"both", "--edit10", "5000", "--edit11", "8"}, kFirstCore));
  EXPECT_EQ(both.exitCode, 0);
  EXPECT_EQ(both.out, std::string(kFirstCoreOut) + kFirstWindingsOut);
}

TEST(Cli, FailureShowsTheMessageBoxTextAndExitsOne) {
  ProcessResult empty = Cli({"core"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.out, "");
  EXPECT_EQ(empty.err, "'' is not a valid floating point value.\n");

  // The overflow in the area product comes after Edit6 was written.
  ProcessResult partial = Cli(Concat({"core", "--edit7", "1E200", "--edit8", "1E200"}, kFirstCore));
  EXPECT_EQ(partial.exitCode, 1);
  EXPECT_EQ(partial.out, "Edit6\tТребуемая мощность:165,067916255101\n");
  EXPECT_EQ(partial.err, "Floating point overflow.\n");

  // A failing left button ends `both` there.
  ProcessResult both = Cli({"both", "--power", "100", "--frequency", "50,5", "--steel-fill", "0,95",
                            "--copper-fill", "0,25", "--flux-density", "1"});
  EXPECT_EQ(both.exitCode, 1);
  EXPECT_EQ(both.out, "");
  EXPECT_EQ(both.err, "'50,5' is not a valid integer value.\n");

  // Texts are taken byte for byte: a leading "-", spaces, an empty text.
  ProcessResult negative = Cli({"core", "--power", "-100", "--frequency", "50", "--steel-fill",
                                " 0,95 ", "--copper-fill", "0,25", "--flux-density", "1"});
  EXPECT_EQ(negative.exitCode, 0);
  EXPECT_EQ(negative.out.substr(0, negative.out.find('\n')),
            "Edit6\tТребуемая мощность:-165,067916255101");
}

TEST(Cli, UsageErrorsExitTwo) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--power", "1"},
      {"sum"},
      {"core", "--edit6", "1"},
      {"core", "--nonsense"},
      {"core", "--power", "1", "--edit1", "2"},
      {"core", "--power"},
      {"core", "core"},
      {"core", "--batch", "--batch"},
  };
  for (const auto& args : cases) {
    const ProcessResult r = Cli(args);
    EXPECT_EQ(r.exitCode, 2) << (args.empty() ? "" : args[0]);
    EXPECT_NE(r.err.find("usage: kevris-cli"), std::string::npos);
    EXPECT_EQ(r.out, "");
  }
  const ProcessResult help = Cli({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  for (const char* option : {"--edit1", "--power", "--edit17", "--current-density", "--batch"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(Cli, BatchWritesOneRowPerCaseAndCarriesOnAfterFailures) {
  const std::string input =
      "power\tEdit2\tsteel-fill\tEdit4\tEdit5\tEdit10\tload\n"
      "100\t50\t0,95\t0,25\t1\t5000\t8\n"
      "100\t50,5\t0,95\t0,25\t1\t5000\t8\n"
      "100\t50\t0,95\t0,25\t1\t5000\t0\r\n"
      "100\t50\t0,95\t0,25\t1\t5000\t8\n";
  const ProcessResult r = Cli({"both", "--batch"}, input);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.err, "");
  const std::string good =
      "Требуемая мощность:165,067916255101\t120\t2,54823595718813\t"
      "Первичка: 2942,19470723657 Витков\tВторичка: 124,053821260798 Витков\t"
      "Диаметр первички: 0,300161534590208 мм\tДиаметр вторички: 0,859172773422827 мм\t\n";
  EXPECT_EQ(r.out, "Edit6\tEdit9\tEdit17\tEdit13\tEdit14\tEdit15\tEdit16\terror\n" + good +
                       "\t\t\t\t\t\t\t'50,5' is not a valid integer value.\n"
                       "Требуемая мощность:165,067916255101\t120\t2,54823595718813\t\t\t\t\t"
                       "Floating point division by zero.\n" +
                       good);

  // A partial write shows up in its row; unnamed fields hold their start texts.
  const ProcessResult partial = Cli({"core", "--batch"},
                                    "Edit1\tEdit2\tEdit3\tEdit4\tEdit5\tEdit7\tEdit8\n"
                                    "100\t50\t0,95\t0,25\t1\t1E200\t1E200\n");
  EXPECT_EQ(partial.out,
            "Edit6\tEdit9\tEdit17\terror\n"
            "Требуемая мощность:165,067916255101\t\t\tFloating point overflow.\n");
}

TEST(Cli, MalformedBatchLineStopsWithItsLineNumber) {
  const ProcessResult columns = Cli({"windings", "--batch"}, "Edit17\tEdit10\n2\t5000\n2\n");
  EXPECT_EQ(columns.exitCode, 2);
  EXPECT_EQ(columns.out.substr(0, columns.out.find('\n')), "Edit13\tEdit14\tEdit15\tEdit16\terror");
  EXPECT_EQ(std::count(columns.out.begin(), columns.out.end(), '\n'), 2);  // header, first case
  EXPECT_NE(columns.err.find("line 3"), std::string::npos) << columns.err;

  const ProcessResult unknown = Cli({"core", "--batch"}, "Edit1\tEdit6\n1\t2\n");
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("line 1"), std::string::npos);
  EXPECT_NE(unknown.err.find("Edit6"), std::string::npos);
}

// Streams: lost output or unread input is never reported as success.
namespace streams {

// Runs a bash command line with $CLI set to kevris-cli; returns its output and status.
const char kCase[] =
    "$CLI core --power 100 --frequency 50 --steel-fill 0,95 --copper-fill 0,25 --flux-density 1";
const char kBatch[] =
    "{ printf 'Edit1\\tEdit2\\tEdit3\\tEdit4\\tEdit5\\n'; yes $'100\\t50\\t0,95\\t0,25\\t1' | "
    "head -n 200000; } | $CLI core --batch";

TEST(CliStreams, WriteFailuresStopWithAMessageAndStatusThree) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {std::string(kCase) + " > /dev/full", "No space left on device"},
      {std::string(kBatch) + " > /dev/full", "No space left on device"},
      {"$CLI --help > /dev/full", "No space left on device"},
      {std::string(kCase) + " >&-", "Bad file descriptor"},
      {std::string(kBatch) + " >&-", "Bad file descriptor"},
  };
  for (const Case& c : cases) {
    const ProcessResult r = Shell(c.script);
    EXPECT_EQ(r.exitCode, 3) << c.script;
    EXPECT_EQ(r.err, "kevris-cli: cannot write output: " + c.message + "\n") << c.script;
  }
}

TEST(CliStreams, BrokenPipeWithSigpipeIgnoredStopsQuietlyAndNotWithZero) {
  const ProcessResult r = Shell("trap '' PIPE; err=$(mktemp)\n" + std::string(kBatch) +
                                " 2>$err | head -1 > /dev/null\n"
                                "status=${PIPESTATUS[1]}; cat $err >&2; rm -f $err; exit $status");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_EQ(r.err.find("kevris-cli"), std::string::npos) << r.err;
}

TEST(CliStreams, ReadFailuresAreNeverTakenForTheEndOfInput) {
  for (const char* redirect : {" < /", " <&-"}) {
    const ProcessResult r = Shell(std::string("$CLI core --batch") + redirect);
    EXPECT_EQ(r.exitCode, 3) << redirect;
    EXPECT_EQ(r.out, "") << redirect;
    EXPECT_EQ(r.err.rfind("kevris-cli: cannot read input: ", 0), 0u) << r.err;
  }
}

TEST(CliStreams, ALineOfManyTabsIsRejectedWithoutHoldingIt) {
  // The input is made by the shell, so that the peak memory measured is kevris-cli's (and the
  // small tools').
  const ProcessResult line = Shell(
      "{ printf 'Edit1\\tEdit2\\n'; head -c 100000000 /dev/zero | tr '\\0' '\\t'; echo; } | "
      "$CLI core --batch");
  EXPECT_EQ(line.exitCode, 2);
  EXPECT_EQ(line.err, "kevris-cli: line 2: expected 2 columns, found 100000001\n");
  EXPECT_LT(line.maxResidentKiB, 100 * 1024);

  const ProcessResult header =
      Shell("{ head -c 50000000 /dev/zero | tr '\\0' '\\t'; echo; } | $CLI core --batch");
  EXPECT_EQ(header.exitCode, 2);
  EXPECT_EQ(header.out, "");
  EXPECT_EQ(header.err, "kevris-cli: line 1: unknown column ''\n");
  EXPECT_LT(header.maxResidentKiB, 100 * 1024);
}

// With the default SIGPIPE a broken pipe ends kevris-cli by the signal, as --help says.
TEST(CliStreams, ABrokenPipeWithTheDefaultSigpipeEndsByTheSignal) {
  if (OnNode()) GTEST_SKIP() << "node ignores SIGPIPE: its broken pipe is status 3";
  const ProcessResult r = Shell(
      "trap - PIPE; { printf 'Edit1\\n'; for i in $(seq 200000); do echo 1; done; } | "
      "$CLI core --batch | head -c 1 >/dev/null; echo ${PIPESTATUS[1]}");
  EXPECT_EQ(r.out, "141\n");
  EXPECT_NE(Shell("$CLI --help").out.find("by SIGPIPE like any Unix tool (141 in the shell)"),
            std::string::npos);
}

// A case's long text is held once while its message is made and written: the peak stays within
// twice the longest line. A long unknown column name is cut in its message.
TEST(CliStreams, ALongColumnIsNeverHeldMoreThanTwice) {
  if (OnNode()) GTEST_SKIP() << "a WebAssembly heap grows and never gives memory back";
  constexpr int kLineMiB = 50;
  const ProcessResult kept =
      Shell("{ printf 'Edit1\\n'; head -c " + std::to_string(kLineMiB << 20) +
            " /dev/zero | tr '\\0' 7; echo; } | $CLI core --batch | wc -c");
  EXPECT_EQ(kept.exitCode, 0) << kept.err;
  // The header, the row's three empty results and the message quoting the text.
  EXPECT_EQ(kept.out, std::to_string(25 + 3 + (kLineMiB << 20) + 40) + "\n");
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer keeps freed memory in quarantine, resident
  EXPECT_LT(kept.maxResidentKiB, 2 * (kLineMiB << 10) + 16 * 1024);
#endif

  const ProcessResult name =
      Shell("{ head -c 1000000 /dev/zero | tr '\\0' x; echo; } | $CLI core --batch");
  EXPECT_EQ(name.exitCode, 2);
  EXPECT_EQ(name.err, "kevris-cli: line 1: unknown column '" + std::string(200, 'x') + "...'\n");
}

TEST(CliStreams, EmptyLinesAreNotCases) {
  const std::string header = "Edit1\tEdit2\tEdit3\tEdit4\tEdit5\n";
  const std::string row = "100\t50\t0,95\t0,25\t1\n";
  const ProcessResult plain = Cli({"core", "--batch"}, header + row + row);
  const ProcessResult blanks = Cli({"core", "--batch"}, header + row + "\n" + row + "\n\r\n\n");
  EXPECT_EQ(blanks.exitCode, 0);
  EXPECT_EQ(blanks.out, plain.out);
  EXPECT_EQ(blanks.err, "");
  // A short line is still an error, counted with the blank lines before it.
  const ProcessResult shortLine = Cli({"core", "--batch"}, header + "\n100\t50\n");
  EXPECT_EQ(shortLine.exitCode, 2);
  EXPECT_EQ(shortLine.err, "kevris-cli: line 3: expected 5 columns, found 2\n");
}

// Limits end a run with a message and status 3, never a signal or an abort, and a batch row is
// never left half-written in the file.
TEST(CliStreams, LimitsOfMemoryAndFileSizeEndWithAMessage) {
  if (OnNode()) GTEST_SKIP() << "node has its own heap and ignores the shell's limits";
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
#endif
  // A header column past any name is refused before it is held whole.
  const ProcessResult header = Shell(
      "(ulimit -v 300000; { head -c 400000000 /dev/zero | tr '\\0' x; echo; } | $CLI core "
      "--batch)");
  EXPECT_EQ(header.exitCode, 2) << header.err;
  EXPECT_EQ(header.err, "kevris-cli: line 1: unknown column '" + std::string(200, 'x') + "...'\n");
  // A case larger than the memory allowed: the header stays, the row is not begun.
  const ProcessResult memory = Shell(
      "f=$(mktemp); (ulimit -v 300000; { printf 'Edit1\\n'; head -c 200000000 /dev/zero | "
      "tr '\\0' 7; echo; } | $CLI core --batch >$f); s=$?; cat $f; rm $f; exit $s");
  EXPECT_EQ(memory.exitCode, 3);
  EXPECT_EQ(memory.err, "kevris-cli: out of memory\n");
  EXPECT_EQ(memory.out, "Edit6\tEdit9\tEdit17\terror\n");
  // Past the file size limit: what is in the file is whole rows of the full output.
  const ProcessResult size = Shell(
      "f=$(mktemp); rows() { echo 'Edit1'; for i in $(seq 3000); do echo 100; done; }; "
      "(ulimit -f 100; rows | $CLI core --batch >$f); s=$?; "
      "rows | $CLI core --batch | head -c $(stat -c %s $f) | cmp - $f && tail -c 1 $f | od -c; "
      "rm $f; exit $s");
  EXPECT_EQ(size.exitCode, 3);
  EXPECT_EQ(size.err, "kevris-cli: cannot write output: File too large\n");
  EXPECT_NE(size.out.find("\\n"), std::string::npos) << size.out;
}

// A design file's text quoted in a message reaches the terminal without its control sequences.
TEST(CliStreams, MessagesQuotingAFileCarryNoEscapeSequences) {
  const ProcessResult r = Shell(
      "f=$(mktemp); $CLI sheet --power 100 --frequency 50 --steel-fill 0,95 --copper-fill 0,25 "
      "--flux-density 1 --valve-load 5000 --load 8 --core EI-96 --save $f >/dev/null && "
      "sed -i 's/\"choices\": {/\"choices\": {\"plan\": \"P \\\\u001b]0;x\\\\u0007 S "
      "\\\\u009b2J\",/' $f && $CLI sheet --design $f; s=$?; rm $f; exit $s");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("\\x1b]0;x\\x07"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("\\u009b2J"), std::string::npos) << r.err;
  for (const char control : {'\x1b', '\x07'}) EXPECT_EQ(r.err.find(control), std::string::npos);
  EXPECT_EQ(r.err.find("\xC2\x9B"), std::string::npos);
}

}  // namespace streams

}  // namespace

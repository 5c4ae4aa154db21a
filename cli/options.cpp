/*
 * Turns the argument list into an Options value, and prints the help and the messages that end a
 * run. ParseOptions first looks for a help request, then collects the command, field texts,
 * choices and limits as plain texts while refusing repeats, and last checks them against the
 * command's row. Names are looked up in the same tables the help is printed from. Refuse and
 * UsageError end the program, so the code after a call to them can count on the condition they
 * reported being absent.
 */
#include "options.h"

#include <cstdio>
#include <cstdlib>

#include "commands.h"
#include "io.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"
#include "kevris/design/search.h"
#include "text_format.h"

namespace kevris::cli {

namespace {

// Scripts parse this banner after a usage error, so its words stay fixed.
const char kUsage[] =
    "usage: kevris-cli core|windings|both [--editN TEXT | --ALIAS TEXT]... [--batch]\n"
    "       kevris-cli --help\n";

// Builds the whole text in one string from the tables of commands, limits, fields and choices, so
// a new row in one of them shows up here without an edit. The fixed passages between them, such as
// the lines on --json and --bench, have to be kept in step by hand.
void PrintHelp() {
  std::string help = kUsage;
  help +=
      "       kevris-cli sheet|response [FIELDS] [CORE AND CIRCUIT OPTIONS] [--json]\n"
      "       kevris-cli spice [FIELDS] [CORE AND CIRCUIT OPTIONS] [--bench]\n"
      "       kevris-cli design [FIELDS] [CIRCUIT OPTIONS] [LIMITS] [--json]\n"
      "       kevris-cli wires|cores|materials [--json]\n"
      "\n"
      "Runs the calculations of the kevris window. Numbers use a decimal comma.\n"
      "\n"
      "Commands:\n";
  // Each command's lines from its row; the search's limits from the library's table.
  for (const CommandRow& row : CommandRows()) {
    // A view of the row's text that the loop below shortens from the front; the row itself is
    // unchanged.
    std::string_view lines = row.help;
    help += PrintfText("  %-10s ", std::string(row.name).c_str());
    // Each line but the last is followed by a break and 13 spaces, the width of "  %-10s ", so the
    // next one starts under the first. For "a\nb" the loop writes "a" and the indent, and the
    // statement after it writes "b".
    for (std::size_t end; (end = lines.find('\n')) != std::string_view::npos;
         lines.remove_prefix(end + 1))
      help += std::string(lines.substr(0, end)) + "\n             ";
    help += std::string(lines) + "\n";
    // Option and value are joined before padding so that the two share one column of 25.
    if (row.limits)
      for (const design::SearchLimitRow& limit : design::SearchLimitRows())
        help += PrintfText("               --%-25s%s [%g]\n",
                           (std::string(limit.option) + " " + limit.value).c_str(), limit.help,
                           limit.Default());
  }
  help +=
      "\n"
      "Fields (--editN TEXT or --editN=TEXT; TEXT is taken byte for byte):\n";
  for (const TypedField* input : TypedFields()) {
    // Copied into strings because %s needs a terminating zero, which a string_view doesn't
    // promise.
    const std::string option(input->option), alias(input->alias), start(input->startText);
    // A row has to fit in 199 bytes with its line break: snprintf cuts off what is longer.
    char line[200];
    // The brackets and quotes are printed only around a start text that isn't empty.
    std::snprintf(line, sizeof line, "  --%-7s --%-16s %s%s%s%s\n", option.c_str(), alias.c_str(),
                  std::string(input->meaning).c_str(), start.empty() ? "" : " [\"", start.c_str(),
                  start.empty() ? "" : "\"]");
    help += line;
  }
  help +=
      "  A field not given holds the text it has when the window opens (shown in brackets).\n"
      "\n"
      "Design files:\n"
      "  --design FILE  fill the fields and choices from a .kevris file; options given on\n"
      "                 the command line override it\n"
      "  --save FILE    write the design (fields after the run, choices) to FILE\n"
      "\n"
      "Core and circuit options (sheet, response, spice; numbers take '.' or ','):\n";
  for (const design::ChoiceRow& row : design::ChoiceRows()) {
    char line[200];
    std::snprintf(line, sizeof line, "  --%-17s %s\n", std::string(row.option).c_str(),
                  std::string(row.help).c_str());
    help += line;
    // Only a Figure has a range to show. The 22 spaces match the width of "  --%-17s ", which puts
    // the range under the help text.
    if (row.kind == design::ChoiceKind::Figure)
      help += std::string(22, ' ') + design::RangeText(row) + "\n";
  }
  help += "  --note              a note kept in the design file\n";
  help +=
      "  --json            sheet, wires, cores: JSON for programs\n"
      "  --bench           spice: add a test bench (rp, the load, .ac dec 50 1 1Meg and the\n"
      "                    -3 dB points); needs --plate-resistance\n"
      "  --core-model M    spice: the magnetising branch 'linear' (L1, the default) or\n"
      "                    'curve' (the material's B-H curve, which saturates)\n"
      "  --bench-transient spice: a transient bench at the lowest frequency at full power\n"
      "                    with .four (harmonics 2-15) on the output; needs\n"
      "                    --plate-resistance\n"
      "\n"
      "Output: one line per field written, in the order written: EditN, a tab, the text.\n"
      "\n"
      "Exit status:\n"
      "  0  success (in a batch, also when some cases failed)\n"
      "  1  the calculation failed: the lines already written are printed, then the\n"
      "     window's message on standard error\n"
      "  2  usage error, a malformed batch line (with its line number), or a design file\n"
      "     that cannot be used\n"
      "  3  output could not be written or input not read ('kevris-cli: cannot write\n"
      "     output: ...', 'kevris-cli: cannot read input: ...'). A broken pipe ends the\n"
      "     run by SIGPIPE like any Unix tool (141 in the shell); where SIGPIPE is\n"
      "     ignored, with this status and no message\n"
      "\n"
      "--batch  reads tab-separated cases from standard input: a header line naming input\n"
      "         columns (Edit1... or aliases), then one case per line; options given on the\n"
      "         command line fill the fields no column names. Writes a header of the\n"
      "         fields the command writes plus 'error', then one row per case: the texts\n"
      "         written (empty where not written) and the failure message (empty if none).\n"
      "         Empty lines are skipped. A line with the wrong number of columns stops the\n"
      "         batch with status 2. Memory is bounded by the longest column: columns past\n"
      "         the header's count are counted, never kept.\n"
      "\n"
      "Example:\n"
      "  kevris-cli both --power 100 --frequency 50 --steel-fill 0,95 --copper-fill 0,25 \\\n"
      "                  --flux-density 1 --valve-load 5000 --load 8\n";
  Output& out = StandardOutput();
  out.Write(help);
  out.Flush();
}

bool IsSearchLimit(std::string_view name) {
  for (const design::SearchLimitRow& row : design::SearchLimitRows())
    if (name == row.option) return true;
  return false;
}

// The note is accepted by name because ApplySettings stores it in the design itself. For the other
// names ApplySettings dereferences the row found by ChoiceOfOption, so a name without a row must
// not get through here.
bool IsSetting(std::string_view name) {
  return name == "note" || design::ChoiceOfOption(name) != nullptr;
}

}  // namespace

// Every message that may quote input reaches the terminal through one filter: a design file's
// text must not move the cursor or retitle the window.
void Refuse(const std::string& problem) {
  std::fprintf(stderr, "kevris-cli: %s\n", design::Printable(problem, kMostMessageBytes).c_str());
  std::exit(kExitUsage);
}

// For mistakes in the form of the command line: unlike Refuse, it adds the usage banner after the
// message. The banner bypasses the filter, so its words and line breaks go out as written.
void UsageError(const std::string& problem) {
  std::fprintf(stderr, "kevris-cli: %s\n%s", design::Printable(problem, kMostMessageBytes).c_str(),
               kUsage);
  std::exit(kExitUsage);
}

Options ParseOptions(int argc, char** argv) {
  // Help wins over whatever else is on the line, even a mistake before it. This pass doesn't know
  // which arguments are values, so "--note -h" prints the help too, while "--note=-h" doesn't.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      std::exit(kExitSuccess);
    }
  }

  Options options;
  bool haveCommand = false;
  // Indexed by the field's own number, with one slot more than the count so that a number equal to
  // kFieldCount still fits.
  std::array<bool, design::kFieldCount + 1> fieldGiven{};
  std::vector<std::string> named;  // non-field options seen, to refuse repeats
  const auto once = [&](std::string_view name) {
    for (const std::string& seen : named)
      if (seen == name) UsageError("option --" + std::string(name) + " given twice");
    named.emplace_back(name);
  };

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A text taken as an option's value never gets here, since value() steps over it. A single
    // dash isn't an option, so "-x" is treated as a command name.
    if (arg.substr(0, 2) != "--") {
      if (haveCommand) UsageError("unexpected argument '" + std::string(arg) + "'");
      if (const CommandRow* row = CommandNamed(arg)) {
        options.command = row->command;
        haveCommand = true;
      }
      if (!haveCommand) UsageError("unknown command '" + std::string(arg) + "'");
      continue;
    }
    // The first '=' splits the argument, so "--note=a=b" gives the name "note" and the value
    // "a=b". In "--power=100" it is at index 7, and 7 - 2 leaves the five letters of the name.
    const std::size_t equals = arg.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view name = arg.substr(2, hasValue ? equals - 2 : std::string_view::npos);
    // Call it at most once for an option: without '=' it moves i on to the next argument. That
    // argument is taken whatever it looks like, even with leading dashes, and "--note=" gives an
    // empty text.
    const auto value = [&]() -> std::string {
      if (hasValue) return std::string(arg.substr(equals + 1));
      if (i + 1 >= argc) UsageError("option --" + std::string(name) + " needs a text");
      return argv[++i];
    };
    // This has to come before the IsSetting branch, which would take the next argument as its
    // value. The empty text stored here is replaced by "true" in ApplySettings.
    if (name == "single-ended") {
      if (hasValue) UsageError("--single-ended takes no value");
      once(name);
      options.settings.emplace_back(std::string(name), std::string());
    } else if (name == "bench-transient") {
      if (hasValue) UsageError("--bench-transient takes no value");
      once(name);
      options.benchTransient = true;
    } else if (name == "core-model") {
      once(name);
      const std::string model = value();
      if (model != "curve" && model != "linear")
        UsageError("--core-model needs 'linear' or 'curve', not '" + model + "'");
      options.curveCore = model == "curve";
    } else if (name == "batch" || name == "json" || name == "bench") {
      if (hasValue) UsageError("--" + std::string(name) + " takes no value");
      once(name);
      (name == "batch" ? options.batch : name == "json" ? options.json : options.bench) = true;
    } else if (name == "design") {
      once(name);
      options.designPath = value();
    } else if (name == "save") {
      once(name);
      options.savePath = value();
    } else if (const TypedField* input = FindTypedField(name)) {
      // Repeats are tracked by field and not by spelling, so --editN and the alias of the same
      // field count as one given twice.
      bool& seen = fieldGiven[static_cast<std::size_t>(input->field)];
      if (seen) UsageError("field " + design::FieldName(input->field) + " given twice");
      seen = true;
      options.fieldTexts.emplace_back(input->field, value());
    } else if (IsSearchLimit(name)) {
      once(name);
      options.limits.emplace_back(std::string(name), value());
    } else if (IsSetting(name)) {
      once(name);
      options.settings.emplace_back(std::string(name), value());
    } else {
      UsageError("unknown option '" + std::string(arg) + "'");
    }
  }
  // Tested before RowOf, which would otherwise look up a command nobody typed.
  if (!haveCommand) UsageError("missing command");

  // These checks wait until the loop is done, so options may stand before the command. The row
  // says what the command takes, and CommandsWith gets the same member of the row to name the
  // commands that do.
  const CommandRow& row = RowOf(options.command);
  if (options.batch && !row.batch)
    UsageError("--batch goes with " + CommandsWith(&CommandRow::batch));
  if (options.batch && options.savePath) UsageError("--save does not go with --batch");
  if (options.json && !row.json) UsageError("--json goes with " + CommandsWith(&CommandRow::json));
  if (!options.limits.empty() && !row.limits)
    UsageError("--" + options.limits.front().first + " goes with " +
               CommandsWith(&CommandRow::limits));
  // Asked before the general --save test so that design gets its own advice.
  if (options.command == Command::Design && options.savePath)
    UsageError("--save does not go with design: save the design it finds with sheet");
  if (options.savePath && !row.save) UsageError("--save goes with a calculation");
  if (options.bench && !row.bench)
    UsageError("--bench goes with " + CommandsWith(&CommandRow::bench));
  if ((options.benchTransient || options.curveCore) && !row.bench)
    UsageError(std::string(options.benchTransient ? "--bench-transient" : "--core-model") +
               " goes with " + CommandsWith(&CommandRow::bench));
  if (options.bench && options.benchTransient)
    UsageError("--bench and --bench-transient: one bench at a time");
  // The search takes the circuit's options too, but builds its own core and plan: the message
  // names the commands that take them as given.
  if (!row.settings && !options.settings.empty())
    UsageError("--" + options.settings.front().first + " goes with sheet, response or spice");
  // The choice values are still unread texts; ApplySettings reads and refuses them later.
  return options;
}

}  // namespace kevris::cli

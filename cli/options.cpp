#include "options.h"

#include <cstdio>
#include <cstdlib>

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
      "Commands:\n"
      "  core       required core power (Edit6), power the core offers (Edit9) and\n"
      "             current density (Edit17): the left-hand button\n"
      "  windings   turns and wire diameters of primary and secondary (Edit13-Edit16):\n"
      "             the right-hand button\n"
      "  both       core, then windings reading the Edit17 text core wrote\n"
      "  sheet      the design sheet: both buttons' texts, standard wires, the core\n"
      "             verdict, copper fill, candidate cores, and with a core the coil build,\n"
      "             resistances, losses, inductances, capacitance and -3 dB points\n"
      "  response   frequency (Hz) and gain (dB) from 1 Hz to 1 MHz, tab-separated\n"
      "  design     the search: the lightest designs meeting the wanted band (--band, default\n"
      "             the lowest frequency to 20 kHz within 1 dB) on every catalogue core (or\n"
      "             the core given), plans P-S to 9 sections, turns and IEC wire with 1-4\n"
      "             strands; the front of mass against band width, at most 10, each with the\n"
      "             sheet options that reproduce it. Needs --plate-resistance. Limits:\n";
  // The search's limits from the library's table, with their defaults.
  for (const design::SearchLimitRow& row : design::SearchLimitRows())
    help +=
        PrintfText("               --%-25s%s [%g]\n",
                   (std::string(row.option) + " " + row.value).c_str(), row.help, row.Default());
  help +=
      "  spice      the sheet's equivalent circuit as a SPICE3 subcircuit KEVRIS_OT (pins\n"
      "             A1 CT A2 S+ S-, single-ended A B+ S+ S-), for ngspice or LTspice\n"
      "  wires      the standard wire tables (IEC 60317-0-1 and AWG)\n"
      "  cores      the core catalogue (scrapless EI laminations)\n"
      "  materials  the core material library, each with its sources (--json: in the\n"
      "             material file format)\n"
      "\n"
      "Fields (--editN TEXT or --editN=TEXT; TEXT is taken byte for byte):\n";
  for (const TypedField* input : TypedFields()) {
    const std::string option(input->option), alias(input->alias), start(input->startText);
    char line[200];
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
    if (row.kind == design::ChoiceKind::Figure)
      help += std::string(22, ' ') + design::RangeText(row) + "\n";
  }
  help += "  --note              a note kept in the design file\n";
  help +=
      "  --json            sheet, wires, cores: JSON for programs\n"
      "  --bench           spice: add a test bench (rp, the load, .ac dec 50 1 1Meg and the\n"
      "                    -3 dB points); needs --plate-resistance\n"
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

void UsageError(const std::string& problem) {
  std::fprintf(stderr, "kevris-cli: %s\n%s", design::Printable(problem, kMostMessageBytes).c_str(),
               kUsage);
  std::exit(kExitUsage);
}

Options ParseOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      std::exit(kExitSuccess);
    }
  }

  Options options;
  bool haveCommand = false;
  std::array<bool, design::kFieldCount + 1> fieldGiven{};
  std::vector<std::string> named;  // non-field options seen, to refuse repeats
  const auto once = [&](std::string_view name) {
    for (const std::string& seen : named)
      if (seen == name) UsageError("option --" + std::string(name) + " given twice");
    named.emplace_back(name);
  };

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.substr(0, 2) != "--") {
      if (haveCommand) UsageError("unexpected argument '" + std::string(arg) + "'");
      static constexpr std::pair<std::string_view, Command> kCommands[] = {
          {"core", Command::Core},         {"windings", Command::Windings},
          {"both", Command::Both},         {"sheet", Command::Sheet},
          {"response", Command::Response}, {"spice", Command::Spice},
          {"design", Command::Design},     {"wires", Command::Wires},
          {"cores", Command::Cores},       {"materials", Command::Materials}};
      for (const auto& [word, command] : kCommands) {
        if (arg == word) {
          options.command = command;
          haveCommand = true;
        }
      }
      if (!haveCommand) UsageError("unknown command '" + std::string(arg) + "'");
      continue;
    }
    const std::size_t equals = arg.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string_view name = arg.substr(2, hasValue ? equals - 2 : std::string_view::npos);
    const auto value = [&]() -> std::string {
      if (hasValue) return std::string(arg.substr(equals + 1));
      if (i + 1 >= argc) UsageError("option --" + std::string(name) + " needs a text");
      return argv[++i];
    };
    if (name == "single-ended") {
      if (hasValue) UsageError("--single-ended takes no value");
      once(name);
      options.settings.emplace_back(std::string(name), std::string());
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
  if (!haveCommand) UsageError("missing command");

  const bool buttons = options.command == Command::Core || options.command == Command::Windings ||
                       options.command == Command::Both;
  const bool tables = options.command == Command::Wires || options.command == Command::Cores ||
                      options.command == Command::Materials;
  if (options.batch && !buttons) UsageError("--batch goes with core, windings or both");
  if (options.batch && options.savePath) UsageError("--save does not go with --batch");
  if (options.json &&
      !(options.command == Command::Sheet || options.command == Command::Design || tables))
    UsageError("--json goes with sheet, design, wires, cores or materials");
  if (!options.limits.empty() && options.command != Command::Design)
    UsageError("--" + options.limits.front().first + " goes with design");
  if (options.command == Command::Design && options.savePath)
    UsageError("--save does not go with design: save the design it finds with sheet");
  if (tables && options.savePath) UsageError("--save goes with a calculation");
  if (options.bench && options.command != Command::Spice) UsageError("--bench goes with spice");
  const bool circuit = options.command == Command::Sheet || options.command == Command::Response ||
                       options.command == Command::Spice || options.command == Command::Design;
  if (!circuit && !options.settings.empty())
    UsageError("--" + options.settings.front().first + " goes with sheet, response or spice");
  return options;
}

}  // namespace kevris::cli

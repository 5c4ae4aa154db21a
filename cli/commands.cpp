/*
 * Keeps the program's commands in one constant table and answers lookups by scanning it from the
 * top: by typed name, by enum value, or by a flag the rows carry. The lookups by name and by value
 * hand out a pointer or reference into the table itself, which stays good for the whole run
 * because the table is static.
 */
#include "commands.h"

#include "kevris/design/choices.h"

namespace kevris::cli {

std::span<const CommandRow> CommandRows() {
  // The values after the function are positional: batch, json, bench, save, settings, limits.
  // Those left off are false, so wires, ending in false, true, takes only --json, while core, with
  // true, false, false, true, takes --batch and --save.
  static const CommandRow kRows[] = {
      {"core", Command::Core,
       "required core power (Edit6), power the core offers (Edit9) and\n"
       "current density (Edit17): the left-hand button",
       RunButtons, true, false, false, true},
      {"windings", Command::Windings,
       "turns and wire diameters of primary and secondary (Edit13-Edit16):\n"
       "the right-hand button",
       RunButtons, true, false, false, true},
      {"both", Command::Both, "core, then windings reading the Edit17 text core wrote", RunButtons,
       true, false, false, true},
      {"sheet", Command::Sheet,
       "the design sheet: both buttons' texts, standard wires, the core\n"
       "verdict, copper fill, candidate cores, and with a core the coil build,\n"
       "resistances, losses, inductances, capacitance and -3 dB points",
       RunSheet, false, true, false, true, true},
      {"response", Command::Response,
       "frequency (Hz) and gain (dB) from 1 Hz to 1 MHz, tab-separated", RunResponse, false, false,
       false, true, true},
      {"design", Command::Design,
       "the search: the lightest designs meeting the wanted band (--band, default\n"
       "the lowest frequency to 20 kHz within 1 dB) on every catalogue core (or\n"
       "the core given), plans P-S to 9 sections, turns and IEC wire with 1-4\n"
       "strands; the front of mass, band width, insertion loss and distortion, each\n"
       "with the sheet options that reproduce it. Needs --plate-resistance. The\n"
       "flux at the lowest frequency at full power within the form's flux density\n"
       "(Edit5, capped by the material's B_max; --b-max overrides). Limits:",
       RunDesign, false, true, false, false, true, true},
      {"spice", Command::Spice,
       "the sheet's equivalent circuit as a SPICE3 subcircuit KEVRIS_OT (pins\n"
       "A1 CT A2 S+ S-, single-ended A B+ S+ S-, then G2A G2B and the other taps\n"
       "T4, T16...), for ngspice or LTspice",
       RunSpice, false, false, true, true, true},
      {"wires", Command::Wires, "the standard wire tables (IEC 60317-0-1 and AWG)", RunWires, false,
       true},
      {"cores", Command::Cores, "the core catalogue (scrapless EI laminations)", RunCores, false,
       true},
      {"materials", Command::Materials,
       "the core material library, each with its sources (--json: in the\n"
       "material file format)",
       RunMaterials, false, true},
  };
  return kRows;
}

// The match is exact, case included: "Core" or "cor" gives a null pointer, which the caller must
// test for.
const CommandRow* CommandNamed(std::string_view name) {
  for (const CommandRow& row : CommandRows())
    if (row.name == name) return &row;
  return nullptr;
}

const CommandRow& RowOf(Command command) {
  for (const CommandRow& row : CommandRows())
    if (row.command == command) return row;
  // Reached only for a value without a row; the reference must bind to something, so it gets
  // core's. A new Command therefore needs its own row.
  return CommandRows().front();
}

// The member pointer picks the flag to test: &CommandRow::batch selects core, windings and both,
// &CommandRow::bench only spice.
std::string CommandsWith(bool CommandRow::*accepts) {
  std::vector<std::string_view> names;
  for (const CommandRow& row : CommandRows())
    if (row.*accepts) names.push_back(row.name);
  return design::Alternatives(names, " or ");
}

}  // namespace kevris::cli

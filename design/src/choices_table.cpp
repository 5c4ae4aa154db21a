// The table of choices. Ranges: what is physical (a core of at least 1 mm, wire from 0.01 mm as
// drawn, a flux limit no steel passes, a loudspeaker tap of at least 1 Ohm, a screen tap of at
// least 1 % of a half, each of which lands on a turn of its own), geometry a hand-wound bobbin
// can have, and the copper model's temperature range (IEC 60028 resistivity, linear from -60 to 250
// degC; below about -234.5 degC it would give negative resistance).
#include <cmath>

#include "kevris/design/choices.h"

namespace kevris::design {
namespace {

using K = ChoiceKind;
using G = ChoiceGroup;
using CI = DesignChoices;

// Figure rows with a member keep the order design files have always written them in.
constexpr ChoiceRow kRows[] = {
    {"core", "core", K::Text, 0, 0, false, "", "", "", "Сердечник", "Core",
     "catalogue core, e.g. EI-96 (see 'kevris-cli cores')"},
    {"tongue_mm", "tongue", K::Figure, 1, 1000, false, "a lamination's tongue", "", "",
     "Ширина керна, мм", "Tongue width, mm", "custom core: tongue width T, mm"},
    {"stack_mm", "stack", K::Figure, 1, 2000, false, "a stack of laminations", "", "",
     "Толщина набора, мм", "Stack height, mm",
     "stack height, mm (with --core: another stack of that lamination)"},
    {"window_width_mm", "window-width", K::Figure, 0.5, 1000, false, "a lamination's window", "",
     "", "Ширина окна, мм", "Window width, mm", "custom core: window width, mm [T/2]", G::AsBuilt},
    {"window_height_mm", "window-height", K::Figure, 0.5, 1000, false, "a lamination's window", "",
     "", "Высота окна, мм", "Window height, mm", "custom core: window height, mm [1,5 T]",
     G::AsBuilt},
    {"path_length_mm", "path-length", K::Figure, 1, 10000, false, "a core's magnetic path", "", "",
     "Средняя линия магнитопровода, мм", "Mean magnetic path, mm",
     "custom core: mean magnetic path le, mm [6 T]", G::AsBuilt},
    {"arrangement", "arrangement", K::Enum, 0, 0, false, "", "P-S|P-S-P|P-S-P-S-P", "P-S",
     "Порядок намотки", "Winding arrangement", "P-S, P-S-P or P-S-P-S-P [P-S]"},
    {"plan", "plan", K::Text, 0, 0, false, "", "", "", "Секции от каркаса (P S P:2 …)",
     "Sections from the bobbin (P S P:2 …)",
     "sections from the bobbin outward, e.g. 'P S P:2 S P' (share after a colon)", G::AsBuilt},
    {"secondary_sections", "secondary-sections", K::Enum, 0, 0, false, "", "series|parallel",
     "series", "Секции вторичной", "Secondary sections", "series or parallel [series]", G::AsBuilt},
    {"primary_turns", "primary-turns", K::Whole, 1, 100'000'000, false, "a winding's turns", "", "",
     "Витков первичной", "Primary turns", "primary turns as wound [computed N1, rounded]",
     G::AsBuilt, nullptr, nullptr, &CI::primaryTurns},
    {"secondary_turns", "secondary-turns", K::Whole, 1, 100'000'000, false, "a winding's turns", "",
     "", "Витков одной вторичной", "Turns of one secondary",
     "turns of one secondary winding as wound [computed N2, rounded]", G::AsBuilt, nullptr, nullptr,
     &CI::secondaryTurns},
    {"primary_wire_mm", "primary-wire", K::Figure, 0.01, 10, false, "a wire's bare diameter", "",
     "", "Провод первичной, мм", "Primary wire, mm",
     "primary wire, nominal bare diameter, mm [the sheet's choice]", G::AsBuilt, nullptr,
     &CI::primaryWire_mm},
    {"secondary_wire_mm", "secondary-wire", K::Figure, 0.01, 10, false, "a wire's bare diameter",
     "", "", "Провод вторичной, мм", "Secondary wire, mm",
     "secondary wire, nominal bare diameter, mm [the sheet's choice]", G::AsBuilt, nullptr,
     &CI::secondaryWire_mm},
    {"primary_strands", "primary-strands", K::Whole, 1, 1000, false, "strands in hand", "", "",
     "Жил первичной", "Primary strands",
     "strands of the primary wire in hand [the sheet's choice, 1 with a wire]", G::AsBuilt, nullptr,
     nullptr, &CI::primaryStrands},
    {"secondary_strands", "secondary-strands", K::Whole, 1, 1000, false, "strands in hand", "", "",
     "Жил вторичной", "Secondary strands",
     "strands of the secondary wire [the sheet's choice, 1 with a wire]", G::AsBuilt, nullptr,
     nullptr, &CI::secondaryStrands},
    {"grade", "grade", K::Enum, 0, 0, false, "", "1|2", "2", "Класс изоляции провода",
     "Enamel grade of the wire", "enamel grade of the wire, 1 or 2 [2]"},
    {"material", "material", K::Text, 0, 0, false, "", "", "M400-50A", "Материал сердечника",
     "Core material",
     "the core's material: a library grade (see 'kevris-cli materials') or a\n"
     "                    material file [M400-50A]"},
    {"bobbin_wall_mm", "bobbin-wall", K::Figure, 0, 100, false, "a bobbin wall", "", "1.5",
     "Стенка каркаса, мм", "Bobbin wall, mm", "bobbin wall, mm [1,5]", G::Assumption,
     &CI::bobbinWall_mm},
    {"cheek_mm", "cheek", K::Figure, 0, 100, false, "a bobbin cheek", "", "1.5",
     "Щёчка каркаса, мм", "Bobbin cheek, mm", "bobbin cheek, mm [1,5]", G::Assumption,
     &CI::cheek_mm},
    {"clearance_mm", "clearance", K::Figure, 0, 100, false, "the clearance to the outer leg", "",
     "1", "Зазор до крайнего керна, мм", "Clearance to the outer leg, mm",
     "clearance to the outer leg, mm [1]", G::Assumption, &CI::clearance_mm},
    {"interlayer_mm", "interlayer", K::Figure, 0, 10, false, "insulation between layers", "",
     "0.05", "Межслоевая изоляция, мм", "Insulation between layers, mm",
     "insulation between layers, mm [0,05]", G::Assumption, &CI::interlayer_mm},
    {"between_windings_mm", "between-windings", K::Figure, 0, 50, false,
     "insulation between windings", "", "0.2", "Междуобмоточная изоляция, мм",
     "Insulation between windings, mm", "insulation between windings, mm [0,2]", G::Assumption,
     &CI::betweenWindings_mm},
    {"wrap_mm", "wrap", K::Figure, 0, 50, false, "the outer wrap", "", "0.3",
     "Наружная изоляция, мм", "Outer wrap, mm", "outer wrap, mm [0,3]", G::Assumption,
     &CI::wrap_mm},
    {"permittivity", "permittivity", K::Figure, 1, 100, false,
     "an insulation's relative permittivity", "", "3", "Диэлектрическая проницаемость изоляции",
     "Relative permittivity of the insulation", "relative permittivity of the insulation [3]",
     G::Assumption, &CI::permittivity},
    {"temperature_c", "temperature", K::Figure, -60, 250, false, "the copper model", "", "20",
     "Температура обмоток, °C", "Winding temperature, °C", "winding temperature, degC [20]",
     G::Assumption, &CI::temperature_c},
    {"mu_r", "mu-r", K::Figure, 1, 1e6, false, "an assembled core's relative permeability", "",
     "1000", "μr собранного сердечника", "μr of the assembled core",
     "instead of a material: a constant relative permeability of the assembled\n"
     "                    core, with no loss data and no joint gap",
     G::Assumption, &CI::muR},
    {"joint_gap_mm", "joint-gap", K::Figure, 0, 10, false, "the joints of a stacked core", "", "",
     "Зазор стыков пакета, мм", "Joints of the stack as a gap, mm",
     "the stack's joints as one gap, mm [0,01 with a material, 0 with --mu-r]", G::AsBuilt, nullptr,
     &CI::jointGap_mm},
    {"plate_resistance_ohm", "plate-resistance", K::Figure, 0, 1e8, false,
     "output valves' plate resistance", "", "", "Ri ламп (анод–анод), Ом",
     "Plate resistance (plate to plate), Ω",
     "plate resistance of the output valves, plate to plate, Ohm [none]", G::Assumption, nullptr,
     &CI::plateResistance_ohm},
    {"class", "class", K::Enum, 0, 0, false, "", "A|B", "A", "Класс двухтактного каскада",
     "Push-pull class", "push-pull class, A or B [A]", G::AsBuilt},
    {"core_loss_resistance_ohm", "core-loss-resistance", K::Figure, 0, 1e9, true,
     "a shunt standing for the core's loss", "", "", "Сопротивление потерь в стали, Ом",
     "Core-loss resistance, Ω", "a shunt across the primary for the core's loss, Ohm [none]",
     G::AsBuilt, nullptr, &CI::coreLossResistance_ohm},
    {"single_ended", "single-ended", K::Flag, 0, 0, false, "", "", "false", "Однотактный",
     "Single-ended", "a single-ended stage (takes no value)", G::AsBuilt},
    {"dc_current_a", "dc-current", K::Figure, 0, 100, false, "a valve's quiescent current", "", "0",
     "Ток покоя, А", "Quiescent current, A",
     "single-ended: quiescent current through the primary, A [0]", G::AsBuilt, &CI::dcCurrent_a},
    {"gap_mm", "gap", K::Figure, 0, 100, false, "an air gap in the magnetic path", "", "0",
     "Немагнитный зазор, мм", "Air gap, mm", "total air gap along the magnetic path, mm [0]",
     G::AsBuilt, &CI::gap_mm},
    {"b_max_t", "b-max", K::Figure, 0.01, 2.5, false, "a steel's flux density", "", "",
     "Предельная индукция стали, Тл", "Steel's flux limit, T",
     "the flux density limit, T [the material's; 1,5 with --mu-r]", G::AsBuilt, nullptr,
     &CI::bMax_t},
    {"band", "band", K::List, 0, 1e6, true, "the audio band and beyond", "3", "",
     "Нужная полоса: от, до (Гц), дБ", "Wanted band: from, to (Hz), dB",
     "the band wanted, 'FROM TO DB', e.g. '30 30000 1': met or by how much [none]"},
    {"taps_ohm", "taps", K::List, 1, 10000, false, "a loudspeaker's load", "16", "",
     "Отводы вторичной, Ом", "Secondary taps, Ω",
     "secondary taps for other loads, Ohm, e.g. '4 8 16' [4 8 16]", G::AsBuilt},
    {"ultralinear_percent", "ultralinear", K::Figure, 1, 100, false,
     "a screen tap of a half-primary", "", "", "Ультралинейный отвод, % половины",
     "Ultralinear tap, % of a half",
     "screen tap, % of each half-primary from the centre tap [none]", G::AsBuilt, nullptr,
     &CI::ultralinear_percent},
};

}  // namespace

// The span looks into a constant array that lasts as long as the program, so callers may keep it
// or pointers to its rows. Row order has effects: ReadChoiceTexts reads and OutOfRange checks in
// this order, so moving a row changes which of several faults is reported. Rows are filled by
// position, with the three member pointers last: bobbin_wall_mm names a plain member directly
// after its group, primary_wire_mm puts one nullptr before its optional member, and primary_turns
// puts two before its whole-number member. A miscounted nullptr puts the member in the wrong
// column.
std::span<const ChoiceRow> ChoiceRows() { return kRows; }

// Finds a row by the first column, the name used in ChoiceText, by exact and case-sensitive
// comparison. Null means no such choice, which the ChoiceReading constructor turns into an Unknown
// refusal. Some keys are also written out in other code: OutOfRange looks up "taps_ohm" and uses
// the result without a null check, and ReadChoiceTexts names "dc_current_a", "class" and
// "single_ended" in its conflicts. Renaming a key here means changing those as well.
const ChoiceRow* ChoiceOfKey(std::string_view key) {
  // The loop variable must stay a reference: its address is what is returned, and a copy would be
  // gone by then. Should two rows share a key, the first would win and the second could not be
  // reached.
  for (const ChoiceRow& row : kRows)
    if (row.key == key) return &row;
  return nullptr;
}

// Does the same for the second column, the command-line spelling, which has hyphens and no unit:
// "window-width" finds the row whose key is window_width_mm, and the key itself finds nothing
// here. The table stores the names without leading dashes, so a caller must strip them first;
// "--tongue" gives null.
const ChoiceRow* ChoiceOfOption(std::string_view option) {
  for (const ChoiceRow& row : kRows)
    if (row.option == option) return &row;
  return nullptr;
}

// Splits the row's names at the bars, in table order: "series|parallel" gives "series", then
// "parallel". The views point into the row's own text, so nothing is copied and they last as long
// as that text does, which for rows of this table is the whole run. A row with empty names gives
// an empty list, and OneOf then refuses whatever text it is given.
std::vector<std::string_view> NamesOf(const ChoiceRow& row) {
  std::vector<std::string_view> names;
  std::string_view rest = row.names;
  while (!rest.empty()) {
    const std::size_t bar = rest.find('|');
    // With no bar left, find gives npos and substr(0, npos) takes all that remains, so the last
    // name needs no branch of its own.
    names.push_back(rest.substr(0, bar));
    // The npos case must be handled apart: npos + 1 wraps round to 0, so substr would return the
    // same rest again and the loop would not end. For "A|B" the rest goes from "A|B" to "B" to
    // empty. A bar at the very end adds no name, but two bars in a row would add an empty one, and
    // OneOf would then accept an empty text.
    rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
  }
  return names;
}

// The one range rule for figures: ChoiceReading::Figure applies it to a text just read and
// OutOfRange to a value already in a design, so both accept the same values. Whole-number rows are
// compared as integers elsewhere and do not pass through here. Rows of kind Text, Enum and Flag
// have 0 for both limits, which are placeholders and not a range to test against.
bool InRange(const ChoiceRow& row, double value) {
  // Both ends belong to the range unless leastExcluded is set: b_max_t accepts exactly 2.5, and
  // plate_resistance_ohm accepts 0, but core_loss_resistance_ohm refuses 0 while taking 0.001. The
  // upper end has no such switch. NaN and the infinities are turned away first, which matters for
  // a design whose members were set without going through ReadFigure.
  return std::isfinite(value) && value >= row.least && value <= row.most &&
         !(row.leastExcluded && value == row.least);
}

}  // namespace kevris::design

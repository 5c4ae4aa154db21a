// The library's messages in words: one table per language, in the order of MessageId.
#include "kevris/design/message.h"

#include <array>
#include <cstddef>
#include <utility>

#include "kevris/design/choices.h"

namespace kevris::design {
namespace {

using Words = std::pair<MessageId, const char*>;
// The row count of both tables, taken from the enum so that it follows the enum: an id added
// before NothingToSearch raises it by one, and both tables are then a row short until each gets
// its words. It holds only while NothingToSearch is the enum's last id. An id added after it has
// to take its place here, or that id's number would reach past the end of the tables, and the
// check of their order would not notice, since it looks only at the rows that exist.
constexpr std::size_t kMessageCount = static_cast<std::size_t>(MessageId::NothingToSearch) + 1;

// English: what kevris-cli prints, the words the library always had.
constexpr std::array<Words, kMessageCount> kEnglishWords{{
    {MessageId::Text, "%1"},
    {MessageId::RefusedChoice, "%1"},
    {MessageId::InFile, "'%1': %2"},
    {MessageId::CannotOpen, "Cannot open '%1': %2"},
    {MessageId::CannotSave, "Cannot save '%1': %2"},
    {MessageId::CannotWrite, "Cannot write '%1': %2"},
    {MessageId::CannotOpenMaterial, "cannot open material '%1': %2"},
    {MessageId::NoSuchFile, "No such file or directory"},
    {MessageId::PermissionDenied, "Permission denied"},
    {MessageId::LinksLoop, "the links form a loop"},
    {MessageId::IsFolder, "it is a folder"},
    {MessageId::NotRegularFile, "not a regular file"},
    {MessageId::KeptChanging, "it kept changing while it was read"},
    {MessageId::DesignTooLarge, "'%1': larger than 4 MiB, not a design file"},
    {MessageId::MaterialTooLarge, "larger than 1 MiB, not a material"},
    {MessageId::NulByte, "a NUL byte at line %1, column %2: not a design file"},
    {MessageId::NestedDeeper, "nested deeper than %1 levels"},
    {MessageId::TooManyKeys, "an object with more than %1 keys"},
    {MessageId::TooManyItems, "a list of more than %1 items"},
    {MessageId::KeyTwice, "the key \"%1\" is given twice"},
    {MessageId::InvalidJsonAt, "invalid JSON at line %1, column %2: %3"},
    {MessageId::InvalidJson, "invalid JSON: %1"},
    {MessageId::NumberBeyondDouble, "a number beyond the range of a double (about 1.8e308)"},
    {MessageId::NotUtf8At, "not UTF-8 text (line %1, column %2)"},
    {MessageId::UnexpectedContent, "unexpected content: %1"},
    {MessageId::NotDesignFile, "not a kevris design file"},
    {MessageId::VersionNotWhole, "\"version\" must be a whole number from 1"},
    {MessageId::NewerVersion,
     "written by a newer kevris (design file version %1; this one reads version %2)"},
    {MessageId::UnknownKey, "unknown key \"%1\""},
    {MessageId::SeparatorChoice, "\"decimal_separator\" must be \",\" or \".\""},
    {MessageId::FieldsObject, "\"fields\" must be an object of the seventeen field texts"},
    {MessageId::UnknownField, "unknown field \"%1\""},
    {MessageId::FieldMissing, "field \"%1\" is missing"},
    {MessageId::FieldNotText, "field \"%1\" must be a text"},
    {MessageId::NoteNotText, "\"note\" must be a text"},
    {MessageId::ChoicesObject, "\"choices\" must be an object"},
    {MessageId::ChoiceNotText, "choice \"%1\" must be a text"},
    {MessageId::ChoiceNotMaterial, "choice \"%1\" must be a material's name or a material"},
    {MessageId::FieldNotUtf8, "the text of %1 is not UTF-8"},
    {MessageId::NoteNotUtf8, "the note is not UTF-8"},
    {MessageId::LimitOutOfRange, "%1 must be from %2 to %3, not '%4'"},
    {MessageId::LimitTemperatureRise, "the coil's largest temperature rise, °C"},
    {MessageId::LimitCurrentDensity, "the largest current density, A/mm²"},
    {MessageId::WouldNotOpen, "the file would not open again (%1): nothing was written"},
    {MessageId::DesignOverLimit, "larger than the 4 MiB a design file may hold"},
    {MessageId::NoCoreNamed, "no core '%1' in the catalogue"},
    {MessageId::NoMaterialNamed, "no material '%1' in the library"},
    {MessageId::PlanBadLetter, "the plan '%1' has '%2' where a section P or S belongs"},
    {MessageId::PlanBadShare,
     "the plan '%1' gives a share that is not a whole number from 1 to 99"},
    {MessageId::PlanNeedsSpace, "the plan '%1' needs a space between its sections"},
    {MessageId::PlanSectionCount, "the plan '%1' needs 2 to %2 sections"},
    {MessageId::PlanNeedsBoth, "the plan '%1' needs at least one P and one S section"},
    {MessageId::ChoiceUnknown, "“%1”: no such choice"},
    {MessageId::ChoiceGivenTwice, "%1: given twice"},
    {MessageId::ChoiceNotNumber, "%1: “%2” is not a number"},
    {MessageId::ChoiceBeyondRange, "%1: “%2” is out of range: %3"},
    {MessageId::ChoiceNotWhole, "%1: “%2” is not a whole number"},
    {MessageId::ChoiceWholeBeyondRange, "%1: “%2” must be a whole number from %3 to %4"},
    {MessageId::ChoiceNotOneOf, "%1: “%2” must be %3"},
    {MessageId::ChoiceNotLoads,
     "%1: “%2” are not loads (up to 16 figures separated by spaces, each %3)"},
    {MessageId::ChoiceNotBand,
     "%1: “%2” is not a band (from and to in Hz, 1 Hz to 1 MHz, then dB above 0, at most 20)"},
    {MessageId::ChoiceInvalid, "%1: %2"},
    {MessageId::ChoiceOnlyWith, "%1: “%2” goes only with %3"},
    {MessageId::ChoiceNotWith, "%1: “%2” does not go with %3"},
    {MessageId::OrWord, " or "},
    {MessageId::QuotedLabel, "“%1”"},
    {MessageId::NotJson, "not JSON: %1"},
    {MessageId::MaterialNotObject, "a material must be a JSON object"},
    {MessageId::NameNotText, "\"name\" must be a text"},
    {MessageId::SourceNotText, "\"source\" must be a text"},
    {MessageId::MemberMissing, "\"%1\" is missing"},
    {MessageId::PointB, "a point of \"%1\"'s B"},
    {MessageId::PointValue, "a point of \"%1\"'s value"},
    {MessageId::MustBeNumber, "%1 must be a number"},
    {MessageId::OutOfRangeAbove, "%1 is out of range (above %2, at most %3)"},
    {MessageId::OutOfRangeFromTo, "%1 is out of range (from %2 to %3)"},
    {MessageId::NameTooLong, "the name is longer than %1 characters"},
    {MessageId::SourceTooLong, "the source is longer than %1 characters"},
    {MessageId::ListOfPoints, "\"%1\" must be a list of at least %2 points"},
    {MessageId::ListOfOnePoint, "\"%1\" must be a list of at least 1 point"},
    {MessageId::PointShape, "a point of \"%1\" must be [B_T, value]"},
    {MessageId::BNotAscending, "B must be ascending in \"%1\""},
    {MessageId::HMustRise,
     "H = B / (mu0 mu) must rise from one point to the next (it does not at B = %1 T)"},
    {MessageId::BMaxBeyondCurve, "\"b_max_t\" lies beyond the last point of the curve"},
    {MessageId::LossNeedsData,
     "a loss table needs \"thickness_mm\", \"resistivity_ohm_m\" and \"density_kg_m3\""},
    {MessageId::WireCurrentBeyond, "the winding's current is beyond the range of numbers"},
    {MessageId::NoStandardWire, "no standard wire for a winding"},
    {MessageId::WindowAreaBeyond, "the window area (Edit8) is beyond the range of numbers"},
    {MessageId::WindowAreaNoFill, "the window area (Edit8) leaves no fill to compare"},
    {MessageId::SteelFillNotFraction, "the steel fill (Edit3) is not a fraction of the stack"},
    {MessageId::NoCoreChosen, "no core chosen (a catalogue core, or a custom tongue and stack)"},
    {MessageId::ParallelNotWhole, "the number of parallel windings is not a whole number from 1"},
    {MessageId::NoModel, "no model: %1"},
    {MessageId::BenchNeedsRp, "the test bench needs the plate resistance"},
    {MessageId::CoreNotChosen, "no core chosen"},
    {MessageId::CoreNeedsTongueAndStack, "the core needs a positive tongue and stack"},
    {MessageId::ParallelMustBeWhole, "the parallel windings must be a whole number"},
    {MessageId::ChoiceOutOfRange, "%1 must be %2 (%3), not %4"},
    {MessageId::RangeFromTo, "from %1 to %2"},
    {MessageId::RangeAbove, "above %1, at most %2"},
    {MessageId::WholeOutOfRange, "%1 must be a whole number from %2 to %3"},
    {MessageId::TapLoadOutOfRange, "a tap's load must be %1 Ohm, not %2"},
    {MessageId::DcNeedsSingleEnded, "a DC current goes with a single-ended stage"},
    {MessageId::SingleEndedNoClass, "a single-ended stage has no class: class B is for push-pull"},
    {MessageId::TooManyPrimaryTurns, "no coil can be wound with that many primary turns"},
    {MessageId::TooManySecondaryTurns, "no coil can be wound with that many secondary turns"},
    {MessageId::TapTooManyTurns, "the %1 Ohm tap would need more turns than any coil has"},
    {MessageId::TapOnNoTurn, "the %1 Ohm tap would land on no turn of the secondary"},
    {MessageId::UltralinearOnCentreTap,
     "a screen tap at %1 % of a half-primary of %2 turns lands on the centre tap"},
    {MessageId::CheeksLeaveNoWidth, "the bobbin's cheeks leave no winding width on this core"},
    {MessageId::WallLeavesNoRoom,
     "the bobbin wall and the clearance leave no room for a winding on this core"},
    {MessageId::WindingNoTurns, "a winding has no turns"},
    {MessageId::PushPullTwoTurns,
     "a push-pull primary needs at least 2 turns, one each side of the centre tap"},
    {MessageId::SectionNoTurns, "section %1 (%2) is left with no turns"},
    {MessageId::PrimaryWireTooWide,
     "the primary's wire, %1 side by side, is wider than the winding width"},
    {MessageId::SecondaryWireTooWide,
     "the secondary's wire, %1 side by side, is wider than the winding width"},
    {MessageId::TooManyLayers, "the coil would have more than %1 layers"},
    {MessageId::NoSuchMaterial, "no material \"%1\" in the library"},
    {MessageId::LeakageExceedsL1, "the leakage inductance exceeds L1: the coil is no transformer"},
    {MessageId::FigureBeyondRange, "%1 is beyond the range of numbers"},
    {MessageId::ResponseBeyondRange, "the response is beyond the range of numbers"},
    {MessageId::SaturatesAtOneWatt, "the core saturates at 1 W at the lowest frequency"},
    {MessageId::NoDensity, "the material has no density"},
    {MessageId::NoMaterial, "no material"},
    {MessageId::NoLossTable, "the material has no loss table"},
    {MessageId::ConstantMuNoLoss, "a constant mu_r has no loss data"},
    {MessageId::QuiescentSaturates, "the quiescent current saturates the core"},
    {MessageId::PushPullOnly, "push-pull only; single-ended L1 takes the incremental permeability"},
    {MessageId::FullPowerLeavesCurve, "the flux at full power leaves the material's curve"},
    {MessageId::SingleEndedOnly, "single-ended only"},
    {MessageId::BDcReachesBMax, "B dc alone reaches B max"},
    {MessageId::BAcReachesBMax, "B ac alone reaches B max: no gap is enough"},
    {MessageId::BMaxBeyondMaterialCurve, "B max lies beyond the material's curve"},
    {MessageId::NoGapEnough, "no gap up to the window height is enough"},
    {MessageId::GivePlateResistance, "give the plate resistance"},
    {MessageId::NotAskedFor, "not asked for"},
    {MessageId::FluxLeavesCurve, "the flux leaves the curve"},
    {MessageId::SearchNeedsRp,
     "the search needs the valves' plate resistance: the band is found with it"},
    {MessageId::SearchNeedsRpOption,
     "the search needs the valves' plate resistance (--plate-resistance): the band is found with "
     "it"},
    {MessageId::BandNeedsOrder, "the wanted band needs 0 < FROM < TO and DB above 0"},
    {MessageId::NoPrimaryWire,
     "no IEC 60317 wire in 1 to 4 strands carries the primary's current (%1 A) within %2 A/mm²"},
    {MessageId::NoSecondaryWire,
     "no IEC 60317 wire in 1 to 4 strands carries the secondary's current (%1 A) within %2 "
     "A/mm²"},
    {MessageId::NoWindingRoom,
     "the bobbin wall (%1 mm), its cheeks (%2 mm) and the clearance to the outer leg (%3 mm) "
     "leave no room to wind on any core searched"},
    {MessageId::TurnsBeyondReach,
     "every core searched needs more than 100000000 turns to keep the flux within %1 T"},
    {MessageId::NothingToSearch, "the form's turns and currents leave nothing to search"},
}};

// Russian: the window's and the page's own language. Names of keys, options and files stay as
// they are written.
constexpr std::array<Words, kMessageCount> kRussianWords{{
    {MessageId::Text, "%1"},
    {MessageId::RefusedChoice, "%1"},
    {MessageId::InFile, "'%1': %2"},
    {MessageId::CannotOpen, "Не удаётся открыть '%1': %2"},
    {MessageId::CannotSave, "Не удаётся сохранить '%1': %2"},
    {MessageId::CannotWrite, "Не удаётся записать '%1': %2"},
    {MessageId::CannotOpenMaterial, "не удаётся открыть материал '%1': %2"},
    {MessageId::NoSuchFile, "нет такого файла или папки"},
    {MessageId::PermissionDenied, "нет доступа"},
    {MessageId::LinksLoop, "ссылки образуют петлю"},
    {MessageId::IsFolder, "это папка"},
    {MessageId::NotRegularFile, "это не обычный файл"},
    {MessageId::KeptChanging, "файл менялся, пока его читали"},
    {MessageId::DesignTooLarge, "'%1': больше 4 МиБ, это не файл проекта"},
    {MessageId::MaterialTooLarge, "больше 1 МиБ, это не материал"},
    {MessageId::NulByte, "нулевой байт в строке %1, столбце %2: это не файл проекта"},
    {MessageId::NestedDeeper, "вложенность глубже %1 уровней"},
    {MessageId::TooManyKeys, "в объекте больше %1 ключей"},
    {MessageId::TooManyItems, "в списке больше %1 элементов"},
    {MessageId::KeyTwice, "ключ «%1» дан дважды"},
    // The parser's own reason (%3) is English; the place is what the user needs.
    {MessageId::InvalidJsonAt, "ошибка JSON в строке %1, столбце %2"},
    {MessageId::InvalidJson, "ошибка JSON: %1"},
    {MessageId::NumberBeyondDouble, "число вне диапазона чисел (больше 1,8e308)"},
    {MessageId::NotUtf8At, "текст не в UTF-8 (строка %1, столбец %2)"},
    {MessageId::UnexpectedContent, "неожиданное содержимое: %1"},
    {MessageId::NotDesignFile, "это не файл проекта kevris"},
    {MessageId::VersionNotWhole, "«version» должен быть целым числом от 1"},
    {MessageId::NewerVersion,
     "записан более новой версией kevris (версия файла %1, эта программа читает версию %2)"},
    {MessageId::UnknownKey, "неизвестный ключ «%1»"},
    {MessageId::SeparatorChoice, "«decimal_separator» должен быть «,» или «.»"},
    {MessageId::FieldsObject, "«fields» должен быть объектом из семнадцати текстов полей"},
    {MessageId::UnknownField, "неизвестное поле «%1»"},
    {MessageId::FieldMissing, "нет поля «%1»"},
    {MessageId::FieldNotText, "поле «%1» должно быть текстом"},
    {MessageId::NoteNotText, "«note» должен быть текстом"},
    {MessageId::ChoicesObject, "«choices» должен быть объектом"},
    {MessageId::ChoiceNotText, "выбор «%1» должен быть текстом"},
    {MessageId::ChoiceNotMaterial, "выбор «%1» должен быть названием материала или материалом"},
    {MessageId::FieldNotUtf8, "текст %1 не в UTF-8"},
    {MessageId::NoteNotUtf8, "примечание не в UTF-8"},
    {MessageId::LimitOutOfRange, "%1: «%4» вне пределов: от %2 до %3"},
    {MessageId::LimitTemperatureRise, "Наибольший перегрев катушки, °C"},
    {MessageId::LimitCurrentDensity, "Наибольшая плотность тока, А/мм²"},
    {MessageId::WouldNotOpen, "файл нельзя было бы открыть снова (%1): ничего не записано"},
    {MessageId::DesignOverLimit, "больше 4 МиБ, предела файла проекта"},
    {MessageId::NoCoreNamed, "сердечника «%1» нет в каталоге"},
    {MessageId::NoMaterialNamed, "материала «%1» нет в библиотеке"},
    {MessageId::PlanBadLetter, "в плане «%1» стоит «%2» там, где должна быть секция P или S"},
    {MessageId::PlanBadShare, "в плане «%1» доля не целое число от 1 до 99"},
    {MessageId::PlanNeedsSpace, "в плане «%1» секции нужно разделять пробелом"},
    {MessageId::PlanSectionCount, "в плане «%1» должно быть от 2 до %2 секций"},
    {MessageId::PlanNeedsBoth, "в плане «%1» нужна хотя бы одна секция P и одна S"},
    {MessageId::ChoiceUnknown, "«%1»: нет такого выбора"},
    {MessageId::ChoiceGivenTwice, "%1: задано дважды"},
    {MessageId::ChoiceNotNumber, "%1: «%2» не число"},
    {MessageId::ChoiceBeyondRange, "%1: «%2» вне пределов: %3"},
    {MessageId::ChoiceNotWhole, "%1: «%2» не целое число"},
    {MessageId::ChoiceWholeBeyondRange, "%1: «%2» — целое число от %3 до %4"},
    {MessageId::ChoiceNotOneOf, "%1: «%2» не подходит: %3"},
    {MessageId::ChoiceNotLoads, "%1: «%2» — не нагрузки (до 16 чисел через пробел, каждое %3)"},
    {MessageId::ChoiceNotBand,
     "%1: «%2» — не полоса (от и до в Гц, от 1 Гц до 1 МГц, затем дБ больше 0, не больше 20)"},
    {MessageId::ChoiceInvalid, "%1: %2"},
    {MessageId::ChoiceOnlyWith, "%1: «%2» — только вместе с %3"},
    {MessageId::ChoiceNotWith, "%1: «%2» не сочетается с %3"},
    {MessageId::OrWord, " или "},
    {MessageId::QuotedLabel, "«%1»"},
    {MessageId::NotJson, "это не JSON: %1"},
    {MessageId::MaterialNotObject, "материал должен быть объектом JSON"},
    {MessageId::NameNotText, "«name» должен быть текстом"},
    {MessageId::SourceNotText, "«source» должен быть текстом"},
    {MessageId::MemberMissing, "нет «%1»"},
    {MessageId::PointB, "B точки «%1»"},
    {MessageId::PointValue, "значение точки «%1»"},
    {MessageId::MustBeNumber, "%1: нужно число"},
    {MessageId::OutOfRangeAbove, "%1 вне пределов (больше %2, не больше %3)"},
    {MessageId::OutOfRangeFromTo, "%1 вне пределов (от %2 до %3)"},
    {MessageId::NameTooLong, "название длиннее %1 знаков"},
    {MessageId::SourceTooLong, "источник длиннее %1 знаков"},
    {MessageId::ListOfPoints, "«%1» должен быть списком не меньше чем из %2 точек"},
    {MessageId::ListOfOnePoint, "«%1» должен быть списком хотя бы из одной точки"},
    {MessageId::PointShape, "точка «%1» должна быть парой [B_T, значение]"},
    {MessageId::BNotAscending, "B должна возрастать в «%1»"},
    {MessageId::HMustRise,
     "H = B / (μ0 μ) должна расти от точки к точке (при B = %1 Тл она не растёт)"},
    {MessageId::BMaxBeyondCurve, "«b_max_t» лежит за последней точкой кривой"},
    {MessageId::LossNeedsData,
     "таблице потерь нужны «thickness_mm», «resistivity_ohm_m» и «density_kg_m3»"},
    {MessageId::WireCurrentBeyond, "ток обмотки вне диапазона чисел"},
    {MessageId::NoStandardWire, "для обмотки нет стандартного провода"},
    {MessageId::WindowAreaBeyond, "площадь окна (Edit8) вне диапазона чисел"},
    {MessageId::WindowAreaNoFill, "площадь окна не оставляет заполнения для сравнения"},
    {MessageId::SteelFillNotFraction, "заполнение сталью (Edit3) не доля набора"},
    {MessageId::NoCoreChosen, "сердечник не выбран (из каталога или свой: ширина керна и набор)"},
    {MessageId::ParallelNotWhole, "число параллельных обмоток не целое число от 1"},
    {MessageId::NoModel, "модели нет: %1"},
    {MessageId::BenchNeedsRp, "испытательной схеме нужно Ri ламп"},
    {MessageId::CoreNotChosen, "сердечник не выбран"},
    {MessageId::CoreNeedsTongueAndStack, "сердечнику нужны положительные ширина керна и набор"},
    {MessageId::ParallelMustBeWhole, "число параллельных обмоток должно быть целым"},
    // The row's reason (%3) is English; the range is what the user needs.
    {MessageId::ChoiceOutOfRange, "%1: %4 вне пределов: %2"},
    {MessageId::RangeFromTo, "от %1 до %2"},
    {MessageId::RangeAbove, "больше %1, не больше %2"},
    {MessageId::WholeOutOfRange, "%1: нужно целое число от %2 до %3"},
    {MessageId::TapLoadOutOfRange, "нагрузка отвода должна быть %1 Ом, а не %2"},
    {MessageId::DcNeedsSingleEnded, "постоянный ток бывает только у однотактного каскада"},
    {MessageId::SingleEndedNoClass,
     "у однотактного каскада нет класса: класс B — для двухтактного"},
    {MessageId::TooManyPrimaryTurns, "катушку с таким числом витков первичной не намотать"},
    {MessageId::TooManySecondaryTurns, "катушку с таким числом витков вторичной не намотать"},
    {MessageId::TapTooManyTurns, "для отвода %1 Ом нужно больше витков, чем бывает в катушке"},
    {MessageId::TapOnNoTurn, "отвод %1 Ом не попадает ни на один виток вторичной"},
    {MessageId::UltralinearOnCentreTap,
     "экранный отвод в %1 % половины первичной из %2 витков попадает на среднюю точку"},
    {MessageId::CheeksLeaveNoWidth, "щёчки каркаса не оставляют ширины намотки на этом сердечнике"},
    {MessageId::WallLeavesNoRoom,
     "стенка каркаса и зазор до сердечника не оставляют места для обмотки"},
    {MessageId::WindingNoTurns, "у обмотки нет витков"},
    {MessageId::PushPullTwoTurns,
     "двухтактной первичной нужно не меньше 2 витков, по витку с каждой стороны средней точки"},
    {MessageId::SectionNoTurns, "секции %1 (%2) не осталось витков"},
    {MessageId::PrimaryWireTooWide, "провод первичной, %1 рядом, шире ширины намотки"},
    {MessageId::SecondaryWireTooWide, "провод вторичной, %1 рядом, шире ширины намотки"},
    {MessageId::TooManyLayers, "в катушке было бы больше %1 слоёв"},
    {MessageId::NoSuchMaterial, "материала «%1» нет в библиотеке"},
    {MessageId::LeakageExceedsL1,
     "индуктивность рассеяния больше L1: такая катушка не трансформатор"},
    // The figure's name (%1) is the library's own.
    {MessageId::FigureBeyondRange, "расчёт вышел за диапазон чисел: %1"},
    {MessageId::ResponseBeyondRange, "частотная характеристика вне диапазона чисел"},
    {MessageId::SaturatesAtOneWatt, "сердечник насыщается уже при 1 Вт на нижней частоте"},
    {MessageId::NoDensity, "у материала нет плотности"},
    {MessageId::NoMaterial, "материал не задан"},
    {MessageId::NoLossTable, "у материала нет таблицы потерь"},
    {MessageId::ConstantMuNoLoss, "у постоянной μr нет данных о потерях"},
    {MessageId::QuiescentSaturates, "ток покоя насыщает сердечник"},
    {MessageId::PushPullOnly,
     "только для двухтактного; однотактному L1 дают по проницаемости приращения"},
    {MessageId::FullPowerLeavesCurve, "при полной мощности индукция выходит за кривую материала"},
    {MessageId::SingleEndedOnly, "только для однотактного"},
    {MessageId::BDcReachesBMax, "постоянная индукция одна достигает предела"},
    {MessageId::BAcReachesBMax, "переменная индукция одна достигает предела: зазора не хватит"},
    {MessageId::BMaxBeyondMaterialCurve, "предельная индукция за концом кривой материала"},
    {MessageId::NoGapEnough, "не хватит никакого зазора до высоты окна"},
    {MessageId::GivePlateResistance, "задайте Ri ламп"},
    {MessageId::NotAskedFor, "не запрошено"},
    {MessageId::FluxLeavesCurve, "индукция выходит за кривую материала"},
    {MessageId::SearchNeedsRp, "подбору нужно Ri ламп: по нему находится полоса"},
    {MessageId::SearchNeedsRpOption,
     "подбору нужно Ri ламп (--plate-resistance): по нему находится полоса"},
    {MessageId::BandNeedsOrder, "желаемой полосе нужно 0 < от < до и дБ больше 0"},
    {MessageId::NoPrimaryWire,
     "ни один провод МЭК 60317 в 1–4 жилы не несёт ток первичной (%1 А) при плотности не выше "
     "%2 А/мм²"},
    {MessageId::NoSecondaryWire,
     "ни один провод МЭК 60317 в 1–4 жилы не несёт ток вторичной (%1 А) при плотности не выше "
     "%2 А/мм²"},
    {MessageId::NoWindingRoom,
     "стенка каркаса (%1 мм), щёчки (%2 мм) и зазор до крайнего керна (%3 мм) не оставляют места "
     "для намотки ни на одном сердечнике подбора"},
    {MessageId::TurnsBeyondReach,
     "каждому сердечнику подбора нужно больше 100000000 витков, чтобы индукция не превысила %1 Тл"},
    {MessageId::NothingToSearch, "витки и токи формы не оставляют, что подбирать"},
}};

// Each table lists every id once, in the enum's order, so an id is its row.
constexpr bool InIdOrder(const std::array<Words, kMessageCount>& table) {
  // The array's type fixes the number of rows, so a row too many does not compile and a row too
  // few leaves the last ones value-initialised: id 0 and a null pointer for the words. As the last
  // row's index is not 0, such a filler row fails the test below just as a misplaced one does.
  // With the rows of InFile (2) and CannotOpen (3) exchanged, i = 2 meets id 3 and the answer is
  // false; a row left out in the middle shifts all the later ones by one and is caught at the
  // first of them.
  for (std::size_t i = 0; i < table.size(); ++i)
    if (static_cast<std::size_t>(table[i].first) != i) return false;
  // Getting here means that row i holds id i throughout, which also rules out a duplicate, since
  // two rows cannot both match one id. Only the ids are compared: that the words suit their id, or
  // that their %n agree with the parts the callers give, is left to whoever edits a row.
  return true;
}
// Both tables are checked while compiling, so a new id needs its row in English and in Russian, at
// the same place, before the library builds at all. MessageText relies on this: it takes the id as
// an index, with no search, no bounds check and no test for null words. Without the assertion a
// single misplaced row would show the wrong sentence for every id from there on, in one language
// only, and nothing would fail at run time.
static_assert(InIdOrder(kEnglishWords) && InIdOrder(kRussianWords));

}  // namespace

// Wraps a refused choice as a message without putting it into words yet. The language is known
// only when MessageText is called, so the message carries the error itself, and the same message
// can be told in either language.
Message Message::Refused(const ChoiceError& error) {
  Message message(MessageId::RefusedChoice);
  // The error is copied to the heap, so the message stays valid after the caller's own object is
  // gone, as when it was caught in a handler that has ended. Being const, the copy cannot be
  // altered through this pointer, so it can be shared by several holders without one changing what
  // another will print.
  message.choice = std::make_shared<const ChoiceError>(error);
  return message;
}

// Turns a message into words by recursion: the id picks a sentence in the language asked for, and
// each %n in it is replaced by the text of part n, itself a message. So InFile with the parts
// a.json and MaterialTooLarge gives in English "'a.json': larger than 1 MiB, not a material", the
// inner sentence coming from a second call. Two ids are answered before the tables are consulted:
// Text, and a RefusedChoice that carries its error.
std::string MessageText(const Message& message, ResultLanguage language) {
  // The leaf of the recursion: the text goes out as it was given, whatever the language, and is
  // not searched for %n. A name such as "50%1.json" therefore comes through whole. The "%1" in the
  // tables' Text rows is there to keep the rows in step with the enum and is not read for this id.
  if (message.id == MessageId::Text) return message.text;
  // A refused choice takes its words from the choice rules, in one of two functions by language,
  // and their result is returned as it stands, with no %n filled in afterwards. The pointer has to
  // be tested before it is followed: a message built with this id but without going through
  // Refused may hold no error. Such a message falls through to its table row, "%1", and prints its
  // first part if it has one.
  if (message.id == MessageId::RefusedChoice && message.choice)
    return language == ResultLanguage::English
               ? ChoiceMessage(*message.choice, ChoiceNaming::FileKey)
               : ChoiceProblemText(*message.choice, kRussian);
  // A reference to one of the two constexpr arrays, so no table is copied for a call, which
  // matters because every nested part makes a call of its own. Whatever is not English reads
  // Russian here, as in the branch above; a third language would need its own table, its own
  // assertion of the order and a choice in both places.
  const auto& table = language == ResultLanguage::English ? kEnglishWords : kRussianWords;
  // The id is the row, as the assertion above guarantees for the ids the tables cover; an id of a
  // greater number would read beyond the array. The view measures the literal up to its NUL and
  // copies nothing, and it stays valid because literals last as long as the program.
  const std::string_view words = table[static_cast<std::size_t>(message.id)].second;
  // %1 ... %9 in one pass: a part that holds "%2" itself (a file name) stays as it is.
  std::string text;
  // The index counts bytes, not characters. That is enough for the Russian words too: in UTF-8
  // each byte of a character outside ASCII is 0x80 or above, so none of them can be mistaken for
  // '%' or a digit, and copying them one by one keeps the characters whole.
  for (std::size_t i = 0; i < words.size(); ++i) {
    // The zero-based number of the part wanted here, or parts.size() as the sign that this byte
    // starts no placeholder. "%1" gives 0 and "%3" gives 2. A '%' before anything but 1 to 9 is an
    // ordinary character: in "a screen tap at %1 % of a half-primary" the first is a placeholder,
    // the second, followed by a space, is printed. The test of i + 1 has to come before words[i +
    // 1] is read, or a '%' at the very end would read past the view. Only one digit is taken, so
    // "%10" would be part 1 followed by a 0.
    const std::size_t part =
        words[i] == '%' && i + 1 < words.size() && words[i + 1] >= '1' && words[i + 1] <= '9'
            ? static_cast<std::size_t>(words[i + 1] - '1')
            : message.parts.size();
    // One comparison settles two cases: an ordinary byte, for which part was set to the size, and
    // a placeholder whose part was not given. With a single part, "%2" gives part = 1, which is
    // not below 1, so "%2" is printed as it stands and parts[1] is not read out of bounds.
    if (part < message.parts.size()) {
      // The part is put into words in the same language as the sentence around it, so nested
      // reasons do not mix languages where both have a row. Parts are picked by number, not by
      // their order in the sentence, which lets each language arrange them as its grammar needs:
      // LimitOutOfRange ends with %4 in English, while the Russian row has %4 before %2 and %3.
      // What comes back is appended to the result and not scanned again.
      text += MessageText(message.parts[part], language);
      // Steps over the digit; the loop's own increment then moves on to the byte after it. Without
      // this the digit would be printed behind the part, and "%1: %2" with the parts x and y would
      // come out as "x1: y2".
      ++i;
    } else {
      // Copies a single byte. A '%' whose part is absent comes this way too, and its digit follows
      // on the next turn of the loop, so the placeholder stays visible in the result.
      text += words[i];
    }
  }
  return text;
}

// The words for any standard exception, for callers that catch by the base class. The exception
// should reach this function by reference from where it was caught: one caught by value as
// std::exception has lost its derived part, and with it the message to be translated.
std::string ErrorText(const std::exception& error, ResultLanguage language) {
  // The pointer form of the cast yields null when the exception is of another kind, where the
  // reference form would throw a std::bad_cast in the middle of reporting an error. It goes by the
  // object's type at run time, so classes derived from MessageError are recognised as well, and
  // their message is worded now, in the language asked for, rather than when it was thrown.
  if (const auto* said = dynamic_cast<const MessageError*>(&error))
    return MessageText(said->message(), language);
  // An exception that carries no message has only its what(), returned as written: the language
  // asked for has no effect on it, so a Russian caller may get English here. The text is copied
  // into the returned string, so it can outlive the exception.
  return error.what();
}

}  // namespace kevris::design

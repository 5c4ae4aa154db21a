#include "library_messages.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace kevris::app {
namespace {

// The library's English by pattern, and its words in the source language of the translations
// (Russian); each %N takes the pattern's Nth part, itself translated where it is a message.
struct Message {
  const char* pattern;
  const char* words;
};
constexpr Message kMessages[] = {
    {R"(^Cannot open (.*): (.*)$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "Не удаётся открыть %1: %2")},
    {R"(^Cannot save (.*): (.*)$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "Не удаётся сохранить %1: %2")},
    {R"(^Cannot write (.*): (.*)$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "Не удаётся записать %1: %2")},
    // The parser's own reason is English; the place is what the user needs.
    {R"(^('.*'): invalid JSON at line (\d+), column (\d+): (.*)$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: ошибка JSON в строке %2, столбце %3")},
    {R"(^('.*'): nested deeper than (\d+) levels$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: вложенность глубже %2 уровней, это не файл проекта")},
    {R"(^('.*'): an object with more than (\d+) keys$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: в объекте больше %2 ключей, это не файл проекта")},
    {R"(^('.*'): a list of more than (\d+) items$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: в списке больше %2 элементов, это не файл проекта")},
    {R"(^('.*'): the key .(.*). is given twice$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: ключ «%2» дан дважды")},
    {R"(^('.*'): not a kevris design file$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: это не файл проекта kevris")},
    {R"(^('.*'): larger than 1 MiB, not a design file$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: больше 1 МиБ, это не файл проекта")},
    {R"(^('.*'): written by a newer kevris (.*)$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: записан более новой версией kevris %2")},
    {R"(^no model: (.*)$)", QT_TRANSLATE_NOOP("LibraryMessage", "модели нет: %1")},
    {R"(^no core chosen \(a catalogue core, or a custom tongue and stack\)$)",
     QT_TRANSLATE_NOOP("LibraryMessage",
                       "сердечник не выбран (из каталога или свой: ширина керна и набор)")},
    {R"(^no standard wire for a winding$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "для обмотки нет стандартного провода")},
    {R"(^the window area \(Edit8\) leaves no fill to compare$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "площадь окна не оставляет заполнения для сравнения")},
    {R"(^the number of parallel windings is not a whole number from 1$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "число параллельных обмоток не целое число от 1")},
    {R"(^section (\d+) \((.)\) is left with no turns$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "секции %1 (%2) не осталось витков")},
    {R"(^the test bench needs the plate resistance$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "испытательной схеме нужно Ri ламп")},
    // The coil and the core.
    {R"(^a push-pull primary needs at least 2 turns, one each side of the centre tap$)",
     QT_TRANSLATE_NOOP("LibraryMessage",
                       "двухтактной первичной нужно не меньше 2 витков, по витку с каждой стороны "
                       "средней точки")},
    {R"(^the leakage inductance exceeds L1: the coil is no transformer$)",
     QT_TRANSLATE_NOOP("LibraryMessage",
                       "индуктивность рассеяния больше L1: такая катушка не трансформатор")},
    {R"(^the core saturates at 1 W at the lowest frequency$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "сердечник насыщается уже при 1 Вт на нижней частоте")},
    {R"(^the (.*) Ohm tap would need more turns than any coil has$)",
     QT_TRANSLATE_NOOP("LibraryMessage",
                       "для отвода %1 Ом нужно больше витков, чем бывает в катушке")},
    {R"(^the window area \(Edit8\) is beyond the range of numbers$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "площадь окна (Edit8) вне диапазона чисел")},
    {R"(^the quiescent current saturates the core$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "ток покоя насыщает сердечник")},
    {R"(^a constant mu_r has no loss data$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "у постоянной μr нет данных о потерях")},
    {R"(^the material has no loss table$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "у материала нет таблицы потерь")},
    {R"(^the material has no density$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "у материала нет плотности")},
    {R"(^give the plate resistance$)", QT_TRANSLATE_NOOP("LibraryMessage", "задайте Ri ламп")},
    {R"(^the flux leaves the curve$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "индукция выходит за кривую материала")},
    {R"(^the flux at full power leaves the material's curve$)",
     QT_TRANSLATE_NOOP("LibraryMessage",
                       "при полной мощности индукция выходит за кривую материала")},
    {R"(^push-pull only; single-ended L1 takes the incremental permeability$)",
     QT_TRANSLATE_NOOP("LibraryMessage",
                       "только для двухтактного; однотактному L1 дают по проницаемости "
                       "приращения")},
    {R"(^single-ended only$)", QT_TRANSLATE_NOOP("LibraryMessage", "только для однотактного")},
    {R"(^B ac alone reaches B max: no gap is enough$)",
     QT_TRANSLATE_NOOP("LibraryMessage",
                       "переменная индукция одна достигает предела: зазора не хватит")},
    {R"(^B dc alone reaches B max$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "постоянная индукция одна достигает предела")},
    {R"(^B max lies beyond the material's curve$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "предельная индукция за концом кривой материала")},
    {R"(^no gap up to the window height is enough$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "не хватит никакого зазора до высоты окна")},
    // The reasons the system and the file reader give.
    {R"(^No such file or directory$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "нет такого файла или папки")},
    {R"(^Permission denied$)", QT_TRANSLATE_NOOP("LibraryMessage", "нет доступа")},
    {R"(^it is a folder$)", QT_TRANSLATE_NOOP("LibraryMessage", "это папка")},
    {R"(^not a regular file$)", QT_TRANSLATE_NOOP("LibraryMessage", "это не обычный файл")},
};

}  // namespace

QString LibraryMessage(const std::string& message) {
  const QString text = QString::fromStdString(message);
  for (const Message& known : kMessages) {
    const QRegularExpressionMatch match = QRegularExpression(known.pattern).match(text);
    if (!match.hasMatch()) continue;
    // %1 ... %9 in one pass: a part that holds "%2" itself (a file name) stays as it is.
    const QString words = QCoreApplication::translate("LibraryMessage", known.words);
    QString result;
    for (qsizetype i = 0; i < words.size(); ++i) {
      const int part = i + 1 < words.size() && words[i] == '%' ? words[i + 1].digitValue() : -1;
      if (part >= 1 && part <= match.lastCapturedIndex()) {
        result += LibraryMessage(match.captured(part).toStdString());
        ++i;
      } else {
        result += words[i];
      }
    }
    return result;
  }
  return text;
}

}  // namespace kevris::app

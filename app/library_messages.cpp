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
    {R"(^('.*'): invalid JSON at line (\d+), column (\d+): (.*)$)",
     QT_TRANSLATE_NOOP("LibraryMessage", "%1: ошибка JSON в строке %2, столбце %3: %4")},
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

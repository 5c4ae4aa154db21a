/*
 * Converts the design library's message text from UTF-8 to QString, leaving the choice of words to
 * the library.
 */
#include "library_messages.h"

namespace kevris::app {

QString LibraryMessage(const design::Message& message, design::ResultLanguage language) {
  return QString::fromStdString(design::MessageText(message, language));
}

QString LibraryMessage(const std::exception& error, design::ResultLanguage language) {
  return QString::fromStdString(design::ErrorText(error, language));
}

}  // namespace kevris::app

// The design library's messages in the window's language: the library holds the words of both
// (kevris/design/message.h). The buttons' failures are the form's own texts and never pass
// through here.
#pragma once

#include <QString>
#include <exception>

#include "kevris/design/message.h"

namespace kevris::app {

QString LibraryMessage(const design::Message& message, design::ResultLanguage language);

// What `error` says in `language`: a library message in its words, any other error as it is.
QString LibraryMessage(const std::exception& error, design::ResultLanguage language);

}  // namespace kevris::app

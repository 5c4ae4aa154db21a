// The design library speaks English (kevris-cli prints its messages as they are); the window
// shows the ones that reach a person in its own language. The buttons' failures are the form's
// own texts and never pass through here.
#pragma once

#include <QString>
#include <string>

namespace kevris::app {

// `message` in the window's language where it is one the library writes (a file that cannot be
// opened or saved, invalid JSON with its line and column, no core chosen ...); any other
// message as it is.
QString LibraryMessage(const std::string& message);

}  // namespace kevris::app

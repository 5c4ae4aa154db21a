// The window's own Save dialogs. Each carries its default suffix, so that the dialog asks
// about the very name that will be written: "amp" typed where amp.kevris exists asks before
// replacing amp.kevris, as it would for "amp.kevris".
#pragma once

#include <QString>

class QWidget;

namespace kevris::app {

// The path chosen, with `suffix` ("kevris", "pdf", "cir") where the name typed has none; empty
// when cancelled.
QString AskSavePath(QWidget* parent, const QString& suggested, const QString& filter,
                    const QString& suffix);

}  // namespace kevris::app

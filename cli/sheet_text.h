// The design sheet as text for a person reading a terminal (English, decimal point).
#pragma once

#include <string>

#include "kevris/design/sheet.h"

namespace kevris::cli {

std::string SheetText(const design::DesignSheet& sheet);

}  // namespace kevris::cli

// The design sheet window, the wire and core tables, the response plot and printing live in a
// module of their own (libkevris_sheet.so), loaded the first time one of them is asked for: the
// main window starts without Qt Charts and Qt Print Support.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>

#include "kevris/design/circuit.h"
#include "kevris/design/fields.h"
#include "kevris/design/search.h"

namespace kevris::app {

// What the module needs of the main window.
class DesignHost {
 public:
  virtual ~DesignHost() = default;
  virtual design::FieldTexts Fields() const = 0;
  // The window's language: its numbers' separator and its results' words.
  virtual design::Language WindowLanguage() const = 0;
  virtual design::DesignChoices Choices() const = 0;
  virtual void SetChoices(const design::DesignChoices& choices) = 0;
  // The design search's limits, kept with the design and saved in its file.
  virtual design::SearchLimits SearchLimits() const = 0;
  virtual void SetSearchLimits(const design::SearchLimits& limits) = 0;
  // Puts a core's Sc and So texts into Edit7 and Edit8 and makes it the sheet's core.
  virtual void UseCore(const design::CoreChoice& core) = 0;
  virtual QWidget* MainWidget() = 0;
  // The design's file name for the report's header ("Без имени" before it is saved).
  virtual QString DesignName() const = 0;
  virtual void ShowFailure(const std::exception& failure) = 0;
};

class SheetModule {
 public:
  virtual ~SheetModule() = default;
  virtual void ShowSheet() = 0;
  virtual void ShowWires() = 0;
  virtual void ShowCores() = 0;
  // «Подобрать…»: the design search on the form and the sheet's choices.
  virtual void ShowSearch() = 0;
  // After a button's calculation or an opened design: open windows show the new design.
  virtual void DesignChanged() = 0;
  // The report of the design sheet as a PDF file; throws the calculation's failure, or
  // design::MessageError when the file cannot be written.
  virtual void ExportPdf(const QString& path) = 0;
  virtual void Print() = 0;
  virtual void Retranslate() = 0;
};

// The module's one entry point.
using CreateSheetModule = SheetModule* (*)(DesignHost* host);
constexpr const char* kCreateSheetModuleSymbol = "kevris_create_sheet_module";

// Loads the module beside the program or in its installed folder; throws std::runtime_error
// when it cannot be found.
SheetModule* LoadSheetModule(DesignHost* host);

}  // namespace kevris::app

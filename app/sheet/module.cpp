// The sheet module's entry point: its windows, the PDF report and printing.
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QUrl>
#include <QtCharts/QChartView>
#include <stdexcept>

#include "report.h"
#include "sheet_module.h"
#include "sheet_window.h"
#include "tables_window.h"

namespace kevris::app {
namespace {

class Module : public SheetModule {
 public:
  explicit Module(DesignHost* host) : host_(host) {}
  ~Module() override {
    delete sheet_;
    delete wires_;
    delete cores_;
  }

  void ShowSheet() override {
    if (!sheet_) sheet_ = new SheetWindow(host_);
    sheet_->Refresh(true);
    Raise(sheet_);
  }
  void ShowWires() override {
    if (!wires_) wires_ = new WireTableWindow(host_->MainWidget());
    Raise(wires_);
  }
  void ShowCores() override {
    if (!cores_) cores_ = new CoreTableWindow(host_);
    cores_->Fill();
    Raise(cores_);
  }
  void DesignChanged() override {
    if (sheet_ && sheet_->isVisible()) sheet_->Refresh(false);
    if (cores_ && cores_->isVisible()) cores_->Fill();
  }
  void Retranslate() override {
    if (sheet_) sheet_->Retranslate();
    if (wires_) wires_->Retranslate();
    if (cores_) cores_->Retranslate();
  }

  void ExportPdf(const QString& path) override {
    QFile probe(path);
    if (!probe.open(QIODevice::WriteOnly))
      throw std::runtime_error("Cannot write '" + path.toStdString() +
                               "': " + probe.errorString().toStdString());
    probe.close();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("kevris"));
    Report(printer);
    if (QFile(path).size() == 0)
      throw std::runtime_error("Cannot write '" + path.toStdString() + "'");
  }

  void Print() override {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, host_->MainWidget());
    if (dialog.exec() == QDialog::Accepted) Report(printer);
  }

 private:
  static void Raise(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
  }

  // The report: text as text (the printer gets real glyphs), the plot as a picture.
  void Report(QPrinter& printer) {
    const design::DesignSheet sheet = design::MakeSheet(host_->Fields(), host_->Choices());
    QTextDocument document;
    QString html = SheetHtml(sheet, true);
    if (sheet.circuit && !sheet.circuit->response.empty()) {
      QChartView view(ResponseChart(*sheet.circuit));
      view.setRenderHint(QPainter::Antialiasing);
      view.resize(1000, 460);
      document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kevris:plot")),
                           view.grab().toImage());
      html += QStringLiteral("<p><img src=\"kevris:plot\" width=\"640\"></p>");
    }
    document.setHtml(html);
    document.print(&printer);
  }

  DesignHost* host_;
  QPointer<SheetWindow> sheet_;
  QPointer<WireTableWindow> wires_;
  QPointer<CoreTableWindow> cores_;
};

}  // namespace
}  // namespace kevris::app

extern "C" Q_DECL_EXPORT kevris::app::SheetModule* kevris_create_sheet_module(
    kevris::app::DesignHost* host) {
  return new kevris::app::Module(host);
}

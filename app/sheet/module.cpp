// The sheet module's entry point: its windows, the PDF report and printing.
#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QtCharts/QChartView>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "coil_drawing.h"
#include "gap_chart.h"
#include "kevris/design/design_file.h"
#include "report.h"
#include "response_chart.h"
#include "search_window.h"
#include "sheet_module.h"
#include "sheet_window.h"
#include "tables_window.h"

namespace kevris::app {
namespace {

constexpr int kPdfDotsPerInch = 1200;  // as a high-resolution printer

class Module : public SheetModule {
 public:
  explicit Module(DesignHost* host) : host_(host) {}
  ~Module() override {
    delete sheet_;
    delete wires_;
    delete cores_;
  }

  // The sheet opens even on a form it cannot be built from, saying why inside, not in a box.
  void ShowSheet() override {
    const bool first = !sheet_;
    if (first) {
      sheet_ = new SheetWindow(host_);
      AddCloseKeys(sheet_);
    }
    sheet_->Refresh(false);
    Raise(sheet_, first);
  }
  void ShowWires() override {
    const bool first = !wires_;
    if (first) {
      wires_ = new WireTableWindow(host_);
      AddCloseKeys(wires_);
    }
    Raise(wires_, first);
  }
  void ShowCores() override {
    const bool first = !cores_;
    if (first) {
      cores_ = new CoreTableWindow(host_);
      AddCloseKeys(cores_);
    }
    cores_->Fill();
    Raise(cores_, first);
  }
  void ShowSearch() override {
    const bool first = !search_;
    if (first) {
      search_ = new SearchWindow(host_);
      AddCloseKeys(search_);
    }
    search_->ShowAbout();  // the band it searches for is the sheet's as it is now
    Raise(search_, first);
  }
  void DesignChanged() override {
    if (sheet_ && sheet_->isVisible()) sheet_->Refresh(false);
    if (cores_ && cores_->isVisible()) cores_->Fill();
    if (search_) search_->DesignChanged();
  }
  void Retranslate() override {
    if (sheet_) sheet_->Retranslate();
    if (wires_) wires_->Retranslate();
    if (cores_) cores_->Retranslate();
    if (search_) search_->Retranslate();
  }

  // The report is built before anything is written (a sheet that cannot be built throws here)
  // and made whole in memory; the file is then written by the library's one rule for every
  // file kevris writes, which never replaces a device or a FIFO and leaves the old file as it
  // was on a failure.
  void ExportPdf(const QString& path) override {
    const design::DesignSheet sheet = design::MakeSheet(host_->Fields(), host_->Choices());
    design::WriteExportFile(QFile::encodeName(path).toStdString(), PdfOf(sheet, std::nullopt));
  }

  // A printer that prints to a file writes it by the same rule as the PDF export.
  void Print() override {
    const design::DesignSheet sheet = design::MakeSheet(host_->Fields(), host_->Choices());
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, host_->MainWidget());
    if (dialog.exec() != QDialog::Accepted) return;
    if (printer.outputFileName().isEmpty()) return Report(sheet, printer);
    design::WriteExportFile(QFile::encodeName(printer.outputFileName()).toStdString(),
                            PdfOf(sheet, printer.pageLayout()));
  }

 private:
  // On A4 as the PDF writer lays it out, or in the layout the print dialog set.
  std::string PdfOf(const design::DesignSheet& sheet, const std::optional<QPageLayout>& layout) {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      if (layout)
        writer.setPageLayout(*layout);
      else
        writer.setPageSize(QPageSize(QPageSize::A4));
      writer.setResolution(kPdfDotsPerInch);
      writer.setTitle(host_->DesignName());  // the design's name, as the report's header has it
      writer.setCreator(QStringLiteral("kevris"));
      Report(sheet, writer);
    }  // the writer ends the document here
    return pdf.toStdString();
  }

 private:
  // Esc and the platform's Close (Ctrl+W) close a window of the module, as a dialog's would.
  static void AddCloseKeys(QWidget* window) {
    QList<QKeySequence> keys = QKeySequence::keyBindings(QKeySequence::Close);
    for (const QKeySequence& more :
         {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)})
      if (!keys.contains(more)) keys.push_back(more);
    for (const QKeySequence& key : keys) {
      auto* shortcut = new QShortcut(key, window);
      QObject::connect(shortcut, &QShortcut::activated, window, &QWidget::close);
    }
  }

  // Opened the first time beside the main window where the screen has room (its results stay
  // in sight), else at the screen's far side from it; never larger than the screen's free area.
  void Raise(QWidget* window, bool first) {
    if (first) {
      PlaceBeside(window, host_->MainWidget());
      Cascade(window);
    }
    // A window the builder minimised comes back as it was.
    if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
  }

  // A window placed where another of the module's stands is moved down and right by a title
  // bar, so that the one behind stays in sight (the search over the sheet, say).
  void Cascade(QWidget* window) {
    const QWidget* others[] = {sheet_, wires_, cores_, search_};
    constexpr int kStep = 32;
    for (int tries = 0; tries < 4; ++tries) {
      bool covered = false;
      for (const QWidget* other : others)
        covered = covered || (other && other != window && other->isVisible() &&
                              (other->pos() - window->pos()).manhattanLength() < kStep / 2);
      if (!covered) return;
      window->move(window->pos() + QPoint(kStep, kStep));
    }
  }

  // A window narrower than this is not worth opening beside the form: it goes over it instead.
  static constexpr int kNarrowest = 420;

  static void PlaceBeside(QWidget* window, QWidget* main) {
    const QScreen* screen = main->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    // The frame adds the title bar and borders the window manager draws around the client. A
    // new window is placed before it is framed, and some window managers then shift it by its
    // title bar and border: that much more room is kept.
    const QSize frameOfMain = main->frameGeometry().size() - main->geometry().size();
    const QSize decoration = 2 * frameOfMain;
    QSize size = window->size().boundedTo(area.size() - decoration);
    // The side with more room, the window narrowed to it where it can be; on a screen with room
    // only beside a form at its edge (1366 wide), the form goes to the edge first. The main
    // window's frame is taken as it will be: a window manager may answer the move later.
    QRect mainFrame = main->frameGeometry();
    const auto roomBeside = [&] {
      return std::max(area.right() - mainFrame.right(), mainFrame.left() - area.left()) -
             decoration.width();
    };
    if (roomBeside() < kNarrowest &&
        area.width() - mainFrame.width() - decoration.width() >= kNarrowest) {
      mainFrame.moveLeft(area.left());
      main->move(mainFrame.topLeft());
    }
    const int right = area.right() - mainFrame.right(), left = mainFrame.left() - area.left();
    const int room = roomBeside();
    const bool beside = room >= kNarrowest;
    if (beside && size.width() > room) {
      // Narrowed to one column, it takes the screen's height instead.
      size = QSize(room, area.height() - decoration.height());
    }
    window->resize(size);
    const int width = size.width() + decoration.width();
    const int height = size.height() + decoration.height();
    const int x = !beside         ? std::max(area.left(), area.right() + 1 - width)
                  : right >= left ? mainFrame.right() + 1
                                  : mainFrame.left() - width;
    const int y =
        std::clamp(mainFrame.top(), area.top(), std::max(area.top(), area.bottom() + 1 - height));
    window->move(x, y);
  }

  // The report: text as text (the printer gets real glyphs), the plot as a picture.
  void Report(const design::DesignSheet& sheet, QPagedPaintDevice& device) const {
    QTextDocument document;
    // A size that keeps a whole design on two A4 pages and reads as a datasheet does.
    QFont font = document.defaultFont();
    font.setPointSizeF(kReportPointSize);
    document.setDefaultFont(font);
    QString html = SheetHtml(sheet, true, host_->WindowLanguage());
    // After the title: whose design, when, on which core.
    const qsizetype title = html.indexOf(QStringLiteral("</h2>"));
    html.insert(title < 0 ? 0 : title + 5,
                ReportHeaderHtml(sheet, host_->DesignName(), QDate::currentDate()) +
                    OutOfDateHtml(host_->Fields()));
    if (sheet.circuit) {
      document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kevris:coil")),
                           CoilImage(sheet));
      html += WindingInstructionHtml(sheet, QStringLiteral("kevris:coil"), kWidestPlot,
                                     host_->WindowLanguage());
    }
    document.setHtml(html);
    Paginate(document, device);
    if (sheet.circuit && !sheet.circuit->response.empty()) {
      QChartView view(ResponseChart(*sheet.circuit, sheet.fields.format, false));
      view.setRenderHint(QPainter::Antialiasing);
      view.resize(kPlotWidth, kPlotHeight);
      document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kevris:plot")),
                           view.grab().toImage());
      html +=
          QStringLiteral("<p><img src=\"kevris:plot\" width=\"%1\"></p>").arg(PlotWidth(document));
      document.setHtml(html);
      Paginate(document, device);
    }
    // A single-ended core's L1 against its gap, small, after the response.
    if (sheet.circuit) {
      if (QChart* gap = GapChart(sheet.circuit->magnetics, sheet.fields.format)) {
        QChartView view(gap);
        view.setRenderHint(QPainter::Antialiasing);
        view.resize(kPlotWidth, kGapPlotHeight);
        document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("kevris:gap")),
                             view.grab().toImage());
        html += QStringLiteral("<p><img src=\"kevris:gap\" width=\"%1\"></p>")
                    .arg(kNarrowestPlot * 3 / 2);
        document.setHtml(html);
        Paginate(document, device);
      }
    }
    document.print(&device);
  }

  // The coil's cross-section at twice the size it is printed, its key in the report's type.
  static QImage CoilImage(const design::DesignSheet& sheet) {
    QImage image(2 * kWidestPlot, 2 * kCoilHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(2 * kReportPointSize * 96 / 72));
    painter.setFont(font);
    DrawCoilCrossSection(painter, QRectF(image.rect()).adjusted(8, 8, -8, -8), *sheet.circuit,
                         sheet.circuitInputs, sheet.fields.format, Qt::black);
    return image;
  }
  static constexpr int kCoilHeight = 190;

  // The plot's picture, and the widths it is shown at: the page's width where the last page has
  // the room, else narrower down to a width still read with ease, else the page's width on a page
  // of its own.
  static constexpr int kPlotWidth = 1000, kPlotHeight = 380, kGapPlotHeight = 300;
  static constexpr qreal kReportPointSize = 8.0;
  static constexpr int kWidestPlot = 640, kNarrowestPlot = 320;  // 8.5 cm on an A4 page
  static int PlotWidth(const QTextDocument& document) {
    const qreal pageHeight = document.pageSize().height();
    const qreal bottom = document.rootFrame()->frameFormat().bottomMargin();
    const QRectF last = document.documentLayout()->blockBoundingRect(document.lastBlock());
    const qreal pageEnd = (std::floor(last.top() / pageHeight) + 1) * pageHeight - bottom;
    constexpr qreal kParagraphMargins = 16;
    const qreal room = pageEnd - last.bottom() - kParagraphMargins;
    const int fits = static_cast<int>(room * kPlotWidth / kPlotHeight);
    return fits >= kNarrowestPlot ? std::min(fits, kWidestPlot) : kWidestPlot;
  }

  // Pages of the device's paint area (at the screen's dots, as the document lays out), with a
  // 1.5 cm margin; a heading that would end a page, without lines of its own after it, starts
  // the next one.
  static void Paginate(QTextDocument& document, const QPagedPaintDevice& device) {
    constexpr qreal kSourceDpi = 96, kMargin_cm = 1.5, kLinesKept = 3;
    const QRectF paint = device.pageLayout().paintRect(QPageLayout::Inch);
    document.setPageSize(QSizeF(paint.width() * kSourceDpi, paint.height() * kSourceDpi));
    QTextFrameFormat root = document.rootFrame()->frameFormat();
    root.setMargin(kMargin_cm / 2.54 * kSourceDpi);
    document.rootFrame()->setFrameFormat(root);
    const qreal pageHeight = document.pageSize().height();
    const qreal bottom = root.bottomMargin();
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      if (block.blockFormat().headingLevel() < 2) continue;
      const QRectF heading = layout->blockBoundingRect(block);
      const qreal lineHeight = heading.height();
      const qreal pageEnd = (std::floor(heading.top() / pageHeight) + 1) * pageHeight - bottom;
      if (heading.bottom() + kLinesKept * lineHeight > pageEnd) {
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
      }
    }
  }

  DesignHost* host_;
  QPointer<SheetWindow> sheet_;
  QPointer<WireTableWindow> wires_;
  QPointer<CoreTableWindow> cores_;
  QPointer<SearchWindow> search_;
};

}  // namespace
}  // namespace kevris::app

extern "C" Q_DECL_EXPORT kevris::app::SheetModule* kevris_create_sheet_module(
    kevris::app::DesignHost* host) {
  return new kevris::app::Module(host);
}

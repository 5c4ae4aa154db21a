#include "Unit1.h"

#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <limits>
#include <string>

#include "toolkit.h"

namespace {

// A form file gives fonts in points, but the layout is drawn in pixels: each control's character
// height is the dynamic property "fontPixelSize" in Unit1.ui (the web page reads it too).
constexpr int kWindowFontPixels = 16;

std::string Text(const QLineEdit* edit) { return edit->text().toStdString(); }

// A result shows from its first character, as an edit control does when its text is set; Qt
// would otherwise leave the cursor at the end and scroll a long result out of view.
void Show(QLineEdit* edit, const std::string& text) {
  edit->setText(QString::fromStdString(text));
  edit->setCursorPosition(0);
}

QFont WindowFont() {
  QFont windowFont(QStringLiteral("Arial"));
  windowFont.setPixelSize(kWindowFontPixels);
  return windowFont;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
  // The window font first, so that the controls are made with it and no font of a size the
  // window never shows is loaded on the way.
  setFont(WindowFont());
  setupUi(this);
  setFont(WindowFont());
  for (QWidget* control : findChildren<QWidget*>()) {
    const QVariant pixels = control->property("fontPixelSize");
    if (!pixels.isValid() || pixels.toInt() == kWindowFontPixels) continue;
    QFont controlFont = control->font();
    controlFont.setPixelSize(pixels.toInt());
    control->setFont(controlFont);
  }
  for (QLabel* label : findChildren<QLabel*>()) label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FitLabels();
  for (const kevris::design::FieldInfo& info : kevris::design::FieldTable()) {
    // An edit field takes any length of text: a long paste must not be cut to another text.
    EditField(info.field)->setMaxLength(std::numeric_limits<int>::max());
  }
  // Enter and keypad Enter press the focused button, as Space does.
  Button1->installEventFilter(this);
  Button2->installEventFilter(this);

  // The background is the system's button-face colour.
  QPalette background = palette();
  background.setColor(QPalette::Window, background.color(QPalette::Button));
  setPalette(background);
  setAutoFillBackground(true);

  move(kLeft, kTop);

  kevris::toolkit::ConnectClick(Button1, this, &TForm1::Button1Click);
  kevris::toolkit::ConnectClick(Button2, this, &TForm1::Button2Click);
}

void TForm1::FitLabels() {
  // Before the window is first shown the fit waits for its first frame: measuring the labels
  // loads the bold faces, which the first paint loads anyway once the window is on the screen.
  if (isVisible()) {
    WidenLabels();
  } else if (!fitWaiting_) {
    fitWaiting_ = true;
    kevris::toolkit::AfterFirstFrame(this, [this] {
      fitWaiting_ = false;
      WidenLabels();
    });
  }
}

void TForm1::WidenLabels() {
  // Labels draw their text from the top left and size themselves to it: widen one where this
  // machine's font (or the language) runs wider than the layout allows.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->sizeHint().width() > label->width())
      label->resize(label->sizeHint().width(), label->height());
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (button != nullptr && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
      button->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

kevris::design::FieldTexts TForm1::Fields() const {
  kevris::design::FieldTexts fields;
  fields.format = format_;
  for (const kevris::design::FieldInfo& info : kevris::design::FieldTable())
    fields[info.field] = Text(EditField(info.field));
  return fields;
}

void TForm1::SetFields(const kevris::design::FieldTexts& fields) {
  for (const kevris::design::FieldInfo& info : kevris::design::FieldTable())
    Show(EditField(info.field), fields[info.field]);
}

void TForm1::Retranslate() {
  const kevris::design::FieldTexts fields = Fields();
  retranslateUi(this);
  SetFields(fields);
  FitLabels();
}

QLineEdit* TForm1::EditField(kevris::Field field) const {
  QLineEdit* const fields[] = {nullptr, Edit1,  Edit2,  Edit3,  Edit4,  Edit5,
                               Edit6,   Edit7,  Edit8,  Edit9,  Edit10, Edit11,
                               Edit12,  Edit13, Edit14, Edit15, Edit16, Edit17};
  return fields[static_cast<int>(field)];
}

void TForm1::Button1Click() {
  kevris::design::FieldTexts fields = Fields();
  kevris::design::PressCore(fields, [this](kevris::Field field, const std::string& text) {
    Show(EditField(field), kevris::design::ResultWordsIn(field, text, words_));
  });
  emit Calculated();
}

void TForm1::Button2Click() {
  kevris::design::FieldTexts fields = Fields();
  kevris::design::PressWindings(fields, [this](kevris::Field field, const std::string& text) {
    Show(EditField(field), kevris::design::ResultWordsIn(field, text, words_));
  });
  emit Calculated();
}

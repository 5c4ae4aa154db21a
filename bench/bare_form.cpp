// The reference for the start-up benchmark: the same form, widgets and fonts in a bare Qt 6
// window, without the menu bar and what stands behind it.
#include <QApplication>

#include "Unit1.h"

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TForm1 form;
  form.show();
  return QApplication::exec();
}

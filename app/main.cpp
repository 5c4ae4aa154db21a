// kevris: output transformer calculator for valve amplifiers.
#include "Unit1.h"
#include "kevris/number_text.h"
#include "toolkit.h"

int main(int argc, char** argv) {
  // No floating-point mode to set: every arithmetic step is emulated and checked in software.
  // The separator starts as the user's locale has it...
  kevris::SetDecimalSeparator(kevris::LocaleDecimalSeparator());
  kevris::toolkit::Application application(argc, argv);
  // ...and is forced to a decimal comma for the whole run: the window's hints are written with
  // one, and the right button must read back what the left one wrote whatever the locale.
  // Nothing re-reads the locale later, not even when the system settings change.
  kevris::SetDecimalSeparator(',');

  application.Initialize();
  TForm1* form1 = nullptr;
  application.CreateForm(form1);
  return application.Run();
}

// The main window's help commands: "&Help Contents", "&FAQ" and the toolbar's Help button.

#include "app/main_window.h"

void Form1::connectHelp() {
    // The help window is wired here; until then the help commands stay disabled.
}

void Form1::openHelp(const QString& /*topic*/) {}

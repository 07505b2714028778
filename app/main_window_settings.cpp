// The main window's settings commands: "&Options" > "&Setting", "&Printing", "&Label
// sheets", the bottom row's Settings button and the toolbar's Settings button open the one
// settings dialog on their tab.

#include "app/main_window.h"

void Form1::connectSettings() {
    // The settings dialog is wired here; until then its commands stay disabled.
}

void Form1::openSettings(int /*tab*/) {}

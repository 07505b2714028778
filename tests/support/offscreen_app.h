#pragma once
// The one application of a test program of windows.

namespace testing_support {

// Makes the widget application of the whole test program, once; a program that has one
// keeps it. It runs offscreen on a screen of 1920 x 1080 at 96 dpi, as a desktop's (the
// plugin's own screen is smaller than the main window).
void ensureWidgetApplication(const char* name);

} // namespace testing_support

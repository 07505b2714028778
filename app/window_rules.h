#pragma once
// Geometry and colour rules of the main window, free of widgets.

namespace window_rules {

// Where the window goes on a screen whose working area is smaller than the window.
struct ScreenFit {
    bool hideStatusBar = false;
    bool moveAndResize = false; // top and height below apply
    int top = 0;
    int height = 0; // outer height
    bool maximise = false;
};
ScreenFit fitToScreen(int windowHeight, int windowWidth, int statusBarHeight, int workHeight,
                      int workWidth);

// Left of the central panel after a resize, in window coordinates: back at `homeLeft` while
// its right edge stays within 90 % of the window's width, else centred in the room right of
// the toolbar.
int panelLeft(int windowWidth, int toolbarWidth, int currentLeft, int panelWidth, int homeLeft);

// The narrowest window whose panel, placed by panelLeft(), stays clear of the toolbar.
int minimumWidth(int toolbarWidth, int panelWidth);

} // namespace window_rules

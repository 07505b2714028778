#include "app/window_rules.h"

#include <cmath>

namespace window_rules {

ScreenFit fitToScreen(int windowHeight, int windowWidth, int statusBarHeight, int workHeight,
                      int workWidth) {
    ScreenFit fit;
    if (windowHeight > workHeight) {
        fit.hideStatusBar = windowHeight > workHeight + statusBarHeight;
        fit.moveAndResize = true;
        fit.top = -5;
        fit.height = static_cast<int>(std::lround(workHeight * 1.04));
    }
    fit.maximise = windowWidth > workWidth;
    return fit;
}

int panelLeft(int windowWidth, int toolbarWidth, int currentLeft, int panelWidth, int homeLeft) {
    if (currentLeft + panelWidth <= 0.9 * windowWidth)
        return homeLeft;
    return static_cast<int>(
        std::lround(toolbarWidth + (0.98 * windowWidth - toolbarWidth - panelWidth) / 2));
}

int minimumWidth(int toolbarWidth, int panelWidth) {
    // Centred right of the toolbar, the panel's left is the toolbar's width plus half of
    // 0.98 x width - toolbar - panel: not less while that is not negative.
    int width = static_cast<int>(std::ceil((toolbarWidth + panelWidth) / 0.98));
    while (panelLeft(width, toolbarWidth, toolbarWidth, panelWidth, toolbarWidth) < toolbarWidth)
        ++width;
    return width;
}

} // namespace window_rules

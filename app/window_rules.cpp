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

} // namespace window_rules

#pragma once
// The main window's three colour themes.

#include <QColor>
#include <QString>

namespace themes {

enum class Theme { Blue = 0, Green = 1, Gray = 2 };

struct Colors {
    bool picture;    // the background picture over `window` (Blue only)
    QColor window;   // window background, and the colour under the picture
    QColor fallback; // window background when the picture cannot be loaded
    QColor panel;    // central panel
    QColor groups;   // the three numbered group boxes
    QColor statusBar;
};

Colors colorsOf(Theme t);

// The theme of a stored number: 1 Green, 2 Gray, anything else Blue.
Theme themeFromNumber(int number);
inline QString storeText(Theme t) {
    return QString::number(static_cast<int>(t));
}

// Name of the background picture in the application folder.
inline constexpr const char* kPictureFile = "fond.jpg";

} // namespace themes

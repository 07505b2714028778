#pragma once
// The main window's three colour themes.

#include "settings/settings_record.h"

#include <QColor>
#include <QString>

namespace themes {

using Theme = settings::Theme;

struct Colors {
    bool picture;    // the background picture over `window` (Blue only)
    QColor window;   // window background, and the colour under the picture
    QColor fallback; // window background when the picture cannot be loaded
    QColor panel;    // central panel
    QColor groups;   // the three numbered group boxes
    QColor statusBar;
};

Colors colorsOf(Theme t);

// Name of the background picture in the application folder.
inline constexpr const char* kPictureFile = "fond.jpg";

} // namespace themes

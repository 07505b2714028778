#include "app/themes.h"

namespace themes {

// Gives each theme its colour set: Green and Gray return their own, while Blue, and any value
// outside the enum, falls through to the last return, the only set with the picture.
Colors colorsOf(Theme t) {
    const QColor silver(0xC0, 0xC0, 0xC0);
    const QColor whiteSmoke(0xF5, 0xF5, 0xF5);
    const QColor darkGray(0xA9, 0xA9, 0xA9);
    switch (t) {
    case Theme::Green:
        return {false,   QColor(0x8F, 0xBC, 0x8F), QColor(0x8F, 0xBC, 0x8F), silver, whiteSmoke,
                darkGray};
    case Theme::Gray:
        return {false,  QColor(0x70, 0x80, 0x90), QColor(0x70, 0x80, 0x90),
                silver, QColor(239, 232, 216),    Qt::white};
    case Theme::Blue:
        break;
    }
    return {true, Qt::white, QColor(0xAD, 0xD8, 0xE6), silver, whiteSmoke, darkGray};
}

} // namespace themes

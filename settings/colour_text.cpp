/*
 * Converts between colour texts and Qt colours using the settings' number-text colour rule.
 */
#include "settings/colour_text.h"

#include "settings/number_text.h"

namespace settings {

QColor colourFromText(QStringView text) {
    return QColor::fromRgba(argbFromText(text));
}

QString colourText(const QColor& colour) {
    return wholeText(static_cast<qint32>(colour.rgba()));
}

} // namespace settings

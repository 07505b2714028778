#pragma once
// The settings' colour texts as Qt colours, for the programs that draw with Qt Gui.

#include <QColor>
#include <QString>
#include <QStringView>

namespace settings {

// The colour of a colour text (argbFromText: the signed 32-bit ARGB value as a whole
// number; any other text is opaque black), and the text of a colour.
QColor colourFromText(QStringView text);
QString colourText(const QColor& colour);

} // namespace settings

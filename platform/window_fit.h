#pragma once
// Fitting windows the program sizes itself (the print preview, message boxes) to the
// screen and to their content. Free of widgets.

#include <QFont>
#include <QSize>
#include <QString>

namespace platform {

struct PreviewFit {
    QSize size;              // the window's size
    bool zoomToPage = false; // true: show the whole page instead of the wanted zoom
};

// The print preview keeps its wanted size where it fits the screen's `available` area;
// otherwise each side is capped to that area and the page is zoomed to fit the window.
PreviewFit fitPreview(QSize wanted, QSize available);

// The width a message box needs so that the window manager shows `title` whole: the
// title's width in `titleFont` plus room for the window's icon and buttons.
int titleWidth(const QString& title, const QFont& titleFont);

} // namespace platform

#pragma once
// What the picture tool's drawings share: the palette, strokes, a page, a row of bars, and
// writing an image.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QString>

namespace pictures {

inline const QColor kInk(0x2B, 0x3A, 0x4A);
inline const QColor kBlue(0x2F, 0x6F, 0xB5);
inline const QColor kGreen(0x2E, 0x8B, 0x57);
inline const QColor kPaper(0xFA, 0xFB, 0xFC);

// A round-ended stroke of colour `c`, `w` wide.
QPen pen(const QColor& c, double w);
// A sheet of paper with an ink outline.
void page(QPainter& p, const QRectF& r);
// A short row of bars with its top left at (x, y), `h` high.
void bars(QPainter& p, double x, double y, double h, double scale = 1);
// Writes `image`, saying on standard error when it cannot.
void write(const QImage& image, const QString& path);

// The about window's logo and picture into the folder `img` (ending in "/").
void writeAboutPictures(const QString& img);
// The main window's background picture.
void writeBackground(const QString& path);

} // namespace pictures

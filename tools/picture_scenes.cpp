// The picture tool's larger drawings: the about window's logo and picture, and the main
// window's background. Built with make_pictures.cpp (see there).

#include "picture_kit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace pictures {

// Round caps and joins: line ends and corners are rounded rather than square.
QPen pen(const QColor& c, double w) {
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Leaves the ink pen and the paper brush set, so a caller that wants others afterwards must set
// its own.
void page(QPainter& p, const QRectF& r) {
    p.setPen(pen(kInk, 4));
    p.setBrush(kPaper);
    p.drawRoundedRect(r, 4, 4);
}

void bars(QPainter& p, double x, double y, double h, double scale) {
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // Even indices are bars and odd ones gaps; every entry is followed by a further 1.5 of space,
    // and all of it is multiplied by scale. Six bars are drawn, and the last ends 41 × scale to
    // the right of x, about 34.9 units at scale 0.85.
    const double widths[] = {3, 1.5, 1.5, 4, 1.5, 3, 1.5, 1.5, 4, 1.5, 3};
    double at = x;
    for (int i = 0; i < 11; ++i) {
        if (i % 2 == 0)
            p.drawRect(QRectF(at, y, widths[i] * scale, h));
        at += (widths[i] + 1.5) * scale;
    }
}

void write(const QImage& image, const QString& path) {
    // QImage::save picks the format from the file's suffix; a failure is reported and the run goes
    // on.
    if (!image.save(path))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

void writeAboutPictures(const QString& img) {
    // The about window: the logo (a label with its bars and the quill) and a picture of a
    // printed sheet of labels. Both are drawn on a transparent ground, three times as large
    // as shown, and scaled down smoothly.
    const auto scene = [](int w, int h, const std::function<void(QPainter&)>& draw) {
        // The canvas is three times the final size, for example 486 x 276 for the 162 x 92 logo,
        // and is then scaled down to w x h.
        QImage big(w * 3, h * 3, QImage::Format_ARGB32_Premultiplied);
        big.fill(Qt::transparent);
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(3, 3);
        draw(p);
        p.end();
        return big.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    // Puts the nib at tip and scales the feather by size / 100; before scaling it reaches 96 units
    // above the nib and 52 to the right. Pen widths scale too, so with size 74 the 3-wide outline
    // becomes 2.22 units. save and restore give the caller back its transform, pen and brush.
    const auto quill = [](QPainter& p, const QPointF& tip, double size) {
        p.save();
        p.translate(tip);
        p.scale(size / 100, size / 100);
        p.setPen(pen(kBlue, 3));
        p.setBrush(QColor(0x8F, 0xC1, 0xEA));
        QPainterPath feather;
        feather.moveTo(0, 0);
        feather.cubicTo(4, -38, 22, -70, 52, -96);
        feather.cubicTo(46, -56, 30, -26, 0, 0);
        p.drawPath(feather);
        p.setPen(pen(kBlue, 2));
        // The shaft runs from the nib up into the feather.
        p.drawLine(QPointF(0, 0), QPointF(30, -56));
        p.restore();
    };
    write(scene(162, 92,
                [&](QPainter& p) {
                    // A label with a hole, like the ones hung on goods.
                    QPainterPath tag;
                    tag.addRoundedRect(QRectF(6, 10, 128, 72), 10, 10);
                    QPainterPath hole;
                    hole.addEllipse(QPointF(20, 46), 5, 5);
                    p.setPen(pen(kInk, 3));
                    p.setBrush(kPaper);
                    // Subtracting the hole from the tag leaves a real gap in the filled shape, so
                    // the transparent ground shows through it.
                    p.drawPath(tag.subtracted(hole));
                    // At scale 2 the bars are 82 units wide, from x = 34 to 116, within the tag's
                    // right edge at 134.
                    bars(p, 34, 20, 44, 2.0);
                    p.setPen(kInk);
                    QFont f(QStringLiteral("DejaVu Sans Mono"));
                    f.setPixelSize(9);
                    p.setFont(f);
                    p.drawText(QRectF(30, 66, 90, 12), Qt::AlignCenter,
                               QStringLiteral("5 901234 123457"));
                    // With size 74 the feather reaches to about x = 156 and y = 15, inside the 162
                    // x 92 scene.
                    quill(p, QPointF(118, 86), 74);
                }),
          img + QStringLiteral("about_logo.png"));
    write(scene(199, 193,
                [&](QPainter& p) {
                    // A sheet of labels, a little turned, with a shadow.
                    p.translate(100, 98);
                    p.rotate(-6);
                    const QRectF sheet(-62, -84, 124, 168);
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor(0, 0, 0, 40));
                    // The shadow is the same rectangle moved 4 right and 5 down and drawn first at
                    // low alpha, so the sheet covers most of it.
                    p.drawRoundedRect(sheet.translated(4, 5), 3, 3);
                    p.setPen(pen(QColor(0xB0, 0xBC, 0xC8), 1.5));
                    p.setBrush(Qt::white);
                    p.drawRoundedRect(sheet, 3, 3);
                    QFont f(QStringLiteral("DejaVu Sans"));
                    f.setPixelSize(5);
                    p.setFont(f);
                    for (int row = 0; row < 5; ++row) {
                        for (int col = 0; col < 2; ++col) {
                            // Two columns at x = -55 and 1 and five rows 31.5 apart from y = -77;
                            // the last row spans 49 to 77, inside the sheet's bottom edge at 84.
                            const QRectF label(-55 + col * 56, -77 + row * 31.5, 54, 28);
                            p.setPen(pen(QColor(0xC8, 0xD2, 0xDC), 1));
                            // Only the label in row 1, column 1, numbered 104, is tinted.
                            p.setBrush(row == 1 && col == 1 ? QColor(0xFF, 0xF6, 0xD8) : kPaper);
                            p.drawRoundedRect(label, 4, 4);
                            bars(p, label.left() + 10, label.top() + 5, 14, 0.62);
                            p.setPen(kInk);
                            p.drawText(QRectF(label.left(), label.top() + 19, label.width(), 7),
                                       Qt::AlignCenter,
                                       QStringLiteral("QM-%1").arg(row * 2 + col + 101));
                        }
                    }
                    p.resetTransform();
                    p.scale(3, 3); // the scene's own scale, undone by resetTransform()
                    // The quill is drawn upright in scene coordinates, unaffected by the sheet's
                    // turn.
                    quill(p, QPointF(150, 150), 86);
                }),
          img + QStringLiteral("about_picture.png"));
}

void writeBackground(const QString& path) {
    // The background: a calm, light sky with soft bands, pale enough for dark text.
    QImage back(900, 700, QImage::Format_RGB32);
    // RGB32 has no alpha, as JPEG has none; the image is not cleared first because the sky
    // gradient below fills every pixel.
    QPainter p(&back);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 700);
    sky.setColorAt(0, QColor(0xEE, 0xF4, 0xFA));
    sky.setColorAt(1, QColor(0xD5, 0xE5, 0xF2));
    p.fillRect(back.rect(), sky);
    // Five bands with bases at 380, 450, 520, 590 and 660, each filled down to the bottom edge;
    // they overlap, and with alpha rising from 36 to 60 the lower part grows steadily deeper.
    for (int i = 0; i < 5; ++i) {
        QPainterPath wave;
        const double base = 380 + i * 70;
        wave.moveTo(0, base);
        // For i = 0 the curve runs from (0, 380) through the controls (250, 310) and (600, 440) to
        // (900, 350); the control points move closer to the base as i grows, so lower bands are
        // flatter.
        wave.cubicTo(250, base - 70 + i * 8, 600, base + 60 - i * 6, 900, base - 30);
        wave.lineTo(900, 700);
        wave.lineTo(0, 700);
        wave.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xB8, 0xD0, 0xE6, 36 + i * 6));
        p.drawPath(wave);
    }
    // A white glow centred at (180, 120) fades to clear over a radius of 320 and lightens the
    // top-left corner.
    QRadialGradient glow(QPointF(180, 120), 320);
    glow.setColorAt(0, QColor(255, 255, 255, 150));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(back.rect(), glow);
    p.end();
    // Saved as JPEG at quality 85; a failure is only reported.
    if (!back.save(path, "JPG", 85))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace pictures

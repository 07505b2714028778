// Draws the program's icons and its background picture with QPainter, so every picture
// Quillmark ships is its own (the about window's pictures and the background are in
// picture_scenes.cpp). Build and run by hand after changing a drawing:
//
//   g++ -std=c++20 -fPIC tools/make_pictures.cpp tools/picture_scenes.cpp $(pkg-config --cflags
//   --libs Qt6Gui Qt6Svg) \
//       -o /tmp/make_pictures && QT_QPA_PLATFORM=offscreen /tmp/make_pictures resources
//
// Writes resources/images/*.png, resources/fond.jpg and the desktop icons in
// resources/icons/hicolor/.

#include "picture_kit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>
#include <functional>

using namespace pictures;

namespace {

// The name of the program's icon in the desktop's icon themes (its application id).
constexpr const char* kDesktopIcon = "org.example.quillmark";

// Draws in a 100 x 100 space, rendered large and scaled down smoothly.
QImage icon(int size, const std::function<void(QPainter&)>& draw) {
    // Renders at four or eight times the 100-unit space, then shrinks with smooth filtering. For
    // size 32 the canvas is 400 x 400 pixels; for 512 it is 800 x 800, so every size used here, up
    // to 512, is reduced rather than enlarged.
    const int scale = size > 100 ? 8 : 4; // never scaled up
    QImage big(100 * scale, 100 * scale, QImage::Format_ARGB32_Premultiplied);
    // The canvas starts fully transparent, so only what draw paints ends up opaque.
    big.fill(Qt::transparent);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    // The scale makes the drawing's 100 units fill the whole canvas, so draw functions never see
    // the pixel size.
    p.scale(scale, scale);
    draw(p);
    p.end();
    // Ignoring the aspect ratio changes nothing here, because the canvas and the target are both
    // square.
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The same drawing as a scalable picture of 100 x 100 units.
void writeSvg(const std::function<void(QPainter&)>& draw, const QString& path) {
    // The SVG is collected in memory first, so its text can be edited before it reaches the file.
    QBuffer buffer;
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(QSize(100, 100));
    // Size and view box are both 100 units, matching the coordinates every draw function uses;
    // unlike icon(), no scale is applied to the painter.
    svg.setViewBox(QRectF(0, 0, 100, 100));
    svg.setTitle(QStringLiteral("Quillmark"));
    QPainter p(&svg);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p);
    p.end();
    // Qt gives the size in millimetres; icon themes expect pixels.
    QString text = QString::fromUtf8(buffer.data());
    // Replaces every millimetre width and height pair with a plain 100 by 100 and leaves the view
    // box as it is.
    text.replace(QRegularExpression(QStringLiteral("width=\"[0-9.]+mm\" height=\"[0-9.]+mm\"")),
                 QStringLiteral("width=\"100\" height=\"100\""));
    // Creates the parent folders, since the scalable folder under hicolor is made nowhere else.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failure is only reported; the caller goes on with the remaining pictures.
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A cog with a hole, filled grey with an ink outline, used for the settings icon.
void gear(QPainter& p) {
    QPainterPath path;
    const QPointF c(50, 50);
    // Sixteen steps of π/8 around the centre alternate radius 42 and radius 32. Each step adds two
    // points π/16 on either side of its angle, so the outline runs flat across a tooth top, drops
    // straight in to the root, runs flat again and climbs, giving eight teeth.
    for (int i = 0; i < 16; ++i) {
        const double a = i * M_PI / 8;
        const double r = (i % 2 == 0) ? 42 : 32;
        const double a0 = a - M_PI / 16, a1 = a + M_PI / 16;
        const QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
        const QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
        // The first point starts the subpath and later ones continue it; closeSubpath joins the
        // last root point back to the first tooth.
        if (i == 0)
            path.moveTo(p0);
        else
            path.lineTo(p0);
        path.lineTo(p1);
    }
    path.closeSubpath();
    // The circle is added to the same path, and with QPainterPath's default odd-even fill its
    // inside is left unfilled, so the centre shows as a hole.
    path.addEllipse(c, 13, 13);
    p.setPen(pen(kInk, 3));
    p.setBrush(QColor(0x8A, 0x9B, 0xAE));
    p.drawPath(path);
}

// A ruled page with a coloured band carrying one white letter; the two spreadsheet icons differ
// only in band colour and letter.
void sheet(QPainter& p, const QColor& band, const char* letter) {
    page(p, QRectF(14, 8, 72, 84));
    p.setPen(pen(QColor(0xB0, 0xBC, 0xC8), 2));
    // Five rules, at y = 36, 48, 60, 72 and 84.
    for (int y = 36; y <= 84; y += 12)
        p.drawLine(QPointF(20, y), QPointF(80, y));
    p.drawLine(QPointF(44, 30), QPointF(44, 86));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    // The band is drawn after the rules and overhangs the page's left edge, covering the top left
    // of the grid.
    p.drawRoundedRect(QRectF(4, 14, 46, 40), 5, 5);
    p.setPen(Qt::white);
    // The font is asked for by name; where it is not installed Qt substitutes another, and the
    // letter looks different.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(30);
    f.setBold(true);
    p.setFont(f);
    // The letter is read as Latin-1, and each caller passes a one-character ASCII string.
    p.drawText(QRectF(4, 14, 46, 40), Qt::AlignCenter, QString::fromLatin1(letter));
}

// Drawn back to front: the input paper, the body over it, then the output paper over the body, so
// each layer hides part of the one before.
void printer(QPainter& p) {
    page(p, QRectF(28, 8, 44, 34));
    p.setPen(pen(kInk, 4));
    p.setBrush(QColor(0x8A, 0x9B, 0xAE));
    p.drawRoundedRect(QRectF(8, 36, 84, 36), 8, 8);
    page(p, QRectF(26, 60, 48, 32));
    // bars() leaves the pen off and the brush ink, so the light's brush and pen are set again
    // after it.
    bars(p, 32, 66, 18, 0.85);
    p.setBrush(kGreen);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(80, 46), 4, 4);
}

// The program's own picture: a label with bars and a quill.
void application(QPainter& p) {
    // The label is filled and outlined in two passes over the same rounded rectangle: first paper
    // with no pen, then the ink stroke with no brush.
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(6, 10, 88, 80), 10, 10);
    p.setPen(pen(kInk, 4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(6, 10, 88, 80), 10, 10);
    // At scale 1.6 the bars are 41 × 1.6 = 65.6 units wide, so from x = 16 they end at 81.6,
    // inside the label's right edge at 94.
    bars(p, 16, 24, 52, 1.6);
    // the quill
    p.setPen(pen(kBlue, 3));
    p.setBrush(QColor(0x8F, 0xC1, 0xEA));
    QPainterPath feather;
    // Two cubic curves run from the nib at (58, 86) up to the tip at (96, 4) and back along a
    // different bow, closing a leaf shape that is filled and outlined in one drawPath.
    feather.moveTo(58, 86);
    feather.cubicTo(60, 50, 74, 24, 96, 4);
    feather.cubicTo(92, 34, 80, 60, 58, 86);
    p.drawPath(feather);
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    // The output folder is the first argument, or "resources" relative to the working directory;
    // further arguments are ignored.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("resources");
    // Only the images folder is made here; the hicolor folders are made in the loop below and by
    // writeSvg.
    QDir().mkpath(out + QStringLiteral("/images"));
    const QString img = out + QStringLiteral("/images/");

    // Each write() renders with icon() at the given pixel size and saves a PNG, the format Qt
    // picks from the .png suffix.
    write(icon(32, gear), img + QStringLiteral("settings.png"));
    write(icon(32,
               [](QPainter& p) {
                   page(p, QRectF(8, 12, 84, 76));
                   p.setPen(pen(kInk, 3));
                   // Rules at y = 31, 50 and 69; the next step, 88, fails the test and is the
                   // page's bottom edge in any case.
                   for (int y = 31; y < 88; y += 19)
                       p.drawLine(QPointF(8, y), QPointF(92, y));
                   p.drawLine(QPointF(36, 12), QPointF(36, 88));
                   p.setBrush(kBlue);
                   p.setPen(Qt::NoPen);
                   // The header band is painted over the top of the ruled grid, covering the upper
                   // end of the vertical rule.
                   p.drawRect(QRectF(10, 14, 80, 15));
                   // One row of bars in each of the three body rows, to the right of the vertical
                   // rule at x = 36.
                   bars(p, 42, 36, 12, 0.7);
                   bars(p, 42, 55, 12, 0.7);
                   bars(p, 42, 74, 12, 0.7);
               }),
          img + QStringLiteral("datasheet.png"));
    // The excel and calc icons share sheet() and differ only in the band colour and the letter.
    write(icon(32, [](QPainter& p) { sheet(p, QColor(0x21, 0x73, 0x46), "X"); }),
          img + QStringLiteral("excel.png"));
    write(icon(32, [](QPainter& p) { sheet(p, QColor(0x18, 0xA3, 0x03), "C"); }),
          img + QStringLiteral("calc.png"));
    write(icon(32,
               [](QPainter& p) {
                   page(p, QRectF(10, 6, 60, 80));
                   bars(p, 18, 16, 22, 0.9);
                   // The handle goes first, so the lens drawn after it covers the handle's inner
                   // end.
                   p.setPen(pen(kInk, 9));
                   p.drawLine(QPointF(68, 68), QPointF(90, 90));
                   p.setPen(pen(kInk, 5));
                   // The lens fill has alpha 220, so the bars under it show faintly through.
                   p.setBrush(QColor(0xD6, 0xE8, 0xF7, 220));
                   p.drawEllipse(QPointF(54, 54), 20, 20);
               }),
          img + QStringLiteral("preview.png"));
    write(icon(32, printer), img + QStringLiteral("print.png"));
    write(icon(32,
               [](QPainter& p) {
                   p.setPen(pen(kInk, 4));
                   p.setBrush(QColor(0xD6, 0xE8, 0xF7));
                   p.drawRoundedRect(QRectF(8, 16, 70, 60), 5, 5);
                   p.setPen(Qt::NoPen);
                   p.setBrush(QColor(0xF2, 0xC1, 0x4E));
                   p.drawEllipse(QPointF(60, 32), 7, 7);
                   p.setBrush(kGreen);
                   QPainterPath hills;
                   hills.moveTo(10, 74);
                   hills.lineTo(32, 44);
                   hills.lineTo(48, 62);
                   hills.lineTo(58, 52);
                   hills.lineTo(76, 74);
                   hills.closeSubpath();
                   p.drawPath(hills);
                   // The arrow's shaft and its two head strokes all meet at (92, 92), the
                   // bottom-right corner.
                   p.setPen(pen(kBlue, 8));
                   p.drawLine(QPointF(70, 70), QPointF(92, 92));
                   p.drawLine(QPointF(92, 92), QPointF(92, 76));
                   p.drawLine(QPointF(92, 92), QPointF(76, 92));
               }),
          img + QStringLiteral("export.png"));
    write(icon(32,
               [](QPainter& p) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(kBlue);
                   p.drawEllipse(QPointF(50, 50), 44, 44);
                   p.setPen(Qt::white);
                   QFont f(QStringLiteral("DejaVu Sans"));
                   f.setPixelSize(64);
                   f.setBold(true);
                   p.setFont(f);
                   // The "?" is centred in the full 100 x 100 box and therefore in the middle of
                   // the disc of radius 44.
                   p.drawText(QRectF(0, 0, 100, 100), Qt::AlignCenter, QStringLiteral("?"));
               }),
          img + QStringLiteral("help.png"));
    // This icon is made at 28 pixels, where most toolbar icons here use 32.
    write(icon(28,
               [](QPainter& p) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(kGreen);
                   p.drawEllipse(QPointF(50, 50), 44, 44);
                   p.setPen(pen(Qt::white, 12));
                   p.setBrush(Qt::NoBrush);
                   QPainterPath tick;
                   // A 12-unit white stroke with round joins traces the tick over the filled disc.
                   tick.moveTo(28, 52);
                   tick.lineTo(44, 68);
                   tick.lineTo(74, 34);
                   p.drawPath(tick);
               }),
          img + QStringLiteral("validate.png"));
    write(icon(32,
               [](QPainter& p) {
                   p.setPen(pen(kBlue, 5));
                   p.setBrush(QColor(0xE4, 0xF0, 0xFA));
                   p.drawEllipse(QPointF(50, 50), 42, 42);
                   p.setBrush(Qt::NoBrush);
                   // The narrow ellipse and the straight lines drawn after it mark out a globe
                   // inside the disc.
                   p.drawEllipse(QRectF(30, 8, 40, 84));
                   p.drawLine(QPointF(50, 8), QPointF(50, 92));
                   p.drawLine(QPointF(8, 50), QPointF(92, 50));
                   p.drawLine(QPointF(16, 28), QPointF(84, 28));
                   p.drawLine(QPointF(16, 72), QPointF(84, 72));
               }),
          img + QStringLiteral("website.png"));
    write(icon(16,
               [](QPainter& p) {
                   // a pin: keeps the text
                   p.setPen(pen(kInk, 6));
                   // The needle is drawn first and starts at y = 58, the bottom of the head (32 +
                   // 26), so the head hides its top.
                   p.drawLine(QPointF(50, 58), QPointF(50, 94));
                   p.setPen(pen(QColor(0x9B, 0x1C, 0x1C), 5));
                   p.setBrush(QColor(0xD9, 0x43, 0x43));
                   p.drawEllipse(QPointF(50, 32), 26, 26);
               }),
          img + QStringLiteral("remember.png"));
    // The program's own copy at 64 pixels; the loop below renders the same drawing for the desktop
    // sizes.
    write(icon(64, application), img + QStringLiteral("quillmark.png"));
    // The same picture for the desktop's menus and file managers: the hicolor theme's
    // usual sizes and a scalable one.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        // Both %1 take the size, so 48 gives "/icons/hicolor/48x48/apps/".
        const QString folder = out + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size);
        QDir().mkpath(folder);
        // For 128, 256 and 512 icon() draws on an 800 x 800 canvas; for the smaller sizes on a 400
        // x 400 one.
        write(icon(size, application), folder + QLatin1String(kDesktopIcon) + ".png");
    }
    // A vector copy of the same drawing, which can be scaled to any size.
    writeSvg(application, out + QStringLiteral("/icons/hicolor/scalable/apps/") +
                              QLatin1String(kDesktopIcon) + ".svg");

    // The data sheet's toolbar: rows of a grid added, copied and removed.
    auto grid = [](QPainter& p) {
        // An outlined table with rules at y = 30 and 50 and a column line at x = 28; the badge or
        // the copied rows are drawn over its lower right.
        p.setPen(pen(kInk, 3));
        p.setBrush(kPaper);
        p.drawRect(QRectF(6, 10, 62, 60));
        for (int y = 30; y < 70; y += 20)
            p.drawLine(QPointF(6, y), QPointF(68, y));
        p.drawLine(QPointF(28, 10), QPointF(28, 70));
    };
    auto badge = [](QPainter& p, const QColor& colour) {
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(70, 70), 24, 24);
        // badge leaves the pen white and 7 wide, and the caller's next lines draw the symbol with
        // it, so they must follow badge directly.
        p.setPen(pen(Qt::white, 7));
    };
    write(icon(32,
               [&](QPainter& p) {
                   grid(p);
                   badge(p, kGreen);
                   p.drawLine(QPointF(70, 58), QPointF(70, 82));
                   p.drawLine(QPointF(58, 70), QPointF(82, 70));
               }),
          img + QStringLiteral("addrow.png"));
    write(icon(32,
               [&](QPainter& p) {
                   grid(p);
                   // There is no badge here, so the pen is set again for the two copied rows, the
                   // second one 6 right and 26 down from the first.
                   p.setPen(pen(kInk, 3));
                   p.setBrush(QColor(0xD6, 0xE8, 0xF7));
                   p.drawRect(QRectF(40, 46, 50, 20));
                   p.drawRect(QRectF(46, 72, 50, 20));
               }),
          img + QStringLiteral("duplicaterow.png"));
    write(icon(32,
               [&](QPainter& p) {
                   grid(p);
                   badge(p, QColor(0xC0, 0x39, 0x2B));
                   // One horizontal stroke across the disc: a minus sign.
                   p.drawLine(QPointF(58, 70), QPointF(82, 70));
               }),
          img + QStringLiteral("removerows.png"));
    write(icon(32,
               [&](QPainter& p) {
                   grid(p);
                   badge(p, QColor(0xC0, 0x39, 0x2B));
                   // Two diagonals crossing at (70, 70), the centre of the disc.
                   p.drawLine(QPointF(61, 61), QPointF(79, 79));
                   p.drawLine(QPointF(79, 61), QPointF(61, 79));
               }),
          img + QStringLiteral("removeall.png"));
    // The code series generator: a stack of labels numbered one after the other.
    write(icon(48,
               [](QPainter& p) {
                   QFont f(QStringLiteral("DejaVu Sans"));
                   f.setPixelSize(13);
                   f.setBold(true);
                   // Counting down draws the rear labels first, so label 0 at the top left ends up
                   // on top. Labels step 9 right and 15 down, and label i shows "00" followed by 3
                   // − i, so the front label reads 003 and the rearmost 001.
                   for (int i = 2; i >= 0; --i) {
                       const QRectF label(8 + i * 9, 8 + i * 15, 62, 40);
                       p.setPen(pen(kInk, 3));
                       // Only the front label gets the paper fill; the two behind it are tinted.
                       p.setBrush(i == 0 ? kPaper : QColor(0xE4, 0xEC, 0xF4));
                       p.drawRoundedRect(label, 4, 4);
                       bars(p, label.left() + 6, label.top() + 6, 16, 0.8);
                       // bars() turned the pen off, so the text pen is set after it on every pass.
                       p.setPen(kBlue);
                       p.setFont(f);
                       p.drawText(QRectF(label.left(), label.top() + 23, label.width(), 15),
                                  Qt::AlignCenter, QStringLiteral("00%1").arg(3 - i));
                   }
               }),
          img + QStringLiteral("generator.png"));

    // The settings dialog: save and open a backup file, information, and the two page
    // orientations.
    write(icon(24,
               [](QPainter& p) {
                   p.setPen(pen(kInk, 5));
                   p.setBrush(kBlue);
                   p.drawRoundedRect(QRectF(10, 10, 80, 80), 8, 8);
                   p.setBrush(kPaper);
                   // The shutter at the top and the label at the bottom are paper-filled inside
                   // the blue body, and the dark slot is painted over the shutter.
                   p.drawRect(QRectF(26, 10, 48, 30));
                   p.drawRect(QRectF(22, 56, 56, 34));
                   p.setPen(Qt::NoPen);
                   p.setBrush(kInk);
                   p.drawRect(QRectF(58, 16, 10, 18));
               }),
          img + QStringLiteral("save.png"));
    write(icon(24,
               [](QPainter& p) {
                   p.setPen(pen(kInk, 5));
                   p.setBrush(QColor(0xE8, 0xC5, 0x6A));
                   p.drawRoundedRect(QRectF(8, 20, 76, 62), 6, 6);
                   // The page sticking out is drawn between the folder's back and its front flap.
                   page(p, QRectF(24, 10, 50, 40));
                   bars(p, 32, 18, 20, 0.9);
                   p.setPen(pen(kInk, 5));
                   p.setBrush(QColor(0xF3, 0xD9, 0x8C));
                   QPainterPath front;
                   front.moveTo(8, 82);
                   front.lineTo(20, 42);
                   front.lineTo(94, 42);
                   front.lineTo(84, 82);
                   front.closeSubpath();
                   // The slanted front flap is drawn last and covers the lower part of the page.
                   p.drawPath(front);
               }),
          img + QStringLiteral("open.png"));
    // At 20 pixels this is the smallest icon of the settings dialog's set.
    write(icon(20,
               [](QPainter& p) {
                   p.setPen(Qt::NoPen);
                   p.setBrush(kBlue);
                   p.drawEllipse(QPointF(50, 50), 44, 44);
                   p.setBrush(Qt::white);
                   // The dot and the rounded stem are painted white without a pen over the disc.
                   p.drawEllipse(QPointF(50, 28), 8, 8);
                   p.drawRoundedRect(QRectF(42, 42, 16, 38), 4, 4);
               }),
          img + QStringLiteral("info.png"));
    write(icon(32,
               [](QPainter& p) {
                   page(p, QRectF(22, 6, 56, 88));
                   // Three rows of bars, at y = 16, 42 and 68, on the tall page.
                   for (int row = 0; row < 3; ++row)
                       bars(p, 32, 16 + row * 26, 14, 0.85);
               }),
          img + QStringLiteral("portrait.png"));
    write(icon(32,
               [](QPainter& p) {
                   page(p, QRectF(6, 22, 88, 56));
                   // Two columns at x = 14 and 54 and two rows at y = 30 and 54 on the wide page.
                   for (int column = 0; column < 2; ++column)
                       for (int row = 0; row < 2; ++row)
                           bars(p, 14 + column * 40, 30 + row * 24, 14, 0.8);
               }),
          img + QStringLiteral("landscape.png"));

    // Both write into the same output folder: the about pictures beside the icons, the background
    // at its top.
    writeAboutPictures(img);
    writeBackground(out + QStringLiteral("/fond.jpg"));
    // Write failures were only reported on standard error; the exit status is 0 either way.
    return 0;
}

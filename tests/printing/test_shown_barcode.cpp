/*
 * Checks how the sizes of barcodes shown on screen are chosen. A table checks that code128Size
 * picks the barcode size, line size and line top from the length of the code. fittedEanSize is
 * checked to scale a size down when a measured width passes the limit, and to keep the size when
 * the measurement is zero or negative. The measurements read from the font file are compared with
 * Qt's own font metrics.
 */
#include "printing/shown_barcode.h"

#include "printing/barcode_shape.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>

using namespace printing;

TEST(ShownBarcode, Code128SizeRowsAtTheirBoundaries) {
    struct Row {
        int n, barcode, line, top;
    };
    // Each row is the first or last length of its band, so moving any boundary by one changes an
    // expected size here.
    static const Row rows[] = {
        {1, 72, 14, 100},
        {11, 72, 14, 100},
        {12, 60, 13, 80},
        {14, 60, 13, 80},
        {15, 50, 12, 70},
        {18, 50, 12, 70},
        {19, 40, 10, 50},
        {25, 40, 10, 50},
        {26, 34, 9, 40},
        {100, 34, 9, 40},
        {101, 34, 9, 40}, // longer strings come from
                          // documents: the smallest row
        {400, 34, 9, 40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        const Code128Size s = code128Size(r.n);
        EXPECT_EQ(s.barcodePoints, r.barcode);
        EXPECT_EQ(s.linePoints, r.line);
        EXPECT_EQ(s.lineTopPx, r.top);
    }
}

TEST(ShownBarcode, EanFitting) {
    // A measured width of 130 or less keeps the size as asked.
    EXPECT_EQ(fittedEanSize(70, 120, 130), 70);
    EXPECT_EQ(fittedEanSize(70, 130, 130), 70);
    EXPECT_EQ(fittedEanSize(100, 160, 130), 81); // 130 / 160 * 100 = 81.25, whole part
    EXPECT_EQ(fittedEanSize(100, 0, 130), 100);  // failed measurement
    EXPECT_EQ(fittedEanSize(100, -1, 130), 100);
}

// The EAN size and the line height come from the font file, without Qt's font system, and
// must be what Qt's text layout measures on a 96-dpi screen.
TEST(ShownBarcode, FontFileMeasuresAsQtDoes) {
    testing_support::ensureBarcodeFonts();
    QImage screen(1, 1, QImage::Format_RGB32);
    // 3780 dots per metre times 0.0254 gives about 96 dots per inch.
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    for (const char* family : {symbology::kEanFontFamily, symbology::kCode128FontFamily}) {
        for (int points : {6, 9, 11, 14, 20, 24, 34, 50, 70, 72, 81, 100, 133}) {
            SCOPED_TRACE(std::string(family) + " " + std::to_string(points));
            QFont font(QString::fromLatin1(family));
            font.setPointSize(points);
            font.setHintingPreference(QFont::PreferNoHinting);
            const QFontMetricsF metrics(font, &screen);
            // Compared exactly, not within a tolerance, for every size from 6 to 133 points.
            EXPECT_EQ(
                barcodeFontLineHeight(QString::fromLatin1(family), points),
                metrics.size(Qt::TextSingleLine, QString::fromLatin1(kFittingSample)).height());
        }
    }
    for (const auto s : {symbology::Symbology::Ean13, symbology::Symbology::Ean8}) {
        const QString code = s == symbology::Symbology::Ean13 ? "590123412345" : "9638507";
        // The EAN size chosen with no device must equal the size chosen when measuring on the
        // 96-dpi image.
        EXPECT_EQ(makeShownBarcode(s, code).pointSize,
                  makeShownBarcode(s, code, &screen).pointSize);
    }
}

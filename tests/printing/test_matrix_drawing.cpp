// Two-dimensional symbols drawn: whole-pixel modules with hard edges on images at 72 to
// 600 dpi, one filled path of module runs in a PDF; every drawing reads back to its text.

#include "printing/matrix_drawing.h"

#include "support/processes.h"

#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

using symbology::MatrixSymbology;

namespace {

std::string decoded(const QImage& image) {
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                          int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(true);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return r.isValid() ? r.text() : std::string("(unreadable)");
}

class MatrixDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (qApp)
            return;
        static char name[] = "test_matrix_drawing";
        static char option[] = "-platform";
        static char platform[] = "offscreen";
        static char* argv[] = {name, option, platform, nullptr};
        static int argc = 3;
        new QGuiApplication(argc, argv);
    }
};

const struct {
    MatrixSymbology symbology;
    const char* text;
} kSymbols[] = {
    {MatrixSymbology::QrCode, "https://example.org/item/QM-0042?lot=7"},
    {MatrixSymbology::DataMatrix, "QM-0042 Regal 7"},
};

} // namespace

// A 20 mm box on images of every resolution: modules of whole pixels, no grey, the symbol
// centred, and it reads back.
TEST_F(MatrixDrawing, WholePixelModulesOnImages) {
    for (const auto& s : kSymbols) {
        const symbology::ModuleMatrix m = symbology::encodeMatrix(s.symbology, s.text);
        ASSERT_TRUE(m.error.isEmpty());
        for (const int dpi : {72, 150, 300, 600}) {
            SCOPED_TRACE(std::string(s.text) + " at " + std::to_string(dpi) + " dpi");
            const int side = int(std::lround(20 / 25.4 * dpi));
            QImage image(side + 20, side + 20, QImage::Format_RGB32);
            image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
            image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
            image.fill(Qt::white);
            QPainter p(&image);
            const double module = printing::drawMatrix(p, m, symbology::quietModules(s.symbology),
                                                       QRectF(10, 10, side, side), Qt::black);
            p.end();
            EXPECT_EQ(module, std::floor(module));
            EXPECT_GE(module, 1);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const int g = qGray(image.pixel(x, y));
                    ASSERT_TRUE(g == 0 || g == 255) << x << "," << y << ": " << g;
                }
            EXPECT_EQ(decoded(image), s.text);
        }
    }
}

// In a PDF the symbol is one filled path, exact, and it reads back from the page.
TEST_F(MatrixDrawing, OnePathInPdf) {
    QTemporaryDir dir;
    for (const auto& s : kSymbols) {
        const QString pdf = dir.filePath("matrix.pdf");
        const symbology::ModuleMatrix m = symbology::encodeMatrix(s.symbology, s.text);
        {
            QPdfWriter writer(pdf);
            writer.setResolution(1200);
            QPainter p(&writer);
            p.scale(1200 / 25.4, 1200 / 25.4); // millimetres
            const double module = printing::drawMatrix(p, m, symbology::quietModules(s.symbology),
                                                       QRectF(20, 20, 20, 20), Qt::black);
            EXPECT_NEAR(module, 20.0 / (m.columns + 2 * symbology::quietModules(s.symbology)),
                        1e-9);
        }
        // The page's content, uncompressed: the modules' runs filled once.
        QProcess qpdf;
        qpdf.start("qpdf", {"--qdf", "--object-streams=disable", pdf, "-"});
        ASSERT_TRUE(qpdf.waitForFinished(30000));
        const QByteArray content = qpdf.readAllStandardOutput();
        int fills = 0;
        for (const QByteArray& line : content.split('\n'))
            fills += line.trimmed() == "f" || line.trimmed() == "f*";
        EXPECT_EQ(fills, 1) << s.text;
        const auto pages = testing_support::pdfPageImages(pdf, dir.path(), 300, 1, 1);
        ASSERT_EQ(pages.size(), 1u);
        // The symbol's box with a margin, as a scanner sees a label.
        const int px = int(std::lround(15 / 25.4 * 300)), side = int(std::lround(30 / 25.4 * 300));
        EXPECT_EQ(decoded(pages.front().copy(px, px, side, side)), s.text);
    }
}

// The path covers every dark module once and no light one, with fewer rectangles than the
// modules' runs: runs repeated down the rows are one rectangle.
TEST_F(MatrixDrawing, PathIsTheDarkModulesExactly) {
    for (const auto& s : kSymbols) {
        SCOPED_TRACE(s.text);
        const symbology::ModuleMatrix m = symbology::encodeMatrix(s.symbology, s.text);
        const QPainterPath path = printing::matrixPath(m, QPointF(0, 0), 1);
        QImage image(m.columns, m.rows, QImage::Format_Grayscale8);
        image.fill(0);
        {
            QPainter p(&image);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255));
            p.drawPath(path);
        }
        int runs = 0;
        for (int r = 0; r < m.rows; ++r) {
            for (int c = 0; c < m.columns; ++c) {
                EXPECT_EQ(image.pixelColor(c, r).value() > 127, m.at(r, c)) << r << "," << c;
                runs += m.at(r, c) && (c == 0 || !m.at(r, c - 1));
            }
        }
        EXPECT_LT(path.elementCount() / 5, runs);
    }
}

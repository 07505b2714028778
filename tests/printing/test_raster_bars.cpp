// Barcodes on raster devices: every module a whole number of pixels, the same for the whole
// symbol, with hard-edged bars, at every resolution. Each image is decoded by ZXing-cpp and
// measured bar by bar against the module pattern of the standard; PDF output stays the
// font's exact drawing.

#include "printing/bar_renderer.h"
#include "printing/image_export.h"
#include "printing/printer_setup.h"
#include "printing/sheet_printer.h"
#include "printing/shown_barcode.h"
#include "printing/ui/barcode_view.h"

#include "support/offscreen_app.h"
#include "symbology/encoders.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cmath>
#include <string>
#include <vector>

using namespace printing;
using symbology::Symbology;

namespace {

// Code 128 bar and space widths in modules, by symbol value (ISO/IEC 15417, table 1).
const char* const kCode128Patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122",  "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122",  "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123",  "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331",  "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311",  "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411",  "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412",  "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",  "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211",  "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113",  "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// Bars and spaces of a Code 128 glyph string, in modules, from the first bar to the last.
std::vector<int> code128Pattern(const QString& glyphs) {
    std::vector<int> runs;
    for (const QChar c : glyphs) {
        const int v = symbology::glyph128::value(c.unicode());
        if (v < 0)
            return {};
        for (const char* p = kCode128Patterns[v]; *p; ++p)
            runs.push_back(*p - '0');
    }
    return runs;
}

// Bars and spaces of an EAN symbol of the 13 (8) digits `code`, in modules, as ZXing-cpp's
// own encoder lays them out.
std::vector<int> eanPattern(const std::string& code) {
    const auto format =
        code.size() == 13 ? ZXing::BarcodeFormat::EAN13 : ZXing::BarcodeFormat::EAN8;
    const ZXing::BitMatrix m = ZXing::MultiFormatWriter(format).setMargin(0).encode(code, 0, 1);
    std::vector<int> runs;
    for (int x = 0; x < m.width(); ++x) {
        if (x > 0 && m.get(x, 0) == m.get(x - 1, 0))
            ++runs.back();
        else
            runs.push_back(1);
    }
    return runs;
}

// What a decoder reports for a code: an EAN-128 FNC1 inside the data becomes GS.
std::string decodedText(Symbology s, const QString& code, const QString& checkDigit) {
    if (s == Symbology::Ean13 || s == Symbology::Ean8)
        return (code + checkDigit).toStdString();
    std::string text = code.toLatin1().toStdString();
    for (char& c : text) {
        if (static_cast<unsigned char>(c) == 207)
            c = '\x1d';
    }
    return text;
}

std::vector<int> expectedPattern(const ShownBarcode& shown) {
    if (shown.symbology == Symbology::Ean13 || shown.symbology == Symbology::Ean8)
        return eanPattern((shown.typedCode + shown.checkDigit).toStdString());
    return code128Pattern(shown.glyphs);
}

// What a row through the bars shows.
struct Measured {
    std::vector<int> runs; // pixels, from the first bar to the last
    int greyPixels = 0;    // neither the bar colour nor white, between the first and last bar
};

Measured measureRow(const QImage& gray, int y, int from = 0, int to = -1) {
    if (to < 0)
        to = gray.width();
    const uchar* row = gray.constScanLine(y);
    int first = from, last = to - 1;
    while (first < to && row[first] >= 128)
        ++first;
    while (last >= from && row[last] >= 128)
        --last;
    Measured m;
    for (int x = first; x <= last; ++x) {
        const bool dark = row[x] < 128;
        if (row[x] != 0 && row[x] != 255)
            ++m.greyPixels;
        if (x > first && dark == (row[x - 1] < 128))
            ++m.runs.back();
        else
            m.runs.push_back(1);
    }
    return m;
}

// First and last rows holding a dark pixel.
std::pair<int, int> inkRows(const QImage& gray) {
    int top = -1, bottom = -1;
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* row = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            if (row[x] < 128) {
                if (top < 0)
                    top = y;
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

// Compares measured runs with the pattern: the same count, one module width for the whole
// symbol, and every bar and space within 0.1 module of its width in the pattern. Returns
// the module width in pixels (0 when they do not match).
int checkAgainstPattern(const Measured& m, const std::vector<int>& pattern) {
    EXPECT_FALSE(pattern.empty());
    EXPECT_EQ(m.runs.size(), pattern.size());
    if (m.runs.size() != pattern.size() || pattern.empty())
        return 0;
    int pixels = 0, modules = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        pixels += m.runs[i];
        modules += pattern[i];
    }
    const double module = double(pixels) / modules;
    EXPECT_EQ(pixels % modules, 0) << "a module of " << module << " pixels";
    int worst = -1;
    double worstError = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const double error = std::abs(m.runs[i] / module - pattern[i]);
        if (error > worstError) {
            worstError = error;
            worst = int(i);
        }
    }
    EXPECT_LE(worstError, 0.1) << "run " << worst << ": " << m.runs[size_t(worst)] << " pixels for "
                               << pattern[size_t(worst)] << " modules";
    return worstError <= 0.1 ? int(std::lround(module)) : 0;
}

class RasterBars : public ::testing::Test {
protected:
    void SetUp() override {
        // The barcode area is a widget: the application must be a widget application.
        testing_support::ensureWidgetApplication("test_raster_bars");
        testing_support::ensureBarcodeFonts();
    }
};

} // namespace

// Exported images of every symbology, short and long codes, from 72 to 800 dpi: every module
// the same whole number of pixels (the font's module at that size, rounded), bars without
// grey edges, the image grown where the symbol would not fit, and the code decodes.
TEST_F(RasterBars, ExportedImagesHaveWholePixelModulesAtEveryResolution) {
    const struct {
        Symbology symbology;
        QString code;
    } codes[] = {
        {Symbology::Ean13, QStringLiteral("590123412345")},
        {Symbology::Ean13, QStringLiteral("000000000000")},
        {Symbology::Ean8, QStringLiteral("9638507")},
        {Symbology::Code128, QStringLiteral("Qu")},
        {Symbology::Code128, QStringLiteral("Quillmark 0123")}, // 17 glyphs: 50 points
        // 48 characters, the most the entry field takes: letters give the longest symbol.
        {Symbology::Code128, QStringLiteral("QUILLMARK-LABELS-quillmark-labels-0A1B2C3D4E5F6G")},
        {Symbology::Code128, QString(48, QLatin1Char('7'))},
        {Symbology::Ean128, QStringLiteral("2012")},
        {Symbology::Ean128,
         QStringLiteral("0109501101020917") + QChar(207) + QStringLiteral("1725123110ABC123")},
        // 48 characters of GS1 data, the most a GS1-128 carries.
        {Symbology::Ean128, QStringLiteral("0109501101020917172512311") + QStringLiteral("0A") +
                                QChar(207) + QStringLiteral("21") + QString(18, QLatin1Char('9'))},
    };
    const int resolutions[] = {72, 96, 150, 203, 300, 600, 800};

    for (const auto& c : codes) {
        const ShownBarcode shown = makeShownBarcode(c.symbology, c.code);
        ASSERT_FALSE(shown.isEmpty()) << c.code.toStdString();
        const std::vector<int> pattern = expectedPattern(shown);
        const std::shared_ptr<const BarcodeShape> shape =
            barcodeShape(shown.fontFamily, shown.glyphs);
        ASSERT_TRUE(shape->isValid());
        for (const int dpi : resolutions) {
            SCOPED_TRACE(c.code.toStdString() + " at " + std::to_string(dpi) + " dpi");
            const ImageExportInput in = exportInput(shown, Qt::black, dpi);
            const QImage image = renderBarcodeImage(in);
            ASSERT_FALSE(image.isNull());
            const QSize specified = exportImageSize(kBarcodeDisplaySize, dpi);
            EXPECT_GE(image.width(), specified.width());
            EXPECT_GE(image.height(), specified.height());
            EXPECT_EQ(image.dotsPerMeterX(), image.dotsPerMeterY());
            EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, dpi, 0.5);

            const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
            const auto [top, bottom] = inkRows(gray);
            ASSERT_GE(top, 0);
            // Grown downwards only to hold the figures' lowest pixels.
            if (image.height() > specified.height()) {
                EXPECT_GE(bottom, image.height() - 2);
            }
            // A quarter down the symbol crosses every bar and no figure.
            const Measured m = measureRow(gray, top + (bottom - top) / 4);
            EXPECT_EQ(m.greyPixels, 0);
            const int module = checkAgainstPattern(m, pattern);
            const double fontModule = shape->moduleEm * in.pointSize * dpi / 72.0;
            EXPECT_EQ(module, std::max(1, int(std::lround(fontModule))));
            // The image grows only when the symbol and its quiet zones need the room.
            const bool ean =
                shown.symbology == Symbology::Ean13 || shown.symbology == Symbology::Ean8;
            const int quietRight = ean ? 7 : 10;
            if (image.width() > specified.width()) {
                int trailing = 0;
                testing_support::runLengths(gray, top + (bottom - top) / 4, nullptr, &trailing);
                EXPECT_GE(trailing, quietRight * module);
                EXPECT_LE(trailing, (quietRight + 4) * module);
            }

            const testing_support::Decoded d = testing_support::decode(image);
            EXPECT_TRUE(d.ok);
            EXPECT_EQ(d.text, decodedText(c.symbology, c.code, shown.checkDigit));
        }
    }
}

// A page drawn for a 203 dpi and a 300 dpi raster device, through the routine that prints
// pages: every label decodes and its bars are whole dots of one width.
TEST_F(RasterBars, PagesOnRasterDevicesHaveWholeDotModules) {
    const struct {
        Symbology symbology;
        QString code;
    } codes[] = {
        {Symbology::Ean13, QStringLiteral("590123412345")},
        {Symbology::Code128, QStringLiteral("QM-0042 shelf 7")},
    };
    for (const int dpi : {203, 300}) {
        for (const auto& c : codes) {
            SCOPED_TRACE(c.code.toStdString() + " at " + std::to_string(dpi) + " dpi");
            const ShownBarcode shown = makeShownBarcode(c.symbology, c.code);
            SheetJob job;
            job.content.glyphs = shown.glyphs;
            job.content.fontFamily = shown.fontFamily;
            job.content.title = QStringLiteral("Title");
            job.content.comment = QStringLiteral("Comment");
            job.content.caption = shown.caption;
            job.content.hasCaption = !shown.caption.isEmpty();
            job.captionReserved = job.content.hasCaption;
            job.codeLength = int(shown.typedCode.size() + shown.checkDigit.size());
            job.count = 4;

            QImage page(int(8.27 * dpi), int(11.7 * dpi), QImage::Format_RGB32);
            page.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
            page.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
            page.fill(Qt::white);
            const LabelGrid grid = sheetGrid(job, &page);
            const float H = barcodeLineHeight(job.content.fontFamily, grid.barcodePoints);
            {
                QPainter painter(&page);
                SheetRun run;
                EXPECT_FALSE(run.printPage(painter, job));
            }
            const QImage gray = page.convertToFormat(QImage::Format_Grayscale8);
            const std::vector<int> pattern = expectedPattern(shown);
            for (int i = 0; i < job.count; ++i) {
                SCOPED_TRACE(i);
                const CellLayout cell =
                    cellLayout(grid, labelPosition(grid, i), H, job.content.hasCaption);
                const double s = dpi / 100.0;
                const QRect box = QRectF(cell.barcode.x() * s, cell.barcode.y() * s,
                                         cell.barcode.width() * s, cell.barcode.height() * s)
                                      .toAlignedRect()
                                      .intersected(page.rect());
                const Measured m =
                    measureRow(gray, box.top() + box.height() / 4, box.left(), box.right() + 1);
                EXPECT_EQ(m.greyPixels, 0);
                EXPECT_GT(checkAgainstPattern(m, pattern), 0);
                const testing_support::Decoded d =
                    testing_support::decode(page.copy(box.adjusted(-20, -10, 20, 10)));
                EXPECT_TRUE(d.ok);
                EXPECT_EQ(d.text, decodedText(c.symbology, c.code, shown.checkDigit));
            }
        }
    }
}

// PDF output keeps the font's exact drawing: the barcode is text in the embedded barcode
// font, whether written by a PDF writer or by a printer that writes a PDF file, even once
// printers have been prepared (which teaches the renderer which printers print dots).
TEST_F(RasterBars, PdfOutputKeepsTheFontDrawing) {
    const ShownBarcode shown = makeShownBarcode(Symbology::Ean13, QStringLiteral("590123412345"));
    SheetJob job;
    job.content.glyphs = shown.glyphs;
    job.content.fontFamily = shown.fontFamily;
    job.codeLength = 13;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QPrinter printer(QPrinter::HighResolution);
    PrintJobSettings settings;
    preparePrinter(printer, settings);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("printer.pdf")));
    EXPECT_FALSE(snapsToPixels(&printer));

    QByteArray written;
    {
        QBuffer buffer(&written);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        EXPECT_FALSE(snapsToPixels(&writer));
        SheetRun run;
        ASSERT_TRUE(run.printAll(writer, job));
    }
    SheetRun run;
    ASSERT_TRUE(run.printAll(printer, job));
    QFile file(dir.filePath(QStringLiteral("printer.pdf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const QByteArray& pdf : {written, file.readAll()}) {
        // The barcode font is embedded and used: the bars are its glyphs.
        EXPECT_TRUE(pdf.contains("CodeEAN13")) << pdf.left(200).toStdString();
        EXPECT_TRUE(pdf.contains("/FontFile2"));
    }
    // Images and printers that print dots snap.
    QImage image(10, 10, QImage::Format_RGB32);
    EXPECT_TRUE(snapsToPixels(&image));
}

// The main window's barcode area draws its line with whole-pixel modules, on an ordinary
// screen and on one with two device pixels per pixel, and a scanner reads it from there.
TEST_F(RasterBars, OnScreenBarcodeHasWholePixelModules) {
    const struct {
        Symbology symbology;
        QString code;
    } codes[] = {
        {Symbology::Ean13, QStringLiteral("590123412345")},
        {Symbology::Ean8, QStringLiteral("9638507")},
        {Symbology::Code128, QStringLiteral("Quill")},
        // 48 digits of GS1 data: GTIN and four dates.
        {Symbology::Ean128, QStringLiteral("0109501101020917"
                                           "17251231"
                                           "11250101"
                                           "13250102"
                                           "15250103")},
    };
    for (const auto& c : codes) {
        const ShownBarcode shown = makeShownBarcode(c.symbology, c.code);
        // The area as the main window has it, at its size.
        BarcodeView view;
        view.resize(kBarcodeDisplaySize);
        view.showGlyphs(shown.glyphs, shown.fontFamily, shown.pointSize, Qt::black);

        for (const int ratio : {1, 2}) {
            SCOPED_TRACE(c.code.toStdString() + " at device pixel ratio " + std::to_string(ratio));
            QImage screen(kBarcodeDisplaySize * ratio, QImage::Format_RGB32);
            screen.setDevicePixelRatio(ratio);
            screen.fill(Qt::white);
            view.render(&screen);
            screen.setDevicePixelRatio(1);
            const QImage gray = screen.convertToFormat(QImage::Format_Grayscale8);
            const auto [top, bottom] = inkRows(gray);
            ASSERT_GE(top, 0);
            const Measured m = measureRow(gray, top + (bottom - top) / 4);
            EXPECT_EQ(m.greyPixels, 0);
            const std::shared_ptr<const BarcodeShape> shape =
                barcodeShape(shown.fontFamily, shown.glyphs);
            const double fontModule = shape->moduleEm * shown.pointSize * 96 / 72.0 * ratio;
            EXPECT_EQ(checkAgainstPattern(m, expectedPattern(shown)),
                      std::max(1, int(std::lround(fontModule))));
            const testing_support::Decoded d = testing_support::decode(screen);
            EXPECT_TRUE(d.ok);
            EXPECT_EQ(d.text, decodedText(c.symbology, c.code, shown.checkDigit));
        }
    }
}

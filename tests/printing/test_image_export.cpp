// Barcode image export: real fonts, real files in a temporary folder, read back with Qt's
// image readers and decoded with ZXing-cpp.

#include "printing/image_export.h"

#include "printing/bar_renderer.h"

#include "symbology/encoders.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <cerrno>
#include <cmath>
#include <csignal>

using namespace printing;
using namespace testing_support;

namespace {

const QString kEan = QString::fromLatin1(symbology::kEanFontFamily);
const QString k128 = QString::fromLatin1(symbology::kCode128FontFamily);

// The on-screen size of an EAN barcode: the reference size (100 points for EAN-8, 70 for
// EAN-13), reduced when the fitting sample is taller than the 130-pixel display.
int fittedEanPoints(int reference) {
    QImage screen(1, 1, QImage::Format_RGB32);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    QFont font(kEan);
    font.setPointSize(reference);
    const double height = QFontMetricsF(font, &screen).height();
    return height > 130 ? int(130 / height * reference) : reference;
}

ImageExportInput ean13(const QString& code = QStringLiteral("123456789012")) {
    ImageExportInput in;
    in.glyphs = symbology::EAN13(code);
    in.fontFamily = kEan;
    in.pointSize = fittedEanPoints(70);
    in.leadingBlanks = symbology::describe(symbology::Symbology::Ean13).imageLeadingBlanks;
    return in;
}

ImageExportInput ean8(const QString& code) {
    ImageExportInput in;
    in.glyphs = symbology::EAN8(code);
    in.fontFamily = kEan;
    in.pointSize = fittedEanPoints(100);
    in.leadingBlanks = symbology::describe(symbology::Symbology::Ean8).imageLeadingBlanks;
    return in;
}

// Code 128 at its on-screen size: 72 points up to 11 glyphs, 34 from 26 on.
ImageExportInput code128(const QString& code, double points) {
    ImageExportInput in;
    in.glyphs = symbology::Code128(code);
    in.fontFamily = k128;
    in.pointSize = points;
    return in;
}

struct ReadBack {
    QImage image;
    QString error;
};

ReadBack readBack(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);
    ReadBack r;
    r.image = reader.read();
    if (r.image.isNull())
        r.error = reader.errorString();
    return r;
}

int recordedDpi(const QImage& image) {
    return int(std::lround(image.dotsPerMeterX() * 0.0254));
}

// Width from the first to the last pixel darker than mid-grey along row y.
int inkWidth(const QImage& image, int y) {
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    int leading = 0, trailing = 0;
    const std::vector<int> runs = runLengths(gray, y, &leading, &trailing);
    if (runs.empty())
        return 0;
    return gray.width() - leading - trailing;
}

class ImageExport : public ::testing::Test {
protected:
    void SetUp() override {
        ensureBarcodeFonts();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
};

} // namespace

// The image follows the display size and the resolution, and the symbol grows with it:
// points become dpi / 72 pixels, and every module is the font's module at that size rounded
// to whole pixels, so the 95 modules from the first bar to the last are 95 equal modules.
TEST_F(ImageExport, SizeResolutionAndSymbolScaleWithDpi) {
    const struct {
        int dpi;
        int width;
        int height;
    } rows[] = {
        {50, 243, 67}, // 1.7-pixel modules become 2: the image grows to hold the quiet zone
        {96, 420, 130},
        {300, 1312, 406},
        {800, 3500, 1083},
    };

    ImageExportInput in = ean13();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dpi);
        EXPECT_EQ(exportImageSize(kBarcodeDisplaySize, r.dpi).height(), r.height);
        in.dpi = r.dpi;
        const QString file = path(QStringLiteral("size-%1.png").arg(r.dpi));
        const ImageExportResult result = exportBarcodeImage(in, file, QStringLiteral("png"));
        ASSERT_TRUE(result) << result.errorText.toStdString();
        const ReadBack back = readBack(file);
        ASSERT_FALSE(back.image.isNull()) << back.error.toStdString();
        EXPECT_EQ(back.image.size(), QSize(r.width, r.height));
        EXPECT_EQ(recordedDpi(back.image), r.dpi);
        EXPECT_EQ(back.image.dotsPerMeterY(), back.image.dotsPerMeterX());
        const int module = std::max(1, int(std::lround(0.035 * in.pointSize * r.dpi / 72.0)));
        EXPECT_EQ(inkWidth(back.image, back.image.height() / 3), 95 * module);
    }
    EXPECT_EQ(exportImageSize(kBarcodeDisplaySize, 50), QSize(218, 67));
}

// Every format records the resolution (except GIF, which has no field for it), keeps a
// white, opaque background, draws in the barcode colour, and decodes after the round trip.
TEST_F(ImageExport, EveryFormatReadsBackWhiteOpaqueAndDecodable) {
    ImageExportInput in = ean13();
    in.dpi = 200;
    in.colour = QColor(0, 0, 139).rgba(); // dark blue
    const QSize size = exportImageSize(kBarcodeDisplaySize, in.dpi);

    ASSERT_EQ(kImageFormats.size(), 5u);
    for (const char* format : kImageFormats) {
        SCOPED_TRACE(format);
        const QString fmt = QString::fromLatin1(format);
        const QString file = path(QStringLiteral("code.") + fmt);
        const ImageExportResult result = exportBarcodeImage(in, file, fmt);
        ASSERT_TRUE(result) << result.errorText.toStdString();

        QImageReader reader(file);
        EXPECT_EQ(reader.format(),
                  fmt == QLatin1String("jpg") ? QByteArray("jpeg") : fmt.toLatin1());
        const ReadBack back = readBack(file);
        ASSERT_FALSE(back.image.isNull()) << back.error.toStdString();
        EXPECT_EQ(back.image.size(), size);
        if (fmt != QLatin1String("gif")) {
            EXPECT_EQ(recordedDpi(back.image), in.dpi);
        }

        const bool lossy = fmt == QLatin1String("jpg");
        const QImage argb = back.image.convertToFormat(QImage::Format_ARGB32);
        int opaque = 0, barColour = 0;
        for (int y = 0; y < argb.height(); ++y) {
            const QRgb* row = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
            for (int x = 0; x < argb.width(); ++x) {
                opaque += qAlpha(row[x]) == 255;
                barColour += (row[x] & 0xffffff) == (in.colour & 0xffffff);
            }
        }
        EXPECT_EQ(opaque, argb.width() * argb.height());
        if (!lossy) {
            EXPECT_GT(barColour, argb.width()); // solid bars in the exact colour
        }
        // The margin left of the text and the corners are white.
        for (const QPoint p :
             {QPoint(0, 0), QPoint(2, size.height() / 2), QPoint(size.width() - 1, 0),
              QPoint(0, size.height() - 1), QPoint(size.width() - 1, size.height() - 1)}) {
            const QRgb c = argb.pixel(p);
            const int tolerance = lossy ? 8 : 0;
            EXPECT_GE(qRed(c), 255 - tolerance) << p.x() << "," << p.y();
            EXPECT_GE(qGreen(c), 255 - tolerance) << p.x() << "," << p.y();
            EXPECT_GE(qBlue(c), 255 - tolerance) << p.x() << "," << p.y();
        }
        const Decoded d = decode(back.image);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.text, "1234567890128");
    }
}

// Each file holds its pixels in the smallest format that keeps them exactly: a black
// Code 128 in 1 bit, a black EAN (anti-aliased figures) in 8-bit grey, a coloured EAN in an
// 8-bit palette; read back, every pixel is what was drawn. JPEG stores grey as grey.
TEST_F(ImageExport, FilesUseTheSmallestExactPixelFormat) {
    ImageExportInput black128 = code128(QStringLiteral("Quill"), 72);
    ImageExportInput blueEan = ean13();
    blueEan.colour = QColor(0, 0, 139).rgba();
    const struct {
        const char* what;
        ImageExportInput in;
        QImage::Format png; // as Qt reads the PNG back
        int pngBitDepth;
    } rows[] = {
        {"Code 128 in black", black128, QImage::Format_Mono, 1},
        {"EAN-13 in black", ean13(), QImage::Format_Grayscale8, 8},
        {"EAN-13 in dark blue", blueEan, QImage::Format_Indexed8, 8},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ImageExportInput in = r.in;
        in.dpi = 300;
        const QImage drawn = renderBarcodeImage(in).convertToFormat(QImage::Format_RGB32);
        for (const char* format : {"png", "bmp", "tiff", "gif"}) {
            SCOPED_TRACE(format);
            const QString file = path(QStringLiteral("exact.") + QLatin1String(format));
            ASSERT_TRUE(exportBarcodeImage(in, file, QLatin1String(format)));
            const ReadBack back = readBack(file);
            ASSERT_FALSE(back.image.isNull()) << back.error.toStdString();
            EXPECT_TRUE(back.image.convertToFormat(QImage::Format_RGB32) == drawn);
            if (QLatin1String(format) == QLatin1String("png")) {
                EXPECT_EQ(back.image.format(), r.png);
                QFile f(file);
                ASSERT_TRUE(f.open(QIODevice::ReadOnly));
                EXPECT_EQ(int(f.read(25).at(24)), r.pngBitDepth); // IHDR bit depth
            }
        }
    }
    ImageExportInput grey = ean13();
    grey.dpi = 150;
    const QString jpg = path(QStringLiteral("grey.jpg"));
    ASSERT_TRUE(exportBarcodeImage(grey, jpg, QStringLiteral("jpg")));
    EXPECT_EQ(readBack(jpg).image.format(), QImage::Format_Grayscale8);
}

// The exported PNG at 300 dpi, at the sizes the main window shows, scans as the code typed.
TEST_F(ImageExport, PngAt300DpiDecodes) {
    const struct {
        const char* what;
        ImageExportInput in;
        std::string expected;
        std::string symbologyIdentifier;
    } rows[] = {
        {"EAN-13", ean13(QStringLiteral("400638133393")), "4006381333931", "]E0"},
        {"EAN-8", ean8(QStringLiteral("9638507")), "96385074", "]E4"},
        {"Code 128, 8 glyphs", code128(QStringLiteral("Quill"), 72), "Quill", "]C0"},
        {"Code 128, 27 glyphs (48 digits)",
         code128(QStringLiteral("123456789012345678901234567890123456789012345678"), 34),
         "123456789012345678901234567890123456789012345678", "]C0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ImageExportInput in = r.in;
        ASSERT_FALSE(in.glyphs.isEmpty());
        in.dpi = 300;
        const QString file = path(QStringLiteral("decode.png"));
        // An earlier file of the same name is replaced.
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("not an image");
        }
        const ImageExportResult result = exportBarcodeImage(in, file, QStringLiteral("png"));
        ASSERT_TRUE(result) << result.errorText.toStdString();
        const ReadBack back = readBack(file);
        ASSERT_FALSE(back.image.isNull()) << back.error.toStdString();
        EXPECT_EQ(back.image.size(), QSize(1312, 406));
        const Decoded d = decode(back.image);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.text, r.expected);
        EXPECT_EQ(d.symbologyIdentifier, r.symbologyIdentifier);
    }
}

// A failed save reports the system's reason and leaves an existing file as it was.
TEST_F(ImageExport, FailedSaveKeepsTheExistingFile) {
    const QByteArray previous("the previous image");
    auto makeExisting = [&](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(previous);
    };
    auto contents = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ImageExportInput in = ean13();
    in.dpi = 800;

    // A folder that does not exist.
    {
        const ImageExportResult r =
            exportBarcodeImage(in, path(QStringLiteral("missing/code.png")), QStringLiteral("png"));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.errorText, qt_error_string(ENOENT));
    }
    // A format that is not offered writes nothing.
    {
        const QString file = path(QStringLiteral("code.webp"));
        const ImageExportResult r = exportBarcodeImage(in, file, QStringLiteral("webp"));
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.errorText.contains(QLatin1String("webp")));
        EXPECT_FALSE(QFile::exists(file));
    }
    // A read-only folder holding the file (not read-only to root, hence the check).
    {
        const QString folder = path(QStringLiteral("read-only"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/code.png");
        makeExisting(file);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        QFile probe(folder + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
        } else {
            for (const char* format : kImageFormats) {
                const ImageExportResult r =
                    exportBarcodeImage(in, file, QString::fromLatin1(format));
                EXPECT_FALSE(r) << format;
                EXPECT_FALSE(r.errorText.isEmpty()) << format;
                EXPECT_EQ(contents(file), previous) << format;
            }
        }
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The disk refuses the data half-way (a file size limit stands in for a full disk,
    // which also stops root): the old file stays and no temporary file is left behind.
    {
        const QString folder = path(QStringLiteral("full"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/code.png");
        makeExisting(file);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = 4096;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        ImageExportResult results[kImageFormats.size()];
        for (size_t i = 0; i < kImageFormats.size(); ++i)
            results[i] = exportBarcodeImage(in, file, QString::fromLatin1(kImageFormats[i]));
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previousHandler);
        for (size_t i = 0; i < kImageFormats.size(); ++i) {
            SCOPED_TRACE(kImageFormats[i]);
            EXPECT_FALSE(results[i]);
            EXPECT_FALSE(results[i].errorText.isEmpty());
            EXPECT_EQ(results[i].errorText, qt_error_string(EFBIG));
        }
        EXPECT_EQ(contents(file), previous);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("code.png")});
    }
}

// The figures under EAN bars are filled by our own anti-aliasing, without Qt's font system:
// they must cover what Qt's painter covers for the same outlines and places, give or take
// the grey of their edges, and the bars must be the very same pixels.
TEST_F(ImageExport, FiguresCoverWhatQtsPainterCovers) {
    for (const ImageExportInput& base : {ean13(), ean8(QStringLiteral("9638507"))}) {
        for (int dpi : {50, 96, 300, 800}) {
            SCOPED_TRACE(dpi);
            ImageExportInput in = base;
            in.dpi = dpi;
            const QImage ours = renderBarcodeImage(in).convertToFormat(QImage::Format_Grayscale8);
            ASSERT_FALSE(ours.isNull());

            QImage qts(ours.size(), QImage::Format_RGB32);
            qts.fill(Qt::white);
            const auto shape = barcodeShape(in.fontFamily, imageLineText(in));
            BarcodePlacement place;
            place.em = imageEmPixels(in);
            place.x = 5;
            place.baseline = 5 + shape->ascent * place.em;
            QPainter painter(&qts);
            ASSERT_TRUE(drawSnappedBarcode(painter, *shape, place, Qt::black));
            painter.end();
            const QImage theirs = qts.convertToFormat(QImage::Format_Grayscale8);

            double inkOurs = 0, inkTheirs = 0;
            int hardDifferences = 0;
            for (int y = 0; y < ours.height(); ++y) {
                for (int x = 0; x < ours.width(); ++x) {
                    const int a = 255 - qGray(ours.pixel(x, y));
                    const int b = 255 - qGray(theirs.pixel(x, y));
                    inkOurs += a;
                    inkTheirs += b;
                    // Full ink against no ink at all is a bar out of place, not an edge.
                    hardDifferences += (a == 255 && b == 0) || (a == 0 && b == 255);
                }
            }
            EXPECT_NEAR(inkOurs / inkTheirs, 1.0, 0.01);
            EXPECT_EQ(hardDifferences, 0);
        }
    }
}

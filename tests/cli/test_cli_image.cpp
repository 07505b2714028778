// quillmark-cli image against a settings file of the test's own: real files read back with
// Qt's image readers and decoded with ZXing-cpp.

#include "support/full_disk.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

namespace {

using testing_support::CliOutcome;

class CliImage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    CliOutcome run(const QStringList& args) {
        return testing_support::runCli(QStringLiteral(QUILLMARK_CLI), QStringList{"image"} + args,
                                       home.path());
    }

    QTemporaryDir home;
};

} // namespace

// Format from --format (PNG by default), size from the 420 x 130 display and the
// resolution (96 by default), which the file records.
TEST_F(CliImage, FormatsAndResolutions) {
    const struct {
        QStringList options;
        const char* file;
        const char* readerFormat;
        QSize size;
        int dpi; // 0: the format records none
    } rows[] = {
        {{}, "a.png", "png", {420, 130}, 96},
        {{"--format", "jpg", "--dpi", "50"}, "b.jpg", "jpeg", {218, 67}, 50},
        {{"--format", "bmp", "--dpi", "800"}, "c.bmp", "bmp", {3500, 1083}, 800},
        {{"--format", "gif", "--dpi", "300"}, "d.gif", "gif", {1312, 406}, 0},
        {{"--format", "tiff", "--dpi", "300"}, "e.tiff", "tiff", {1312, 406}, 300},
        // The format follows --format, whatever the file is called.
        {{"--format", "bmp"}, "f.png", "bmp", {420, 130}, 96},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        const QString file = home.filePath(r.file);
        const CliOutcome o = run(QStringList{"--type", "ean13", "-o", file} + r.options +
                                 QStringList{"400638133393"});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
        QImageReader reader(file);
        EXPECT_EQ(reader.format(), r.readerFormat);
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), r.size);
        if (r.dpi) {
            EXPECT_EQ(std::lround(image.dotsPerMeterX() * 0.0254), r.dpi);
        }
    }
}

// At 300 dpi every symbology's image scans as the code typed.
TEST_F(CliImage, PngAt300DpiDecodes) {
    testing_support::ensureBarcodeFonts();
    const struct {
        const char* type;
        const char* code;
        std::string expected;
    } rows[] = {
        {"ean13", "590123412345", "5901234123457"},
        {"ean8", "9638507", "96385074"},
        {"code128", "Quillmark 42", "Quillmark 42"},
        {"ean128", "0101234567890128", "0101234567890128"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.type);
        const QString file = home.filePath(QStringLiteral("%1.png").arg(r.type));
        const CliOutcome o = run({"--type", r.type, "--dpi", "300", "-o", file, r.code});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const testing_support::Decoded d = testing_support::decode(QImage(file));
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.text, r.expected);
    }
}

// Wrong arguments and failed writes: status 1, one line on standard error, no file.
TEST_F(CliImage, Refusals) {
    QFile blocker(home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString out = home.filePath("x.png");
    const QStringList rows[] = {
        {"--type", "ean13", "-o", out, "--format", "jpeg", "400638133393"},
        {"--type", "ean13", "-o", out, "--dpi", "49", "400638133393"},
        {"--type", "ean13", "-o", out, "--dpi", "801", "400638133393"},
        {"--type", "ean13", "-o", out, "--dpi", "300dpi", "400638133393"},
        {"--type", "ean13", "400638133393"},
        {"--type", "ean13", "-o", out, "40063813339"},
        {"--type", "code128", "-o", out, QString::fromUtf8("caf\u00e9")},
        {"--type", "upc", "-o", out, "400638133393"},
        {"--type", "ean13", "-o", out, "--size", "2", "400638133393"},
        {"--type", "ean13", "-o", home.filePath("blocker/x.png"), "400638133393"},
    };
    for (const QStringList& args : rows) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const CliOutcome o = run(args);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.startsWith("image: ")) << o.err.toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_FALSE(QFile::exists(out));
    }
}

// A full disk fails the export, whatever the format, and the image that was there stays.
TEST_F(CliImage, FullDiskKeepsTheOldImage) {
    testing_support::FullDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QByteArray old = "an image the user wants to keep";
    ASSERT_TRUE(disk.put("label.img", old));
    ASSERT_TRUE(disk.fill());
    for (const char* format : {"png", "jpg", "bmp", "gif", "tiff"}) {
        SCOPED_TRACE(format);
        const CliOutcome o = run({"--type", "ean13", "--format", format, "--dpi", "300", "-o",
                                  disk.filePath("label.img"), "400638133393"});
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_TRUE(o.err.contains("No space left on device")) << o.err.toStdString();
        EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
        EXPECT_EQ(disk.unchanged("label.img", old), "");
    }
}

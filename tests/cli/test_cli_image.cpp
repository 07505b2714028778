// quillmark-cli image against a settings file of the test's own: real files read back with
// Qt's image readers and decoded with ZXing-cpp.

#include "support/full_disk.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <vector>

namespace {

using testing_support::CliOutcome;

class CliImage : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(home.isValid()); }

    CliOutcome run(const QStringList& args) {
        return testing_support::runCli(QStringLiteral(QUILLMARK_CLI), QStringList{"image"} + args,
                                       home.path());
    }

    QByteArray contents(const QString& file) const {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Each row of arguments is refused with status 1 and one line "image: ...", and nothing
    // is made at `path`.
    void expectRefused(const std::vector<QStringList>& rows, const QString& path) {
        for (const QStringList& args : rows) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const CliOutcome o = run(args);
            EXPECT_EQ(o.exitCode, 1);
            EXPECT_TRUE(o.err.startsWith("image: ")) << o.err.toStdString();
            EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
            EXPECT_FALSE(QFile::exists(path));
        }
    }

    QTemporaryDir home;
};

// A data sheet file: the header record, then nine lines per row (type, code, title,
// comment, count and four empty lines).
QByteArray sheetFile(const std::vector<std::pair<QString, QString>>& rows) {
    QByteArray bytes = "Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n";
    for (const auto& [type, code] : rows)
        bytes += (type + "\r\n" + code + "\r\nTitle\r\n\r\n1\r\n\r\n\r\n\r\n\r\n").toUtf8();
    return bytes;
}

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
        // 1.7-pixel modules become 2: the image grows from 218 to hold the symbol.
        {{"--format", "jpg", "--dpi", "50"}, "b.jpg", "jpeg", {243, 67}, 50},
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
    const std::vector<QStringList> rows = {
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
    expectRefused(rows, out);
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

// --sheet writes one image per row in the row's type, named after its code, each the very
// file the single command writes; refused rows are reported by number and skipped.
TEST_F(CliImage, SheetWritesOneImagePerRow) {
    testing_support::ensureBarcodeFonts();
    const std::vector<std::pair<QString, QString>> rows = {
        {"EAN 13", "590123412345"},      // 1
        {"EAN 13", "4006381333931"},     // 2: the typed check digit is dropped
        {"EAN 8", "9638507"},            // 3
        {"CODE 128", "BIN/7"},           // 4: "/" would name a folder
        {"EAN 128", "0109501101020917"}, // 5
        {"EAN 13", "590123412345"},      // 6: the same name again
        {"QR", "hello"},                 // 7: refused, not a type
        {"EAN 13", "5901234abc"},        // 8: refused by the encoder
        {"CODE 128", "Quill"},           // 9
    };
    QFile sheet(home.filePath("shelf.tab"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(sheetFile(rows));
    sheet.close();

    const QString dir = home.filePath("images/new");
    const CliOutcome o = run({"--sheet", sheet.fileName(), "-o", dir, "--dpi", "150"});
    EXPECT_EQ(o.exitCode, 1);
    const QStringList errors = o.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(errors.size(), 2) << o.err.toStdString();
    EXPECT_TRUE(errors[0].startsWith("image: row 7: ")) << errors[0].toStdString();
    EXPECT_EQ(errors[1],
              "image: row 8: EAN 13 needs exactly 12 digits (the check digit is calculated)");
    EXPECT_TRUE(o.out.startsWith("7 images written")) << o.out.toStdString();

    const struct {
        const char* file;
        const char* type;
        const char* code;
        std::string decoded;
    } images[] = {
        {"590123412345.png", "ean13", "590123412345", "5901234123457"},
        {"400638133393.png", "ean13", "400638133393", "4006381333931"},
        {"9638507.png", "ean8", "9638507", "96385074"},
        {"BIN_7.png", "code128", "BIN/7", "BIN/7"},
        {"0109501101020917.png", "ean128", "0109501101020917", "0109501101020917"},
        {"590123412345 (2).png", "ean13", "590123412345", "5901234123457"},
        {"Quill.png", "code128", "Quill", "Quill"},
    };
    QStringList expected;
    for (const auto& i : images)
        expected << i.file;
    expected.sort();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name), expected);
    for (const auto& i : images) {
        SCOPED_TRACE(i.file);
        const QString single = home.filePath("single.png");
        ASSERT_EQ(run({"--type", i.type, "--dpi", "150", "-o", single, i.code}).exitCode, 0);
        const QByteArray batch = contents(dir + "/" + i.file);
        EXPECT_FALSE(batch.isEmpty());
        EXPECT_TRUE(batch == contents(single)); // byte for byte
        const testing_support::Decoded d = testing_support::decode(QImage::fromData(batch));
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.text, i.decoded);
    }
}

// --codes: one code per line in the symbology of --type; empty lines are skipped, names
// that differ only in letter case get a number, and a clean run exits with 0.
TEST_F(CliImage, CodesWritesOneImagePerLine) {
    QFile list(home.filePath("codes.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("abc\r\n\nABC\nshelf 12\n");
    list.close();
    const QString dir = home.filePath("out");
    const CliOutcome o =
        run({"--codes", list.fileName(), "--type", "code128", "--format", "bmp", "-o", dir});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.isEmpty()) << o.err.toStdString();
    EXPECT_EQ(QDir(dir).entryList(QDir::Files, QDir::Name),
              (QStringList{"ABC (2).bmp", "abc.bmp", "shelf 12.bmp"}));

    // A refused line is reported with its number; the others are still written.
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("590123412345\n12\n");
    list.close();
    const CliOutcome refused = run({"--codes", list.fileName(), "--type", "ean13", "-o", dir});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "image: line 2: EAN 13 needs exactly 12 digits (the check digit is calculated)\n");
    EXPECT_TRUE(QFile::exists(dir + "/590123412345.png"));
}

// The batch forms refuse what does not fit together, before writing anything.
TEST_F(CliImage, BatchRefusals) {
    QFile list(home.filePath("codes.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("590123412345\n");
    list.close();
    const QString dir = home.filePath("never");
    const std::vector<QStringList> rows = {
        {"--codes", list.fileName(), "--sheet", list.fileName(), "-o", dir},
        {"--codes", list.fileName(), "-o", dir},                    // no --type
        {"--sheet", list.fileName(), "--type", "ean13", "-o", dir}, // a sheet has its types
        {"--codes", list.fileName(), "--type", "ean13"},            // no folder
        {"--codes", list.fileName(), "--type", "ean13", "-o", dir, "590123412345"},
        {"--codes", home.filePath("missing.txt"), "--type", "ean13", "-o", dir},
        {"--sheet", home.filePath("missing.tab"), "-o", dir},
        {"--codes", list.fileName(), "--type", "ean13", "--dpi", "900", "-o", dir},
    };
    expectRefused(rows, dir);
}

// A batch that fills the disk: the images written before stay whole and are counted, the
// one that did not fit leaves no part of itself, and a file it would have replaced stays.
TEST_F(CliImage, BatchOnAFullDiskKeepsWhatWasWritten) {
    testing_support::FullDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    QFile list(home.filePath("codes.txt"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    QStringList codes;
    for (int i = 0; i < 200; ++i)
        codes << QStringLiteral("5901234%1").arg(10000 + i);
    list.write(codes.join('\n').toLatin1());
    list.close();
    const QByteArray old = "an image the user wants to keep";
    ASSERT_TRUE(disk.put(codes.last() + ".png", old));
    ASSERT_TRUE(disk.put("spacer", QByteArray(200 * 1024, 'x')));

    const CliOutcome o = run({"--codes", list.fileName(), "--type", "ean13", "-o", disk.path()});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_TRUE(o.err.contains("No space left on device")) << o.err.toStdString();
    const QStringList files = testing_support::filesIn(disk.path());
    int images = 0;
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        EXPECT_FALSE(f.startsWith('.')); // no temporary file left
        if (f == "spacer")
            continue;
        if (f == codes.last() + ".png") {
            EXPECT_EQ(contents(disk.filePath(f)), old);
            continue;
        }
        EXPECT_FALSE(QImage(disk.filePath(f)).isNull());
        ++images;
    }
    EXPECT_GT(images, 0);
    EXPECT_LT(images, 199);
    EXPECT_TRUE(o.out.startsWith(QStringLiteral("%1 images written into ").arg(images).toUtf8()))
        << o.out.toStdString();
}

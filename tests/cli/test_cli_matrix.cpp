// QR Code and Data Matrix from the command line: the module rows of encode, images read
// back at several resolutions, a data sheet mixing all eight types printed on label stock
// with every label read back at 300 dpi, and the refusals.

#include "support/cli_fixture.h"
#include "support/page_ink.h"
#include "support/processes.h"
#include "symbology/render.h"
#include "symbology/symbology.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>

#include <string>

namespace {

using testing_support::CliOutcome;

class CliMatrix : public testing_support::CliTest {
protected:
    QString path(const char* name) const { return home.filePath(QString::fromLatin1(name)); }
};

// A data sheet file of (type, code, title) rows, as the data sheet window writes it.
QByteArray sheetBytes(const std::vector<std::array<QString, 3>>& rows) {
    QString text = QStringLiteral("Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n");
    for (const auto& row : rows)
        text += row[0] + "\r\n" + row[1] + "\r\n" + row[2] + "\r\n\r\n1\r\n\r\n\r\n\r\n\r\n";
    return text.toUtf8();
}

// The page area of `mm` (millimetres from the paper's top-left) at `dpi`.
QImage cropMm(const QImage& page, const QRectF& mm, int dpi) {
    const double px = dpi / 25.4;
    return page.copy(QRectF(mm.topLeft() * px, mm.size() * px).toAlignedRect());
}

} // namespace

// The rows of encode are the symbol's modules: as many lines as rows, 0 and 1 only; the
// error correction level changes the symbol, and GS1 data is checked.
TEST_F(CliMatrix, EncodePrintsTheModuleRows) {
    const struct {
        QStringList args;
        symbology::Symbology symbology;
        QString text;
        symbology::MatrixOptions options;
    } rows[] = {
        {{"--type", "qr"}, symbology::Symbology::QrCode, "HELLO 42", {}},
        {{"--type", "QR", "--ecc", "h"},
         symbology::Symbology::QrCode,
         "HELLO 42",
         {symbology::QrEcc::H, false, {}}},
        {{"--type", "datamatrix", "--rectangular"},
         symbology::Symbology::DataMatrix,
         "QM-0042",
         {symbology::QrEcc::M, true, {}}},
        {{"--type", "gs1datamatrix"},
         symbology::Symbology::Gs1DataMatrix,
         "(01)09501101530003(17)251231",
         {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const CliOutcome o = run(QStringList{"encode"} + r.args + QStringList{r.text});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const auto m = symbology::matrixOf(r.symbology, r.text, r.options);
        QString expected;
        for (int y = 0; y < m->rows; ++y) {
            for (int x = 0; x < m->columns; ++x)
                expected += m->at(y, x) ? '1' : '0';
            expected += '\n';
        }
        EXPECT_EQ(QString::fromUtf8(o.out), expected);
    }
    EXPECT_NE(run({"encode", "--type", "qr", "--ecc", "L", "HELLO 42"}).out,
              run({"encode", "--type", "qr", "--ecc", "H", "HELLO 42"}).out);
    const QByteArray rectangle = run({"encode", "--type", "datamatrix", "--rectangular", "QM"}).out;
    EXPECT_LT(rectangle.count('\n'), rectangle.indexOf('\n')) << "fewer rows than columns";
}

TEST_F(CliMatrix, RefusalsSayWhy) {
    const struct {
        QStringList args;
        std::string error;
    } rows[] = {
        {{"encode", "--type", "qr", "--ecc", "X", "hi"}, "encode: --ecc must be L, M, Q or H"},
        {{"encode", "--type", "ean13", "--ecc", "H", "590123412345"},
         "encode: --ecc applies to QR Code and GS1 Digital Link only"},
        {{"encode", "--type", "qr", "--rectangular", "hi"},
         "encode: --rectangular applies to Data Matrix and GS1 DataMatrix only"},
        {{"encode", "--type", "qr", "--codes", "hi"},
         "encode: --codes applies to the linear codes only (a QR Code or Data Matrix has no "
         "glyphs)"},
        {{"encode", "--type", "qr", QString(1001, 'x')},
         "encode: A QR Code takes at most 1000 characters; this text has 1001."},
        {{"image", "--type", "gs1datamatrix", "-o", "x.png", "(01)09501101530004"},
         "image: (01): the check digit should be 3, not 4"},
        // 2000 bytes of UTF-8 fit a QR Code at the default correction, not at the highest.
        {{"print", "--type", "qr", "--ecc", "H", "--pdf", "x.pdf",
          QString::fromUtf8("\xF0\x9F\x98\x80").repeated(500)},
         "print: The text is too long for a QR Code."},
        // 1000 characters need a symbol larger than a mini label holds at 0.25 mm.
        {{"print", "--type", "datamatrix", "--stock", "avery-l7651", "--pdf", "x.pdf",
          QString(1000, 'a')},
         "print: The barcode of " + std::string(60, 'a') +
             "..."
             " does not fit its label: with its smallest module (0.250 mm) it needs 24.5 x 24.5 "
             "mm, and the label has 35.1 x 18.2 mm inside its margins. Use a shorter code, a "
             "smaller barcode size or larger labels."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').left(80).toStdString());
        const CliOutcome o = run(r.args);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.err.trimmed().toStdString(), r.error);
    }
    EXPECT_FALSE(QFile::exists(path("x.pdf")));
}

// An image of each symbology at 72 to 600 dpi: the symbol with its quiet zone, read back.
TEST_F(CliMatrix, ImagesReadBack) {
    const struct {
        const char* type;
        QString text;
        std::string expected;
    } rows[] = {
        {"qr", "https://example.com/q?item=42&lot=7", "https://example.com/q?item=42&lot=7"},
        {"qr", "Grüße – 日本語", "Grüße – 日本語"},
        {"datamatrix", "QM-0042 Regal 7", "QM-0042 Regal 7"},
        {"gs1datamatrix", "(01)09501101530003(10)LOT-7(17)251231",
         "010950110153000310LOT-7\x1d"
         "17251231"},
    };
    for (const auto& r : rows) {
        for (int dpi : {72, 150, 300, 600}) {
            SCOPED_TRACE(std::string(r.type) + " at " + std::to_string(dpi));
            const QString file = path("m.png");
            const CliOutcome o = run({"image", "--type", r.type, "--dpi", QString::number(dpi),
                                      "-o", file, r.text});
            ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
            const QImage image(file);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), image.height());
            EXPECT_EQ(image.pixelColor(0, 0), Qt::white) << "the quiet zone";
            const testing_support::Decoded d = testing_support::decodeAny(image);
            ASSERT_TRUE(d.ok);
            EXPECT_EQ(d.text, r.expected);
        }
    }
}

// A sheet of all eight types printed on real label stock: every label, cut from the page at
// 300 dpi where the product puts it, reads back to its code.
TEST_F(CliMatrix, SheetOfEightTypesPrintsAndReadsBack) {
    const std::vector<std::array<QString, 3>> rows = {
        {"EAN 13", "590123412345", "EAN-13"},
        {"EAN 8", "9638507", "EAN-8"},
        {"CODE 128", "QM-42/7", "Code 128"},
        {"EAN 128", "0109501101530003", "EAN-128"},
        {"QR CODE", "https://example.com/shelf/A3", "QR Code"},
        {"DATAMATRIX", "Box 12 - Köln", "Data Matrix"},
        {"GS1 DATAMATRIX", "(01)09501101530003(17)251231", "GS1 DataMatrix"},
        {"GS1 DIGITAL LINK", "(01)09501101530003(10)AB12", "Digital Link"},
    };
    const std::vector<std::string> expected = {"5901234123457",
                                               "96385074",
                                               "QM-42/7",
                                               "0109501101530003",
                                               "https://example.com/shelf/A3",
                                               "Box 12 - Köln",
                                               "010950110153000317251231",
                                               "https://id.gs1.org/01/09501101530003/10/AB12"};
    QFile sheet(path("mixed.tab"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write(sheetBytes(rows));
    sheet.close();

    const CliOutcome printed =
        run({"print", "--sheet", sheet.fileName(), "--stock", "avery-l7160", "--pdf", path("m.pdf")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    const CliOutcome laid =
        run({"layout", "--sheet", sheet.fileName(), "--stock", "avery-l7160", "--pdf"});
    ASSERT_EQ(laid.exitCode, 0) << laid.err.toStdString();
    const QJsonArray labels = QJsonDocument::fromJson(laid.out).object()["labels_mm"].toArray();
    ASSERT_GE(labels.size(), int(rows.size()));

    const std::vector<QImage> pages =
        testing_support::pdfPageImages(path("m.pdf"), home.path(), 300);
    ASSERT_EQ(pages.size(), 1u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i][0].toStdString());
        const QJsonArray l = labels[int(i)].toArray();
        const QRectF label(l[0].toDouble(), l[1].toDouble(), l[2].toDouble(), l[3].toDouble());
        const testing_support::Decoded d = testing_support::decodeAny(cropMm(pages[0], label, 300));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.text, expected[i]);
    }
}

// series writes the new types by their sheet tags, given a tag or a command-line name.
TEST_F(CliMatrix, SeriesTakesTheNewTypes) {
    for (const auto& [given, tag] : {std::pair{"qr", "QR CODE"}, std::pair{"GS1 DATAMATRIX",
                                                                            "GS1 DATAMATRIX"}}) {
        const CliOutcome o = run({"series", "--type", given, "--from", "1", "--to", "3",
                                  "--prefix", "BIN-", "-o", path("s.tab")});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const CliOutcome read = run({"sheet", path("s.tab")});
        ASSERT_EQ(read.exitCode, 0);
        const QJsonObject first =
            QJsonDocument::fromJson(read.out.split('\n').first()).object();
        EXPECT_EQ(first["Type"].toString(), QString::fromLatin1(tag));
        EXPECT_EQ(first["Code"].toString(), "BIN-1");
    }
}

// On label stock the symbol and its texts land centred on each label, beside each other or,
// for a long comment, the symbol above; nothing crosses the label's inner margin.
TEST_F(CliMatrix, SymbolAndTextsLandCentredOnTheLabels) {
    const testing_support::StockProduct l7160 = product("avery-l7160");
    for (const char* comment : {"Box of 12", "Scan for the manual of this pump"}) {
        SCOPED_TRACE(comment);
        const CliOutcome o = run({"print", "--type", "qr", "--title", "Pump P-20", "--comment",
                                  comment, "--stock", "avery-l7160", "--count", "3", "--pdf",
                                  path("c.pdf"), "https://example.com/manuals/p20"});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const std::vector<QImage> pages = testing_support::pdfPageImages(
            path("c.pdf"), home.path(), testing_support::kPageDpi, 1, 1);
        ASSERT_EQ(pages.size(), 1u);
        for (int i = 0; i < 3; ++i) {
            const QRectF label = l7160.label(i);
            const QRectF ink =
                testing_support::inkBounds(pages[0], testing_support::pixelsOf(label));
            ASSERT_FALSE(ink.isEmpty());
            EXPECT_NEAR(ink.center().x(), label.center().x(), 0.3);
            EXPECT_NEAR(ink.center().y(), label.center().y(), 0.3);
            EXPECT_TRUE(label.adjusted(1.4, 1.4, -1.4, -1.4).contains(ink));
            const testing_support::Decoded d =
                testing_support::decodeAny(cropMm(pages[0], label, testing_support::kPageDpi));
            EXPECT_EQ(d.text, "https://example.com/manuals/p20");
        }
    }
}

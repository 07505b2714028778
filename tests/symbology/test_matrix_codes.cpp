// Two-dimensional symbols: every text a symbology takes is drawn at 72 to 600 dpi and read
// back by ZXing-cpp to the same text; what it refuses comes back as a message.

#include "symbology/matrix_codes.h"

#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <QImage>

#include <cmath>
#include <string>
#include <vector>

using symbology::MatrixSymbology;

namespace {

// The symbol drawn with modules of `module` pixels and its quiet zone.
QImage draw(const symbology::ModuleMatrix& m, int quiet, int module) {
    QImage image((m.columns + 2 * quiet) * module, (m.rows + 2 * quiet) * module,
                 QImage::Format_Grayscale8);
    image.fill(255);
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.columns; ++c)
            if (m.at(r, c))
                for (int y = 0; y < module; ++y)
                    std::fill_n(image.scanLine((quiet + r) * module + y) + (quiet + c) * module,
                                module, uchar(0));
    return image;
}

struct Read {
    bool ok = false;
    std::string text;
    std::string identifier;
};

Read read(const QImage& image) {
    ZXing::ImageView view(image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum,
                          int(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode | ZXing::BarcodeFormat::DataMatrix);
    hints.setTryHarder(true);
    const ZXing::Result r = ZXing::ReadBarcode(view, hints);
    return {r.isValid(), r.isValid() ? r.text() : std::string(),
            r.isValid() ? r.symbologyIdentifier() : std::string()};
}

} // namespace

// Texts of every kind, each symbology, every resolution: the symbol reads back to its text.
TEST(MatrixCodes, EveryTextReadsBack) {
    QString binary;
    for (char16_t c : {1, 2, 9, 27, 31, 127, 128, 160, 255})
        binary += QChar(c);
    struct Row {
        MatrixSymbology symbology;
        QString text;
        std::string expected; // "" : the text itself
        symbology::MatrixOptions options;
    };
    std::vector<Row> rows = {
        {MatrixSymbology::QrCode, "HELLO 42", "", {}},
        {MatrixSymbology::QrCode, "Grüße aus Köln – 5 €", "", {}},
        {MatrixSymbology::QrCode, "日本語のテキスト、中文", "", {symbology::QrEcc::H, false, {}}},
        {MatrixSymbology::QrCode, binary, "", {symbology::QrEcc::L, false, {}}},
        {MatrixSymbology::QrCode, QString(symbology::kMaxMatrixText, QLatin1Char('Q')), "", {}},
        {MatrixSymbology::DataMatrix, "QM-0042 Regal 7", "", {}},
        {MatrixSymbology::DataMatrix, "Café crème", "", {symbology::QrEcc::M, true, {}}},
        {MatrixSymbology::DataMatrix, QString(symbology::kMaxMatrixText, QLatin1Char('7')), "", {}},
        {MatrixSymbology::Gs1DataMatrix,
         "(01)09501101530003(17)251231",
         "0109501101530003"
         "17251231",
         {}},
        {MatrixSymbology::Gs1DataMatrix,
         "(01)09501101530003(10)LOT-7(17)251231",
         "0109501101530003"
         "10LOT-7\x1d"
         "17251231",
         {}},
    };
    symbology::MatrixOptions otherDomain;
    otherDomain.linkDomain = QStringLiteral("https://example.com/p/");
    rows.push_back({MatrixSymbology::Gs1DataMatrix,
                    "0109501101530003"
                    "10LOT-7\u00cf"
                    "17251231",
                    "0109501101530003"
                    "10LOT-7\x1d"
                    "17251231",
                    {}});
    // The Digital Link: a QR Code of its address, the domain's or id.gs1.org.
    rows.push_back({MatrixSymbology::Gs1DigitalLink,
                    "(01)09501101530003(17)251231(10)AB12",
                    "https://id.gs1.org/01/09501101530003/10/AB12?17=251231",
                    {}});
    rows.push_back({MatrixSymbology::Gs1DigitalLink, "0109501101530003",
                    "https://example.com/p/01/09501101530003", otherDomain});
    for (const auto& r : rows) {
        SCOPED_TRACE(symbology::matrixName(r.symbology).toStdString() + ": " +
                     r.text.left(40).toStdString());
        const symbology::ModuleMatrix m = symbology::encodeMatrix(r.symbology, r.text, r.options);
        ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
        ASSERT_FALSE(m.isNull());
        if (r.symbology != MatrixSymbology::QrCode && !r.options.rectangular)
            EXPECT_EQ(m.rows, m.columns);
        if (r.options.rectangular)
            EXPECT_LT(m.rows, m.columns);
        const std::string expected = r.expected.empty() ? r.text.toStdString() : r.expected;
        for (const int dpi : {72, 150, 300, 600}) {
            // Modules of 0.7 mm, whole pixels.
            const int module = std::max(1, int(std::lround(0.7 / 25.4 * dpi)));
            const Read got = read(draw(m, symbology::quietModules(r.symbology), module));
            ASSERT_TRUE(got.ok) << dpi << " dpi";
            EXPECT_EQ(got.text, expected) << dpi << " dpi";
            if (r.symbology == MatrixSymbology::Gs1DataMatrix) {
                EXPECT_EQ(got.identifier, "]d2"); // FNC1 first: GS1 data
            }
            if (r.symbology == MatrixSymbology::Gs1DigitalLink) {
                EXPECT_EQ(got.identifier, "]Q1"); // a plain QR Code holding the address
            }
        }
    }
}

// What a symbology refuses, with the reason a user can act on.
TEST(MatrixCodes, Refusals) {
    const struct {
        MatrixSymbology symbology;
        QString text;
        const char* reason;
    } rows[] = {
        {MatrixSymbology::QrCode, "", "A QR Code needs a text to encode."},
        {MatrixSymbology::QrCode, QString(symbology::kMaxMatrixText + 1, QLatin1Char('Q')),
         "A QR Code takes at most 1000 characters; this text has 1001."},
        {MatrixSymbology::DataMatrix, QString(1000, QChar(0x65e5)),
         "The text is too long for a Data Matrix."},
        {MatrixSymbology::Gs1DataMatrix, "(01)09501101530004",
         "(01): the check digit should be 3, not 4"},
        {MatrixSymbology::Gs1DataMatrix, "(01)09501101530003(17)251331",
         "(17): 251331 is not a date (YYMMDD): there is no month 13"},
        {MatrixSymbology::Gs1DataMatrix, "(99)", "(99): the data is missing"},
        {MatrixSymbology::Gs1DigitalLink, "(17)251231",
         "A GS1 Digital Link needs a primary key, such as (01) GTIN, (00) SSCC or (414) GLN"},
    };
    for (const auto& r : rows) {
        const symbology::ModuleMatrix m = symbology::encodeMatrix(r.symbology, r.text);
        EXPECT_TRUE(m.isNull());
        EXPECT_EQ(m.error, QString::fromUtf8(r.reason)) << r.text.left(30).toStdString();
    }
}

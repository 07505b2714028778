// The barcode fonts drawn by Qt and read back by an independent decoder (ZXing-cpp).

#include "render.h"

#include "symbology/encoders.h"
#include "symbology/symbology.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <random>

using namespace symbology;
using namespace testing_support;

namespace {

const QString kEan = QString::fromLatin1(kEanFontFamily);
const QString k128 = QString::fromLatin1(kCode128FontFamily);

// Module widths as fractions of the em, fixed by the font generator.
constexpr double kEanModuleEm = 70.0 / 2000.0;
constexpr double k128ModuleEm = 33.0 / 2000.0;

class BarcodeFonts : public ::testing::Test {
protected:
    void SetUp() override { ensureBarcodeFonts(); }
};

// What a decoder reports for an EAN-128 code: FNC1 inside the data becomes GS.
std::string gs1Text(const QString& code) {
    std::string s = code.toLatin1().toStdString();
    for (char& c : s) {
        if (static_cast<unsigned char>(c) == 207)
            c = '\x1d';
    }
    return s;
}

Decoded renderAndDecode(const QString& glyphs, const QString& family, double pixelSize) {
    return decode(renderGlyphs(glyphs, barcodeFont(family, pixelSize), 20));
}

QString randomDigits(std::mt19937& rng, int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s.append(QChar(char16_t(u'0' + rng() % 10)));
    return s;
}

// Text for Code 128: printable ASCII with digit runs, so both code sets and their switches
// appear.
QString randomText(std::mt19937& rng, int n) {
    QString s;
    while (s.size() < n) {
        if (rng() % 3 == 0)
            s += randomDigits(rng, 1 + rng() % 8);
        else
            s.append(QChar(char16_t(32 + rng() % 95)));
    }
    return s.left(n);
}

} // namespace

TEST_F(BarcodeFonts, FamiliesAreRegisteredUnderTheirNames) {
    const QStringList families = QFontDatabase::families();
    EXPECT_TRUE(families.contains(kEan)) << families.join(", ").toStdString();
    EXPECT_TRUE(families.contains(k128));
}

TEST_F(BarcodeFonts, SpecifiedExamplesDecode) {
    struct Row {
        const char* symbology;
        QString code;
        std::string expected;
    };
    const QString fnc1(QChar(207));
    const Row rows[] = {
        {"EAN13", "123456789012", "1234567890128"},
        {"EAN13", "000000000000", "0000000000000"},
        {"EAN8", "2313213", "23132139"},
        {"CODE128", "ABC", "ABC"},
        {"CODE128", "1234", "1234"},
        {"CODE128", "123", "123"},
        {"CODE128", "12345", "12345"},
        {"CODE128", "A12345", "A12345"},
        {"CODE128", "X1234567Y", "X1234567Y"},
        {"CODE128", "A B", "A B"},
        {"EAN128", "0123456789", "0123456789"},
        {"EAN128", "123", "123"},
        {"EAN128", "ABC", "ABC"},
        {"EAN128", "0112345678901231" + fnc1 + "10ABC", ""},
    };
    for (const Row& r : rows) {
        const std::string sym = r.symbology;
        SCOPED_TRACE(sym + " " + r.code.toStdString());
        QString glyphs;
        if (sym == "EAN13")
            glyphs = EAN13(r.code);
        else if (sym == "EAN8")
            glyphs = EAN8(r.code);
        else if (sym == "CODE128")
            glyphs = Code128(r.code);
        else
            glyphs = EAN128(r.code);
        ASSERT_FALSE(glyphs.isEmpty());
        const bool ean = sym.rfind("EAN1", 0) == 0 && sym != "EAN128";
        const bool ean8 = sym == "EAN8";
        const Decoded d =
            renderAndDecode(glyphs, ean || ean8 ? kEan : k128, ean || ean8 ? 120 : 180);
        ASSERT_TRUE(d.ok);
        if (sym == "EAN128") {
            EXPECT_EQ(d.symbologyIdentifier, "]C1");
            EXPECT_EQ(d.text, gs1Text(r.code));
        } else {
            EXPECT_EQ(d.text, r.expected);
            EXPECT_NE(d.symbologyIdentifier, "]C1");
        }
    }
}

// GS1 data typed in either form makes one symbol: FNC1 first (read as "]C1") and the same
// element strings, a separator only after a field of no predefined length.
TEST_F(BarcodeFonts, Gs1DataInEitherFormReadsBackAsGs1) {
    const QString fnc1(QChar(207));
    const struct {
        QString bracketed;
        QString separated;
    } rows[] = {
        {"(00)106141411234567897", "00106141411234567897"},
        {"(01)09501101530003(10)AB12(17)251231(21)S/N-7", "0109501101530003"
                                                          "10AB12" +
                                                              fnc1 +
                                                              "17251231"
                                                              "21S/N-7"},
        {"(01)09501101530003(3103)001250(10)LOT-7(21)0042", "0109501101530003"
                                                            "3103001250"
                                                            "10LOT-7" +
                                                                fnc1 + "210042"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bracketed.toStdString());
        const QString glyphs = encode(Symbology::Ean128, r.bracketed);
        ASSERT_FALSE(glyphs.isEmpty());
        EXPECT_EQ(glyphs, encode(Symbology::Ean128, r.separated));
        const Decoded d = renderAndDecode(glyphs, k128, 180);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.symbologyIdentifier, "]C1");
        EXPECT_EQ(d.text, gs1Text(r.separated));
    }
}

// A few hundred random codes per symbology, at sizes from about 2 to 5 pixels per module.
TEST_F(BarcodeFonts, RandomCodesDecodeToTheirInput) {
    std::mt19937 rng(1212);
    const QString fnc1(QChar(207));
    for (int i = 0; i < 300; ++i) {
        const double eanPx = 60 + rng() % 90;    // module 2.1 to 5.2 px
        const double c128Px = 125 + rng() % 150; // module 2.1 to 4.5 px

        const QString c13 = randomDigits(rng, 12);
        Decoded d = renderAndDecode(EAN13(c13), kEan, eanPx);
        EXPECT_TRUE(d.ok && d.text == (c13 + CleDeControleEAN13(c13)).toStdString())
            << "EAN-13 " << c13.toStdString() << " at " << eanPx << " px: " << d.text;

        const QString c8 = randomDigits(rng, 7);
        d = renderAndDecode(EAN8(c8), kEan, eanPx);
        EXPECT_TRUE(d.ok && d.text == (c8 + CleDeControleEAN8(c8)).toStdString())
            << "EAN-8 " << c8.toStdString() << " at " << eanPx << " px: " << d.text;

        const QString t = randomText(rng, 1 + rng() % 20);
        d = renderAndDecode(Code128(t), k128, c128Px);
        EXPECT_TRUE(d.ok && d.text == t.toStdString())
            << "Code 128 '" << t.toStdString() << "' at " << c128Px << " px: " << d.text;

        // GS1 data (GTIN, batch ended by FNC1, serial) or free text.
        const QString g = (i % 2) ? "01" + randomDigits(rng, 14) + "10" +
                                        randomText(rng, 1 + rng() % 8) + fnc1 + "21" +
                                        randomDigits(rng, 1 + rng() % 8)
                                  : randomText(rng, 1 + rng() % 16);
        d = renderAndDecode(EAN128(g), k128, c128Px);
        EXPECT_TRUE(d.ok && d.symbologyIdentifier == "]C1" && d.text == gs1Text(g))
            << "EAN-128 '" << g.toStdString() << "' at " << c128Px
            << " px: " << d.symbologyIdentifier << " " << ::testing::PrintToString(d.text);
    }
}

// On a large rendering every bar and space is a whole number of modules, the symbol has
// its standard width, and the quiet zones built into the end glyphs are there.
TEST_F(BarcodeFonts, BarsAreWholeModulesOnALargeRendering) {
    struct Row {
        QString family;
        QString glyphs;
        double moduleEm;
        int symbolModules;
        int quietLeft;
        int quietRight;
    };
    const QString long128 = Code128(u"Quillmark 0123456789 label");
    const Row rows[] = {
        {kEan, EAN13(u"123456789012"), kEanModuleEm, 95, 11, 7},
        {kEan, EAN13(u"000000000000"), kEanModuleEm, 95, 11, 7},
        {kEan, EAN8(u"2313213"), kEanModuleEm, 67, 7, 7},
        {k128, long128, k128ModuleEm, 11 * int(long128.size()) + 2, 10, 10},
        {k128, EAN128(u"0123456789"), k128ModuleEm, 11 * 9 + 2, 10, 10},
    };
    const double em = 1500; // pixels: 52.5 px EAN modules, 24.75 px Code 128 modules
    for (const Row& r : rows) {
        SCOPED_TRACE(r.glyphs.toStdString());
        int baseline = 0;
        const QImage img = renderGlyphs(r.glyphs, barcodeFont(r.family, em), 0, &baseline);
        const double module = r.moduleEm * em;
        int leading = 0, trailing = 0;
        // Half an em above the baseline crosses every bar, guards and data alike.
        const std::vector<int> runs = runLengths(img, baseline - int(em / 2), &leading, &trailing);
        int total = 0;
        for (int w : runs) {
            const double modules = w / module;
            EXPECT_NEAR(modules, std::round(modules), 0.06) << "run of " << w << " px";
            EXPECT_GE(std::round(modules), 1);
            EXPECT_LE(std::round(modules), 4);
            total += int(std::round(modules));
        }
        EXPECT_EQ(total, r.symbolModules);
        EXPECT_GE(leading / module, r.quietLeft - 0.06);
        EXPECT_GE(trailing / module, r.quietRight - 0.06);
    }
}

// The sizes the program draws at: the 420 x 130 on-screen barcode area, and on paper the
// label width of each size class (print units, 100 per inch).
TEST_F(BarcodeFonts, SymbolsFitTheAreasTheProgramGivesThem) {
    QImage screen(1, 1, QImage::Format_Grayscale8);
    screen.setDotsPerMeterX(3780);
    screen.setDotsPerMeterY(3780);
    auto fontAtPoints = [](const QString& family, double pt) {
        QFont f = barcodeFont(family, 1);
        f.setPointSizeF(pt);
        return f;
    };

    const QFontMetricsF ean70(fontAtPoints(kEan, 70), &screen);
    EXPECT_LE(ean70.horizontalAdvance(EAN13(u"123456789012")), 420);
    EXPECT_LE(ean70.height(), 130);
    // EAN-8 is fitted from 100 points down to the area's height.
    const QFontMetricsF ean100(fontAtPoints(kEan, 100), &screen);
    const int ean8Size = ean100.height() > 130 ? int(130 / ean100.height() * 100) : 100;
    const QFontMetricsF ean8(fontAtPoints(kEan, ean8Size), &screen);
    EXPECT_LE(ean8.horizontalAdvance(EAN8(u"2313213")), 420);
    EXPECT_LE(ean8.height(), 130);

    // A 40 pt barcode line is about 60 print units high (line spacing x 1.02 at 96 dpi).
    for (const QString& family : {kEan, k128}) {
        const QFontMetricsF fm(fontAtPoints(family, 40), &screen);
        EXPECT_NEAR(fm.lineSpacing() * 1.02, 60, 1.5) << family.toStdString();
    }

    struct SizeClass {
        int points;
        double eanLabel;  // base label width / 2
        double longLabel; // base label width x long-code factor / 2
        int measureAbove; // longer Code 128 codes are measured instead
    };
    static const SizeClass classes[] = {
        {24, 185, 370 * 1.1 / 2, 24}, {36, 225, 450 * 1.2 / 2, 24},  {40, 285, 570 * 1.2 / 2, 24},
        {60, 375, 750 * 1.2 / 2, 18}, {72, 425, 850 * 1.25 / 2, 14},
    };
    for (const SizeClass& c : classes) {
        SCOPED_TRACE(c.points);
        // At 100 dots per inch one pixel is one print unit.
        QFont ean = barcodeFont(kEan, c.points * 100.0 / 72.0);
        QFont c128 = barcodeFont(k128, c.points * 100.0 / 72.0);
        QImage paper(1, 1, QImage::Format_Grayscale8);
        paper.setDotsPerMeterX(3780);
        paper.setDotsPerMeterY(3780);
        const QFontMetricsF fe(ean, &paper), fc(c128, &paper);
        EXPECT_LE(fe.horizontalAdvance(EAN13(u"978020137962")), c.eanLabel);
        const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").left(c.measureAbove);
        EXPECT_LE(fc.horizontalAdvance(Code128(letters)), c.longLabel);
    }
}

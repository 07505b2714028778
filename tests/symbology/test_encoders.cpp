#include "symbology/encoders.h"

#include <gtest/gtest.h>

#include <QList>
#include <random>

using namespace symbology;

namespace {

// Glyph string as the list of its character codes, for readable expectations.
QList<int> codes(const QString& s) {
    QList<int> out;
    for (QChar c : s)
        out.append(c.unicode());
    return out;
}

QString fromCodes(std::initializer_list<int> list) {
    QString s;
    for (int c : list)
        s.append(QChar(c));
    return s;
}

} // namespace

TEST(Ean, GlyphStringsAndCheckDigits) {
    struct Row {
        const char* code;
        const char* glyphs13; // EAN13 result ("" when refused)
        const char* check;    // CleDeControleEAN13
    };
    static const Row rows[] = {
        /* 0 */ {"123456789012", "1CDOFQR*ijabci+", "8"},
        /* 1 */ {"000000000000", "0AAAAAA*aaaaaa+", "0"},
        /* 2 */ {"590123412345", "5JKLCDO*bcdefh+", "7"}, // leading 5: A B B A A B
        /* 3 */ {"400638133393", "4AKGDSL*dddjdb+", "1"}, // leading 4: A B A A B B
        /* 4 */ {"000000000039", "0AAAAAA*aaadja+", "0"}, // weighted total 30: "0", never "10"
        /* 5 */ {"1234567890128", "", ""},                // 13 digits: check digit included
        /* 6 */ {"12345678901", "", ""},
        /* 7 */ {"12345678901A", "", ""},
        /* 8 */ {"12345 789012", "", ""},
        /* 9 */ {" 23456789012", "", ""},
        /* 10 */ {"", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(EAN13(QString::fromLatin1(r.code)), QString::fromLatin1(r.glyphs13));
        EXPECT_EQ(CleDeControleEAN13(QString::fromLatin1(r.code)), QString::fromLatin1(r.check));
    }
}

TEST(Ean, Ean8GlyphStringsAndCheckDigits) {
    struct Row {
        const char* code;
        const char* glyphs;
        const char* check;
    };
    static const Row rows[] = {
        /* 0 */ {"2313213", ":CDBD*cbdj+", "9"},
        /* 1 */ {"0000000", ":AAAA*aaaa+", "0"},
        /* 2 */ {"9638507", ":JGDI*fahe+", "4"},
        /* 3 */ {"23132139", "", ""},
        /* 4 */ {"231321", "", ""},
        /* 5 */ {"23132-3", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.code);
        EXPECT_EQ(EAN8(QString::fromLatin1(r.code)), QString::fromLatin1(r.glyphs));
        EXPECT_EQ(CleDeControleEAN8(QString::fromLatin1(r.code)), QString::fromLatin1(r.check));
    }
}

// The digit in the check-digit box is always the last digit drawn in the symbol, and the
// glyph strings keep their fixed lengths.
TEST(Ean, CheckDigitMatchesEncodedDigitForRandomCodes) {
    std::mt19937 rng(20261212);
    for (int round = 0; round < 2000; ++round) {
        QString c13, c8;
        for (int i = 0; i < 12; ++i)
            c13.append(QChar(char16_t(u'0' + rng() % 10)));
        for (int i = 0; i < 7; ++i)
            c8.append(QChar(char16_t(u'0' + rng() % 10)));
        const QString g13 = EAN13(c13), g8 = EAN8(c8);
        ASSERT_EQ(g13.size(), 15);
        ASSERT_EQ(g8.size(), 11);
        EXPECT_EQ(QChar(g13[13].unicode() - u'a' + u'0'), CleDeControleEAN13(c13)[0]);
        EXPECT_EQ(QChar(g8[9].unicode() - u'a' + u'0'), CleDeControleEAN8(c8)[0]);
    }
}

TEST(Code128, GlyphStrings) {
    struct Row {
        bool ean;
        QString code;
        QList<int> expected; // empty when refused
    };
    const QString fnc1 = QString(QChar(207));
    const Row rows[] = {
        /* 0 */ {false, "ABC", {209, 65, 66, 67, 33, 211}},
        /* 1 */ {false, "1234", {210, 44, 66, 114, 211}},
        /* 2 */ {false, "123", {209, 49, 50, 51, 40, 211}},
        /* 3 */ {false, "12345", {210, 44, 66, 205, 53, 86, 211}},
        /* 4 */ {false, "A12345", {209, 65, 49, 204, 55, 77, 96, 211}},
        /* 5 */ {false, "X1234567Y", {209, 88, 204, 44, 66, 88, 205, 55, 89, 102, 211}},
        /* 6 */ {true, "0123456789", {210, 207, 33, 55, 77, 99, 121, 123, 211}},
        /* 7 */ {true, "123", {210, 207, 44, 205, 51, 124, 211}},
        /* 8 */ {true, "ABC", {209, 207, 65, 66, 67, 207, 211}},
        /* 9 */ {true, "", {209, 207, 32, 211}},
        /* 10 */ {false, "", {}},
        /* 11 */ {false, QString::fromUtf8("caf\u00e9"), {}},
        /* 12 */ {true, QString::fromUtf8("caf\u00e9"), {}},
        /* 13 */ {false, "A" + fnc1, {}},                  // FNC1 only in EAN-128
        /* 14 */ {false, QString::fromUtf8("\u20ac"), {}}, // 0x80 in Windows-1252, refused
        /* 15 */ {false, QString::fromUtf8("\u4e2d"), {}}, // not in Windows-1252 at all
        /* 16 */ {false, "a\tb", {}},
        // Code 203 is accepted and passed on unchanged in set B.
        /* 17 */ {false, "A" + QString(QChar(203)), {209, 65, 203, 56, 211}},
        // FNC1 typed inside EAN-128 data, in set C and in set B.
        /* 18 */ {true, "0112" + fnc1 + "10AB", {210, 207, 33, 44, 207, 42, 205, 65, 66, 87, 211}},
        /* 19 */ {true, "AB" + fnc1 + "C", {209, 207, 65, 66, 207, 67, 62, 211}},
        // Parentheses around an application identifier are ordinary set B characters.
        /* 20 */ {true, "(01)", {209, 207, 40, 48, 49, 41, 106, 211}},
        // A space is symbol value 0.
        /* 21 */ {false, "A B", {209, 65, 32, 66, 65, 211}},
        // Right after CODE B the character goes out in set B without a new run test, even
        // when a run of six (FNC1 counting as a digit) starts there.
        /* 22 */
        {true,
         "125" + fnc1 + "12345",
         {210, 207, 44, 205, 53, 204, 207, 44, 66, 205, 53, 203, 211}},
        // Pairs 95 to 99 use glyphs 200 to 204.
        /* 23 */ {false, "9596979899", {210, 200, 201, 202, 203, 204, 57, 211}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE((r.ean ? "EAN128 " : "Code128 ") + r.code.toStdString());
        const QString got = r.ean ? EAN128(r.code) : Code128(r.code);
        EXPECT_EQ(codes(got), r.expected);
    }
}

// Independent recomputation of the check character over random inputs, including codes
// longer than the small stack buffer.
TEST(Code128, CheckCharacterAndStructureOfRandomCodes) {
    std::mt19937 rng(4711);
    for (int round = 0; round < 3000; ++round) {
        const int len = 1 + rng() % (round % 10 == 0 ? 300 : 48);
        QString code;
        for (int i = 0; i < len; ++i)
            code.append(QChar(char16_t(rng() % 3 == 0 ? u'0' + rng() % 10 : 32 + rng() % 95)));
        for (bool ean : {false, true}) {
            const QString g = ean ? EAN128(code) : Code128(code);
            ASSERT_GE(g.size(), 4);
            ASSERT_TRUE(g[0] == QChar(209) || g[0] == QChar(210));
            if (ean) {
                ASSERT_EQ(g[1], QChar(207));
            }
            ASSERT_EQ(g.back(), QChar(211));
            int sum = glyph128::value(g[0].unicode());
            for (int p = 1; p < g.size() - 2; ++p)
                sum += p * glyph128::value(g[p].unicode());
            EXPECT_EQ(glyph128::value(g[g.size() - 2].unicode()), sum % 103);
        }
    }
}

TEST(Code128, GlyphValueMapping) {
    EXPECT_EQ(glyph128::value(32), 0);
    EXPECT_EQ(glyph128::value(126), 94);
    EXPECT_EQ(glyph128::value(200), 95);
    EXPECT_EQ(glyph128::value(211), 106);
    EXPECT_EQ(glyph128::value(127), -1);
    EXPECT_EQ(glyph128::value(212), -1);
    for (int v = 0; v <= 106; ++v)
        EXPECT_EQ(glyph128::value(glyph128::character(v)), v);
    EXPECT_EQ(fromCodes({209, 207}), QString(QChar(209)) + QChar(207));
}

/*
 * Checks how numbers and colours are read from settings text and written back to it. leadingNumber
 * reads the number at the start of a text and takes only "." as the decimal point.
 * ConvertStringToDouble accepts either separator under both locales. wholeText and fractionText
 * write numbers without grouping, using the locale's separator, and what they write must read back
 * unchanged. colourFromText and colourText map a signed 32-bit integer to ARGB bits, and any text
 * that is not such an integer becomes opaque black.
 */
#include "settings/colour_text.h"
#include "settings/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace settings;

namespace {

const QLocale kPoint(QLocale::English, QLocale::UnitedStates); // 1,234.5
const QLocale kComma(QLocale::French, QLocale::France);        // 1 234,5

QString q(const char* s) {
    return QString::fromUtf8(s);
}

} // namespace

TEST(NumberText, LeadingNumber) {
    struct Row {
        const char* text;
        double value;
    };
    // Reading stops at the first character that cannot continue a number, after blanks are
    // dropped. "12abc34" gives 12, "1e3" gives 1 because no exponent is read, and "0x1F" stops at
    // "x" after the 0.
    static const Row rows[] = {
        /* 0 */ {"2970", 2970},
        /* 1 */ {"-16777216", -16777216},
        /* 2 */ {"11.25", 11.25},
        /* 3 */ {"1,3", 1}, // "," is not a decimal point
        /* 4 */ {"abc", 0},
        /* 5 */ {"", 0},
        /* 6 */ {"  42  ", 42},
        /* 7 */ {"1 2\t3", 123}, // blanks are ignored everywhere
        /* 8 */ {"+7x", 7},
        /* 9 */ {"- 5", -5},
        /* 10 */ {".5", 0.5},
        /* 11 */ {"-.25", -0.25},
        /* 12 */ {"3.", 3},
        /* 13 */ {".", 0},
        /* 14 */ {"-", 0},
        /* 15 */ {"1.2.3", 1.2}, // stops at the second point
        /* 16 */ {"--1", 0},
        /* 17 */ {"1e3", 1}, // no exponents
        /* 18 */ {"12abc34", 12},
        /* 19 */ {"0x1F", 0},
    };
    // SCOPED_TRACE puts the row's text in any failure message, so a failing row can be told apart
    // from the others.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_DOUBLE_EQ(leadingNumber(q(r.text)), r.value);
    }
    // Absurd lengths neither crash nor wrap.
    EXPECT_EQ(leadingNumber(QString(400, QLatin1Char('9'))),
              std::numeric_limits<double>::infinity());
    // Four hundred nines exceed the largest double, so the sign is kept and the result saturates
    // to infinity instead of wrapping.
    EXPECT_EQ(leadingNumber(QLatin1String("-") + QString(400, QLatin1Char('9'))),
              -std::numeric_limits<double>::infinity());
    // A 1 placed 401 places after the point is far below the smallest double, about 4.9e-324, so
    // it reads as exactly 0.
    EXPECT_EQ(
        leadingNumber(QLatin1String("0.") + QString(400, QLatin1Char('0')) + QLatin1String("1")),
        0);
}

TEST(NumberText, EitherSeparatorUnderBothLocales) {
    struct Row {
        const char* text;
        double value; // the same under both locales
    };
    // Each row must give the same value under both locales. A text holding both separators, or a
    // nan, inf or overflowing value, reads as 0.
    static const Row rows[] = {
        /* 0 */ {"1,3", 1.3},
        /* 1 */ {"1.3", 1.3},
        /* 2 */ {"4", 4},
        /* 3 */ {" 0,8 ", 0.8},
        /* 4 */ {"-2.5", -2.5},
        /* 5 */ {"abc", 0},
        /* 6 */ {"", 0},
        /* 7 */ {"1.000,5", 0}, // two separators: not a number
        /* 8 */ {"nan", 0},
        /* 9 */ {"inf", 0},
        /* 10 */ {"1e999", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_DOUBLE_EQ(ConvertStringToDouble(q(r.text), kPoint), r.value);
        EXPECT_DOUBLE_EQ(ConvertStringToDouble(q(r.text), kComma), r.value);
    }
}

TEST(NumberText, WrittenForms) {
    EXPECT_EQ(wholeText(-16777216), q("-16777216"));
    EXPECT_EQ(wholeText(2970), q("2970"));

    struct Row {
        float value;
        const char* point;
        const char* comma;
    };
    // For -0.0f the expected text is "0", with no minus sign.
    static const Row rows[] = {
        /* 0 */ {1.3f, "1.3", "1,3"},
        /* 1 */ {11.0f, "11", "11"},
        /* 2 */ {11.25f, "11.25", "11,25"},
        /* 3 */ {12345.5f, "12345.5", "12345,5"}, // never grouped
        /* 4 */ {0.8f, "0.8", "0,8"},
        /* 5 */ {-0.0f, "0", "0"},
        /* 6 */ {-2.5f, "-2.5", "-2,5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.point);
        EXPECT_EQ(fractionText(r.value, kPoint), q(r.point));
        EXPECT_EQ(fractionText(r.value, kComma), q(r.comma));
        // What is written reads back as the same single-precision value.
        EXPECT_EQ(static_cast<float>(ConvertStringToDouble(fractionText(r.value, kComma), kComma)),
                  r.value == 0 ? 0.0f : r.value);
    }
    // The double overload writes the shortest form too: 1.3 gives "1.3" and not a long binary
    // expansion.
    EXPECT_EQ(fractionText(1.3, kPoint), q("1.3"));
    EXPECT_EQ(fractionText(1234567.25, kComma), q("1234567,25"));
    // A value that cannot be written as a finite number is written as "0".
    EXPECT_EQ(fractionText(std::numeric_limits<double>::infinity(), kPoint), q("0"));
}

TEST(NumberText, Colours) {
    struct Row {
        const char* text;
        QRgb argb;
    };
    // The bits of the signed integer are the ARGB value. For example, -65536 is 0xFFFF0000 in
    // two's complement, which is opaque red.
    static const Row rows[] = {
        /* 0 */ {"-16777216", 0xFF000000},
        /* 1 */ {"-65536", 0xFFFF0000},
        /* 2 */ {"-1", 0xFFFFFFFF},
        /* 3 */ {"16711680", 0x00FF0000}, // whole number: kept, transparent red
        /* 4 */ {" -16776961 ", 0xFF0000FF},
        /* 5 */ {"", 0xFF000000},
        /* 6 */ {"red", 0xFF000000},
        /* 7 */ {"-1.5", 0xFF000000},
        /* 8 */ {"4278190080", 0xFF000000}, // beyond the signed 32-bit range
        /* 9 */ {"12abc", 0xFF000000},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(colourFromText(q(r.text)).rgba(), r.argb);
    }
    EXPECT_EQ(colourText(QColor::fromRgba(0xFF000000)), q("-16777216"));
    EXPECT_EQ(colourText(QColor::fromRgba(0xFF0000FF)), q("-16776961"));
    // 0x7F00FF00 has its top bit clear, so the colour is written as the positive 2130771712.
    EXPECT_EQ(colourText(QColor::fromRgba(0x7F00FF00)), q("2130771712"));
}

/*
 * Checks how the code entry filters typed characters for each linear symbology, how long its
 * random codes are, and how it counts a Code 128 code's characters for the digits label. The key
 * table gives each character one expected answer for EAN-8 and EAN-13 together, and one each for
 * EAN-128 and Code 128.
 */
#include "app/code_entry.h"

#include <gtest/gtest.h>

using namespace code_entry;

TEST(CodeEntry, KeyboardFilterByWindows1252Code) {
    struct Row {
        char16_t c;
        bool ean, ean128, code128;
    };
    // The Windows-1252 code decides, not the Unicode value: the euro sign is U+20AC but code 128,
    // and is refused. Codes 203 and 207 are the only rows where EAN-128 and Code 128 disagree.
    // Backspace and Ctrl+V pass for every symbology, and DEL passes for none.
    static const Row rows[] = {
        /* 0 */ {u'0', true, true, true},
        /* 1 */ {u'9', true, true, true},
        /* 2 */ {u'A', false, true, true},
        /* 3 */ {u' ', false, true, true},
        /* 4 */ {u'~', false, true, true},
        /* 5 */ {0x08, true, true, true},       // backspace: control characters pass
        /* 6 */ {0x16, true, true, true},       // Ctrl+V
        /* 7 */ {0x7F, false, false, false},    // DEL
        /* 8 */ {0x00CB, false, true, true},    // E with diaeresis, code 203
        /* 9 */ {0x00CF, false, true, false},   // I with diaeresis, code 207: EAN-128 only
        /* 10 */ {0x00E9, false, false, false}, // e acute, code 233
        /* 11 */ {0x20AC, false, false, false}, // euro sign, code 128
        /* 12 */ {0x0416, false, false, false}, // Cyrillic: no Windows-1252 code
        /* 13 */ {0x00A0, false, false, false}, // no-break space, code 160
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.c));
        EXPECT_EQ(keyAccepted(Symbology::Ean8, QChar(r.c)), r.ean);
        EXPECT_EQ(keyAccepted(Symbology::Ean13, QChar(r.c)), r.ean);
        EXPECT_EQ(keyAccepted(Symbology::Ean128, QChar(r.c)), r.ean128);
        EXPECT_EQ(keyAccepted(Symbology::Code128, QChar(r.c)), r.code128);
    }
}

TEST(CodeEntry, RandomCodes) {
    // The fixed seed makes the draws repeat, so the extremes seen over 2000 codes, 2 and 39
    // digits, are the same on every run.
    std::mt19937 rng(7);
    int shortest = 100, longest = 0;
    for (int i = 0; i < 2000; ++i) {
        const QString c = randomCode(Symbology::Code128, rng);
        shortest = std::min<int>(shortest, c.size());
        longest = std::max<int>(longest, c.size());
        for (QChar ch : c)
            ASSERT_TRUE(ch.isDigit());
    }
    EXPECT_EQ(shortest, 2);
    EXPECT_EQ(longest, 39);
    EXPECT_EQ(randomCode(Symbology::Ean13, rng).size(), 12);
    EXPECT_EQ(randomCode(Symbology::Ean8, rng).size(), 7);
    // Only the outer spaces are dropped before counting: "  AB 12 " trims to "AB 12", which is
    // five characters, inner space included.
    EXPECT_EQ(code128Digits("  AB 12 "), "(5 digits)");
}

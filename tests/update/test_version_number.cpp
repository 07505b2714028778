#include "update/version_number.h"

#include <gtest/gtest.h>

#include <QString>

using update::ConvertNumerique;
using update::isNewer;

// Published version texts against our own "1.10": the number each reads as, and whether
// it counts as newer.
TEST(VersionNumber, PublishedTextsAgainstOurs) {
    struct Row {
        const char* text;
        float number;
        bool newer;
    };
    static const Row rows[] = {
        /* 0 */ {"1.10", 1.1f, false},
        /* 1 */ {"1.1", 1.1f, false},
        /* 2 */ {"1.9", 1.9f, true}, // a decimal number, not components: 1.9 > 1.1
        /* 3 */ {"1.11", 1.11f, true},
        /* 4 */ {"1.11\r\n", 1.11f, true}, // line ends do not count in the fraction
        /* 5 */ {"  1.11 \n", 1.11f, true},
        /* 6 */ {"2", 2.0f, true},
        /* 7 */ {"1.05", 1.05f, false},
        /* 8 */ {"", 0.0f, false},
        /* 9 */ {"1.", 1.0f, false}, // a text ending in its point: its integer part
        /* 10 */ {"garbage", 0.0f, false},
        /* 11 */ {"1.x", 1.0f, false}, // a fraction that is no number leaves the integer
        /* 12 */ {"2.beta", 2.0f, true},
        /* 13 */ {"1,2", 1.2f, true},       // "," is the same point
        /* 14 */ {"1.2.3", 1.0023f, false}, // the rest "2,3" reads 2.3, over 10^3
        /* 15 */ {"1.0", 1.0f, false},      // a fraction of 0 adds nothing
        /* 16 */ {"1 1", 11.0f, true},      // blanks inside a whole number are skipped
        /* 17 */ {"1e1", 10.0f, true},      // an exponent
        /* 18 */ {"1e400", 0.0f, false},    // too large for a single: the failure keeps 0
        /* 19 */ {"-3", -3.0f, false},
        /* 20 */ {"1.-5", 1.0f, false}, // a fraction not greater than 0 adds nothing
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        const QString text = QString::fromLatin1(r.text);
        EXPECT_FLOAT_EQ(ConvertNumerique(text), r.number);
        EXPECT_EQ(isNewer(text, u"1.10"), r.newer);
    }
}

TEST(VersionNumber, OwnVersionComparesEqualToItsShortForm) {
    // The same single-precision value, so neither is newer than the other.
    EXPECT_EQ(ConvertNumerique(u"1.10"), ConvertNumerique(u"1.1"));
    EXPECT_FALSE(isNewer(u"1.10", u"1.1"));
    EXPECT_FALSE(isNewer(u"1.1", u"1.10"));
    EXPECT_TRUE(isNewer(u"1.10", u"1.05"));
}

/*
 * Checks the Windows-1252 mapping in both directions. cp1252Code gives a character's byte, or -1
 * when it has none. All 256 bytes must survive fromCp1252 followed by toCp1252, and toCp1252
 * returns false for unmappable text.
 */
#include "symbology/cp1252.h"

#include <gtest/gtest.h>

using namespace symbology;

TEST(Cp1252, CodesOfCharacters) {
    struct Row {
        char16_t unicode;
        int code;
    };
    // U+0081 keeps its own code, but U+0080 has none, because byte 0x80 is taken by the euro sign.
    static const Row rows[] = {
        {u'A', 65},     {0x00E9, 233},  {0x00C8, 200},  {0x00CF, 207},
        {0x20AC, 0x80}, {0x2019, 0x92}, {0x0178, 0x9F}, {0x0081, 0x81},
        {0x0080, -1},   {0x0100, -1},   {0x4E2D, -1},   {0x00A0, 0xA0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.unicode));
        EXPECT_EQ(cp1252Code(r.unicode), r.code);
    }
}

TEST(Cp1252, EveryByteRoundTrips) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = fromCp1252(all);
    QByteArray back;
    ASSERT_TRUE(toCp1252(text, back));
    EXPECT_EQ(back, all);

    QByteArray out;
    EXPECT_FALSE(toCp1252(u"ok \u4e2d", out));
}

#include "symbology/symbology.h"

#include <gtest/gtest.h>

using namespace symbology;

namespace {
const Symbology kAll[] = {Symbology::Ean8, Symbology::Ean13, Symbology::Ean128, Symbology::Code128};
}

TEST(SymbologyTable, EveryNameReadsBackToItsSymbology) {
    for (Symbology s : kAll) {
        SCOPED_TRACE(static_cast<int>(s));
        EXPECT_EQ(fromStoreDigit(storeDigit(s)), s);
        EXPECT_EQ(fromDocumentTag(documentTag(s)), s);
        EXPECT_EQ(fromSheetTag(sheetTag(s)), s);
        EXPECT_EQ(fromName(QString::fromLatin1(describe(s).cliName).toUpper()), s);
        EXPECT_EQ(static_cast<int>(s), storeDigit(s).toInt());
    }
    EXPECT_EQ(storeDigit(Symbology::Ean8), "1");
    EXPECT_EQ(storeDigit(Symbology::Code128), "4");
    EXPECT_EQ(documentTag(Symbology::Ean13), "EAN13");
    EXPECT_EQ(sheetTag(Symbology::Ean13), "EAN 13");
    EXPECT_EQ(sheetTag(Symbology::Code128), "CODE 128");
}

TEST(SymbologyTable, NamesAreComparedExactly) {
    // The settings store: anything but "1" to "4" is no choice (the caller falls back).
    for (const char* other : {"", "0", "8", "x", " 4"})
        EXPECT_FALSE(fromStoreDigit(QString::fromLatin1(other)).has_value()) << other;
    for (const char* bad : {"ean13", "EAN 13", "EAN13 ", "CODE 128", ""})
        EXPECT_FALSE(fromDocumentTag(QString::fromLatin1(bad)).has_value()) << bad;
    for (const char* bad : {"ean 13", "EAN13", " EAN 13", "Code 128", ""})
        EXPECT_FALSE(fromSheetTag(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(SymbologyTable, EncoderCheckDigitAndFontFollowTheRow) {
    EXPECT_EQ(checkDigit(Symbology::Ean13, u"400638133393"), "1");
    EXPECT_EQ(checkDigit(Symbology::Code128, u"400638133393"), "");
    EXPECT_EQ(encode(Symbology::Ean8, u"9638507"), EAN8(u"9638507"));
    EXPECT_EQ(encode(Symbology::Ean128, u"0101234"), EAN128(u"0101234"));
    EXPECT_EQ(fontFamily(Symbology::Ean8), kEanFontFamily);
    EXPECT_EQ(fontFamily(Symbology::Ean128), kCode128FontFamily);
    EXPECT_TRUE(isEan(Symbology::Ean8));
    EXPECT_FALSE(isEan(Symbology::Code128));
    EXPECT_TRUE(hasCaption(Symbology::Ean128));
}

TEST(SymbologyTable, FontFilesFollowTheFamily) {
    EXPECT_EQ(fontFile(Symbology::Ean8), "Fonts/EAN13.ttf");
    EXPECT_EQ(fontFile(Symbology::Code128), "Fonts/CODE128-MOD.ttf");
    // The barcode drawing asks by family, in any case.
    EXPECT_EQ(fontFileOfFamily(u"code ean13"), "Fonts/EAN13.ttf");
    EXPECT_EQ(fontFileOfFamily(u"CODE 128"), "Fonts/CODE128-MOD.ttf");
    EXPECT_EQ(fontFileOfFamily(u"Code 39"), "");
    EXPECT_EQ(fontFileOfFamily(u""), "");
    EXPECT_EQ(fontFiles(), QStringList({"Fonts/EAN13.ttf", "Fonts/CODE128-MOD.ttf"}));
}

/*
 * Checks the symbology table from several sides. Every symbology must map to its settings-store
 * digit, document tag, sheet tag and command-line name and back again. The text forms are compared
 * exactly, except the command-line name, which is found whatever its case. Further tests check
 * that the encoder, check digit, font, caption and refusal come from that symbology's own row.
 */
#include "symbology/symbology.h"

#include <gtest/gtest.h>

using namespace symbology;

TEST(SymbologyTable, EveryNameReadsBackToItsSymbology) {
    // Each descriptor in all() must survive every round trip, so two rows sharing a name or digit
    // fail here.
    for (const Descriptor& d : all()) {
        const Symbology s = d.symbology;
        SCOPED_TRACE(static_cast<int>(s));
        EXPECT_EQ(fromStoreDigit(storeDigit(s)), s);
        EXPECT_EQ(fromDocumentTag(documentTag(s)), s);
        EXPECT_EQ(fromSheetTag(sheetTag(s)), s);
        EXPECT_EQ(fromName(QString::fromLatin1(describe(s).cliName).toUpper()), s);
        // The store digit is the enum's own number, so Ean8 is 1, Code128 is 4 and Gs1DigitalLink
        // is 8, as checked below.
        EXPECT_EQ(static_cast<int>(s), storeDigit(s).toInt());
    }
    // Fixed values: documents and settings written earlier hold these exact strings, so changing
    // one makes stored choices unreadable.
    EXPECT_EQ(storeDigit(Symbology::Ean8), "1");
    EXPECT_EQ(storeDigit(Symbology::Code128), "4");
    EXPECT_EQ(documentTag(Symbology::Ean13), "EAN13");
    EXPECT_EQ(sheetTag(Symbology::Ean13), "EAN 13");
    EXPECT_EQ(sheetTag(Symbology::Code128), "CODE 128");
    EXPECT_EQ(storeDigit(Symbology::Gs1DigitalLink), "8");
    EXPECT_EQ(documentTag(Symbology::Gs1DigitalLink), "GS1DIGITALLINK");
    EXPECT_EQ(sheetTag(Symbology::Gs1DigitalLink), "GS1 DIGITAL LINK");
    EXPECT_EQ(fromName(u"digitallink"), Symbology::Gs1DigitalLink);
}

TEST(SymbologyTable, NamesAreComparedExactly) {
    // The settings store: anything but "1" to "8" is no choice (the caller falls back).
    for (const char* other : {"", "0", "9", "x", " 4"})
        EXPECT_FALSE(fromStoreDigit(QString::fromLatin1(other)).has_value()) << other;
    // Document tags are upper case with no space ("EAN13"). Lower case, a trailing space or the
    // sheet spelling with a space are all refused.
    for (const char* bad : {"ean13", "EAN 13", "EAN13 ", "CODE 128", ""})
        EXPECT_FALSE(fromDocumentTag(QString::fromLatin1(bad)).has_value()) << bad;
    // Sheet tags are the spaced upper-case form ("EAN 13"), so the document spelling, a leading
    // space or mixed case are refused.
    for (const char* bad : {"ean 13", "EAN13", " EAN 13", "Code 128", ""})
        EXPECT_FALSE(fromSheetTag(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(SymbologyTable, EncoderCheckDigitAndFontFollowTheRow) {
    // The EAN-13 check digit uses weights 1,3 from the left: 4+0+3+1+3+9 = 20 plus 3×(0+6+8+3+3+3)
    // = 69 gives 89, and (10 − 9) mod 10 = 1. Code 128 has no check digit, so the result is empty.
    EXPECT_EQ(checkDigit(Symbology::Ean13, u"400638133393"), "1");
    EXPECT_EQ(checkDigit(Symbology::Code128, u"400638133393"), "");
    // encode dispatches to the row's encoder, so its output must equal a direct EAN8 or EAN128
    // call on the same digits.
    EXPECT_EQ(encode(Symbology::Ean8, u"9638507"), EAN8(u"9638507"));
    EXPECT_EQ(encode(Symbology::Ean128, u"0109501101530003"), EAN128(u"0109501101530003"));
    // Ean128 is drawn with the Code 128 font family, not the EAN one, although its name starts
    // with Ean.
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
    // Exactly these two files are listed, in this order.
    EXPECT_EQ(fontFiles(), QStringList({"Fonts/EAN13.ttf", "Fonts/CODE128-MOD.ttf"}));
}

// The line under the symbol and the reason of a refusal, for every kind of symbology.
TEST(SymbologyTable, CaptionsAndRefusals) {
    // An empty refusal means the code is accepted, and only then is the caption compared. GS1
    // captions show each AI in parentheses followed by a space and its data, whether the input had
    // parentheses or not. A Digital Link caption is the GTIN alone, and QR Code and EAN 13 have
    // none.
    const struct {
        Symbology symbology;
        const char* code;
        const char* caption;
        const char* refusal;
    } rows[] = {
        {Symbology::Code128, "AB-12", "AB-12", ""},
        {Symbology::Ean128,
         "0109501101530003"
         "17251231",
         "(01) 09501101530003 (17) 251231", ""},
        {Symbology::Ean128, "(01)09501101530003(17)251231(10)AB12",
         "(01) 09501101530003 (17) 251231 (10) AB12", ""},
        {Symbology::Gs1DataMatrix, "(01)09501101530003(10)AB12", "(01) 09501101530003 (10) AB12",
         ""},
        {Symbology::Gs1DigitalLink, "(01)09501101530003(10)AB12", "09501101530003", ""},
        {Symbology::QrCode, "https://example.com", "", ""},
        {Symbology::Ean13, "590123412345", "", ""},
        {Symbology::Ean128, "0109501101530004", "", "(01): the check digit should be 3, not 4"},
        {Symbology::Gs1DataMatrix, "(17)250231", "",
         "(17): 250231 is not a date (YYMMDD): month 02 has no day 31"},
        {Symbology::Gs1DigitalLink, "(10)AB12", "",
         "A GS1 Digital Link needs a primary key, such as (01) GTIN, (00) SSCC or (414) GLN"},
        {Symbology::Ean13, "59012341234", "",
         "EAN 13 needs exactly 12 digits (the check digit is "
         "calculated)"},
        {Symbology::Code128, "", "", "Code 128 cannot encode an empty code"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.code));
        const QString code = QString::fromUtf8(r.code);
        const QString refused = refusal(r.symbology, code);
        EXPECT_EQ(refused, QString::fromUtf8(r.refusal));
        // refusal and encode must agree: a refused code encodes to nothing, and an accepted one to
        // a non-empty string.
        EXPECT_EQ(refused.isEmpty(), !encode(r.symbology, code).isEmpty());
        if (refused.isEmpty())
            EXPECT_EQ(captionOf(r.symbology, code), QString::fromUtf8(r.caption));
    }
}

// GS1 data: both written forms read to the same elements, every kind of fault refused with
// the AI and the reason, and the forms written out again (bar data, the printed line, the
// Digital Link address, JSON).

#include "symbology/encoders.h"
#include "symbology/gs1.h"

#include <gtest/gtest.h>

#include <QStringList>

using namespace symbology;

namespace {

// Ï, the separator typed between fields.
const QString S = QString(QChar(gs1::kSeparator));

QString joined(const std::vector<gs1::Element>& elements) {
    QStringList parts;
    for (const gs1::Element& e : elements)
        parts << e.ai + QLatin1Char('=') + e.value;
    return parts.join(QLatin1Char(' '));
}

} // namespace

TEST(Gs1, ValidDataReadsInBothForms) {
    const struct {
        QString code;
        const char* elements; // AI=value, space-separated
        QString barData;      // what a GS1-128 of it carries after its first FNC1
        const char* line;     // the printed line
    } rows[] = {
        /* 0 SSCC */
        {"(00)106141411234567897", "00=106141411234567897", "00106141411234567897",
         "(00) 106141411234567897"},
        {"00106141411234567897", "00=106141411234567897", "00106141411234567897",
         "(00) 106141411234567897"},
        /* 2 GTIN, batch in the middle, expiry, serial last */
        {"(01)09501101530003(10)AB12(17)251231(21)S/N-7",
         "01=09501101530003 10=AB12 17=251231 21=S/N-7",
         "0109501101530003"
         "10AB12" +
             S +
             "17251231"
             "21S/N-7",
         "(01) 09501101530003 (10) AB12 (17) 251231 (21) S/N-7"},
        {"0109501101530003"
         "10AB12" +
             S +
             "17251231"
             "21S/N-7",
         "01=09501101530003 10=AB12 17=251231 21=S/N-7",
         "0109501101530003"
         "10AB12" +
             S +
             "17251231"
             "21S/N-7",
         "(01) 09501101530003 (10) AB12 (17) 251231 (21) S/N-7"},
        /* 4 two variable fields in a row: a separator between them, none at the end */
        {"(10)LOT-7(21)0042", "10=LOT-7 21=0042", "10LOT-7" + S + "210042", "(10) LOT-7 (21) 0042"},
        /* 5 a separator typed after a predefined field is allowed */
        {"0109501101530003" + S + "10AB", "01=09501101530003 10=AB",
         "0109501101530003" + S + "10AB", "(01) 09501101530003 (10) AB"},
        /* 6 the printed line reads back; "\(" is a parenthesis of the data */
        {" (01) 09501101530003 (10) A\\(B) ", "01=09501101530003 10=A(B)",
         "0109501101530003"
         "10A(B)",
         "(01) 09501101530003 (10) A(B)"},
        /* 7 day 00 of a best-before date; 29 February of a leap year; a weight; a GLN */
        {"(15)250200(17)240229(3103)001250(414)5060000000108",
         "15=250200 17=240229 3103=001250 414=5060000000108",
         "15250200"
         "17240229"
         "3103001250"
         "4145060000000108",
         "(15) 250200 (17) 240229 (3103) 001250 (414) 5060000000108"},
        /* 8 four-digit AIs with parts: production time, a price with its currency */
        {"(8008)2512311430(3922)499", "8008=2512311430 3922=499", "80082512311430" + S + "3922499",
         "(8008) 2512311430 (3922) 499"},
        /* 9 internal data */
        {"(91)A-1(99)x", "91=A-1 99=x", "91A-1" + S + "99x", "(91) A-1 (99) x"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code.toStdString());
        const gs1::Data data = gs1::parse(r.code);
        ASSERT_TRUE(data.ok()) << data.error.toStdString();
        EXPECT_EQ(joined(data.elements), QString::fromUtf8(r.elements));
        EXPECT_EQ(gs1::readableLine(data.elements), QString::fromUtf8(r.line));
        const gs1::LinearData linear = gs1::linearData(r.code);
        EXPECT_EQ(linear.data, r.barData);
        // A bracketed code is encoded as its element strings; a typed one as typed.
        EXPECT_EQ(GS1_128(r.code), EAN128(r.barData));
    }
}

TEST(Gs1, EveryFaultIsNamedWithItsAi) {
    const struct {
        QString code;
        const char* error;
    } rows[] = {
        /* 0 check digits of GTIN, SSCC and GLN, in both forms */
        {"(01)09501101530004", "(01): the check digit should be 3, not 4"},
        {"0109501101530004", "(01): the check digit should be 3, not 4"},
        {"(00)106141411234567890", "(00): the check digit should be 7, not 0"},
        {"(414)5060000000101", "(414): the check digit should be 8, not 1"},
        /* 4 dates */
        {"(17)250231", "(17): 250231 is not a date (YYMMDD): month 02 has no day 31"},
        {"17250231", "(17): 250231 is not a date (YYMMDD): month 02 has no day 31"},
        {"(17)250229", "(17): 250229 is not a date (YYMMDD): month 02 has no day 29"},
        {"(11)251331", "(11): 251331 is not a date (YYMMDD): there is no month 13"},
        {"(7006)250200", "(7006): 250200 is not a date (YYMMDD): there is no day 00"},
        {"(8008)25123125", "(8008): 25123125 is not a date and hour (YYMMDDHH): there is no "
                           "hour 25"},
        /* 10 lengths */
        {"(00)10614141123456789", "(00): needs 18 digits, not 17"},
        {"0010614141123456789", "(00): needs 18 digits, not 17"},
        {"(10)ABCDEFGHIJKLMNOPQRSTU", "(10): takes at most 20 characters, not 21"},
        {"(421)25", "(421): needs at least 4 characters, not 2"},
        {"(7007)250101250", "(7007): needs 6 or 12 digits, not 9"},
        {"(10)", "(10): the data is missing"},
        {"10" + S + "21X", "(10): the data is missing"},
        /* 17 characters */
        {"(01)0950110153000A", "(01): \"A\" is not a digit"},
        {"(10)AB 12", "(10): the character U+0020 is not allowed in GS1 data"},
        {QString::fromUtf8("(10)\xC3\x84"
                           "B"),
         "(10): \"\xC3\x84\" is not allowed in GS1 data"},
        {"(8010)ab", "(8010): \"a\" is not allowed here (digits, capitals, \"#\", \"-\" and "
                     "\"/\" only)"},
        /* 21 application identifiers */
        {"(3106)001250", "(3106): unknown application identifier"},
        {"(23)X", "(23): unknown application identifier"},
        {"55123", "(55): unknown application identifier"},
        {"0109501101530003"
         "3106001250",
         "(3106): unknown application identifier"},
        {"(1A)12", "(1A): an application identifier is 2 to 4 digits"},
        {"(01", "(01: the closing parenthesis is missing"},
        {"(10)A(10)B", "(10): given twice, with different data"},
        /* 28 the whole */
        {"", "there is no GS1 data"},
        {"ABC", "\"A\" stands where an application identifier (digits) should begin; write each "
                "one in parentheses, or its digits first"},
        {"10ABC" + S, "the data ends with the separator \xC3\x8F"},
        {S + "10ABC", "the data starts with the separator \xC3\x8F: an application identifier "
                      "comes first"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code.toStdString());
        const gs1::Data data = gs1::parse(r.code);
        EXPECT_EQ(data.error, QString::fromUtf8(r.error));
        EXPECT_TRUE(data.elements.empty());
        EXPECT_EQ(GS1_128(r.code), "");
    }
}

TEST(Gs1, Gs1_128CarriesAtMost48Characters) {
    // 16 + 3 + 26 + a separator + 3: 49 characters; one character less fits.
    const QString gtin = QStringLiteral("(01)09501101530003");
    const QString tooLong = gtin + "(240)" + QString(26, 'A') + "(21)7";
    EXPECT_EQ(gs1::linearData(tooLong).error,
              "A GS1-128 carries at most 48 characters of data; this data has 49");
    EXPECT_EQ(GS1_128(tooLong), "");
    EXPECT_FALSE(GS1_128(gtin + "(240)" + QString(25, 'A') + "(21)7").isEmpty());
}

TEST(Gs1, DigitalLinkAddress) {
    const struct {
        const char* code;
        const char* domain;
        const char* uri; // "" when refused
        const char* keyOrError;
    } rows[] = {
        /* 0 qualifiers in the standard's order whatever the input's, the rest queried */
        {"(01)09501101530003(17)251231(21)S/N-7(10)AB12(22)V1", "",
         "https://id.gs1.org/01/09501101530003/22/V1/10/AB12/21/S%2FN-7?17=251231",
         "09501101530003"},
        {"0109501101530003"
         "3103001250",
         "", "https://id.gs1.org/01/09501101530003?3103=001250", "09501101530003"},
        /* 2 other keys, another domain (a trailing "/" dropped) */
        {"(00)106141411234567897(02)09501101530003(37)12", "https://example.com/dl/",
         "https://example.com/dl/00/106141411234567897?02=09501101530003&37=12",
         "106141411234567897"},
        {"(254)A1(414)5060000000108", "", "https://id.gs1.org/414/5060000000108/254/A1",
         "5060000000108"},
        /* 4 refusals */
        {"(10)AB12(17)251231", "", "",
         "A GS1 Digital Link needs a primary key, such as (01) GTIN, (00) SSCC or (414) GLN"},
        {"(01)09501101530003", "ftp://example.com", "",
         "The Digital Link domain must be a web address such as https://id.gs1.org, not "
         "\"ftp://example.com\""},
        {"(01)09501101530003", "https://", "",
         "The Digital Link domain must be a web address such as https://id.gs1.org, not "
         "\"https://\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.code);
        const gs1::Data data = gs1::parse(QString::fromUtf8(r.code));
        ASSERT_TRUE(data.ok()) << data.error.toStdString();
        const gs1::Link link = gs1::digitalLink(data.elements, QString::fromUtf8(r.domain));
        EXPECT_EQ(link.uri, QString::fromUtf8(r.uri));
        EXPECT_EQ(link.uri.isEmpty() ? link.error : link.keyValue, QString::fromUtf8(r.keyOrError));
    }
    EXPECT_EQ(gs1::linkDomain(u"  "), "https://id.gs1.org");
    EXPECT_EQ(gs1::linkDomainRefusal(u""), "");
}

TEST(Gs1, JsonNamesEachAi) {
    const gs1::Data data = gs1::parse(u"(01)09501101530003(10)A\"B");
    EXPECT_EQ(gs1::json(data.elements),
              "[{\"ai\":\"01\",\"name\":\"GTIN\",\"value\":\"09501101530003\"},"
              "{\"ai\":\"10\",\"name\":\"BATCH/LOT\",\"value\":\"A\\\"B\"}]");
}

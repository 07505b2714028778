// The code series generator's rules: codes for a new sheet, titles and comments for the
// rows already there.

#include "datasheet/data_sheet.h"
#include "datasheet/series.h"

#include "rows.h"

#include <gtest/gtest.h>

using namespace datasheet;
using namespace testing_rows;
using namespace datasheet::series;

namespace {

// Fills Inputs in its field order (type, copies, prefix, from, to, suffix), while the parameters
// put From and To first so most cases name only the bounds; the defaults give one copy of CODE 128
// with no prefix or suffix.
Inputs in(const char* from, const char* to, const char* prefix = "", const char* suffix = "",
          const char* type = "CODE 128", const char* copies = "1") {
    return Inputs{type, copies, prefix, from, to, suffix};
}

QStringList codes(const std::vector<Row>& rows) {
    QStringList out;
    for (const Row& r : rows)
        out << r[Column::Code].value_or("<none>");
    return out;
}

} // namespace

TEST(Series, NumbersAndWidth) {
    struct Case {
        const char* from;
        int width;
        int bound;
    } cases[] = {{"0005", 4, 5}, {"12", 2, 12}, {"", 0, 0}, {"0", 1, 0}, {"007x", 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(numberWidth(QString::fromLatin1(c.from)), c.width);
        EXPECT_EQ(boundNumber(QString::fromLatin1(c.from)), c.bound);
    }
    EXPECT_EQ(CompleteZerosAGauche(7, 3), "007");
    EXPECT_EQ(CompleteZerosAGauche(1234, 2), "1234"); // never cut
}

TEST(Series, Codes) {
    struct Case {
        const char* name;
        Inputs in;
        Outcome outcome;
        QStringList codes;
    } cases[] = {
        {"prefix and zeros",
         in("0098", "102", "AB"),
         Outcome::Generated,
         {"AB0098", "AB0099", "AB0100", "AB0101", "AB0102"}},
        {"width 1", in("5", "12"), Outcome::Generated, {"5", "6", "7", "8", "9", "10", "11", "12"}},
        {"empty From", in("", "3", "", "-X"), Outcome::Generated, {"0-X", "1-X", "2-X", "3-X"}},
        {"equal bounds", in("42", "42"), Outcome::Generated, {"42"}},
        {"To empty", in("3", ""), Outcome::Nothing, {}},
        {"To zero", in("", "0"), Outcome::Nothing, {}},
        {"To below From", in("9", "3"), Outcome::ToBelowFrom, {}},
        {"too many", in("0", "999999999"), Outcome::TooMany, {}},
    };
    // The width comes from From's digits, so "0098" to "102" pads every number to four digits and
    // "AB0102" keeps its zero; codeRows is only compared when checkCodes reports Generated.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkCodes(c.in), c.outcome);
        if (c.outcome == Outcome::Generated)
            EXPECT_EQ(codes(codeRows(c.in)), c.codes);
    }
    // Two copies from "0098" to "099" give two rows, and the second carries the chosen type and
    // copies with no title or comment.
    const std::vector<Row> rows = codeRows(in("0098", "099", "AB", "", "CODE 128", "2"));
    EXPECT_EQ(rows[1], R("CODE 128", "AB0099", N, N, "2"));
    EXPECT_EQ(message(Outcome::ToBelowFrom), "Value 'To' must be greater than value 'From'");
}

// Titles and comments go to the rows from the first, one number each, with the chosen type
// and copies; surplus numbers are dropped and later rows keep what they had.
TEST(Series, TitlesAndComments) {
    // Five EAN 13 rows of five copies, some with an old title or a comment, so each case shows
    // which cells numberRows rewrites and which it leaves.
    const std::vector<Row> five = {R("EAN 13", "1", "old", "c", "5"),
                                   R("EAN 13", "2", "old", N, "5"), R("EAN 13", "3", N, N, "5"),
                                   R("EAN 13", "4", "old", N, "5"), R("EAN 13", "5", N, N, "5")};
    struct Case {
        const char* name;
        Column column;
        Inputs in;
        Outcome outcome;
        std::vector<Row> rows;
    } cases[] = {
        {"1 to 3",
         Column::Titre,
         in("1", "3", "T", "s", "EAN 8", "2"),
         Outcome::Generated,
         {R("EAN 8", "1", "T1s", "c", "2"), R("EAN 8", "2", "T2s", N, "2"),
          R("EAN 8", "3", "T3s", N, "2"), five[3], five[4]}},
        {"both boxes empty",
         Column::Commentaire,
         in("", "", "P", "S", "", "1"),
         Outcome::Generated,
         {R("EAN 13", "1", "old", "PS", "1"), R("EAN 13", "2", "old", "PS", "1"),
          R("EAN 13", "3", N, "PS", "1"), R("EAN 13", "4", "old", "PS", "1"),
          R("EAN 13", "5", N, "PS", "1")}},
        {"more numbers than rows",
         Column::Titre,
         in("08", "20", "", "", "", ""),
         Outcome::Generated,
         {R("EAN 13", "1", "08", "c", "5"), R("EAN 13", "2", "09", N, "5"),
          R("EAN 13", "3", "10", N, "5"), R("EAN 13", "4", "11", N, "5"),
          R("EAN 13", "5", "12", N, "5")}},
        {"empty texts change nothing", Column::Titre, in("", "", "", "", "", ""),
         Outcome::Generated, five},
        {"To empty", Column::Titre, in("3", ""), Outcome::ToBelowFrom, five},
    };
    // A fresh sheet per case keeps one case's writes out of the next; as "more numbers than rows"
    // shows, an empty type or copies box keeps each row's own, and "To empty" after From 3 is
    // refused as ToBelowFrom with the rows left as they were.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSheet sheet;
        sheet.replaceRows(five);
        EXPECT_EQ(numberRows(sheet, c.column, c.in), c.outcome);
        EXPECT_EQ(sheet.rows(), c.rows);
    }
    // An empty sheet is refused as NoRows whatever the bounds.
    DataSheet empty;
    EXPECT_EQ(numberRows(empty, Column::Titre, in("1", "3")), Outcome::NoRows);
    EXPECT_EQ(message(Outcome::NoRows), "Please generate the codes first");
}

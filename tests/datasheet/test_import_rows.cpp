// The header scan and row loop that both spreadsheet imports share, over tables of cell
// texts, and the text Excel's numbers get; CSV and TSV files.

#include "datasheet/import/cell_table.h"
#include "datasheet/import/sheet_rows.h"
#include "datasheet/import/spreadsheet_import.h"

#include "sheet_row.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace datasheet;
using namespace datasheet::import;

namespace {

using testing_support::row;

// An empty Cell, used in expected rows for a field that gets no value, such as an unrecognised
// Type or a field with no column.
const Cell none = std::nullopt;

// One table-driven case: the first row of cells is the header row, headerLimit goes to
// scanHeaders, and rows is compared only when columnsFound is true.
struct Case {
    const char* name;
    QList<QStringList> cells;
    int headerLimit;
    bool columnsFound;
    QList<Row> rows;
};

// `fillers` headers that match no field, then `last`.
QStringList headersEndingWith(int fillers, const QString& last) {
    // For example, fillers 2 and last "Type" give h0, h1, Type.
    QStringList headers;
    for (int i = 0; i < fillers; ++i)
        headers << QStringLiteral("h%1").arg(i);
    headers << last;
    return headers;
}

} // namespace

TEST(ImportRows, HeaderScanAndRowLoop) {
    // A data row reused by several header cases; its "EAN13" is expected back as the type "EAN
    // 13".
    const QStringList ean = {"EAN13", "4006381333931", "t", "c", "2"};
    // The two "Type de code" cases show that header order decides the result: after Code article,
    // Type de code supplies both Type and Code, so the expected Code is the type text "EAN13". In
    // the limit cases Code plus 1022 fillers puts Type at the 1024th header, one past what
    // kCalcHeaders examines.
    const QList<Case> cases = {
        {"the grid's English titles give all five fields",
         {{"Type", "Code", "Title", "Comment", "Number"}, ean},
         kAllHeaders,
         true,
         {row("EAN 13", "4006381333931", "t", "c", "2")}},
        {"Quantity and Copies name the number of labels, Subtitle the title",
         {{"Barcode type", "Quantity", "Subtitle", "Comments", "Copies", "Barcode"},
          {"EAN8", "3", "s", "c", "4", "1234567"}},
         kAllHeaders,
         true,
         {row("EAN 8", "1234567", "s", "c", "4")}},
        {"French headers give all five fields",
         {{"Type", "Code", "Titre", "Commentaire", "Nombre"}, ean},
         kAllHeaders,
         true,
         {row("EAN 13", "4006381333931", "t", "c", "2")}},
        {"headers are trimmed and compared in lower case",
         {{" TYPE ", "  CODE", "TITRE  ", "CommentairE", "nOmbre"}, ean},
         kAllHeaders,
         true,
         {row("EAN 13", "4006381333931", "t", "c", "2")}},
        {"Barcode is the Code column, Sous-titre the Title column",
         {{"Type", "Barcode", "Sous-titre"}, {"EAN8", "1234567", "sub"}},
         kAllHeaders,
         true,
         {row("EAN 8", "1234567", "sub")}},
        {"Type de code then Code article: Type from the first, Code from the second",
         {{"Type de code", "Code article"}, {"EAN13", "123"}},
         kAllHeaders,
         true,
         {row("EAN 13", "123")}},
        {"Code article then Type de code: both fields from Type de code",
         {{"Code article", "Type de code"}, {"123", "EAN13"}},
         kAllHeaders,
         true,
         {row("EAN 13", "EAN13")}},
        {"the scan stops at the first empty header",
         {{"Code", "Type", "  ", "Titre"}, {"123", "ean8", "", "lost"}},
         kAllHeaders,
         true,
         {row("EAN 8", "123")}},
        {"Type spellings",
         {{"Type", "Code"},
          {"ean13", "1"},
          {" EAN 13 ", "2"},
          {"EAN13", "3"},
          {"EAN-13", "4"},
          {"ean 128", "5"},
          {"Code128", "6"},
          {"", "7"}},
         kAllHeaders,
         true,
         {row("EAN 13", "1"), row("EAN 13", "2"), row("EAN 13", "3"), row(none, "4"),
          row("EAN 128", "5"), row("CODE 128", "6"), row(none, "7")}},
        {"cells are trimmed of spaces only, and an empty cell is an empty text",
         {{"Type", "Code", "Titre", "Commentaire"}, {"EAN13", "  12 ", "", "two\nlines\t"}},
         kAllHeaders,
         true,
         {row("EAN 13", "12", "", "two\nlines\t")}},
        {"rows end where columns A and B are both empty, whatever the fields' columns",
         {{"Note", "Other", "Type", "Code"},
          {"a", "", "EAN13", "1"},
          {"", "b", "EAN13", "2"},
          {" ", "", "EAN13", "3"},
          {"c", "", "EAN13", "4"}},
         kAllHeaders,
         true,
         {row("EAN 13", "1"), row("EAN 13", "2")}},
        {"no data row", {{"Type", "Code"}}, kAllHeaders, true, {}},
        {"no Code header", {{"Type", "Titre"}, {"EAN13", "x"}}, kAllHeaders, false, {}},
        {"no Type header", {{"Code"}, {"123"}}, kAllHeaders, false, {}},
        {"empty header row", {{}, {"EAN13", "1"}}, kAllHeaders, false, {}},
        {"the Calc route examines 1023 headers at most",
         {QStringList{"Code"} + headersEndingWith(1022, "Type"),
          QStringList{"9"} + QStringList(1022, "x") << "EAN13"},
         kCalcHeaders,
         false,
         {}},
        {"the Excel route has no such limit",
         {QStringList{"Code"} + headersEndingWith(1022, "Type"),
          QStringList{"9"} + QStringList(1022, "x") << "EAN13"},
         kAllHeaders,
         true,
         {row("EAN 13", "9")}},
    };
    // Each case scans its own table from scratch, so no ColumnMap carries over between cases.
    for (const Case& c : cases) {
        // Any failure below is labelled with the case name.
        SCOPED_TRACE(c.name);
        const CellTable table = CellTable::fromRows(c.cells);
        const ColumnMap columns = scanHeaders(table, c.headerLimit);
        EXPECT_EQ(hasTypeAndCode(columns), c.columnsFound);
        // Without both Type and Code the row loop is not run, so the expected rows of such cases
        // stay empty and unchecked.
        if (!c.columnsFound)
            continue;
        const auto rows = readRows(table, columns);
        // An ASSERT inside the loop ends the whole test, so later cases are not run after this
        // failure.
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(*rows, c.rows);
    }
}

// readRows calls its callback with the count of rows read so far and continues only while it
// returns true.
TEST(ImportRows, ProgressCanStopTheLoop) {
    QList<QStringList> cells = {{"Type", "Code"}};
    // 2000 data rows under one header row, enough for four progress calls.
    for (int i = 0; i < 2000; ++i)
        cells << QStringList{"EAN13", QString::number(i)};
    const CellTable table = CellTable::fromRows(cells);
    const ColumnMap columns = scanHeaders(table);

    QList<int> asked;
    // The recorded counts show the callback runs before rows 0, 500, 1000 and 1500 are read, and
    // not again after the last row.
    const auto rows = readRows(table, columns, [&](int read) {
        asked << read;
        return true;
    });
    ASSERT_TRUE(rows.has_value());
    EXPECT_EQ(rows->size(), 2000);
    EXPECT_EQ(asked, (QList<int>{0, 500, 1000, 1500}));

    // Answering false at 1000 makes readRows return no value at all rather than the 1000 rows
    // already read.
    EXPECT_FALSE(readRows(table, columns, [](int read) { return read < 1000; }).has_value());
}

// numberText keeps at most fifteen significant digits and never uses exponent notation. For
// example, 1234567890123456 rounds to 123456789012346 and is padded with a zero, and 2/3 gives
// 0.666666666666667.
TEST(ImportRows, NumbersReadAsExcelWritesThemInEnglish) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {4006381333931.0, "4006381333931"},       // an article number stays whole
        {123456789012345.0, "123456789012345"},   // fifteen digits
        {1234567890123456.0, "1234567890123460"}, // sixteen: fifteen significant
        {1e15, "1000000000000000"},
        {1.5e20, "150000000000000000000"},
        {12.5, "12.5"},
        {0.1 + 0.2, "0.3"},
        {-3, "-3"},
        {-0.0, "0"},
        {0, "0"},
        {1e-7, "0.0000001"},
        {0.000123456, "0.000123456"},
        {45306.5, "45306.5"},
        {2.0 / 3.0, "0.666666666666667"},
    };
    // The expected text is added to the failure message, since the double itself may not print
    // recognisably.
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), QString::fromLatin1(c.text)) << c.text;
}

// CSV and TSV files through "Import from Excel": quoting, the separator, the encoding.
TEST(ImportCsv, FilesGiveTheirRows) {
    // Each case is written to a file named as shown and imported through the Excel route, so the
    // name's extension travels with the bytes.
    const struct {
        const char* name;
        QByteArray bytes;
        QList<Row> rows;
    } cases[] = {
        {"quoted.csv",
         "Type,Code,Title\r\nEAN13,\"4006381333931\",\"Jam, \"\"best\"\" one\"\r\n"
         "CODE128,\"AB\r\nCD\",x\r\n",
         {row("EAN 13", "4006381333931", "Jam, \"best\" one"), row("CODE 128", "AB\r\nCD", "x")}},
        {"semicolons.csv",
         "Type;Code;Titre;Commentaire\nEAN8;0012345;Pommes, rouges;\n",
         {row("EAN 8", "0012345", "Pommes, rouges", "")}},
        {"tabs.TSV",
         "Type\tCode\tTitle, short\tQuantity\nean13\t590123412345\tA; B\t5",
         {row("EAN 13", "590123412345", "A; B", none, "5")}},
        {"bom.csv",
         "\xEF\xBB\xBFType,Code,Comment\nCODE128,A1,Caf\xC3\xA9 \xE2\x82\xAC\n",
         {row("CODE 128", "A1", none, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"))}},
        {"windows-1252.csv",
         "Type;Code;Comment\r\nCODE128;A1;Caf\xE9 \x80\r\n",
         {row("CODE 128", "A1", none, QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"))}},
        {"blank-line-ends.csv", "Type,Code\nEAN13,1\n\nEAN13,2\n", {row("EAN 13", "1")}},
        {"one-column.csv", "Code\n1\n", {}},
    };
    // The directory and every file written into it are removed when dir is destroyed at the end of
    // the test.
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        // Closing flushes the bytes to disk before importWorkbook opens the file by name.
        f.close();
        const ImportResult result = importWorkbook(f.fileName(), Route::Excel);
        // A file lacking Type or Code, like one-column.csv, still counts as Imported; only
        // columnsFound tells it apart.
        ASSERT_EQ(result.outcome, ImportResult::Outcome::Imported) << result.message.toStdString();
        // Every case with both Type and Code has at least one data row, so an empty expected list
        // means the columns were not found.
        EXPECT_EQ(result.columnsFound, !c.rows.isEmpty());
        EXPECT_EQ(result.rows, c.rows);
    }
}

// Only the first record is counted, and separators inside double quotes do not count.
TEST(ImportCsv, TheSeparatorIsTheFirstRecordsMostFrequentOutsideQuotes) {
    const struct {
        const char* text;
        char16_t separator;
    } cases[] = {
        {"Type,Code,Titre", u','},
        {"Type;Code;\"Titre, long\"", u';'},
        {"\"a;b;c\",Code", u','},
        {"Type\tCode\t\"x;y\"", u'\t'},
        {"Code", u','},
        {"Type;Code\na,b,c,d,e", u';'},
    };
    // "Code" has no candidate at all and gets a comma. In the last case one semicolon in the first
    // record beats the four commas of the second.
    for (const auto& c : cases)
        EXPECT_EQ(csvSeparator(QString::fromUtf8(c.text)), QChar(c.separator)) << c.text;
}

// A Type that names no barcode type leaves the cell with no value, and the text read for
// the grid to show.
TEST(ImportRows, AnUnknownTypeKeepsTheTextRead) {
    // The ColumnMap comes from a separate table with the same header row; readRows still treats
    // the first row of the table it reads as headers, leaving two data rows.
    const auto rows =
        readRows(CellTable::fromRows({{"Type", "Code"}, {" EAN-13 ", "4"}, {"", "5"}}),
                 scanHeaders(CellTable::fromRows({{"Type", "Code"}})));
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 2);
    // The cell is empty because "EAN-13" names no barcode type, while typeRead keeps the text
    // trimmed of its spaces.
    EXPECT_EQ((*rows)[0][Column::Type], none);
    EXPECT_EQ((*rows)[0].typeRead, "EAN-13");
    // An empty Type cell is read as an empty text, not as no text.
    EXPECT_EQ((*rows)[1].typeRead, "");
}

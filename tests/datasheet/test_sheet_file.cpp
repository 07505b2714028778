// Data sheet files: small byte strings read into rows, rows written back to bytes.

#include "datasheet/sheet_file.h"
#include "symbology/symbology.h"

#include "rows.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace datasheet;
using namespace testing_rows;

namespace {

// The header record: five column names, then four empty reserved lines, each ended by CR LF, nine
// lines in all; every record after it takes nine lines too.
const QByteArray kHeader = "Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n";

// Puts a byte order mark in front of the text, so parseSheet has to pick the encoding from that
// mark.
QByteArray encoded(const QString& text, QStringConverter::Encoding e) {
    QStringEncoder encoder(e, QStringConverter::Flag::WriteBom);
    return encoder.encode(text);
}

// One parseSheet case; the failure and message default to none and an empty text, which most cases
// expect.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    std::vector<Row> rows;
    SheetReadFailure failure = SheetReadFailure::None;
    const char* message = "";
};

} // namespace

TEST(SheetFile, ReadsRecordsByTheHeader) {
    // Shared by the four UTF-16 and UTF-32 cases; its record stops after the count, with no
    // reserved lines.
    const QString utf16Sheet = QString::fromUtf8(kHeader) + "EAN 13\r\nCafé\r\n\r\n\r\n1\r\n";
    // The cases show that the header's order maps each line of a record to a column, names match
    // in any case, CR LF, LF and CR all end lines, reserved lines are skipped unread, and a short
    // last record leaves its missing cells without a value (N) while present empty lines give an
    // empty text.
    const std::vector<ReadCase> cases = {
        {"one row",
         kHeader + "EAN 13\r\n590123412345\r\nJam\r\n\r\n3\r\n\r\n\r\n\r\n\r\n",
         {R("EAN 13", "590123412345", "Jam", "", "3")}},
        {"header order decides",
         "Code\r\nType\r\nNombre\r\nTitre\r\nCommentaire\r\n\r\n\r\n\r\n\r\n"
         "123\r\nCODE 128\r\n2\r\nt\r\nc\r\n\r\n\r\n\r\n\r\n",
         {R("CODE 128", "123", "t", "c", "2")}},
        {"names in any case",
         "tYPE\r\ncode\r\nTITRE\r\ncommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\nA\r\nB\r\nC\r\nD\r\nE\r"
         "\n",
         {R("A", "B", "C", "D", "E")}},
        {"LF line ends",
         "Type\nCode\nTitre\nCommentaire\nNombre\n\n\n\n\nEAN 8\n1234567\n\n\n\n\n\n\n\n",
         {R("EAN 8", "1234567", "", "", "")}},
        {"CR line ends",
         "Type\rCode\rTitre\rCommentaire\rNombre\r\r\r\r\rEAN 8\r12\rx\ry\rz\r\r\r\r\r",
         {R("EAN 8", "12", "x", "y", "z")}},
        {"reserved lines are never read",
         "Type\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\nx\r\nx\r\nx\r\nx\r\n"
         "a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng\r\nh\r\ni\r\n",
         {R("a", "b", "c", "d", "e")}},
        {"UTF-8 mark",
         QByteArray("\xEF\xBB\xBF") + kHeader + "EAN 13\r\nCaf\xC3\xA9\r\n",
         {R("EAN 13", "Café", N, N, N)}},
        {"UTF-16 LE mark",
         encoded(utf16Sheet, QStringConverter::Utf16LE),
         {R("EAN 13", "Café", "", "", "1")}},
        {"UTF-16 BE mark",
         encoded(utf16Sheet, QStringConverter::Utf16BE),
         {R("EAN 13", "Café", "", "", "1")}},
        {"UTF-32 LE mark",
         encoded(utf16Sheet, QStringConverter::Utf32LE),
         {R("EAN 13", "Café", "", "", "1")}},
        {"UTF-32 BE mark",
         encoded(utf16Sheet, QStringConverter::Utf32BE),
         {R("EAN 13", "Café", "", "", "1")}},
        {"header only", kHeader, {}},
        {"fewer than nine lines", "Type\r\nCode\r\n", {}},
        {"empty file", "", {}},
        {"short last record", kHeader + "EAN 13\r\n123", {R("EAN 13", "123", N, N, N)}},
        {"one surplus empty line",
         kHeader + "EAN 13\r\n1\r\n2\r\n3\r\n4\r\n\r\n\r\n\r\n\r\n\r\n",
         {R("EAN 13", "1", "2", "3", "4"), R("", N, N, N, N)}},
        {"unknown first column with a row",
         "Kind\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\nEAN 13\r\n1\r\n",
         {R(N, N, N, N, N)},
         SheetReadFailure::UnknownColumn,
         "Column named Kind cannot be found."},
        {"unknown column without rows",
         "Kind\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n",
         {}},
        {"unknown third column keeps the cells before it",
         "Type\r\nCode\r\nTitle\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\n"
         "EAN 8\r\n1234567\r\nx\r\n\r\n\r\n\r\n\r\n\r\n\r\nEAN 13\r\n",
         {R("EAN 8", "1234567", N, N, N)},
         SheetReadFailure::UnknownColumn,
         "Column named Title cannot be found."},
    };
    // An unknown column name is reported only when a record follows the header; the rows then hold
    // the cells read before that column, all N when it is the first.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetReadResult r = parseSheet(c.bytes);
        EXPECT_EQ(r.failure, c.failure);
        EXPECT_EQ(r.message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.rows, c.rows);
    }
}

// Whatever the bytes, reading ends, and a header that names no column is reported as soon
// as the file holds a row: never a garbage row without a word.
TEST(SheetFile, BytesThatAreNoSheetAreReported) {
    QByteArray binary;
    // A fixed linear congruential sequence gives the same 64 KiB of arbitrary bytes on every run;
    // each byte is the top eight bits of the state.
    quint32 x = 12345;
    for (int i = 0; i < 64 * 1024; ++i) {
        x = x * 1103515245u + 12345u;
        binary.append(char(x >> 24));
    }
    const SheetReadResult r = parseSheet(binary);
    EXPECT_EQ(r.failure, SheetReadFailure::UnknownColumn);
    // Arbitrary bytes yield one row without any cell values and a message that starts with the
    // unknown name, stays within 100 characters and holds no control characters.
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0], R(N, N, N, N, N));
    EXPECT_TRUE(r.message.startsWith("Column named "));
    EXPECT_LE(r.message.size(), 100);
    for (QChar c : r.message)
        EXPECT_NE(c.category(), QChar::Other_Control);
}

TEST(SheetFile, WritesNineCrLfLinesPerRecordWithoutMark) {
    const std::vector<Row> rows = {R("EAN 13", "590123412345", "Jam", N, "3"),
                                   R("CODE 128", "two\r\nlines\nand\rmore", "", "x", N)};
    // The second row's code holds CR LF, LF and CR; each break is written as one space, so the
    // record keeps its nine lines.
    const QByteArray bytes = sheetFileBytes(rows);
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes, kHeader + "EAN 13\r\n590123412345\r\nJam\r\n\r\n3\r\n\r\n\r\n\r\n\r\n"
                               "CODE 128\r\ntwo lines and more\r\n\r\nx\r\n\r\n\r\n\r\n\r\n\r\n");
    // The header and two records make 27 lines; equal counts of CR LF, LF and CR prove no bare CR
    // or LF is left.
    EXPECT_EQ(bytes.count("\r\n"), 9 * (2 + 1));
    EXPECT_EQ(bytes.count('\n'), 9 * (2 + 1));
    EXPECT_EQ(bytes.count('\r'), 9 * (2 + 1));
}

// Saving and opening again gives the same rows in the same order, cells without a value
// now holding an empty text; saving those rows again gives the same bytes.
TEST(SheetFile, RoundTrip) {
    QTemporaryDir dir;
    const QString path = dir.filePath("sheet.tab");
    const std::vector<Row> rows = {R("EAN 13", "590123412345", "Jam «fraise»", N, "3"),
                                   R(N, N, N, N, N), R("CODE 128", "ÄÖÜ €", "", " spaced ", "-1"),
                                   R("QR CODE", "https://example.com/?a=1|b\t日本", "Q", N, "2"),
                                   R("DATAMATRIX", "Köln 7", N, N, N),
                                   R("GS1 DATAMATRIX", "(01)09501101530003(17)251231", N, N, N)};
    ASSERT_TRUE(writeSheetFile(path, rows));
    const SheetReadResult r = readSheetFile(path);
    ASSERT_EQ(r.failure, SheetReadFailure::None);
    // Reading back turns every cell without a value into an empty text, so these rows differ from
    // the written ones only there; spaces, tabs, '|' and non-Latin text come back unchanged.
    const std::vector<Row> expected = {R("EAN 13", "590123412345", "Jam «fraise»", "", "3"),
                                       R("", "", "", "", ""),
                                       R("CODE 128", "ÄÖÜ €", "", " spaced ", "-1"),
                                       R("QR CODE", "https://example.com/?a=1|b\t日本", "Q", "", "2"),
                                       R("DATAMATRIX", "Köln 7", "", "", ""),
                                       R("GS1 DATAMATRIX", "(01)09501101530003(17)251231", "",
                                         "", "")};
    EXPECT_EQ(r.rows, expected);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Writing the read rows again must give the file's exact bytes, so the format is stable after
    // one round.
    EXPECT_EQ(f.readAll(), sheetFileBytes(r.rows));
}

// Saving over a good sheet on a full disk fails with the system's reason and leaves the
// old file byte for byte.
TEST(SheetFile, FullDiskKeepsTheOldFile) {
    testing_support::FullDisk disk;
    // Where the helper cannot mount its disk, the test is skipped with the helper's reason instead
    // of failing.
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const std::vector<Row> rows = {R("EAN 13", "590123412345", "Jam", N, "3")};
    const QByteArray old = sheetFileBytes(rows);
    ASSERT_TRUE(disk.put("sheet.tab", old));
    ASSERT_TRUE(disk.fill());
    const platform::FileWriteResult written = writeSheetFile(
        disk.filePath("sheet.tab"), std::vector<Row>(50, R("CODE 128", "QM-0042", "T", "C", "1")));
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.errorText.contains("No space left on device"))
        << written.errorText.toStdString();
    // unchanged returns an empty text when the file still holds the old bytes, otherwise a
    // description that the failed check prints.
    EXPECT_EQ(disk.unchanged("sheet.tab", old), "");
}

TEST(SheetFile, FilesThatCannotBeReadLeaveTheSheet) {
    QTemporaryDir dir;
    // A missing file and a directory both fail as CannotOpen; replacesRows being false keeps the
    // sheet's rows, and the message names the path with native separators.
    for (const QString& path : {dir.filePath("missing.tab"), dir.path()}) {
        SCOPED_TRACE(path.toStdString());
        const SheetReadResult r = readSheetFile(path);
        EXPECT_EQ(r.failure, SheetReadFailure::CannotOpen);
        EXPECT_FALSE(r.replacesRows());
        EXPECT_TRUE(r.message.contains(QDir::toNativeSeparators(path))) << r.message.toStdString();
    }
}

// The sample sheets that ship with the program open cleanly, and every row is a code its
// symbology takes.
TEST(SheetFile, SampleSheets) {
    // The path is joined at compile time from QUILLMARK_SOURCE_DIR and the string literal after
    // it.
    const QDir samples(QStringLiteral(QUILLMARK_SOURCE_DIR "/resources/DataSheet"));
    const QStringList files = samples.entryList({"*.tab"}, QDir::Files);
    EXPECT_GE(files.size(), 2);
    for (const QString& f : files) {
        SCOPED_TRACE(f.toStdString());
        const SheetReadResult r = readSheetFile(samples.filePath(f));
        EXPECT_EQ(r.failure, SheetReadFailure::None);
        EXPECT_FALSE(r.rows.empty());
        for (const Row& row : r.rows) {
            const auto s = symbology::fromSheetTag(row[Column::Type].value_or(""));
            // An unknown type tag stops this row at once, since every later call needs the
            // symbology.
            ASSERT_TRUE(s.has_value());
            QString code = row[Column::Code].value_or("");
            if (symbology::isEan(*s)) {
                // A typed check digit is the right one.
                const int typed = symbology::describe(*s).typedLength;
                // For EAN types, a code longer than the typed length must end with the computed
                // check digit; only the typed part is then passed to encode.
                if (code.size() > typed)
                    EXPECT_EQ(code.mid(typed), symbology::checkDigit(*s, code.left(typed)));
                code = code.left(typed);
            }
            // An empty encoding means the symbology refused the code, which fails the row and
            // prints the code.
            EXPECT_FALSE(symbology::encode(*s, code).isEmpty()) << code.toStdString();
        }
    }
}

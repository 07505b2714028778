// Settings backup files: the exact bytes written, round trips under both decimal
// separators, the restore rules line by line, refused and unreadable files.

#include "settings/backup_file.h"
#include "settings/settings_store.h"
#include "support/full_disk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

using namespace settings;
using R = SettingsRecord;

namespace {

const QLocale kPoint(QLocale::English, QLocale::UnitedStates);
const QLocale kComma(QLocale::French, QLocale::France);
const QStringList kPrinters = {QStringLiteral("Office"), QStringLiteral("Label Writer")};

QString q(const char* s) {
    return QString::fromUtf8(s);
}

QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toUtf8() + "\r\n";
    return out;
}

QStringList linesOf(const QByteArray& bytes) {
    QStringList lines = QString::fromUtf8(bytes).split(q("\r\n"));
    lines.removeLast();
    return lines;
}

// Every control away from its default.
DialogState busyState() {
    DialogState s;
    s.values = {4,
                321,
                true,
                7,
                true,
                180,
                65,
                false,
                11.6929133858268,
                8.26771653543307,
                true,
                q("Label Writer"),
                2,
                97,
                27,
                44,
                -33,
                38};
    s.columnsEnabled = true;
    s.roll = {1, 2, 3};
    return s;
}

R busyRecord() {
    R r;
    r.COULEUR_CODE_BARRE = q("-16776961");
    r.COULEUR_TITRE = q("-65536");
    r.COULEUR_COMMENTAIRE = q("-16744448");
    r.FONT_TITRE = q("DejaVu Serif");
    r.FONT_SIZE_TITRE = 11.25f;
    r.FONT_COMMENTAIRE = q("Liberation Mono");
    r.FONT_SIZE_COMMENTAIRE = 9.5f;
    r.INCHES = true;
    return r;
}

} // namespace

// A file saved right after "Restore factory settings" over an empty store.
TEST(BackupFile, FactoryFileBytes) {
    QTemporaryDir dir;
    SettingsStore store(dir.filePath("gxname.conf"));
    R record;
    Init_Reglages(record, store, {kPrinters, q("Office")}, kPoint);
    DialogState s = loadStep(store, record, {}, kPrinters, true, kPoint).state;
    restoreFactorySettings(s, record);
    EXPECT_EQ(backupFileText(s, record, kPoint),
              QByteArray("quillmark\r\n2\r\nFalse\r\nFalse\r\n2\r\nFalse\r\n100\r\n100\r\nTrue\r\n"
                         "21\r\n29.7\r\n-16777216\r\n-16777216\r\n-16777216\r\n50\r\n13\r\n32\r\n"
                         "0\r\n0\r\narial\r\n11\r\narial\r\n11\r\n12\r\nOffice\r\nNormal\r\n"
                         "False\r\nnew\r\n"));
}

// Save, restore into a dialog at its defaults, save again: the same bytes, under both
// decimal separators and across them.
TEST(BackupFile, RoundTripOfEveryControl) {
    for (const QLocale& writer : {kPoint, kComma}) {
        for (const QLocale& reader : {kPoint, kComma}) {
            SCOPED_TRACE(writer.name().toStdString() + " -> " + reader.name().toStdString());
            const QByteArray bytes = backupFileText(busyState(), busyRecord(), writer);
            EXPECT_EQ(linesOf(bytes).size(), kBackupLineCount);
            EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
            if (writer == kComma)
                EXPECT_TRUE(bytes.contains("\r\n8,26771653543307\r\n") &&
                            bytes.contains("\r\n11,25\r\n"));
            DialogState s;
            R r;
            ASSERT_TRUE(restoreBackup(bytes, s, r, kPrinters, reader));
            EXPECT_EQ(backupFileText(s, r, writer), bytes);
            EXPECT_EQ(r.FONT_SIZE_TITRE, 11.25f);
            EXPECT_EQ(r.INCHES, true);
            EXPECT_EQ(s.roll, RollLabel{}); // the "Label Sheets" tab is not in the file
        }
    }
}

TEST(BackupFile, RestoreRules) {
    using Check = std::function<bool(const DialogState&, const R&)>;
    struct Row {
        // Lines replaced (1-based); a null text ends the file before that line.
        std::vector<std::pair<int, const char*>> edits;
        Check check;
        const QLocale* locale = &kPoint;
    };
    // The dialog before the restore: a busy state in centimetres.
    DialogState before = busyState();
    before.values.inches = false;
    before.values.pageWidth = 21;
    before.values.pageHeight = 29.7;
    before.values.limitColumns = false;
    before.columnsEnabled = false;
    before.values.columnCount = 5;
    // The file: the factory values, except as each row says.
    DialogState fileState;
    fileState.values.printer = q("Office");
    const QStringList base = linesOf(backupFileText(fileState, R{}, kPoint));

    const Row rows[] = {
        /* 0 */ {{{2, "9"}}, [](auto& s, auto&) { return s.values.sizeIndex == 4; }},
        /* 1 */ {{{2, "abc"}}, [](auto& s, auto&) { return s.values.sizeIndex == 0; }},
        /* 2 */ {{{2, "-1"}}, [](auto& s, auto&) { return s.values.sizeIndex == 4; }},
        // Ticking "Limit to" starts the columns at 2; a column count the spinner cannot
        // take leaves that.
        /* 3 */ {{{3, "True"}, {4, "True"}, {5, "0"}}, [](auto& s, auto&) {
                     return s.values.limitColumns && s.columnsEnabled && s.values.columnCount == 2;
                 }},
        /* 4 */ {{{5, "9"}}, [](auto& s, auto&) { return s.values.columnCount == 5; }},
        /* 5 */ {{{9, "false"}}, [](auto& s, auto&) { return s.values.portrait; }},
        /* 6 */ {{{9, "False"}}, [](auto& s, auto&) { return !s.values.portrait; }},
        /* 7 */ {{{7, "251"}}, [](auto& s, auto&) { return s.values.frameWidthPercent == 180; }},
        /* 8 */ {{{8, "50"}}, [](auto& s, auto&) { return s.values.frameHeightPercent == 50; }},
        // Page sizes: either separator, within the unit's limits, else unchanged.
        /* 9 */ {{{11, "29,7"}}, [](auto& s, auto&) { return s.values.pageHeight == 29.7; }},
        /* 10 */ {{{11, "29,7"}}, [](auto& s, auto&) { return s.values.pageHeight == 29.7; }, &kComma},
        /* 11 */ {{{11, "29.7"}}, [](auto& s, auto&) { return s.values.pageHeight == 29.7; }, &kComma},
        /* 12 */ {{{10, "900"}}, [](auto& s, auto&) { return s.values.pageWidth == 21; }},
        /* 13 */ {{{10, "0"}}, [](auto& s, auto&) { return s.values.pageWidth == 21; }},
        /* 14 */ {{{10, "wide"}}, [](auto& s, auto&) { return s.values.pageWidth == 21; }},
        // Colours: a whole number, or the record keeps its colour.
        /* 15 */ {{{12, "red"}}, [](auto&, auto& r) { return r.COULEUR_CODE_BARRE == "-16776961"; }},
        /* 16 */ {{{13, "-256"}}, [](auto&, auto& r) { return r.COULEUR_TITRE == "-256"; }},
        /* 17 */ {{{16, "13,4"}}, [](auto& s, auto&) { return s.values.titlePosition == 13; }},
        /* 18 */ {{{16, "50"}}, [](auto& s, auto&) { return s.values.titlePosition == 27; }},
        /* 19 */ {{{17, "46"}}, [](auto& s, auto&) { return s.values.commentPosition == 44; }},
        /* 20 */ {{{18, "-35"}}, [](auto& s, auto&) { return s.values.verticalCentring == -35; }},
        /* 21 */ {{{19, "41"}}, [](auto& s, auto&) { return s.values.horizontalCentring == 38; }},
        // Font sizes with a decimal comma read as written.
        /* 22 */ {{{21, "11,25"}}, [](auto&, auto& r) { return r.FONT_SIZE_TITRE == 11.25f; }},
        /* 23 */ {{{23, "0"}}, [](auto&, auto& r) { return r.FONT_SIZE_COMMENTAIRE == 9.5f; }},
        /* 24 */ {{{20, ""}}, [](auto&, auto& r) { return r.FONT_TITRE == "DejaVu Serif"; }},
        /* 25 */ {{{24, "10000"}}, [](auto& s, auto&) { return s.values.labelCount == 321; }},
        /* 26 */ {{{24, "9999"}}, [](auto& s, auto&) { return s.values.labelCount == 9999; }},
        // Printer and quality: matched ignoring case; no match keeps the selection.
        /* 27 */ {{{25, "label writer"}}, [](auto& s, auto&) { return s.values.printer == "Label Writer"; }},
        /* 28 */ {{{25, "office"}}, [](auto& s, auto&) { return s.values.printer == "Office"; }},
        /* 29 */ {{{25, "Gone"}}, [](auto& s, auto&) { return s.values.printer == "Label Writer"; }},
        /* 30 */ {{{26, "BEST"}}, [](auto& s, auto&) { return s.values.qualityIndex == 0; }},
        /* 31 */ {{{26, "Fine"}}, [](auto& s, auto&) { return s.values.qualityIndex == 2; }},
        // The unit: decided before the page size, which is then taken in it unconverted.
        /* 32 */ {{{27, "True"}}, [](auto& s, auto& r) {
                      return s.values.inches && r.INCHES && s.values.pageWidth == 21 &&
                             s.values.pageHeight == 29.7;
                  }},
        /* 33 */ {{{27, "TRUE"}}, [](auto& s, auto&) { return s.values.inches; }},
        /* 34 */ {{{27, "1"}}, [](auto& s, auto&) { return s.values.inches; }},
        /* 35 */ {{{27, "0"}}, [](auto& s, auto&) { return !s.values.inches; }},
        /* 36 */ {{{27, "maybe"}}, [](auto& s, auto& r) { return !s.values.inches && !r.INCHES; }},
        // The earlier 27-line form holds the row spacing at half today's scale.
        /* 37 */ {{{28, nullptr}}, [](auto& s, auto&) { return s.values.rowSpacing == 100; }},
        /* 38 */ {{{28, "old"}}, [](auto& s, auto&) { return s.values.rowSpacing == 100; }},
        /* 39 */ {{{15, "90"}}, [](auto& s, auto&) { return s.values.rowSpacing == 90; }},
        /* 40 */ {{{15, "130"}}, [](auto& s, auto&) { return s.values.rowSpacing == 120; }},
    };
    int index = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(index++);
        QStringList lines = base;
        for (const auto& [line, text] : row.edits) {
            if (text)
                lines[line - 1] = q(text);
            else
                lines = lines.mid(0, line - 1);
        }
        DialogState s = before;
        R r = busyRecord();
        r.INCHES = false;
        ASSERT_TRUE(restoreBackup(crlf(lines), s, r, kPrinters, *row.locale));
        EXPECT_TRUE(row.check(s, r)) << lines.join(' ').toStdString();
    }
}

// A file that ends early: missing lines read as empty text.
TEST(BackupFile, TruncatedFile) {
    DialogState fileState = busyState();
    fileState.values.inches = false;
    fileState.values.pageWidth = 10;
    fileState.values.pageHeight = 20;
    const QStringList lines = linesOf(backupFileText(fileState, busyRecord(), kPoint)).mid(0, 12);
    DialogState s;
    s.values.printer = q("Office");
    R r;
    ASSERT_TRUE(restoreBackup(crlf(lines), s, r, kPrinters, kPoint));
    EXPECT_EQ(s.values.sizeIndex, 4);
    EXPECT_EQ(s.values.pageWidth, 10);
    EXPECT_EQ(s.values.pageHeight, 20);
    EXPECT_EQ(r.COULEUR_CODE_BARRE, q("-16776961"));
    EXPECT_EQ(r.COULEUR_TITRE, q("-16777216")); // line 13 is missing: kept
    EXPECT_EQ(r.FONT_TITRE, q("arial"));
    EXPECT_EQ(r.FONT_SIZE_TITRE, 11);
    EXPECT_EQ(s.values.commentPosition, 0); // "" reads as 0
    EXPECT_EQ(s.values.titlePosition, 13);  // 0 is outside the slider
    EXPECT_EQ(s.values.labelCount, 12);     // 0 is outside the spinner
    EXPECT_EQ(s.values.printer, QString()); // the lists lose their selection
    EXPECT_EQ(s.values.qualityIndex, -1);
    EXPECT_FALSE(s.values.inches); // no unit line: the dialog's own
    EXPECT_EQ(s.values.rowSpacing, 0);
}

// A wrong header changes nothing.
TEST(BackupFile, WrongHeaderChangesNothing) {
    const QByteArray good = backupFileText(busyState(), busyRecord(), kPoint);
    const QByteArray bad[] = {
        QByteArray(),
        "Quillmark" + good.mid(9),
        "quillmark " + good.mid(9),
        "\r\n" + good,
        QByteArray("\x00\x01\x02quillmark", 12),
    };
    for (const QByteArray& bytes : bad) {
        DialogState s;
        R r;
        const BackupOutcome o = restoreBackup(bytes, s, r, kPrinters, kPoint);
        EXPECT_FALSE(o);
        EXPECT_EQ(o.message, q("Unable to open file, file format is incorrect"));
        EXPECT_EQ(backupFileText(s, r, kPoint), backupFileText(DialogState{}, R{}, kPoint));
    }
    // A byte-order mark before the header and bare line feeds are read like CR LF.
    DialogState s;
    R r;
    QByteArray lf = good;
    lf.replace("\r\n", "\n");
    EXPECT_TRUE(restoreBackup("\xEF\xBB\xBF" + lf, s, r, kPrinters, kPoint));
    EXPECT_EQ(backupFileText(s, r, kPoint), good);
}

TEST(BackupFile, ReadingAndWritingFiles) {
    QTemporaryDir dir;
    QByteArray bytes = "x";
    const BackupOutcome missing = readBackupFile(dir.filePath("none.sav"), bytes);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(missing.message.startsWith(q("Unable to open file ")));
    EXPECT_TRUE(bytes.isEmpty());

    QFile huge(dir.filePath("huge.sav"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write("quillmark\r\n");
    huge.write(QByteArray(kBackupMaxBytes, 'x'));
    huge.close();
    EXPECT_EQ(readBackupFile(huge.fileName(), bytes).message,
              q("Unable to open file, file format is incorrect"));

    const QString path = dir.filePath("settings.sav");
    ASSERT_TRUE(writeBackupFile(path, busyState(), busyRecord(), kPoint));
    ASSERT_TRUE(readBackupFile(path, bytes));
    EXPECT_EQ(bytes, backupFileText(busyState(), busyRecord(), kPoint));
}

// Saving over a good backup on a full disk fails with the system's reason and leaves the
// old file byte for byte.
TEST(BackupFile, FullDiskKeepsTheOldFile) {
    testing_support::FullDisk disk;
    if (!disk.isMounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QByteArray old = backupFileText(DialogState{}, R{}, kPoint);
    ASSERT_TRUE(disk.put("settings.sav", old));
    ASSERT_TRUE(disk.fill());
    const platform::FileWriteResult written =
        writeBackupFile(disk.filePath("settings.sav"), busyState(), busyRecord(), kPoint);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.errorText.contains("No space left on device"))
        << written.errorText.toStdString();
    EXPECT_EQ(disk.unchanged("settings.sav", old), "");
}

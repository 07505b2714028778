// quillmark-cli import: a data sheet file filled from a workbook's first worksheet, by the
// same import as the data sheet window's "Import from Excel" and "Import from Open-Office
// Calc" buttons.

#include "cli/commands.h"

#include "datasheet/import/spreadsheet_import.h"
#include "datasheet/sheet_file.h"

#include <vector>

namespace cli {

namespace {

// A message of the window on one line: its paragraphs joined by ": " (or a space after a
// full stop), its lines by a space.
QString messageLine(const QString& message) {
    // Writes a data sheet file from a workbook, or a CSV or TSV file, through the same import the
    // data sheet window uses. run checks its arguments, chooses between the Excel route and the
    // LibreOffice Calc route, and calls importWorkbook. It then reports a missing Type or Code
    // header and a cut row count on the error output as warnings, and still writes the rows with
    // writeSheetFile and prints their count. messageLine turns the window's multi-paragraph
    // messages into single lines for the terminal.
    QString line;
    // Paragraphs are separated by blank lines, and empty ones are skipped. "Cannot
    // read.\n\nFile\nlocked" becomes "Cannot read. File locked", whereas "Error\n\nBad file"
    // becomes "Error: Bad file", because the first paragraph does not end with a full stop.
    for (const QString& paragraph : message.split(QStringLiteral("\n\n"), Qt::SkipEmptyParts)) {
        if (!line.isEmpty())
            line += line.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(": ");
        line += QString(paragraph).replace(QLatin1Char('\n'), QLatin1Char(' '));
    }
    return line;
}

int run(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    using namespace datasheet::import;
    const QStringList words = a.positionalArguments();
    // Exactly one positional argument, the file to import, is accepted.
    if (words.size() != 1)
        return fail(err, "import",
                    QStringLiteral("give one workbook (XLSX, XLS or ODS) or CSV or TSV file"));
    const QString target = a.value(QStringLiteral("o"));
    // An absent -o gives an empty value, so this one check covers both cases.
    if (target.isEmpty())
        return fail(err, "import", QStringLiteral("give the data sheet file to write with -o"));
    // The Excel route is the default; "libreoffice" is the only value --via accepts.
    Route route = Route::Excel;
    if (a.isSet(QStringLiteral("via"))) {
        if (a.value(QStringLiteral("via")) != QLatin1String("libreoffice"))
            return fail(err, "import", QStringLiteral("--via takes libreoffice"));
        route = Route::Calc;
    }

    const ImportResult result = importWorkbook(words.first(), route);
    // Any outcome other than Imported stops the command before any file is written.
    if (result.outcome != ImportResult::Outcome::Imported)
        return fail(err, "import", messageLine(result.message));
    // A missing Type or Code header is only a warning: the rows still found, possibly none, are
    // written.
    if (!result.columnsFound)
        err << messageLine(QLatin1String(messages::kMissingColumns)) << '\n';
    if (result.cutShort)
        err << messages::rowLimit() << '\n';
    // The imported rows are copied into a vector because that is the type writeSheetFile takes.
    const std::vector<datasheet::Row> rows(result.rows.cbegin(), result.rows.cend());
    if (const platform::FileWriteResult written = datasheet::writeSheetFile(target, rows); !written)
        return fail(err, "import", QStringLiteral("%1: %2").arg(target, written.errorText));
    // The printed count is the number of rows just written, after any cut.
    out << messages::count(static_cast<int>(rows.size())) << '\n';
    return 0;
}

} // namespace

// Declares -o and --via, the help text, and `run`.
Command importCommand() {
    return {"import",
            {valueOption("o", "FILE"), valueOption("via", "OFFICE")},
            "  import WORKBOOK -o FILE.tab [--via libreoffice]\n"
            "      Writes a data sheet file of the rows of a workbook's first worksheet (XLSX,\n"
            "      XLS or ODS) or of a CSV or TSV file, as the data sheet's \"Import from\n"
            "      Excel\" reads them, and prints the count of rows imported. Row 1 holds the\n"
            "      column titles: Type and Code are needed; Title (or Titre), Comment (or\n"
            "      Commentaire) and Number (Nombre, Quantity or Copies) are read when\n"
            "      present. A CSV or TSV file (named .csv or .tsv) may quote its fields as\n"
            "      RFC 4180 says; its separator is the comma, semicolon or tab its first line\n"
            "      holds most often, its text UTF-8 (with or without a byte-order mark) or\n"
            "      else Windows-1252. An XLS file the program cannot read itself is read\n"
            "      through LibreOffice when it is installed. With --via libreoffice the\n"
            "      cells are read as \"Import from Open-Office Calc\" reads them: their text\n"
            "      as a headless LibreOffice displays it. A worksheet without a Type or a\n"
            "      Code header gives an empty sheet; a file that cannot be read is refused\n"
            "      and no file is written. A worksheet of more rows than a data sheet takes\n"
            "      (1000000) gives its first 1000000 rows, and says so on the error output.\n",
            run};
}

} // namespace cli

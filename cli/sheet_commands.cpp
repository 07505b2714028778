// quillmark-cli series and sheet: data sheet files made by the code series generator's
// Generate Codes, and read as the data sheet window opens them; print --sheet and layout
// --sheet: data sheet files printed as the data sheet window prints its rows.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/preset_options.h"
#include "cli/print_commands.h"

#include "datasheet/data_sheet.h"
#include "datasheet/series.h"
#include "datasheet/sheet_file.h"
#include "datasheet/sheet_limits.h"
#include "datasheet/sheet_print.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "settings/presets.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <vector>

namespace cli {

namespace {

namespace series = datasheet::series;

// The generator's From and To boxes take up to nine digits.
QString boundError(const QString& text, const char* option) {
    // An empty text passes: the loop never runs, so digits stays true and the length is 0. Only a
    // non-digit or more than kMaxBoundLength characters is refused; "0042" passes, while "-1" and
    // "12a" fail.
    bool digits = true;
    for (QChar c : text)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits || text.size() > series::kMaxBoundLength)
        return QStringLiteral("--%1 takes at most %2 digits")
            .arg(QLatin1String(option))
            .arg(series::kMaxBoundLength);
    return {};
}

int runSeries(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    // The output file comes only through -o, so any positional word is refused.
    if (!a.positionalArguments().isEmpty())
        return fail(err, "series", QStringLiteral("series takes no file name but -o FILE.tab"));
    series::Inputs in;
    // A text that fromName accepts becomes its sheet tag, unless it is already a sheet tag itself;
    // a text valid both ways is kept as given.
    in.type = a.value(QStringLiteral("type"));
    // A sheet's type tag, or the name the other commands take.
    if (const auto named = symbology::fromName(in.type); named && !symbology::fromSheetTag(in.type))
        in.type = symbology::sheetTag(*named);
    // Tags are listed in quotes because some contain spaces, such as "EAN 13".
    if (!symbology::fromSheetTag(in.type)) {
        QStringList tags;
        for (const symbology::Descriptor& d : symbology::all())
            tags << QLatin1Char('"') + QLatin1String(d.sheetTag) + QLatin1Char('"');
        return fail(err, "series",
                    QStringLiteral("--type must be one of %1, or %2")
                        .arg(tags.join(QStringLiteral(", ")), symbologyNames()));
    }
    in.from = a.value(QStringLiteral("from"));
    in.to = a.value(QStringLiteral("to"));
    // Only the form of each bound is checked here, from before to; how from and to relate is left
    // to checkCodes.
    for (const auto& [text, option] : {std::pair{in.from, "from"}, std::pair{in.to, "to"}}) {
        if (const QString e = boundError(text, option); !e.isEmpty())
            return fail(err, "series", e);
    }
    in.prefix = a.value(QStringLiteral("prefix"));
    in.suffix = a.value(QStringLiteral("suffix"));
    for (const auto& [text, option] :
         {std::pair{in.prefix, "prefix"}, std::pair{in.suffix, "suffix"}}) {
        // The length is counted in UTF-16 units, as QString::size counts them.
        if (text.size() > series::kMaxAffixLength)
            return fail(err, "series",
                        QStringLiteral("--%1 takes at most %2 characters")
                            .arg(QLatin1String(option))
                            .arg(series::kMaxAffixLength));
    }
    // Copies travel as text. When --copies is given, numberOption keeps it within kMinCopies to
    // kMaxCopies, and the value is stored as plain decimal text.
    in.copies = QStringLiteral("1");
    if (a.isSet(QStringLiteral("copies"))) {
        QString copiesError;
        const int copies =
            numberOption(a, "copies", series::kMinCopies, series::kMaxCopies, 1, copiesError);
        if (!copiesError.isEmpty())
            return fail(err, "series", copiesError);
        in.copies = QString::number(copies);
    }
    const QString target = a.value(QStringLiteral("o"));
    if (target.isEmpty())
        return fail(err, "series", QStringLiteral("give the data sheet file to write with -o"));

    // Generate Codes on an empty sheet, then Save as.
    const series::Outcome outcome = series::checkCodes(in);
    // Nothing gets its own reason here; every other outcome except Generated is refused with the
    // generator's message for it.
    if (outcome == series::Outcome::Nothing)
        return fail(err, "series", QStringLiteral("No data to save"));
    if (outcome != series::Outcome::Generated)
        return fail(err, "series", series::message(outcome));
    // The rows are built only after checkCodes has accepted the inputs, and the printed count is
    // the number of rows written.
    const std::vector<datasheet::Row> rows = series::codeRows(in);
    if (const platform::FileWriteResult written = datasheet::writeSheetFile(target, rows); !written)
        return fail(err, "series", QStringLiteral("%1: %2").arg(target, written.errorText));
    out << rows.size() << " row(s)\n";
    return 0;
}

// `text` as a JSON string.
QString jsonString(const QString& text) {
    QString s;
    s.reserve(text.size() + 2);
    s += u'"';
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            s += QLatin1String("\\\"");
            break;
        case '\\':
            s += QLatin1String("\\\\");
            break;
        case '\n':
            s += QLatin1String("\\n");
            break;
        case '\r':
            s += QLatin1String("\\r");
            break;
        case '\t':
            s += QLatin1String("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                s += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                s += c;
        }
    }
    s += u'"';
    return s;
}

int runSheet(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    // Each row becomes one JSON object on its own line, with keys in kColumnNames order; the line
    // buffer is reused from row to row.
    const QStringList words = a.positionalArguments();
    if (words.size() != 1)
        return fail(err, "sheet", QStringLiteral("give one data sheet file"));
    const datasheet::SheetReadResult read = datasheet::readSheetFile(words.first());
    if (read.failure != datasheet::SheetReadFailure::None)
        return fail(err, "sheet", read.message);
    QString line;
    for (const datasheet::Row& row : read.rows) {
        line.clear();
        line += u'{';
        for (int c = 0; c < datasheet::kColumnCount; ++c) {
            if (c)
                line += u',';
            line += jsonString(QString::fromLatin1(datasheet::kColumnNames[size_t(c)]));
            line += u':';
            // An absent cell prints null, which is distinct from an empty cell's "".
            line += row[c] ? jsonString(*row[c]) : QStringLiteral("null");
        }
        line += QLatin1String("}\n");
        out << line;
    }
    return 0;
}

// A data sheet file's rows and the run over them, with the settings of --preset, as the
// data sheet window would start printing them; or why it would not.
struct SheetToPrint {
    std::vector<datasheet::Row> rows;
    settings::SettingsRecord record;
    datasheet::SheetPrintRun run;
    // Non-empty means the run was not started. startSheetRun returns at the first refusal, leaving
    // the later members as they were.
    QString error;
};

// Reads --sheet and the settings, and starts the run the window's Print would start.
void startSheetRun(const QCommandLineParser& a, SheetToPrint& out) {
    // Checks run in a fixed order and stop at the first refusal: stray arguments and code options,
    // --count, the file, an empty sheet, the preset settings, the start label, then the matrix and
    // drawing options.
    if (!a.positionalArguments().isEmpty() || a.isSet(QStringLiteral("type")) ||
        a.isSet(QStringLiteral("title")) || a.isSet(QStringLiteral("comment"))) {
        out.error = QStringLiteral("--sheet prints the rows of a data sheet file: give no code, "
                                   "--type, --title or --comment");
        return;
    }
    // --count is accepted only when --preset is exactly the roll preset's code; any other preset,
    // or none, refuses it.
    if (a.isSet(QStringLiteral("count")) &&
        a.value(QStringLiteral("preset")) != QLatin1String(settings::rollPreset().code)) {
        out.error = QStringLiteral("--count goes with --preset ROU");
        return;
    }
    datasheet::SheetReadResult read = datasheet::readSheetFile(a.value(QStringLiteral("sheet")));
    if (read.failure != datasheet::SheetReadFailure::None) {
        out.error = read.message;
        return;
    }
    if (read.rows.empty()) {
        out.error = QStringLiteral("No data to print");
        return;
    }
    // The rows are kept in out because printSheet reads them again after this returns, to check
    // the sheet's limits.
    out.rows = std::move(read.rows);
    const SheetSettings sheet = sheetSettings(a);
    if (!sheet.error.isEmpty()) {
        out.error = sheet.error;
        return;
    }
    out.record = sheet.record;
    QString startError;
    const int firstLabel = startOption(a, startError);
    if (!startError.isEmpty()) {
        out.error = startError;
        return;
    }
    // The main window's symbology, as it was last left.
    const SettingsStore store;
    // When the store holds no digit, or one that names no symbology, EAN-13 is used.
    const symbology::Symbology selected =
        symbology::fromStoreDigit(settings::read(store, settings::entries::kSymbology))
            .value_or(symbology::Symbology::Ean13);
    datasheet::SheetPrintJob job;
    if (const QString wrong = readMatrixOptions(a, std::nullopt, job.matrixOptions);
        !wrong.isEmpty()) {
        out.error = wrong;
        return;
    }
    // The grid and style come from the preset's record first, so the drawing options read next can
    // change that style.
    job.grid = settings::gridSettings(out.record);
    job.style = settings::labelStyle(out.record);
    job.mainWindowCaption = symbology::hasCaption(selected);
    job.firstLabel = firstLabel;
    if (const QString wrong = readDrawingOptions(a, job.style); !wrong.isEmpty()) {
        out.error = wrong;
        return;
    }
    // Reached only when every check has passed, so error stays empty.
    out.run.start(out.rows, job);
}

} // namespace

int printSheet(const QCommandLineParser& a, QTextStream&, QTextStream& err) {
    // Both options set, or neither, compare equal and are refused: exactly one output must be
    // named.
    if (a.isSet(QStringLiteral("pdf")) == a.isSet(QStringLiteral("printer")))
        return fail(err, "print", QStringLiteral("give either --pdf FILE or --printer NAME"));
    if (a.isSet(QStringLiteral("pdf")) && a.value(QStringLiteral("pdf")).isEmpty())
        return fail(err, "print", QStringLiteral("give the PDF file with --pdf FILE"));
    SheetToPrint s;
    startSheetRun(a, s);
    if (!s.error.isEmpty())
        return fail(err, "print", s.error);
    // The grid is taken from the record here and captured by the refusal check below.
    const printing::GridSettings grid = settings::gridSettings(s.record);
    return printToOutput(
        a, err, settings::printJobSettings(s.record), QStringLiteral("Quillmark data sheet"), s.run,
        [&](QPaintDevice* device, QStringList& warnings) {
            // The limits first: they never encode or measure a code.
            const QString beyond = datasheet::sheetLimitRefusal(s.rows, grid, device);
            return beyond.isEmpty() ? s.run.widthRefusal(device, &warnings) : beyond;
        },
        [&](QPagedPaintDevice& device) { return printing::printRun(device, s.run); });
}

// Builds the same run as printSheet, lays it out on a device made from the record's settings (PDF
// when --pdf is set, writing into sink), and prints the grid as JSON without printing anything.
int layoutSheet(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    SheetToPrint s;
    startSheetRun(a, s);
    if (!s.error.isEmpty())
        return fail(err, "layout", s.error);
    QBuffer sink;
    const std::unique_ptr<QPagedPaintDevice> device =
        layoutDevice(s.record, a.isSet(QStringLiteral("pdf")), sink);
    // No grid means no row of the sheet has a type.
    const std::optional<printing::LabelGrid> g = s.run.grid(device.get());
    if (!g)
        return fail(err, "layout",
                    QStringLiteral("no row of the sheet has a type: it prints one blank page"));
    // skipped() counts the labels left blank before the first printed one, so two skipped labels
    // give first label 3.
    if (const QString refusal = printing::firstLabelRefusal(s.run.skipped() + 1, *g);
        !refusal.isEmpty())
        return fail(err, "layout", refusal);
    QStringList warnings;
    if (const QString margin = printing::marginWarning(*g, device.get()); !margin.isEmpty())
        warnings << margin;
    out << layoutJson(*g, printing::barcodeLineHeight(s.run.gridFamily(), g->barcodePoints),
                      s.run.skipped() + 1, warnings)
        << "\n";
    return 0;
}

namespace {} // namespace

// Every option takes a value; runSeries checks which of them are required and what they may hold.
Command seriesCommand() {
    return {"series",
            {valueOption("type", "TAG"), valueOption("from", "TEXT"), valueOption("to", "TEXT"),
             valueOption("prefix", "S"), valueOption("suffix", "S"), valueOption("copies", "N"),
             valueOption("o", "FILE")},
            "  series --type TAG --from TEXT --to TEXT [--prefix S] [--suffix S] [--copies N]\n"
            "         -o FILE.tab\n"
            "      Writes the data sheet that the code series generator's \"Generate Codes\"\n"
            "      makes on an empty sheet: one row per number from --from to --to, its code\n"
            "      the prefix, the number with zeros in front up to the width of the --from\n"
            "      text, and the suffix; TAG (\"EAN 8\", \"EAN 13\", \"EAN 128\", \"CODE 128\",\n"
            "      \"QR CODE\", \"DATAMATRIX\" or \"GS1 DATAMATRIX\", or a name --type of encode\n"
            "      takes: ean13, qr...) as its type and --copies (1 to 9999, default 1) as its\n"
            "      number of labels.\n"
            "      --from and --to take up to 9 digits, the prefix and suffix up to 20\n"
            "      characters. Prints the count of rows written.\n",
            runSeries};
}

// Takes no options; its one positional word is the file to read.
Command sheetCommand() {
    return {"sheet",
            {},
            "  sheet FILE.tab\n"
            "      Reads a data sheet file as the data sheet window opens it and prints one\n"
            "      JSON object per row, one per line, with the keys Type, Code, Titre,\n"
            "      Commentaire and Nombre; a cell without a value is null. A file the window\n"
            "      would not read whole prints the window's message instead, with status 1.\n",
            runSheet};
}

} // namespace cli

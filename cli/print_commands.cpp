// quillmark-cli print and layout: label sheets with the user's settings.

#include "cli/print_commands.h"
#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/preset_options.h"

#include "platform/printers.h"
#include "printing/calibration_page.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "printing/sheet_printer.h"
#include "settings/dialog_rules.h"
#include "settings/presets.h"
#include "settings/print_settings.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace cli {

namespace {

// Rounds to three decimal places, halves away from zero: 12.34567 becomes 12346 after the multiply
// and std::round, then 12.346. The JSON lengths use it so they carry no long float tails.
double rounded(double v) {
    return std::round(v * 1000.0) / 1000.0;
}

// What a print does worse than it should, one line each on standard error; the print goes on.
void warn(QTextStream& err, const QStringList& warnings) {
    // Every warning gets the prefix "print: warning: " on its own line. The caller goes on to
    // paint after this returns.
    for (const QString& w : warnings)
        err << "print: warning: " << w << "\n";
    // Flushed here so the warnings reach standard error before the print run starts, not when the
    // stream is next flushed.
    err.flush();
}

} // namespace

// PDF output is chosen in three cases: when asked, when the settings name no printer, or when no
// installed printer has that name (QPrinterInfo::printerInfo gives a null info). The returned
// QPdfWriter writes into `sink`, so the caller must keep `sink` alive longer than the device.
std::unique_ptr<QPagedPaintDevice> layoutDevice(const settings::SettingsRecord& record, bool pdf,
                                                QBuffer& sink) {
    // Both branches are prepared from the same job settings, so the page size and margins the grid
    // is measured on follow the record either way.
    const printing::PrintJobSettings pj = settings::printJobSettings(record);
    if (pdf || record.IMPRIMANTE.isEmpty() ||
        QPrinterInfo::printerInfo(record.IMPRIMANTE).isNull()) {
        // The buffer is opened for writing before the writer is bound to it, because QPdfWriter
        // writes into whatever device it is given.
        sink.open(QIODevice::WriteOnly);
        auto writer = std::make_unique<QPdfWriter>(&sink);
        printing::preparePdf(*writer, pj);
        return writer;
    }
    // A high-resolution QPrinter, so the grid is measured against the printer's own page and
    // unprintable margins rather than PDF's.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printing::preparePrinter(*printer, pj);
    return printer;
}

// Starts from the drawing choices the settings store keeps. Each option given then overrides one
// field. On a wrong option the reason is returned at once, and `style` may already hold the
// options read before it.
QString readDrawingOptions(const QCommandLineParser& a, printing::LabelStyle& style) {
    const SettingsStore store;
    settings::readDrawingChoices(store, style);
    // Only the options given are asked for: layout takes none of these.
    const QStringList given = a.optionNames();
    // The stored outline choice never survives: outlines are on exactly when --outlines is among
    // the given options.
    style.outlines = given.contains(QStringLiteral("outlines"));
    if (given.contains(QStringLiteral("rotate"))) {
        // turnFromText gives no value for text it does not accept, which becomes the refusal
        // below. Otherwise the stored turn is replaced.
        const std::optional<int> turn = settings::turnFromText(a.value(QStringLiteral("rotate")));
        if (!turn)
            return QStringLiteral("--rotate must be auto, 0, 90, 180 or 270");
        style.turn = *turn;
    }
    if (given.contains(QStringLiteral("dpi"))) {
        // Checked before the value is read, so a --dpi without --pdf is refused whatever number it
        // carries.
        if (!given.contains(QStringLiteral("pdf")))
            return QStringLiteral("--dpi goes with --pdf: a printer's jobs always keep to its "
                                  "own dots");
        QString error;
        // The number must lie within the settings' PDF resolution bounds. numberOption reports
        // anything else through `error`, which is tested straight after.
        style.pdfDotsPerInch =
            numberOption(a, "dpi", settings::kLeastPdfDpi, settings::kMostPdfDpi, 0, error);
        if (!error.isEmpty())
            return error;
    }
    // An empty reason means every given option was accepted.
    return {};
}

// Bounded from 1 to the largest print count, with 1 as the default when --start is absent. A page
// cannot hold more labels than a print can count, so this bound never refuses a label a page could
// still have.
int startOption(const QCommandLineParser& a, QString& error) {
    // No page holds more labels than a print counts.
    return numberOption(a, "start", 1, settings::controls::kLabelCount.hi, 1, error);
}

// Builds the flat JSON object that layout writes to standard output. Lengths in print units pass
// through `rounded`, while the counts, barcode points and page millimetres are written as they
// are. Compact output keeps the whole object on one line; the caller adds the newline.
QByteArray layoutJson(const printing::LabelGrid& g, float lineHeight, int firstLabel,
                      const QStringList& warnings) {
    QJsonObject o;
    o.insert("columns", g.columns);
    o.insert("rows", g.rows);
    o.insert("labels_per_page", g.labelsPerPage);
    o.insert("label_width", rounded(g.labelWidth));
    o.insert("h_gap", rounded(g.hGap));
    o.insert("h_step", rounded(g.hStep));
    o.insert("origin_y", rounded(g.originY));
    o.insert("v_step", rounded(g.vStep));
    o.insert("barcode_pt", g.barcodePoints);
    o.insert("line_height", rounded(lineHeight));
    o.insert("page_width_mm", g.pageWidthMm);
    o.insert("page_height_mm", g.pageHeightMm);
    o.insert("hard_top_margin", rounded(g.hardTopMarginPu));
    o.insert("hard_left_margin", rounded(g.hardLeftMarginPu));
    o.insert("stock", g.sheet.stockId);
    QJsonArray labels;
    // One [x, y, width, height] array per label of a page, in the order labelRectsMm gives them,
    // each value rounded to three decimals.
    for (const QRectF& r : printing::labelRectsMm(g.sheet))
        labels.append(
            QJsonArray{rounded(r.x()), rounded(r.y()), rounded(r.width()), rounded(r.height())});
    o.insert("labels_mm", labels);
    o.insert("first_label", firstLabel);
    o.insert("warnings", QJsonArray::fromStringList(warnings));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// Both outputs follow the same order: set the calibration on `source`, run `refusal` on a device
// like the real one, print the warnings, then paint. On the PDF path nothing is written when a
// refusal comes back. `pj` is taken by value, so the printer name set below stays local to this
// call.
int printToOutput(const QCommandLineParser& a, QTextStream& err, printing::PrintJobSettings pj,
                  const QString& docName, printing::LabelSource& source,
                  const std::function<QString(QPaintDevice*, QStringList&)>& refusal,
                  const std::function<bool(QPagedPaintDevice&)>& paint,
                  const printing::SharedPagesRender& pdfPaint) {
    const SettingsStore store;
    if (a.isSet(QStringLiteral("pdf"))) {
        // A PDF file is never corrected unless asked to look as a printer prints it.
        source.calibration = {};
        if (a.isSet(QStringLiteral("calibration"))) {
            const QString printer = a.value(QStringLiteral("calibration"));
            // A printer with no stored calibration is refused rather than printed uncorrected. The
            // user named a correction, so silently skipping it would give a different file.
            if (!store.contains(settings::calibrationKey(printer)))
                return fail(err, "print",
                            QStringLiteral("no calibration is stored for %1 (see quillmark-cli "
                                           "calibrate)")
                                .arg(printer));
            source.calibration = settings::printerCalibration(store, printer);
        }
        // Measured on PDF output like the file's, before the file is touched.
        QBuffer scratch;
        // The probe is a throwaway PDF writer in memory, prepared exactly as the file will be.
        // Measuring on it lets a too-wide label be refused before the destination file is created
        // or replaced.
        scratch.open(QIODevice::WriteOnly);
        QPdfWriter probe(&scratch);
        printing::preparePdf(probe, pj);
        QStringList warnings;
        // A non-empty reason refuses the run. `warnings` is whatever `refusal` filled in; print's
        // lambda fills it only when the labels fit.
        if (const QString tooWide = refusal(&probe, warnings); !tooWide.isEmpty())
            return fail(err, "print", tooWide);
        warn(err, warnings);
        const QString path = a.value(QStringLiteral("pdf"));
        // `pdfPaint` is used when the std::function is non-empty, otherwise the plain `paint`.
        // print passes both, so its PDF files go through `pdfPaint`.
        const platform::FileWriteResult written =
            pdfPaint ? printing::writePdfFile(path, pj, docName, pdfPaint)
                     : printing::writePdfFile(path, pj, docName, paint);
        // A failed write names the path and the writer's error text, and the exit status is
        // non-zero.
        if (!written)
            return fail(err, "print", QStringLiteral("%1: %2").arg(path, written.errorText));
        return 0;
    }

    // Reached only without --pdf: calibration can only be chosen for PDF output, so here it is
    // refused.
    if (a.isSet(QStringLiteral("calibration")))
        return fail(err, "print",
                    QStringLiteral("--calibration goes with --pdf: a printer's jobs always "
                                   "take its calibration"));
    // The --printer name replaces the settings' printer in this local copy of the job settings.
    // Any name given is then checked for existence.
    pj.IMPRIMANTE = a.value(QStringLiteral("printer"));
    if (QPrinterInfo::printerInfo(pj.IMPRIMANTE).isNull())
        return fail(err, "print", QStringLiteral("no printer named %1").arg(pj.IMPRIMANTE));
    // The calibration is looked up under the printer actually used, set before the refusal check
    // and before painting read it.
    source.calibration = settings::printerCalibration(store, pj.IMPRIMANTE);
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, pj);
    printer.setDocName(docName);
    QStringList warnings;
    // The refusal is measured on the real printer, so its page and margins decide whether the
    // labels fit.
    if (const QString tooWide = refusal(&printer, warnings); !tooWide.isEmpty())
        return fail(err, "print", tooWide);
    warn(err, warnings);
    // paint returning false turns into printFailed's message for that printer.
    if (!paint(printer))
        return fail(err, "print", printing::printFailed(pj.IMPRIMANTE));
    return 0;
}

namespace {

// --sheet hands the whole command to printSheet, so none of the checks below apply to it. After
// that, checks run from the cheapest to those that read the settings store, and the first failure
// ends the command with its reason.
int print(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    if (a.isSet(QStringLiteral("sheet")))
        return printSheet(a, out, err);
    const TypedCode t = typedCode(a);
    if (!t.error.isEmpty())
        return fail(err, "print", t.error);
    // Equal isSet results mean both outputs or neither were given. For example, --pdf a.pdf
    // --printer X gives true == true and is refused.
    if (a.isSet(QStringLiteral("pdf")) == a.isSet(QStringLiteral("printer")))
        return fail(err, "print", QStringLiteral("give either --pdf FILE or --printer NAME"));
    if (a.isSet(QStringLiteral("pdf")) && a.value(QStringLiteral("pdf")).isEmpty())
        return fail(err, "print", QStringLiteral("give the PDF file with --pdf FILE"));
    // The main window's title and comment lines take no more.
    for (const char* option : {"title", "comment"}) {
        // An absent option's value is empty, so only a given title or comment can exceed
        // kMaxTextLength.
        if (a.value(QString::fromLatin1(option)).size() > printing::kMaxTextLength)
            return fail(err, "print",
                        QStringLiteral("--%1 must be at most %2 characters")
                            .arg(QString::fromLatin1(option))
                            .arg(printing::kMaxTextLength));
    }
    // The code is checked against its symbology before any settings are read.
    const QString reason = refusalReason(t.symbology, t.code, t.matrix);
    if (!reason.isEmpty())
        return fail(err, "print", reason);

    const SheetSettings sheet = sheetSettings(a);
    if (!sheet.error.isEmpty())
        return fail(err, "print", sheet.error);
    const settings::SettingsRecord& record = sheet.record;
    QString countError;
    // The count must lie within the label-count control's range. When --count is absent it
    // defaults to the record's count, which with --preset ROU and --count is already the roll's
    // label count.
    const int count =
        numberOption(a, "count", settings::controls::kLabelCount.lo,
                     settings::controls::kLabelCount.hi, record.NBCODE_BARRES, countError);
    if (!countError.isEmpty())
        return fail(err, "print", countError);
    QString startError;
    const int firstLabel = startOption(a, startError);
    if (!startError.isEmpty())
        return fail(err, "print", startError);
    printing::SheetJob job = settings::sheetJob(
        record, printing::makeShownBarcode(t.symbology, t.code, t.matrix),
        a.value(QStringLiteral("title")), a.value(QStringLiteral("comment")), count);
    // Set after sheetJob builds the job, which is not given the start label.
    job.firstLabel = firstLabel;
    if (const QString wrong = readDrawingOptions(a, job.style); !wrong.isEmpty())
        return fail(err, "print", wrong);
    // `run` is both the LabelSource whose calibration printToOutput sets and the painter the
    // lambdas call. It must therefore outlive the call, and it reads the calibration only once
    // painting starts.
    printing::SheetRun run;
    return printToOutput(
        a, err, settings::printJobSettings(record), QStringLiteral("Quillmark ") + t.code, run,
        [&](QPaintDevice* device, QStringList& warnings) {
            // Warnings are only gathered when the labels fit; a refusal leaves `warnings` as
            // printToOutput passed it.
            const QString refusal = printing::labelWidthRefusal(job, device);
            if (refusal.isEmpty())
                warnings = printing::labelWarnings(job, device);
            return refusal;
        },
        [&](QPagedPaintDevice& device) { return run.printAll(device, job); },
        [&](QPagedPaintDevice& device, printing::PageCopies* copies) {
            return run.printAll(device, job, copies);
        });
}

// Mirrors print's checks but writes the grid as JSON instead of printing. --sheet again hands
// everything to layoutSheet.
int layout(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    if (a.isSet(QStringLiteral("sheet")))
        return layoutSheet(a, out, err);
    const TypedCode t = typedCode(a);
    if (!t.error.isEmpty())
        return fail(err, "layout", t.error);
    const QString reason = refusalReason(t.symbology, t.code, t.matrix);
    if (!reason.isEmpty())
        return fail(err, "layout", reason);

    // Without --preset the value is empty and differs from the roll preset's code. Therefore
    // --count with any other preset, or with none, is refused.
    if (a.isSet(QStringLiteral("count")) &&
        a.value(QStringLiteral("preset")) != QLatin1String(settings::rollPreset().code))
        return fail(err, "layout", QStringLiteral("--count goes with --preset ROU"));
    QString startError;
    const int firstLabel = startOption(a, startError);
    if (!startError.isEmpty())
        return fail(err, "layout", startError);
    const SheetSettings sheet = sheetSettings(a);
    if (!sheet.error.isEmpty())
        return fail(err, "layout", sheet.error);
    const settings::SettingsRecord& record = sheet.record;
    // The job carries no title or comment and a count of 1. Only the grid and the barcode size are
    // reported, so the number of labels to print does not matter here.
    const printing::SheetJob job = settings::sheetJob(
        record, printing::makeShownBarcode(t.symbology, t.code, t.matrix), QString(), QString(), 1);
    // The grid of the settings' printer, or of PDF output when asked or when there is none.
    QBuffer sink;
    const std::unique_ptr<QPagedPaintDevice> device =
        layoutDevice(record, a.isSet(QStringLiteral("pdf")), sink);
    // The grid comes from the same device the warnings are measured on below, so the JSON's sizes
    // and warnings agree.
    const printing::LabelGrid g = printing::sheetGrid(job, device.get());
    // A --start beyond the labels of this grid's page is refused, the same way print refuses it.
    if (const QString refusal = printing::firstLabelRefusal(firstLabel, g); !refusal.isEmpty())
        return fail(err, "layout", refusal);
    // The line height is worked out from the job's font family at the grid's barcode point size.
    out << layoutJson(g, printing::barcodeLineHeight(job.content.fontFamily, g.barcodePoints),
                      firstLabel, printing::labelWarnings(job, device.get()))
        << "\n";
    return 0;
}

} // namespace

// The option list is the command's own options followed by the shared preset and matrix options;
// the usage text is shown as it stands. `print` handles both the single-code and the --sheet
// forms.
Command printCommand() {
    return {"print",
            QList<QCommandLineOption>{valueOption("type", "TYPE"), valueOption("title", "TEXT"),
                                      valueOption("comment", "TEXT"), valueOption("count", "N"),
                                      valueOption("pdf", "FILE"), valueOption("printer", "NAME"),
                                      valueOption("sheet", "FILE"), valueOption("start", "N"),
                                      flagOption("outlines"), valueOption("rotate", "TURN"),
                                      valueOption("dpi", "N"),
                                      valueOption("calibration", "PRINTER")} +
                presetOptions() + matrixOptions(),
            "  print --type TYPE [--title TEXT] [--comment TEXT] [--count N] [--start N]\n"
            "        [--outlines] [--preset CODE [--roll WxH]] [--stock ID | --stock-file FILE]\n"
            "        [--rotate auto|0|90|180|270] [--ecc L|M|Q|H] [--rectangular]\n"
            "        [--domain URL]\n"
            "        (--pdf FILE [--dpi N] [--calibration PRINTER] | --printer NAME) CODE\n"
            "      Prints a sheet of identical labels of CODE, as the main window prints it:\n"
            "      into a PDF file, or on the named printer. N defaults to the number of labels\n"
            "      in the settings (1 to 9999). A QR Code or Data Matrix stands beside the\n"
            "      title and comment, or above them on a narrow label, with modules of at\n"
            "      least 0.25 mm (a label too small for that is refused); --ecc, --rectangular\n"
            "      and --domain as for encode, also with --sheet. Under GS1 data the label\n"
            "      prints its AIs in parentheses, (01) 09501101530003 (17) 251231, and under\n"
            "      a Digital Link its primary key, the GTIN.\n"
            "      --preset CODE   lay the sheet out as if that label sheet preset had been\n"
            "                      applied in the settings dialog, without changing the stored\n"
            "                      settings: 2x6, 2x7, 3x7, 3x8, 3x9, 4x9, 5x13 (A4), 3x4 (A5),\n"
            "                      5x10, 3x10, 4x8, 2x5 (US Letter) or ROU (a roll of labels)\n"
            "      --roll WxH      with ROU, one label's width and height in centimetres\n"
            "                      (7.5x3 for example); N is then the roll's label count\n"
            "      --stock ID      print on that label stock product (see stock list): every\n"
            "                      label lands on the product's label, its content centred\n"
            "                      on it; the page is the product's paper\n"
            "      --stock-file F  the same for a product described in a JSON file of the\n"
            "                      form stock show prints\n"
            "                      Without either, the stock of the settings; one that can\n"
            "                      no longer be had (not in the catalogue, glabels-data\n"
            "                      removed) is refused, here and by layout and calibrate,\n"
            "                      and nothing is written.\n"
            "      --start N       a sheet partly used: the first page starts at label N\n"
            "      --rotate TURN   on label stock, turn every label's content clockwise by 0,\n"
            "                      90, 180 or 270 degrees, or with auto (the default of the\n"
            "                      settings) by 90 degrees only when it fits no other way\n"
            "      --dpi N         make the PDF file for a printer of N dots per inch (100 to\n"
            "                      2400; 203 or 300 for thermal printers): every module and\n"
            "                      bar a whole number of its dots, on its grid. Without it,\n"
            "                      the resolution chosen on the Printing tab of the settings\n"
            "                      (any by default: exact shapes)\n"
            "      On label stock the symbol is sized to its label: the largest module that\n"
            "      fits its width (within the symbology's range, the barcode size as the\n"
            "      preferred one), bars as tall as the texts leave room for; titles and\n"
            "      comments shrink first. A label its content does not fit is refused with\n"
            "      what does not fit.\n"
            "                      (from 1, counted row by row) and leaves the labels before\n"
            "                      it empty; later pages are full. N beyond the labels of a\n"
            "                      page is refused. Default 1.\n"
            "      --outlines      draw every label's outline on every page (the product's\n"
            "                      label, or the computed grid's cell), to check a layout on\n"
            "                      plain paper; off unless given\n"
            "      --calibration P with --pdf: corrects the pages as printer P's are (see\n"
            "                      calibrate); a job sent to a printer always takes that\n"
            "                      printer's calibration, a PDF file none without it\n"
            "      A barcode too wide for its label is drawn with smaller modules, down to\n"
            "      the smallest its symbology allows; below that the print is refused.\n"
            "  print --sheet FILE.tab [--preset CODE [--roll WxH] [--count N]] [--start N]\n"
            "        [--outlines] [--stock ID | --stock-file FILE] [--rotate TURN]\n"
            "        (--pdf FILE [--dpi N] [--calibration PRINTER] | --printer NAME)\n"
            "      Prints a data sheet file as the data sheet window prints its rows: every\n"
            "      row in its own symbology with its title, comment and number of copies,\n"
            "      the copies of all rows filling the pages one after the other. A file the\n"
            "      window would not read whole, a sheet without rows (\"No data to\n"
            "      print\"), or a row of refused GS1 data (the row and the fault named) is\n"
            "      refused. Every cell keeps a caption line when a row is\n"
            "      EAN 128 or CODE 128, or when the main window was last left on either.\n"
            "      As in the data sheet window, a row prints at most 9999 labels, a run at\n"
            "      most 10000000, and a code longer than any barcode that could fit the\n"
            "      page is refused, the row named.\n"
            "      --start N, --outlines, --rotate, --dpi and --calibration as for print: the\n"
            "      rows' copies fill\n"
            "      the first page from label N.\n",
            print};
}

// Here --pdf is a flag, choosing PDF output without naming a file, and there is no --printer.
// --count is accepted by the parser, but layout refuses it except with the roll preset.
Command layoutCommand() {
    return {"layout",
            QList<QCommandLineOption>{valueOption("type", "TYPE"), flagOption("pdf"),
                                      valueOption("count", "N"), valueOption("sheet", "FILE"),
                                      valueOption("start", "N")} +
                presetOptions() + matrixOptions(),
            "  layout --type TYPE [--pdf] [--preset CODE [--roll WxH] [--count N]]\n"
            "        [--stock ID | --stock-file FILE] [--start N] CODE\n"
            "      Prints the label grid of a page as one JSON object: columns, rows,\n"
            "      labels_per_page, label_width, h_gap, h_step, origin_y, v_step, barcode_pt,\n"
            "      line_height (lengths in print units, 1/100 inch), page_width_mm,\n"
            "      page_height_mm, hard_top_margin, hard_left_margin, stock (the product's\n"
            "      ID, or \"\") and labels_mm: every label of a page as [x, y, width,\n"
            "      height] in millimetres from the paper's top-left corner, and first_label:\n"
            "      the label of --start N the first page starts at (1 without it; refused\n"
            "      beyond the labels of a page, as print refuses it), and warnings: what\n"
            "      print would warn of on standard error (labels reaching into the\n"
            "      printer's unprintable margin, EAN bars under half their standard height).\n"
            "      The grid is that\n"
            "      of the printer in the settings, or of PDF output (no margins) with --pdf\n"
            "      or when no printer is installed. --preset, --roll, --count, --stock and\n"
            "      --stock-file as for print.\n"
            "  layout --sheet FILE.tab [--pdf] [--preset CODE [--roll WxH] [--count N]]\n"
            "        [--stock ID | --stock-file FILE] [--start N]\n"
            "      The same for the grid a data sheet file is printed on: laid out from its\n"
            "      first row with a type and its longest code.\n",
            layout};
}

} // namespace cli

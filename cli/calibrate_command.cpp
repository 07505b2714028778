// quillmark-cli calibrate: the calibration page of a sheet, and the figures that correct a
// printer.

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/preset_options.h"
#include "cli/print_commands.h"

#include "printing/calibration_page.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "settings/print_settings.h"
#include "settings/settings_record.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>
#include <optional>

namespace cli {

namespace {

// "DX,DY" in millimetres.
std::optional<QPointF> figures(const QString& text) {
    // The text must have exactly two comma-separated parts. For example, "1.5, -0.8" gives (1.5,
    // -0.8), while "1,2,3", "60,0" (beyond 50 mm) or an empty text (one part) give nothing.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false, okY = false;
    const double x = parts[0].trimmed().toDouble(&okX);
    const double y = parts[1].trimmed().toDouble(&okY);
    if (!okX || !okY || std::abs(x) > 50 || std::abs(y) > 50)
        return std::nullopt;
    return QPointF(x, y);
}

// Writes the calibration page of the sheet into a PDF file or on a printer, uncorrected
// (it shows where the printer itself puts the labels) unless asked to check a calibration.
int calibrationPage(const QCommandLineParser& a, QTextStream& err) {
    const bool toPdf = a.isSet(QStringLiteral("pdf"));
    // Comparing the two flags for equality catches both cases at once: both given, or neither
    // given.
    if (toPdf == a.isSet(QStringLiteral("printer")))
        return fail(err, "calibrate", QStringLiteral("give either --pdf FILE or --printer NAME"));
    if (toPdf && a.value(QStringLiteral("pdf")).isEmpty())
        return fail(err, "calibrate", QStringLiteral("give the PDF file with --pdf FILE"));
    // The next two checks refuse the pairings that belong to the other destination. --check
    // corrects a printer's page and --calibration corrects a PDF file.
    if (toPdf && a.isSet(QStringLiteral("check")))
        return fail(err, "calibrate",
                    QStringLiteral("--check goes with --printer; a PDF file is corrected with "
                                   "--calibration PRINTER"));
    if (!toPdf && a.isSet(QStringLiteral("calibration")))
        return fail(err, "calibrate",
                    QStringLiteral("--calibration goes with --pdf; a printer's page is checked "
                                   "with --check"));
    // The sheet comes from --preset, --stock or --stock-file, else from the settings. Its error
    // text is passed on as it is.
    const SheetSettings sheet = sheetSettings(a);
    if (!sheet.error.isEmpty())
        return fail(err, "calibrate", sheet.error);
    const SettingsStore store;
    printing::PrintJobSettings pj = settings::printJobSettings(sheet.record);
    std::optional<printing::Calibration> calibration;
    // The printer whose calibration applies: the one named by --calibration for a PDF file, or the
    // target printer itself.
    const QString corrector =
        toPdf ? a.value(QStringLiteral("calibration")) : a.value(QStringLiteral("printer"));
    // A calibration is loaded only when asked for. Asking for one that is not stored is refused,
    // not printed uncorrected. Otherwise `calibration` stays empty and the page is drawn
    // uncorrected.
    if (a.isSet(QStringLiteral("calibration")) || a.isSet(QStringLiteral("check"))) {
        if (!store.contains(settings::calibrationKey(corrector)))
            return fail(err, "calibrate",
                        QStringLiteral("no calibration is stored for %1").arg(corrector));
        calibration = settings::printerCalibration(store, corrector);
    }
    // A PDF file has no printer, so the page is given an empty printer name.
    const QString printerName = toPdf ? QString() : a.value(QStringLiteral("printer"));
    // Both destinations draw the same page through this lambda. It returns false when painting
    // fails.
    const auto paint = [&](QPagedPaintDevice& device) {
        return settings::printCalibrationPage(device, sheet.record, printerName, calibration);
    };
    const QString docName = QStringLiteral("Quillmark calibration page");
    if (toPdf) {
        const QString path = a.value(QStringLiteral("pdf"));
        // The FileWriteResult tests false on failure and then carries the error text.
        const platform::FileWriteResult written = printing::writePdfFile(path, pj, docName, paint);
        if (!written)
            return fail(err, "calibrate", QStringLiteral("%1: %2").arg(path, written.errorText));
        return 0;
    }
    // The printer name is set only on the printer route, before preparePrinter reads the job
    // settings.
    pj.IMPRIMANTE = a.value(QStringLiteral("printer"));
    // An unknown printer is refused before any QPrinter is set up.
    if (QPrinterInfo::printerInfo(pj.IMPRIMANTE).isNull())
        return fail(err, "calibrate", QStringLiteral("no printer named %1").arg(pj.IMPRIMANTE));
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, pj);
    printer.setDocName(docName);
    // A margin problem only warns; the page is still printed.
    if (const QString margins = printing::calibrationMarginWarning(&printer); !margins.isEmpty())
        err << "calibrate: warning: " << margins << "\n";
    // Flushing here writes the warning out before the print job starts.
    err.flush();
    if (!paint(printer))
        return fail(err, "calibrate", printing::printFailed(pj.IMPRIMANTE));
    return 0;
}

int calibrate(const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
    // Without --first or --last, the page is written. With only one of them, the missing one is
    // empty, figures refuses it, and the error below explains both.
    if (!a.isSet(QStringLiteral("first")) && !a.isSet(QStringLiteral("last")))
        return calibrationPage(a, err);
    const QString printer = a.value(QStringLiteral("printer"));
    if (printer.isEmpty())
        return fail(err, "calibrate", QStringLiteral("give the printer with --printer NAME"));
    // The options of the page mode are refused here, not silently ignored.
    for (const char* option : {"pdf", "check", "calibration"}) {
        if (a.isSet(QString::fromLatin1(option)))
            return fail(err, "calibrate",
                        QStringLiteral("--%1 goes with the calibration page, not with --first "
                                       "and --last")
                            .arg(QString::fromLatin1(option)));
    }
    const std::optional<QPointF> first = figures(a.value(QStringLiteral("first")));
    const std::optional<QPointF> last = figures(a.value(QStringLiteral("last")));
    if (!first || !last)
        return fail(err, "calibrate",
                    QStringLiteral("give --first DX,DY and --last DX,DY: how far, in "
                                   "millimetres (right and down positive), the first and last "
                                   "label's crosses sit from the real labels' centres"));
    const SheetSettings sheet = sheetSettings(a);
    if (!sheet.error.isEmpty())
        return fail(err, "calibrate", sheet.error);
    QString why;
    const std::optional<printing::Calibration> c =
        settings::calibrationFromPage(sheet.record, *first, *last, &why);
    if (!c)
        return fail(err, "calibrate", why);
    // This store is not const because the calibration is written into it.
    SettingsStore store;
    if (const platform::FileWriteResult stored = settings::storeCalibration(store, printer, *c);
        !stored)
        return fail(err, "calibrate", stored.errorText);
    QJsonObject o;
    o.insert("printer", printer);
    o.insert("dx_mm", c->dxMm);
    o.insert("dy_mm", c->dyMm);
    o.insert("scale_x", c->scaleX);
    o.insert("scale_y", c->scaleY);
    // The stored figures are printed as one compact JSON line, so a script can read them.
    out << QJsonDocument(o).toJson(QJsonDocument::Compact) << "\n";
    return 0;
}

} // namespace

// The calibrate options come first, then the shared sheet options of presetOptions. The help text
// covers both the page mode and the storing mode.
Command calibrateCommand() {
    return {"calibrate",
            QList<QCommandLineOption>{valueOption("printer", "NAME"), valueOption("pdf", "FILE"),
                                      valueOption("calibration", "PRINTER"), flagOption("check"),
                                      valueOption("first", "DX,DY"), valueOption("last", "DX,DY")} +
                presetOptions(),
            "  calibrate [--preset CODE | --stock ID | --stock-file FILE]\n"
            "        (--pdf FILE [--calibration PRINTER] | --printer NAME [--check])\n"
            "      Writes the calibration page of the label sheet of the settings or of\n"
            "      --preset, --stock or --stock-file: every label's outline with a cross at\n"
            "      its centre, millimetre rulers along the paper's top and left edges, the\n"
            "      printer's name and the date. Print it on plain paper, hold it over a real\n"
            "      sheet against the light and measure how far the crosses of the first and\n"
            "      last label sit from the real labels' centres. The page is not corrected\n"
            "      by the printer's calibration, so that it shows where the printer itself\n"
            "      puts the labels; --check prints it corrected by the stored calibration\n"
            "      (the crosses then land on the labels' centres), and --calibration P\n"
            "      corrects a PDF file as printer P's pages are.\n"
            "  calibrate --printer NAME --first DX,DY --last DX,DY\n"
            "        [--preset CODE | --stock ID | --stock-file FILE]\n"
            "      Stores the calibration of a printer: DX,DY are how far, in millimetres,\n"
            "      the crosses of the first and of the last label of its calibration page\n"
            "      sit from the real labels' centres (right and down positive), on the label\n"
            "      sheet of the settings or of --preset, --stock or --stock-file. The\n"
            "      offset (up to 10 mm) and scale (0.97 to 1.03) of each axis that bring\n"
            "      them back are kept for that printer and printed as one JSON object\n"
            "      (dx_mm, dy_mm, scale_x, scale_y); every job sent to the printer then\n"
            "      takes them, and a PDF file with print --calibration NAME. Figures that\n"
            "      ask for more are refused.\n",
            calibrate};
}

} // namespace cli

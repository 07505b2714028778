// The data sheet window's "Print Preview" and "Print": every row's labels, the copies of
// all rows filling label sheets one after the other.

#include "datasheet/ui/tableau.h"

#include "datasheet/sheet_limits.h"
#include "platform/dialogs.h"
#include "platform/print_spool.h"
#include "platform/product.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "printing/ui/print_preview.h"
#include "settings/code_entry_link.h"
#include "settings/print_settings.h"
#include "settings/settings_record.h"
#include "settings/store_entries.h"
#include "settings/ui/stock_refusal.h"

#include <QDir>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryFile>

#include <memory>

namespace {

// The message boxes' title, the product's name read as Latin-1 text.
QString title() {
    return QString::fromLatin1(product::kMessageTitle);
}

} // namespace

// Called by printing::printPages in renderRun for each page; it draws the next page of the run
// that startPrintRun put in pRun, and returns what printing::printPage returns for that page.
bool Tableau::pDoc_PrintPage(QPainter& painter) {
    // A value being typed is printed too.
    commitEdit();
    return printing::printPage(painter, pRun);
}

// Readies pRun for a preview or a print and returns false when there is nothing to show. An empty
// sheet is refused with a message, and stock that stockUsable rejects is refused too. Otherwise
// the job is built from the main window's settings record and the store, and the run starts over
// the sheet's current rows.
bool Tableau::startPrintRun() {
    commitEdit();
    // A first label still being typed counts, and is kept for the next print.
    if (ListPremiereEtiquette->hasFocus()) {
        // interpretText makes the box take its typed text before value() is read and remembered.
        ListPremiereEtiquette->interpretText();
        settings::rememberFirstLabel(m_store, m_main.settingsRecord(),
                                     ListPremiereEtiquette->value());
    }
    if (m_sheet.empty()) {
        m_dialogs.message(this, title(), QStringLiteral("No data to print"),
                          platform::MessageIcon::Information);
        return false;
    }
    if (!settings_ui::stockUsable(m_main, m_dialogs, this))
        return false;
    settings::SettingsRecord& record = m_main.settingsRecord();
    datasheet::SheetPrintJob job;
    job.grid = settings::gridSettings(record);
    job.style = settings::labelStyle(record);
    job.mainWindowCaption = symbology::hasCaption(m_main.symbology());
    job.firstLabel = ListPremiereEtiquette->value();
    // This comes after the style is assigned from the record: reading the store's drawing choices
    // first would be overwritten by that assignment.
    settings::readDrawingChoices(m_store, job.style);
    job.matrixOptions.linkDomain = settings::read(m_store, settings::entries::kLinkDomain);
    pRun.start(m_sheet.rows(), job);
    return true;
}

void Tableau::ButtonApercu_Click() {
    if (startPrintRun())
        ApercuUnitaire_tableau();
}

void Tableau::ButtonImprimer_Click() {
    if (startPrintRun())
        Impression_tableau();
}

// Checks in two stages: the sheet limits, then the widths that pRun measures against the printer.
// Warnings are gathered only when printing is true, and they are shown only if nothing is refused.
// A refusal is shown as a message and returns false, which stops the preview or the print.
bool Tableau::labelsFit(QPrinter& printer, bool printing) {
    // The limits first: they never encode or measure a code.
    QString refusal = datasheet::sheetLimitRefusal(
        m_sheet.rows(), settings::gridSettings(m_main.settingsRecord()), &printer);
    QStringList warnings;
    if (refusal.isEmpty())
        refusal = pRun.widthRefusal(&printer, printing ? &warnings : nullptr);
    // Said before the job goes: what it prints worse than it should.
    if (refusal.isEmpty() && !warnings.isEmpty())
        m_dialogs.message(this, title(), warnings.join(QStringLiteral("\n\n")),
                          platform::MessageIcon::Warning);
    if (refusal.isEmpty())
        return true;
    m_dialogs.message(this, title(), refusal, platform::MessageIcon::Information);
    return false;
}

// The preview calls labelsFit with its own printer before it draws. Its renderer stores the chosen
// calibration in pRun, so the pages drawn next use it.
void Tableau::ApercuUnitaire_tableau() {
    printing_ui::showPrintPreview(
        this, m_dialogs, m_main.settingsRecord(), m_store,
        [this](QPrinter& printer) { return labelsFit(printer); },
        [this](QPrinter& target, const printing::Calibration& calibration) {
            pRun.calibration = calibration;
            renderRun(target);
        });
}

void Tableau::Impression_tableau() {
    printing::PrintJobSettings job = settings::printJobSettings(m_main.settingsRecord());
    job.IMPRIMANTE = m_main.printerForPrint(this);
    // An empty printer name ends the print here with no message.
    if (job.IMPRIMANTE.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, job);
    printer.setDocName(QStringLiteral("Quillmark data sheet"));
    if (!labelsFit(printer, true))
        return;
    // A stray count (1000 instead of 10) must not send a ream to the printer unasked.
    const int pages = pRun.pageCount(&printer);
    if (pages > printing::kAskAbovePages &&
        !m_dialogs.ask(this, title(), printing::manyPagesQuestion(pages),
                       platform::MessageIcon::Question, false))
        return;
    // The calibration is read per printer name, replacing any that a preview left in pRun.
    pRun.calibration = settings::printerCalibration(m_store, job.IMPRIMANTE);
    if (renderRun(printer))
        m_main.showStatusMessage(printing::printSent(job.IMPRIMANTE, pages));
}

// Draws every page of pRun onto target and returns whether all were drawn and sent. For a printer
// job, when the platform can send laid-out jobs, the pages go into a temporary file first. That
// file is sent only after drawing succeeds, so a cancel or a failed layout never reaches the
// printer.
bool Tableau::renderRun(QPrinter& target) {
    // The preview draws on a picture engine; anything else native is the printer itself.
    const bool toQueue = printing::isPrinterJob(target) && platform::canSendLaidOutJobs();
    QTemporaryFile laidOut(QDir::tempPath() + QStringLiteral("/quillmark-XXXXXX.job"));
    if (toQueue) {
        if (!laidOut.open()) {
            m_dialogs.message(this, title(), laidOut.errorString(),
                              platform::MessageIcon::Information);
            return false;
        }
        // Closed at once: only its unique name is handed to layOutInto. QTemporaryFile removes the
        // file when laidOut goes out of scope.
        laidOut.close();
        platform::layOutInto(target, laidOut.fileName());
    }

    std::unique_ptr<platform::Progress> progress;
    const int pages = pRun.pageCount(&target);
    if (pages > kProgressAbovePages)
        progress =
            m_dialogs.progress(this, title(), QStringLiteral("Laying out the labels..."), pages);
    bool cancelled = false;
    const bool drawn = printing::printPages(
        target, [this](QPainter& painter) { return pDoc_PrintPage(painter); },
        [&](int done) {
            // Without a progress window this never cancels; step returning false records the
            // cancel so that no failure message follows.
            cancelled = progress && !progress->step(done);
            return !cancelled;
        });
    progress.reset();
    if (!drawn)
        pRun.finish(); // a stopped run starts again from the first row next time

    if (!toQueue) {
        // No message follows a cancel, or a failure while drawing to a file or a picture; only a
        // native printer's failure is reported.
        if (!drawn && !cancelled && target.outputFormat() == QPrinter::NativeFormat)
            m_dialogs.message(this, title(), printing::printFailed(target.printerName()),
                              platform::MessageIcon::Information);
        return drawn;
    }
    // layOutInto is called with an empty name whether or not the drawing succeeded, before
    // anything is sent.
    platform::layOutInto(target, QString());
    if (!drawn) {
        // Cancelled, or the layout failed: nothing goes to the printer.
        if (!cancelled)
            m_dialogs.message(this, title(), printing::printFailed(target.printerName()),
                              platform::MessageIcon::Information);
        return false;
    }
    if (const QString failure = platform::sendLaidOutJob(target, laidOut.fileName());
        !failure.isEmpty()) {
        // Any error text from the send follows the printer-failed message on its own line.
        m_dialogs.message(this, title(),
                          printing::printFailed(target.printerName()) + QStringLiteral("\n") +
                              failure,
                          platform::MessageIcon::Information);
        return false;
    }
    return true;
}

// The main window's print commands: a sheet of identical labels of the barcode shown.

#include "app/main_window.h"

#include "platform/dialogs.h"
#include "platform/printers.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "printing/ui/print_preview.h"
#include "settings/print_settings.h"
#include "settings/ui/reglages.h"
#include "settings/ui/stock_refusal.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

namespace {

const QString kTitle = QStringLiteral("Quillmark");
// How long the status bar says that a print was sent.
constexpr int kStatusMessageMs = 20000;

// True when the labels of `job` fit the pages of `printer`; otherwise says why they do not,
// rather than print bars off the paper.
bool labelsFit(platform::Dialogs& dialogs, QWidget* parent, const printing::SheetJob& job,
               QPrinter& printer) {
    const QString refusal = printing::labelWidthRefusal(job, &printer);
    if (refusal.isEmpty())
        return true;
    dialogs.message(parent, kTitle, refusal, platform::MessageIcon::Information);
    return false;
}

} // namespace

void Form1::connectPrinting() {
    for (QAction* preview : {PrintPreviewToolStripMenuItem, ToolStripPreview}) {
        preview->setEnabled(true);
        connect(preview, &QAction::triggered, this, &Form1::Apercu);
    }
    for (QAction* print : {PrintToolStripMenuItem, ToolStripPrint}) {
        print->setEnabled(true);
        connect(print, &QAction::triggered, this, &Form1::impression);
    }
    Button2->setEnabled(true);
    Button4->setEnabled(true);
    connect(Button2, &QPushButton::clicked, this, &Form1::Apercu);
    connect(Button4, &QPushButton::clicked, this, &Form1::impression);
}

printing::SheetJob Form1::currentSheetJob() const {
    // A line still showing its placeholder prints as empty.
    const QString title = TxtTitre->text() == titlePlaceholder() ? QString() : TxtTitre->text();
    const QString comment =
        TxtCommentaire->text() == commentPlaceholder() ? QString() : TxtCommentaire->text();
    printing::SheetJob job = settings::sheetJob(*this, m_shown, title, comment, NBCODE_BARRES);
    job.firstLabel = ListPremiereEtiquette->value();
    settings::readDrawingChoices(m_store, job.style);
    return job;
}

bool Form1::pDoc_PrintPage(QPainter& painter) {
    return pRun.printPage(painter, currentSheetJob());
}

// True when a barcode is shown; otherwise says there is nothing to print. A count or first
// label still being typed (a toolbar button or a menu leaves the box the focus) counts.
bool Form1::barcodeToPrint() {
    if (ListNbCodeBarres->hasFocus()) {
        ListNbCodeBarres->interpretText();
        ListNbCodeBarres_Leave();
    }
    if (ListPremiereEtiquette->hasFocus()) {
        ListPremiereEtiquette->interpretText();
        ListPremiereEtiquette_Leave();
    }
    // The glyph string that would be printed, not the area's text: a refused code leaves
    // nothing to print.
    if (m_shown.isMatrix() ? !barcodeText().isEmpty()
                           : barcodeText().size() >= 2 && m_shown.glyphs.size() >= 2)
        return true;
    m_dialogs.message(this, kTitle, QStringLiteral("No barcode to print"),
                      platform::MessageIcon::Information);
    return false;
}

void Form1::Apercu() {
    if (!barcodeToPrint() || !settings_ui::stockUsable(*this, m_dialogs, this))
        return;
    pRun.reset();
    ApercuUnitaire();
}

void Form1::impression() {
    if (!barcodeToPrint() || !settings_ui::stockUsable(*this, m_dialogs, this))
        return;
    pRun.reset();
    Imprimer();
}

QString Form1::printerForPrint(QWidget* asking) {
    platform::Printers printers = platform::installedPrinters();
    printing::PrinterChoice choice =
        printing::printerToUse(IMPRIMANTE, printers.names, printers.defaultName);
    if (choice.chooseOne) {
        m_dialogs.message(asking, kTitle, choice.refusal, platform::MessageIcon::Information);
        openSettings(Reglages::TabPrinting);
        printers = platform::installedPrinters();
        choice = printing::printerToUse(IMPRIMANTE, printers.names, printers.defaultName);
        if (choice.chooseOne)
            return {}; // still none chosen: the user has been told
    }
    if (choice.printer.isEmpty())
        m_dialogs.message(asking, kTitle, choice.refusal, platform::MessageIcon::Information);
    return choice.printer;
}

void Form1::showStatusMessage(const QString& text) {
    statusBar()->showMessage(text, kStatusMessageMs);
}

void Form1::ApercuUnitaire() {
    printing_ui::showPrintPreview(
        this, m_dialogs, *this, m_store,
        [this](QPrinter& printer) {
            return labelsFit(m_dialogs, this, currentSheetJob(), printer);
        },
        [this](QPrinter& target, const printing::Calibration& calibration) {
            pRun.calibration = calibration;
            printing::printPages(target,
                                 [this](QPainter& painter) { return pDoc_PrintPage(painter); });
        });
}

void Form1::Imprimer() {
    printing::PrintJobSettings job = settings::printJobSettings(*this);
    job.IMPRIMANTE = printerForPrint(this);
    if (job.IMPRIMANTE.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, job);
    printer.setDocName(QStringLiteral("Quillmark ") + barcodeTag());
    const printing::SheetJob sheet = currentSheetJob();
    if (!labelsFit(m_dialogs, this, sheet, printer))
        return;
    // Said before the job goes: what it prints worse than it should.
    if (const QStringList warnings = printing::labelWarnings(sheet, &printer); !warnings.isEmpty())
        m_dialogs.message(this, kTitle, warnings.join(QStringLiteral("\n\n")),
                          platform::MessageIcon::Warning);
    // A stray count (1000 instead of 10) must not send a ream to the printer unasked.
    const int pages = printing::pageCount(printing::sheetGrid(sheet, &printer), sheet.count,
                                          sheet.firstLabel - 1);
    if (pages > printing::kAskAbovePages &&
        !m_dialogs.ask(this, kTitle, printing::manyPagesQuestion(pages),
                       platform::MessageIcon::Question, false))
        return;
    pRun.calibration = settings::printerCalibration(m_store, job.IMPRIMANTE);
    int printed = 0;
    const bool sent = printing::printPages(
        printer, [this](QPainter& painter) { return pDoc_PrintPage(painter); },
        [&printed](int done) {
            printed = done;
            return true;
        });
    if (!sent) {
        m_dialogs.message(this, kTitle, printing::printFailed(job.IMPRIMANTE),
                          platform::MessageIcon::Information);
        return;
    }
    showStatusMessage(printing::printSent(job.IMPRIMANTE, printed));
}

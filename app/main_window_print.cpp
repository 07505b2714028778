// The main window's print commands: a sheet of identical labels of the barcode shown.

#include "app/main_window.h"

#include "platform/dialogs.h"
#include "platform/printers.h"
#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "settings/print_settings.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>

namespace {

const QString kTitle = QStringLiteral("Quillmark");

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
    job.style.outlines = settings::outlinesShown(m_store);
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
    if (barcodeText().size() >= 2 && m_shown.glyphs.size() >= 2)
        return true;
    m_dialogs.message(this, kTitle, QStringLiteral("No barcode to print"),
                      platform::MessageIcon::Information);
    return false;
}

void Form1::Apercu() {
    if (!barcodeToPrint())
        return;
    settings::useInstalledPrinter(*this, platform::installedPrinters());
    pRun.reset();
    ApercuUnitaire();
}

void Form1::impression() {
    if (!barcodeToPrint())
        return;
    settings::useInstalledPrinter(*this, platform::installedPrinters());
    pRun.reset();
    Imprimer();
}

void Form1::ApercuUnitaire() {
    const printing::PrintJobSettings job = settings::printJobSettings(*this);
    QPrinter printer(QPrinter::HighResolution);
    // Without any printer the preview still shows the pages, laid out for PDF output.
    printing::preparePrinter(printer, job);
    if (!labelsFit(m_dialogs, this, currentSheetJob(), printer))
        return;
    m_dialogs.preview(this, printer, printing::previewWindowSize(job), printing::kPreviewZoom,
                      [this](QPrinter* target) {
                          // The preview shows the labels where they belong; printed from
                          // the preview window, they are corrected for the printer.
                          pRun.calibration =
                              printing::isPrinterJob(*target)
                                  ? settings::printerCalibration(m_store, target->printerName())
                                  : printing::Calibration{};
                          printing::printPages(*target, [this](QPainter& painter) {
                              return pDoc_PrintPage(painter);
                          });
                      });
}

void Form1::Imprimer() {
    const printing::PrintJobSettings job = settings::printJobSettings(*this);
    if (const QString unavailable =
            printing::printerUnavailable(job.IMPRIMANTE, platform::installedPrinters().names);
        !unavailable.isEmpty()) {
        m_dialogs.message(this, kTitle, unavailable, platform::MessageIcon::Information);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printing::preparePrinter(printer, job);
    printer.setDocName(QStringLiteral("Quillmark ") + barcodeTag());
    if (!labelsFit(m_dialogs, this, currentSheetJob(), printer))
        return;
    pRun.calibration = settings::printerCalibration(m_store, job.IMPRIMANTE);
    const bool sent = printing::printPages(
        printer, [this](QPainter& painter) { return pDoc_PrintPage(painter); });
    if (!sent) {
        m_dialogs.message(this, kTitle, printing::printFailed(job.IMPRIMANTE),
                          platform::MessageIcon::Information);
    }
}

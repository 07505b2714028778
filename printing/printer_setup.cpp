#include "printing/printer_setup.h"

#include "platform/print_quality.h"
#include "printing/bar_renderer.h"
#include "printing/print_job.h"

#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>

#include <algorithm>

namespace printing {

namespace {

// Qt's CUPS print engine takes extra job options under this property key.
const auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

platform::PrintQuality qualityOf(int code) {
    if (code <= -4)
        return platform::PrintQuality::High;
    if (code == -2)
        return platform::PrintQuality::Draft;
    return platform::PrintQuality::Normal;
}

void setQuality(QPrinter& printer, const PrintJobSettings& s) {
    const platform::QualityRequest request =
        platform::cupsQualityRequest(printer.printerName(), qualityOf(s.QUALITE_IMPRESSION));
    if (request.options.isEmpty())
        return;
    // The options travel with the job, whoever sends it: Qt's print engine or a job laid
    // out into a file first.
    QStringList all = printer.printEngine()->property(kCupsOptionsProperty).toStringList();
    all << request.options;
    printer.printEngine()->setProperty(kCupsOptionsProperty, all);
    // The pages are laid out at the resolution asked for, so bars land on its dots.
    if (request.dpi > 0)
        printer.setResolution(request.dpi);
}

// A printer prints dots of its resolution when its pages go to a print queue, and is
// vector output when it writes a PDF file. Only QPrinter reports itself as a printer.
bool printsDots(const QPaintDevice* device) {
    return static_cast<const QPrinter*>(device)->outputFormat() == QPrinter::NativeFormat;
}

} // namespace

void preparePrinter(QPrinter& printer, const PrintJobSettings& s) {
    setPrinterDotsTest(&printsDots);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(s.IMPRIMANTE);
    // Without any printer the pages are laid out for PDF output.
    if (!printer.isValid())
        printer.setOutputFormat(QPrinter::PdfFormat);
    setPaperSize(printer, s);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF page is printable to its edges: no hard top margin, and the same sheet as
        // quillmark-cli print --pdf.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
        return;
    }
    setQuality(printer, s);
}

float printerTopMarginPu(const QPrinter& printer) {
    const QRectF paper = printer.paperRect(QPrinter::Inch);
    const QRectF page = printer.pageRect(QPrinter::Inch);
    return float((page.top() - paper.top()) * 100.0);
}

bool isPrinterJob(QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.paintEngine() &&
           printer.paintEngine()->type() != QPaintEngine::Picture;
}

} // namespace printing

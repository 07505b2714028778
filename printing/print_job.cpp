#include "printing/print_job.h"

#include "platform/print_quality.h"
#include "printing/label_grid.h"

#include <QFileDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>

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

void setPaper(QPagedPaintDevice& device, const PrintJobSettings& s) {
    const QSize hundredths = paperSizeHundredths(s);
    const QPageSize size(QSizeF(hundredths) / 100.0, QPageSize::Inch, QString(),
                         QPageSize::ExactMatch);
    device.setPageSize(size);
    device.setPageOrientation(s.FORMAT_PORTRAIT ? QPageLayout::Portrait : QPageLayout::Landscape);
}

void setQuality(QPrinter& printer, const PrintJobSettings& s) {
    const platform::PrintQuality quality = qualityOf(s.QUALITE_IMPRESSION);
    const QStringList options = platform::cupsQualityOptions(printer.printerName(), quality);
    if (!options.isEmpty()) {
        QStringList all = printer.printEngine()->property(kCupsOptionsProperty).toStringList();
        all << options;
        printer.printEngine()->setProperty(kCupsOptionsProperty, all);
        return;
    }
    // No quality choice: the resolution stands in for it.
    if (quality == platform::PrintQuality::Normal)
        return;
    QList<int> resolutions =
        QPrinterInfo::printerInfo(printer.printerName()).supportedResolutions();
    if (resolutions.isEmpty())
        return;
    std::sort(resolutions.begin(), resolutions.end());
    printer.setResolution(quality == platform::PrintQuality::High ? resolutions.back()
                                                                  : resolutions.front());
}

} // namespace

QSize paperSizeHundredths(const PrintJobSettings& s) {
    // In double with the exact factor: 3.94f is a little more than 3.94 and would turn a
    // 12.5 cm width's 492.5 into 493 instead of the even 492.
    return {nearestEven(double(s.LARGEUR_PAGE) * 3.94 * 10.0),
            nearestEven(double(s.HAUTEUR_PAGE) * 3.94 * 10.0)};
}

QSize previewWindowSize(const PrintJobSettings& s) {
    // Single-precision products, like the page sizes they come from.
    const int fromHeight = nearestEven(s.HAUTEUR_PAGE * 56.0f);
    const int fromWidth = nearestEven(s.LARGEUR_PAGE * 50.0f);
    return s.FORMAT_PORTRAIT ? QSize(fromWidth, fromHeight) : QSize(fromHeight, fromWidth);
}

void preparePrinter(QPrinter& printer, const PrintJobSettings& s) {
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(s.IMPRIMANTE);
    // Without any printer the pages are laid out for PDF output.
    if (!printer.isValid())
        printer.setOutputFormat(QPrinter::PdfFormat);
    setPaper(printer, s);
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // A PDF page is printable to its edges: no hard top margin, and the same sheet as
        // quillmark-cli print --pdf.
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
        return;
    }
    setQuality(printer, s);
}

void preparePdf(QPdfWriter& writer, const PrintJobSettings& s) {
    writer.setResolution(kPdfResolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    setPaper(writer, s);
}

platform::FileWriteResult writePdfFile(const QString& path, const PrintJobSettings& s,
                                       const QString& title,
                                       const std::function<bool(QPagedPaintDevice&)>& render) {
    platform::AtomicFile file(path);
    if (platform::FileWriteResult opened = file.open(); !opened)
        return opened;
    {
        QPdfWriter writer(&file.device());
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Quillmark"));
        preparePdf(writer, s);
        if (!render(writer)) {
            file.cancel();
            return {false, QStringLiteral("the PDF could not be written"),
                    static_cast<int>(QFileDevice::WriteError)};
        }
    }
    return file.commit();
}

} // namespace printing

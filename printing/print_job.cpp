#include "printing/print_job.h"

#include "platform/atomic_file.h"
#include "printing/label_grid.h"

#include <QFileDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace printing {

void setPaperSize(QPagedPaintDevice& device, const PrintJobSettings& s) {
    const QSize hundredths = paperSizeHundredths(s);
    const QPageSize size(QSizeF(hundredths) / 100.0, QPageSize::Inch, QString(),
                         QPageSize::ExactMatch);
    device.setPageSize(size);
    device.setPageOrientation(s.FORMAT_PORTRAIT ? QPageLayout::Portrait : QPageLayout::Landscape);
}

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

void preparePdf(QPdfWriter& writer, const PrintJobSettings& s) {
    writer.setResolution(kPdfResolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    setPaperSize(writer, s);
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

QString printerUnavailable(const QString& printer, const QStringList& installed) {
    if (printer.isEmpty())
        return QStringLiteral("No printer is installed. Install a printer, or use Print Preview "
                              "to look at the labels.");
    if (!installed.contains(printer))
        return QStringLiteral("The printer \"%1\" is not available. Choose another printer in "
                              "the settings.")
            .arg(printer);
    return {};
}

QString printFailed(const QString& printer) {
    return QStringLiteral("The label sheet could not be sent to the printer \"%1\".").arg(printer);
}

} // namespace printing

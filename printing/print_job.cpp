#include "printing/print_job.h"

#include "platform/atomic_file.h"
#include "printing/label_grid.h"

#include <QBuffer>
#include <QFileDevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <algorithm>

namespace printing {

void setPaperSize(QPagedPaintDevice& device, const PrintJobSettings& s) {
    if (s.paperMm && s.roll) {
        // A roll's label is the medium as the printer feeds it: its width across the print
        // head and its length along the feed, upright, whichever is the larger. Asked for
        // turned (a portrait medium and the landscape flag), a label wider than long would
        // be fed as one half as wide.
        device.setPageSize(
            QPageSize(*s.paperMm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
        device.setPageOrientation(QPageLayout::Portrait);
        return;
    }
    if (s.paperMm) {
        // Label stock: its paper exactly (US Letter is 612 x 792 points), in portrait with
        // the landscape flag for a sheet laid wide.
        const QSizeF mm = *s.paperMm;
        const QPageSize size(
            QSizeF(std::min(mm.width(), mm.height()), std::max(mm.width(), mm.height())),
            QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
        device.setPageSize(size);
        device.setPageOrientation(mm.width() > mm.height() ? QPageLayout::Landscape
                                                           : QPageLayout::Portrait);
        return;
    }
    // The page exactly as the settings give it: hundredths of an inch by the layout's own
    // factor would make a US Letter page 613 x 793 points.
    const QPageSize size(QSizeF(double(s.LARGEUR_PAGE) * 10.0, double(s.HAUTEUR_PAGE) * 10.0),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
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

namespace {

// Renders pages with `render` as a PDF into `out`; false when a page could not be drawn.
bool renderPdf(QIODevice& out, const PrintJobSettings& s, const QString& title,
               const std::function<bool(QPagedPaintDevice&)>& render) {
    QPdfWriter writer(&out);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Quillmark"));
    preparePdf(writer, s);
    return render(writer);
}

platform::FileWriteResult notWritten() {
    return {false, QStringLiteral("the PDF could not be written"),
            static_cast<int>(QFileDevice::WriteError)};
}

} // namespace

platform::FileWriteResult writePdfFile(const QString& path, const PrintJobSettings& s,
                                       const QString& title,
                                       const std::function<bool(QPagedPaintDevice&)>& render) {
    platform::AtomicFile file(path);
    if (platform::FileWriteResult opened = file.open(); !opened)
        return opened;
    if (!renderPdf(file.device(), s, title, render)) {
        file.cancel();
        return notWritten();
    }
    return file.commit();
}

platform::FileWriteResult writePdfFile(const QString& path, const PrintJobSettings& s,
                                       const QString& title, const SharedPagesRender& render) {
    // The pages drawn are few: they are put together in memory and written in one go.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    PageCopies copies;
    if (!renderPdf(buffer, s, title,
                   [&](QPagedPaintDevice& device) { return render(device, &copies); }))
        return notWritten();
    if (!appendPageCopies(pdf, copies)) {
        // Not laid out as expected (another Qt): the file carries every page.
        buffer.close();
        buffer.open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!renderPdf(buffer, s, title,
                       [&](QPagedPaintDevice& device) { return render(device, nullptr); }))
            return notWritten();
    }
    buffer.close();
    return platform::writeFileAtomically(path, pdf);
}

PrinterChoice printerToUse(const QString& chosen, const QStringList& installed,
                           const QString& systemDefault) {
    PrinterChoice choice;
    if (!chosen.isEmpty()) {
        if (installed.contains(chosen))
            choice.printer = chosen;
        else
            choice.refusal = QStringLiteral("The printer \"%1\" chosen in the settings is not "
                                            "installed. Choose another printer on the Printing "
                                            "tab of the settings.")
                                 .arg(chosen);
        return choice;
    }
    if (!systemDefault.isEmpty() && installed.contains(systemDefault)) {
        choice.printer = systemDefault;
    } else if (installed.size() == 1) {
        choice.printer = installed.first();
    } else if (installed.isEmpty()) {
        choice.refusal = QStringLiteral("No printer is installed. Install a printer, or use Print "
                                        "Preview to look at the labels.");
    } else {
        choice.chooseOne = true;
        choice.refusal = QStringLiteral("Several printers are installed and none is the system's "
                                        "default. Choose the printer to print on in the list of "
                                        "the Printing tab.");
    }
    return choice;
}

QString printSent(const QString& printer, int pages) {
    return pages == 1
               ? QStringLiteral("1 page sent to the printer \"%1\".").arg(printer)
               : QStringLiteral("%1 pages sent to the printer \"%2\".").arg(pages).arg(printer);
}

QString manyPagesQuestion(int pages) {
    return QStringLiteral("This print makes %1 pages. Do you want to print them all?").arg(pages);
}

QString printFailed(const QString& printer) {
    return QStringLiteral("The label sheet could not be sent to the printer \"%1\".").arg(printer);
}

} // namespace printing

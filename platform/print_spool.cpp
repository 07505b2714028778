#include "platform/print_spool.h"

#include <QFile>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>

#ifdef QUILLMARK_HAVE_CUPS
#include <cups/cups.h>
#endif

#include <utility>
#include <vector>

namespace platform {

namespace {

// Qt's CUPS print engine keeps extra job options (name, value, ...) under this key.
const auto kCupsOptionsProperty = QPrintEngine::PrintEnginePropertyKey(0xfe00);

} // namespace

bool canSendLaidOutJobs() {
#ifdef QUILLMARK_HAVE_CUPS
    return true;
#else
    return false;
#endif
}

void layOutInto(QPrinter& printer, const QString& file) {
    // A name ending in ".pdf" would turn the printer into a PDF writer for no printer at all.
    printer.setOutputFileName(file);
    if (!file.isEmpty())
        printer.setOutputFormat(QPrinter::NativeFormat);
}

QString sendLaidOutJob(QPrinter& printer, const QString& file) {
#ifdef QUILLMARK_HAVE_CUPS
    // The options the print engine gives a job it sends itself.
    std::vector<std::pair<QByteArray, QByteArray>> options;
    const QPageLayout layout = printer.pageLayout();
    options.emplace_back("media", layout.pageSize().key().toLocal8Bit());
    const bool landscape = layout.orientation() == QPageLayout::Landscape;
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        options.emplace_back("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
        options.emplace_back("sides", landscape ? "two-sided-short-edge" : "two-sided-long-edge");
        break;
    case QPrinter::DuplexLongSide:
        options.emplace_back("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        options.emplace_back("sides", "two-sided-short-edge");
        break;
    }
    if (landscape)
        options.emplace_back("landscape", "");
    const QStringList extra = printer.printEngine()->property(kCupsOptionsProperty).toStringList();
    for (qsizetype i = 0; i + 1 < extra.size(); i += 2)
        options.emplace_back(extra[i].toLocal8Bit(), extra[i + 1].toLocal8Bit());

    std::vector<cups_option_t> cupsOptions;
    for (auto& [name, value] : options)
        cupsOptions.push_back({name.data(), value.data()});
    // The queue's name, without an instance after "/".
    const QByteArray queue = printer.printerName().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const int job = cupsPrintFile(queue.constData(), QFile::encodeName(file).constData(),
                                  printer.docName().toLocal8Bit().constData(),
                                  int(cupsOptions.size()), cupsOptions.data());
    if (job == 0)
        return QString::fromLocal8Bit(cupsLastErrorString());
    return {};
#else
    (void)printer;
    (void)file;
    return QStringLiteral("Printing from a file is not available here.");
#endif
}

} // namespace platform

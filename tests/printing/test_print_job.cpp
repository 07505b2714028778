// Print job set-up, and a sheet sent through a real CUPS queue (cups-pdf) and read back.

#include "support/cups_pdf.h"
#include "support/processes.h"
#include "symbology/render.h"

#include "printing/print_job.h"
#include "printing/printer_setup.h"
#include "printing/sheet_printer.h"
#include "symbology/encoders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace printing;

TEST(PrintJob, PaperAndPreviewSizes) {
    const struct {
        float heightCm, widthCm;
        bool portrait;
        QSize paper;   // hundredths of an inch, portrait
        QSize preview; // pixels
    } rows[] = {
        {29.7f, 21.0f, true, {827, 1170}, {1050, 1663}},
        {29.7f, 21.0f, false, {827, 1170}, {1663, 1050}}, // landscape keeps portrait paper
        {21.0f, 14.8f, true, {583, 827}, {740, 1176}},
        {27.94f, 21.59f, true, {851, 1101}, {1080, 1565}},
        // Halves go to the even neighbour: 12.5 cm is 492.5 hundredths, 21.01 x 50 is 1050.5.
        {29.7f, 12.5f, true, {492, 1170}, {625, 1663}},
        {29.7f, 21.01f, true, {828, 1170}, {1050, 1663}},
    };
    for (const auto& r : rows) {
        PrintJobSettings s;
        s.HAUTEUR_PAGE = r.heightCm;
        s.LARGEUR_PAGE = r.widthCm;
        s.FORMAT_PORTRAIT = r.portrait;
        EXPECT_EQ(paperSizeHundredths(s), r.paper) << r.heightCm << "x" << r.widthCm;
        EXPECT_EQ(previewWindowSize(s), r.preview) << r.heightCm << "x" << r.widthCm;
    }
}

TEST(PrintJob, LandscapeFlagWithPortraitPaper) {
    testing_support::ensureBarcodeFonts();
    PrintJobSettings s;
    s.FORMAT_PORTRAIT = false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter printer(&buffer);
    preparePdf(printer, s);
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // Qt keeps page sizes in whole points: 11.70 inches become 842 points.
    const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Inch);
    EXPECT_NEAR(paper.width(), 8.27, 0.01);
    EXPECT_NEAR(paper.height(), 11.70, 0.01);
}

// Without a printer the window's preview lays the sheet out as quillmark-cli's PDF output
// does: the whole page is printable.
// With a printer chosen, that one or a message naming it; with none, the system's default,
// else the only printer, else the user must choose.
TEST(PrintJob, PrinterToUse) {
    const QStringList two = {"Left", "Right"};
    const struct {
        const char* chosen;
        QStringList installed;
        const char* systemDefault;
        const char* used;    // "" for none
        const char* refusal; // the start of the message, "" for none
        bool chooseOne;
    } rows[] = {
        /* 0 */ {"Right", two, "Left", "Right", "", false},
        /* 1 */ {"", two, "Left", "Left", "", false},
        /* 2 */ {"", {"Solo"}, "", "Solo", "", false},
        /* 3 */ {"", two, "", "", "Several printers are installed", true},
        /* 4 */ {"", {}, "", "", "No printer is installed.", false},
        /* 5 */
        {"Gone", two, "Left", "", "The printer \"Gone\" chosen in the settings is not", false},
        /* 6 */ {"Gone", {}, "", "", "The printer \"Gone\" chosen", false},
        /* 7 */ {"right", two, "", "", "The printer \"right\"", false}, // names match exactly
        /* 8 */ {"", two, "Ghost", "", "Several printers", true},       // a default not installed
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << r.chosen << " / " << r.systemDefault);
        const printing::PrinterChoice c = printing::printerToUse(
            QString::fromLatin1(r.chosen), r.installed, QString::fromLatin1(r.systemDefault));
        EXPECT_EQ(c.printer, QLatin1String(r.used));
        if (*r.refusal)
            EXPECT_TRUE(c.refusal.startsWith(QLatin1String(r.refusal))) << c.refusal.toStdString();
        else
            EXPECT_TRUE(c.refusal.isEmpty()) << c.refusal.toStdString();
        EXPECT_EQ(c.chooseOne, r.chooseOne);
    }
}

TEST(PrintJob, WithoutAPrinterTheSheetIsThatOfPdfOutput) {
    PrintJobSettings s; // no printer named: none is installed
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, s);
    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Inch), QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(hardTopMarginPu(&printer), 0);

    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    preparePdf(writer, s);
    SheetJob job;
    job.content.glyphs = symbology::EAN13(u"400638133393");
    job.content.fontFamily = QString::fromLatin1(symbology::kEanFontFamily);
    job.codeLength = 13;
    const LabelGrid a = sheetGrid(job, &printer);
    const LabelGrid b = sheetGrid(job, &writer);
    EXPECT_EQ(a.originY, b.originY);
    EXPECT_EQ(a.labelsPerPage, b.labelsPerPage);
    EXPECT_EQ(printer.pageRect(QPrinter::Inch), writer.pageLayout().paintRect(QPageLayout::Inch));
}

namespace {

// Waits for cups-pdf to write the job named `title` on `queue`.
QString waitForCupsPdf(const QString& queue, const QString& title, int seconds) {
    const QDir out(testing_support::cupsPdfOutputFolder(queue));
    QDeadlineTimer deadline(seconds * 1000);
    while (!deadline.hasExpired()) {
        const QStringList found =
            out.entryList({title + "*.pdf"}, QDir::Files | QDir::CaseSensitive);
        if (!found.isEmpty()) {
            const QString path = out.filePath(found.first());
            // cups-pdf writes the file in one go; give it a moment to close it.
            QThread::msleep(500);
            return path;
        }
        QThread::msleep(200);
    }
    return {};
}

} // namespace

// The whole print path down to a real spooler: 17 EAN-13 labels on the test queue come out
// as two pages whose labels all scan, their bars whole dots of the printer.
TEST(PrintJob, SheetThroughCupsQueue) {
    const QByteArray queue = qgetenv("QUILLMARK_CUPS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_QUEUE is not set (test.sh starts CUPS and sets it)";
    testing_support::ensureBarcodeFonts();

    PrintJobSettings s;
    s.IMPRIMANTE = QString::fromLocal8Bit(queue);
    QPrinter printer(QPrinter::HighResolution);
    preparePrinter(printer, s);
    ASSERT_TRUE(printer.isValid()) << "no such printer: " << queue.constData();
    const QString title =
        QStringLiteral("quillmarktest%1x%2").arg(QCoreApplication::applicationPid()).arg(rand());
    printer.setDocName(title);

    SheetJob job;
    job.content.glyphs = symbology::EAN13(u"400638133393");
    job.content.fontFamily = QString::fromLatin1(symbology::kEanFontFamily);
    job.content.title = "Through CUPS";
    job.codeLength = 13;
    job.count = 17;
    SheetRun run;
    ASSERT_TRUE(run.printAll(printer, job));

    const QString pdf = waitForCupsPdf(s.IMPRIMANTE, title, 60);
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing for " << title.toStdString();
    QTemporaryDir dir;
    const std::vector<QImage> pages = testing_support::pdfPageImages(pdf, dir.path(), 200);
    ASSERT_EQ(pages.size(), 2u);

    // Count the labels that scan on each page, row strip by row strip.
    const LabelGrid grid = sheetGrid(job, &printer);
    const QRectF paper = printer.paperRect(QPrinter::Inch);
    const QRectF printable = printer.pageRect(QPrinter::Inch);
    const QPointF offsetPu = (printable.topLeft() - paper.topLeft()) * 100.0;
    const float H = barcodeLineHeight(job.content.fontFamily, grid.barcodePoints);
    const int expected[] = {16, 1};
    for (int page = 0; page < 2; ++page) {
        const QImage& image = pages[page];
        int scanned = 0;
        for (int i = 0; i < grid.labelsPerPage; ++i) {
            const CellLayout cell = cellLayout(grid, labelPosition(grid, i), H, false);
            const QRectF pu = cell.barcode.translated(offsetPu).adjusted(-40, -5, 40, 5);
            const QRect px = QRectF(pu.topLeft() * 2.0, pu.size() * 2.0).toAlignedRect();
            const auto d = testing_support::decode(image.copy(px.intersected(image.rect())));
            if (d.ok && d.text == "4006381333931")
                ++scanned;
        }
        EXPECT_EQ(scanned, expected[page]) << "page " << page + 1;
    }

    // The printer prints dots of the resolution it reports: drawn for it, every module of
    // the first label is the same whole number of its dots.
    const int dpi = printer.resolution();
    const CellLayout cell = cellLayout(grid, labelPosition(grid, 0), H, false);
    const QRectF pu = cell.barcode.translated(offsetPu);
    const int y = int((pu.top() + pu.height() / 3) * dpi / 100.0);
    QProcess rasterise;
    rasterise.start("pdftoppm",
                    {"-f", "1", "-l", "1", "-r", QString::number(dpi), "-gray", "-singlefile", "-x",
                     QString::number(int(pu.left() * dpi / 100)), "-y", QString::number(y), "-W",
                     QString::number(int(pu.width() * dpi / 100)), "-H", "1", pdf,
                     dir.filePath("row")});
    ASSERT_TRUE(rasterise.waitForFinished(120000));
    const QImage row(dir.filePath("row.pgm"));
    ASSERT_FALSE(row.isNull());
    int leading = 0, trailing = 0;
    const std::vector<int> runs = testing_support::runLengths(
        row.convertToFormat(QImage::Format_Grayscale8), 0, &leading, &trailing);
    ASSERT_EQ(runs.size(), 59u); // 30 bars and 29 spaces
    int total = 0;
    for (int w : runs)
        total += w;
    ASSERT_EQ(total % 95, 0) << total << " dots for 95 modules at " << dpi << " dpi";
    const int module = total / 95;
    EXPECT_NEAR(module, 0.035 * grid.barcodePoints * dpi / 72.0, 1.0);
    for (int w : runs)
        EXPECT_EQ(w % module, 0) << "a run of " << w << " dots, modules of " << module;
    QFile::remove(pdf);
}

// A run of identical labels written to PDF with its full pages sharing the first page's
// content: the same pages as drawn one by one, a file qpdf finds sound, labels that scan;
// and a file not laid out as Qt writes it is left alone.

#include "support/processes.h"
#include "support/sheet_jobs.h"
#include "symbology/render.h"

#include "printing/pdf_page_copies.h"
#include "printing/print_job.h"
#include "printing/sheet_printer.h"
#include "symbology/encoders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace printing;

namespace {

constexpr int kRasterDpi = 200;

SheetJob ean13Job(int count) {
    return testing_support::ean13Job(count, QStringLiteral("Organic apples 1 kg"),
                                     QStringLiteral("Best before 12/2027"));
}

// qpdf's verdict on the file's structure and streams; "" when it finds nothing wrong.
QString qpdfProblems(const QString& pdf) {
    QProcess p;
    p.start("qpdf", {"--check", pdf});
    if (!p.waitForFinished(60000))
        return "qpdf did not finish";
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return {};
}

// What pdfinfo says of the file.
QString pdfInfo(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A PDF of `pages` pages as Qt writes it, with a line of text on each, a link with `link`.
QByteArray qtPdf(int pages, bool link = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            writer.newPage();
        QTextDocument text;
        text.setHtml(link
                         ? QStringLiteral("<a href=\"https://example.org/\">page %1</a>").arg(i + 1)
                         : QStringLiteral("page %1").arg(i + 1));
        text.drawContents(&painter);
    }
    painter.end();
    return bytes;
}

} // namespace

class SharedPages : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureBarcodeFonts();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

// 16 labels a page: two and a half pages, exactly two pages and one label. Each run is
// written with its pages shared and again with every page drawn; the two must rasterise to
// the same pages, the shared one smaller once a page is shared.
TEST_F(SharedPages, RunsOfIdenticalLabelsMatchThePagesDrawnOneByOne) {
    const struct {
        int count;
        std::vector<int> labelsOnPages;
    } rows[] = {
        {40, {16, 16, 8}},
        {32, {16, 16}},
        {1, {1}},
    };
    const PrintJobSettings settings; // A4 portrait
    for (const auto& r : rows) {
        SCOPED_TRACE(r.count);
        const SheetJob job = ean13Job(r.count);
        SheetRun run;
        const QString shared = dir.filePath("shared.pdf");
        const QString drawn = dir.filePath("drawn.pdf");
        PageCopies said;
        ASSERT_TRUE(writePdfFile(shared, settings, "Quillmark 590123412345",
                                 [&](QPagedPaintDevice& device, PageCopies* copies) {
                                     const bool ok = run.printAll(device, job, copies);
                                     said = *copies;
                                     return ok;
                                 }));
        ASSERT_TRUE(
            writePdfFile(drawn, settings, "Quillmark 590123412345",
                         [&](QPagedPaintDevice& device) { return run.printAll(device, job); }));
        EXPECT_EQ(run.II, 0); // back at the start for a next rendering

        const int pages = int(r.labelsOnPages.size());
        EXPECT_EQ(said.copies, std::max(0, r.count / 16 - 1));
        EXPECT_EQ(testing_support::pdfPages(shared), pages);
        EXPECT_EQ(qpdfProblems(shared), "");
        if (said.copies > 0) {
            EXPECT_LT(QFile(shared).size(), QFile(drawn).size());
        }
        const QString info = pdfInfo(shared);
        EXPECT_TRUE(info.contains(QRegularExpression("Title: +Quillmark 590123412345\n")) &&
                    info.contains(QRegularExpression("Creator: +Quillmark\n")))
            << info.toStdString();

        QDir(dir.path()).mkpath("a");
        QDir(dir.path()).mkpath("b");
        const std::vector<QImage> got =
            testing_support::pdfPageImages(shared, dir.filePath("a"), kRasterDpi);
        const std::vector<QImage> want =
            testing_support::pdfPageImages(drawn, dir.filePath("b"), kRasterDpi);
        ASSERT_EQ(got.size(), std::size_t(pages));
        ASSERT_EQ(want.size(), std::size_t(pages));

        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter probe(&sink);
        preparePdf(probe, settings);
        const LabelGrid grid = sheetGrid(job, &probe);
        const float H = barcodeLineHeight(job.content.fontFamily, grid.barcodePoints);
        for (int page = 0; page < pages; ++page) {
            EXPECT_TRUE(got[page] == want[page]) << "page " << page + 1;
            int scanned = 0;
            for (int i = 0; i < grid.labelsPerPage; ++i) {
                const CellLayout cell = cellLayout(grid, labelPosition(grid, i), H, false);
                const QRectF pu = cell.barcode.adjusted(-40, -5, 40, 5);
                const double s = kRasterDpi / 100.0;
                const QRect px = QRectF(pu.topLeft() * s, pu.size() * s).toAlignedRect();
                const auto d =
                    testing_support::decode(got[page].copy(px.intersected(got[page].rect())));
                scanned += d.ok && d.text == "5901234123457";
            }
            EXPECT_EQ(scanned, r.labelsOnPages[page]) << "page " << page + 1;
        }
    }
}

// Files that are not one cross-reference table over a flat page tree get no update, and
// stay as they were: the caller then draws every page.
TEST(PageCopies, FilesNotLaidOutAsQtWritesThemAreLeftAlone) {
    testing_support::ensureBarcodeFonts();
    const QByteArray good = qtPdf(2);
    QByteArray updated = good;
    ASSERT_TRUE(appendPageCopies(updated, {0, 3}));
    ASSERT_TRUE(qtPdf(2, true).contains("/Subtype /Link")) << "the link fixture has no link";
    QByteArray lostTable = good;
    lostTable.replace("xref\n0 ", "xref\nX ");
    const struct {
        const char* what;
        QByteArray pdf;
        PageCopies copies;
    } rows[] = {
        {"empty", QByteArray(), {0, 1}},
        {"no table", "%PDF-1.4\n%%EOF\n", {0, 1}},
        {"cut before its trailer", good.left(good.indexOf("trailer")), {0, 1}},
        {"a table that is not one", lostTable, {0, 1}},
        {"a page past the last", good, {2, 1}},
        {"a negative page", good, {-1, 1}},
        {"a page with a link", qtPdf(2, true), {0, 1}},
        // Its last table lists only the update's objects.
        {"already updated", updated, {0, 1}},
    };
    for (const auto& r : rows) {
        QByteArray pdf = r.pdf;
        EXPECT_FALSE(appendPageCopies(pdf, r.copies)) << r.what;
        EXPECT_EQ(pdf, r.pdf) << r.what;
    }
}

// Sheets printed to PDF through QPrinter, rasterised by poppler's pdftoppm, and every label
// read back with ZXing-cpp at the place the grid gives it.

#include "support/processes.h"
#include "support/sheet_jobs.h"
#include "symbology/render.h"

#include "printing/print_job.h"
#include "printing/sheet_printer.h"
#include "symbology/encoders.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>

using namespace printing;

namespace {

constexpr int kRasterDpi = 200;

// A4 portrait, no margins: the printable area is the paper.
void setUpPdf(QPrinter& printer, const QString& path) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(
        QPageSize(QSizeF(827, 1170) / 100.0, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

QRect toPixels(const QRectF& pu) {
    const double s = kRasterDpi / 100.0;
    return QRectF(pu.x() * s, pu.y() * s, pu.width() * s, pu.height() * s).toAlignedRect();
}

bool hasInk(const QImage& page, const QRect& box) {
    const QRect r = box.intersected(page.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* row = page.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x) {
            if (row[x] < 128)
                return true;
        }
    }
    return false;
}

using testing_support::ean13Job;

struct Printed {
    std::vector<QImage> pages;
    LabelGrid grid;
    float H = 0;
};

Printed printToPdf(const SheetJob& job, const QString& dir) {
    Printed out;
    QPrinter printer(QPrinter::HighResolution);
    setUpPdf(printer, dir + "/sheet.pdf");
    out.grid = sheetGrid(job, &printer);
    out.H = barcodeLineHeight(job.content.fontFamily, out.grid.barcodePoints);
    SheetRun run;
    EXPECT_TRUE(run.printAll(printer, job));
    EXPECT_EQ(run.II, 0);
    EXPECT_EQ(run.XX, 0);
    out.pages = testing_support::pdfPageImages(dir + "/sheet.pdf", dir, kRasterDpi);
    return out;
}

// Decodes the barcode box of label `index` on `page`, with a margin around it.
testing_support::Decoded decodeLabel(const Printed& p, const QImage& page, int index,
                                     bool caption) {
    const CellLayout cell = cellLayout(p.grid, labelPosition(p.grid, index), p.H, caption);
    const QRect box = toPixels(cell.barcode.adjusted(-40, -5, 40, 5)).intersected(page.rect());
    return testing_support::decode(page.copy(box));
}

} // namespace

class SheetPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureBarcodeFonts();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

// 16 labels per page: 17 labels make a full page and one label at the first position.
TEST_F(SheetPrinting, SeventeenEan13LabelsOnTwoPages) {
    const Printed p = printToPdf(ean13Job(17), dir.path());
    ASSERT_EQ(p.grid.labelsPerPage, 16);
    ASSERT_EQ(p.pages.size(), 2u);
    for (int i = 0; i < 16; ++i) {
        const auto d = decodeLabel(p, p.pages[0], i, false);
        EXPECT_TRUE(d.ok && d.text == "5901234123457") << "label " << i;
        // Title and comment are drawn inside their boxes.
        const CellLayout cell = cellLayout(p.grid, labelPosition(p.grid, i), p.H, false);
        EXPECT_TRUE(hasInk(p.pages[0],
                           toPixels(QRectF(cell.title.topLeft(), QSizeF(cell.title.width(), 14)))));
        EXPECT_TRUE(hasInk(p.pages[0], toPixels(QRectF(cell.comment.topLeft(),
                                                       QSizeF(cell.comment.width(), 14)))));
    }
    EXPECT_TRUE(decodeLabel(p, p.pages[1], 0, false).ok);
    // Nothing but the first label on the second page.
    const CellLayout second = cellLayout(p.grid, labelPosition(p.grid, 1), p.H, false);
    EXPECT_FALSE(hasInk(p.pages[1], toPixels(second.barcode)));
}

TEST_F(SheetPrinting, PageCounts) {
    const struct {
        int count;
        size_t pages;
    } rows[] = {{16, 1}, {1, 1}, {33, 3}};
    for (const auto& r : rows) {
        QTemporaryDir d;
        const Printed p = printToPdf(ean13Job(r.count), d.path());
        EXPECT_EQ(p.pages.size(), r.pages) << r.count << " labels";
    }
}

// Code 128 labels carry the caption line under the bars; a grid pushed below the page
// puts one label on every page.
TEST_F(SheetPrinting, Code128CaptionAndNegativeRows) {
    SheetJob job = ean13Job(3);
    job.content.glyphs = symbology::Code128(u"QM-2026-0042");
    job.content.fontFamily = QString::fromLatin1(symbology::kCode128FontFamily);
    job.content.caption = "QM-2026-0042";
    job.content.hasCaption = true;
    job.captionReserved = true;
    job.codeLength = 12;
    job.grid.DECALAGE_VERTICAL = 1300; // origin below the bottom of the page
    const Printed p = printToPdf(job, dir.path());
    ASSERT_LT(p.grid.rows, 0);
    ASSERT_EQ(p.pages.size(), 3u);
    for (const QImage& page : p.pages) {
        // Each page holds its label at the first position, below the page's edge: only
        // the page count shows the rule here.
        EXPECT_FALSE(page.isNull());
    }

    job.grid.DECALAGE_VERTICAL = 0;
    job.count = 2;
    QTemporaryDir d2;
    const Printed q = printToPdf(job, d2.path());
    ASSERT_EQ(q.pages.size(), 1u);
    for (int i = 0; i < 2; ++i) {
        const auto d = decodeLabel(q, q.pages[0], i, true);
        EXPECT_TRUE(d.ok && d.text == "QM-2026-0042") << "label " << i;
        const CellLayout cell = cellLayout(q.grid, labelPosition(q.grid, i), q.H, true);
        EXPECT_TRUE(hasInk(q.pages[0], toPixels(QRectF(cell.caption.topLeft(),
                                                       QSizeF(cell.caption.width(), 12)))));
    }
}

// Texts wrap at the width of their box, a word longer than the box included, and keep to
// their bands: a title never runs on over the bars, a comment never below the label.
TEST_F(SheetPrinting, LongTextsKeepToTheirBands) {
    struct Row {
        float espaceTitre; // the title band: 18 units at 1.3 (one line), 36 at 2.6 (two)
        bool secondLine;
    };
    for (const Row r : {Row{1.3f, false}, Row{2.6f, true}}) {
        SCOPED_TRACE(r.espaceTitre);
        GridInput in;
        in.lineHeightPu = 60;
        in.codeLength = 13;
        in.settings.ESPACETITRE = r.espaceTitre;
        const LabelGrid grid = computeLabelGrid(in);
        const CellLayout cell = cellLayout(grid, labelPosition(grid, 0), 60, false);
        LabelContent content;
        content.title = QString(60, QLatin1Char('W'));
        content.comment = QString(40, QLatin1Char('M')) + " and a few more words to wrap";
        // One pixel per print unit.
        QImage page(827, 1170, QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(100 / 0.0254));
        page.setDotsPerMeterY(qRound(100 / 0.0254));
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            usePrintUnits(painter, &page);
            drawLabel(painter, grid, cell, content, LabelStyle());
        }
        page = page.convertToFormat(QImage::Format_Grayscale8);
        const QRect title = cell.title.toAlignedRect();
        const int bars = qRound(cell.barcode.top());
        EXPECT_TRUE(hasInk(page, QRect(title.left(), title.top(), title.width(), 12)));
        // An 11-point line is about 17 units high: a second line only where the band holds it.
        EXPECT_EQ(hasInk(page, QRect(title.left(), title.top() + 19, title.width(),
                                     std::min(10, bars - title.top() - 19))),
                  r.secondLine);
        // Nothing where the bars go (there are none here), beside the box or below the label.
        EXPECT_FALSE(hasInk(
            page, QRect(title.left(), bars, title.width(), qRound(cell.comment.top()) - bars)));
        EXPECT_FALSE(hasInk(page, QRect(0, title.top(), title.left() - 1, 100)));
        EXPECT_FALSE(hasInk(page, QRect(title.right() + 2, title.top(), 30, 100)));
        EXPECT_TRUE(
            hasInk(page, QRect(title.left(), qRound(cell.comment.top()), title.width(), 12)));
        const int below = qRound(cell.frame.bottom()) + 1;
        EXPECT_FALSE(hasInk(page, QRect(title.left(), below, title.width(), 60)));
    }
}

// The painter works in print units, yet fonts keep their true size on paper: a 40-point
// EAN-13 is 95 modules of 0.035 em from its first bar to its last.
TEST_F(SheetPrinting, SymbolsPrintAtTheirTruePointSize) {
    const Printed p = printToPdf(ean13Job(1), dir.path());
    ASSERT_EQ(p.pages.size(), 1u);
    const CellLayout cell = cellLayout(p.grid, labelPosition(p.grid, 0), p.H, false);
    // A row through the middle of the bars, at the raster's 200 dpi.
    const QRect box = toPixels(cell.barcode);
    const int y = box.top() + box.height() / 3;
    int leading = 0, trailing = 0;
    const QImage row = p.pages[0].copy(box.left(), y, box.width(), 1);
    const std::vector<int> runs = testing_support::runLengths(row, 0, &leading, &trailing);
    const int symbolPx = box.width() - leading - trailing;
    const double expectedPx = 95 * 0.035 * 40.0 / 72.0 * kRasterDpi;
    EXPECT_NEAR(symbolPx, expectedPx, expectedPx * 0.01);
    EXPECT_EQ(runs.size(), 59u); // 30 bars and 29 spaces
}

// A symbol wider than the printable width is refused before anything is printed, with its
// width and the page's; the same code fits a smaller barcode size or a landscape page.
TEST_F(SheetPrinting, LabelWidthRefusal) {
    const struct {
        int length; // Code 128 characters
        int taille;
        bool portrait;
        const char* refusal; // "" when the labels fit
    } rows[] = {
        {20, 2, true, ""},
        {100, 2, true,
         "The barcode of this code is 26.9 cm wide and does not fit the 21.0 cm printable width "
         "of the page. Use a shorter code, a smaller barcode size or a wider page."},
        {100, 0, true, ""},
        {100, 2, false, ""},
        {100000, 4, false,
         "The barcode of this code is 46102.6 cm wide and does not fit the 29.7 cm printable "
         "width of the page. Use a shorter code, a smaller barcode size or a wider page."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.length);
        SheetJob job;
        job.content.glyphs = symbology::Code128(QString(r.length, QLatin1Char('a')));
        job.content.fontFamily = QString::fromLatin1(symbology::kCode128FontFamily);
        job.codeLength = r.length;
        job.grid.TAILLECODEBARRE = r.taille;
        job.grid.FORMAT_PORTRAIT = r.portrait;
        PrintJobSettings settings;
        settings.FORMAT_PORTRAIT = r.portrait;
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter writer(&sink);
        preparePdf(writer, settings);
        EXPECT_EQ(labelWidthRefusal(job, &writer).toStdString(), r.refusal);
    }
}

// Titles and comments are laid out once per text and drawn from there: labels drawn after
// other texts, on another device of another resolution, show each text as when it was new.
TEST_F(SheetPrinting, TextsLaidOutOnceDrawTheSameEverywhere) {
    GridInput in;
    in.lineHeightPu = 60;
    in.codeLength = 13;
    const LabelGrid grid = computeLabelGrid(in);
    const CellLayout cell = cellLayout(grid, labelPosition(grid, 0), 60, false);
    auto draw = [&](const QString& title, int dpi) {
        QImage page(int(8.27 * dpi), int(3 * dpi), QImage::Format_Grayscale8);
        page.setDotsPerMeterX(qRound(dpi / 0.0254));
        page.setDotsPerMeterY(qRound(dpi / 0.0254));
        page.fill(Qt::white);
        LabelContent content;
        content.title = title;
        content.comment = title + " comment";
        QPainter painter(&page);
        usePrintUnits(painter, &page);
        drawLabel(painter, grid, cell, content, LabelStyle());
        return page;
    };
    const QString long1 = "Organic apples from the valley, picked by hand in the early autumn";
    const QImage first = draw(long1, 100);
    const QImage other = draw("Pears", 100);
    EXPECT_FALSE(other == first);
    const QImage fine = draw(long1, 300); // same text, another resolution
    EXPECT_EQ(fine.width(), 2481);
    // Enough other texts that every layout kept so far is made anew.
    for (int i = 0; i < 12; ++i)
        draw(QStringLiteral("Plums %1").arg(i), 200);
    EXPECT_TRUE(draw(long1, 300) == fine);
    EXPECT_TRUE(draw(long1, 100) == first);
}

// A page clips nothing that fits: a clip per label costs the PDF a path for each, and
// thousands of labels make it large. A symbol too wide for its label is drawn smaller, not
// cut.
TEST_F(SheetPrinting, OnlyOverflowingTextsAreClipped) {
    // The content streams of a PDF, inflated.
    const auto pageStreams = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        QByteArray all;
        for (qsizetype at = pdf.indexOf("stream\n"); at >= 0; at = pdf.indexOf("stream\n", at)) {
            at += 7;
            const qsizetype end = pdf.indexOf("endstream", at);
            // qUncompress wants the size first; it is only a hint.
            const QByteArray inflated =
                qUncompress(QByteArray("\x00\x10\x00\x00", 4) + pdf.mid(at, end - at));
            if (inflated.contains(" Tj"))
                all += inflated;
            at = end;
        }
        return all;
    };
    SheetJob job = ean13Job(16);
    printToPdf(job, dir.path());
    const QByteArray fits = pageStreams(dir.filePath("sheet.pdf"));
    ASSERT_TRUE(fits.contains(" Tj"));
    EXPECT_FALSE(fits.contains(" W n") || fits.contains(" W* n") || fits.contains("\nW n") ||
                 fits.contains("\nW* n"));

    // A Code 128 symbol far longer than the code the label was sized for.
    job.content.glyphs = symbology::Code128(u"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    job.content.fontFamily = QString::fromLatin1(symbology::kCode128FontFamily);
    printToPdf(job, dir.path());
    const QByteArray narrowed = pageStreams(dir.filePath("sheet.pdf"));
    ASSERT_TRUE(narrowed.contains(" Tj"));
    EXPECT_FALSE(narrowed.contains(" W n") || narrowed.contains(" W* n") ||
                 narrowed.contains("\nW n") || narrowed.contains("\nW* n"));
}

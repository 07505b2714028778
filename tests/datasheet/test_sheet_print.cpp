// Printing a data sheet: the run's pages as a table of cases, then the same runs printed
// to PDF, every label read back at its place on the grid (its bars decoded with ZXing-cpp,
// its title read by poppler).

#include "datasheet/sheet_print.h"
#include "printing/print_job.h"
#include "printing/sheet_printer.h"
#include "support/processes.h"
#include "symbology/render.h"
#include "symbology/symbology.h"

#include "rows.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace datasheet;
using namespace testing_rows;

namespace {

constexpr int kRasterDpi = 200;

// A label drawn: its row (from 0) and copy (from 1).
struct Drawn {
    int row;
    int copy;
    friend bool operator==(const Drawn&, const Drawn&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Drawn& d) {
        return os << "(" << d.row << "," << d.copy << ")";
    }
};
using Pages = std::vector<std::vector<Drawn>>;

// The real run, remembering which row and copy every label of every page is.
class RecordingRun : public SheetPrintRun {
public:
    Pages pages;
    std::optional<printing::LabelGrid> pageGrid(QPaintDevice* device) override {
        pages.emplace_back();
        return SheetPrintRun::pageGrid(device);
    }
    bool nextLabel(const printing::LabelGrid& grid) override {
        if (!SheetPrintRun::nextLabel(grid))
            return false;
        pages.back().push_back({LIGNECOURANTE - 1, LIGNECOURANTE_OCCURENCE});
        return true;
    }
};

// A4 pages 10 cm high with at most two columns: 2 x 2 labels per page.
SheetPrintJob fourPerPage() {
    SheetPrintJob job;
    job.grid.HAUTEUR_PAGE = 10;
    job.grid.NBCOLONNES = 2;
    job.style.titleFamily = job.style.commentFamily = "DejaVu Sans";
    return job;
}

printing::PrintJobSettings pageOf(const SheetPrintJob& job) {
    printing::PrintJobSettings s;
    s.HAUTEUR_PAGE = job.grid.HAUTEUR_PAGE;
    s.LARGEUR_PAGE = job.grid.LARGEUR_PAGE;
    s.FORMAT_PORTRAIT = job.grid.FORMAT_PORTRAIT;
    return s;
}

// A PDF writer on the job's page, writing into `sink`.
std::unique_ptr<QPdfWriter> pdfWriter(const SheetPrintJob& job, QBuffer& sink) {
    sink.open(QIODevice::WriteOnly);
    auto writer = std::make_unique<QPdfWriter>(&sink);
    printing::preparePdf(*writer, pageOf(job));
    return writer;
}

// The words poppler reads on a page, with their boxes in print units.
struct Word {
    QString text;
    QRectF box;
};
std::vector<Word> pdfWords(const QString& pdf, int page) {
    QProcess p;
    p.start("pdftotext",
            {"-f", QString::number(page), "-l", QString::number(page), "-bbox", pdf, "-"});
    p.waitForFinished(60000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<Word> words;
    const double pu = 100.0 / 72.0;
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const auto w = m.next();
        const QPointF a(w.captured(1).toDouble() * pu, w.captured(2).toDouble() * pu);
        const QPointF b(w.captured(3).toDouble() * pu, w.captured(4).toDouble() * pu);
        words.push_back({w.captured(5), QRectF(a, b)});
    }
    return words;
}

// The text of the words whose middle lies in `box`, in reading order.
QString textIn(const std::vector<Word>& words, const QRectF& box) {
    QStringList found;
    for (const Word& w : words) {
        if (box.contains(w.box.center()))
            found << w.text;
    }
    return found.join(' ');
}

QRect toPixels(const QRectF& pu) {
    const double s = kRasterDpi / 100.0;
    return QRectF(pu.x() * s, pu.y() * s, pu.width() * s, pu.height() * s).toAlignedRect();
}

// A printed sheet read back: page images, words and the grid the run laid them out on.
struct Printed {
    std::vector<QImage> images;
    std::vector<std::vector<Word>> words;
    printing::LabelGrid grid;
};

Printed printToPdf(const std::vector<Row>& rows, const SheetPrintJob& job, const QString& dir) {
    Printed out;
    const QString path = dir + "/sheet.pdf";
    SheetPrintRun run;
    run.start(rows, job);
    const platform::FileWriteResult written =
        printing::writePdfFile(path, pageOf(job), "sheet", [&](QPagedPaintDevice& pdf) {
            out.grid = *run.grid(&pdf);
            return printing::printRun(pdf, run);
        });
    EXPECT_TRUE(written) << written.errorText.toStdString();
    out.images = testing_support::pdfPageImages(path, dir, kRasterDpi);
    for (int p = 1; p <= int(out.images.size()); ++p)
        out.words.push_back(pdfWords(path, p));
    return out;
}

// What the label at `index` of a page shows: the decoded bars and the title.
struct Read {
    std::string code; // "" when nothing decodes
    QString title;
};
Read readLabel(const Printed& p, int page, int index, const QString& family, bool caption) {
    const float H = printing::barcodeLineHeight(family, p.grid.barcodePoints);
    const printing::CellLayout cell =
        printing::cellLayout(p.grid, printing::labelPosition(p.grid, index), H, caption);
    const QImage& image = p.images[size_t(page)];
    const QRect box = toPixels(cell.barcode.adjusted(-40, -5, 40, 5)).intersected(image.rect());
    const testing_support::Decoded d = testing_support::decode(image.copy(box));
    // The title's line, above the bars.
    const QRectF titleLine(cell.title.left(), cell.title.top(), cell.title.width(),
                           cell.barcode.top() - cell.title.top());
    return {d.ok ? d.text : std::string(), textIn(p.words[size_t(page)], titleLine)};
}

// EAN-13 rows "R0", "R1", ... with the given counts.
std::vector<Row> ean13Rows(const std::vector<Cell>& counts) {
    std::vector<Row> rows;
    for (size_t i = 0; i < counts.size(); ++i)
        rows.push_back(R("EAN 13", QString("59012341234%1").arg(i % 10), QString("R%1").arg(i), "c",
                         counts[i]));
    return rows;
}

class SheetPrint : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::ensureBarcodeFonts();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

} // namespace

TEST(SheetPrintRules, CountsCodesAndLongest) {
    const struct {
        Cell nombre;
        int copies;
    } counts[] = {{"", 1},    {"abc", 1}, {"0.4", 1}, {"2.5", 2}, {"3.5", 4}, {"0", 0},
                  {" 0 ", 0}, {"-3", -3}, {"00", 1},  {N, 1},     {"7 x", 7}, {"1 2", 12}};
    for (const auto& c : counts)
        EXPECT_EQ(NombreCodes(c.nombre), c.copies) << c.nombre.value_or("<none>").toStdString();

    EXPECT_EQ(preparedCode("EAN 13", "5901234123458"), "590123412345");
    EXPECT_EQ(preparedCode("EAN 13", "59012341234"), "59012341234");
    EXPECT_EQ(preparedCode("EAN 8", "96385074"), "9638507");
    EXPECT_EQ(preparedCode("ean 8", "96385074"), "96385074"); // tags compare exactly
    EXPECT_EQ(preparedCode("CODE 128", "5901234123458"), "5901234123458");

    EXPECT_EQ(CodeLePluslong({R("EAN 8", "abc"), R("X", N), R("CODE 128", "abcd"),
                              R("EAN 13", "wxyz"), R(N, "123")}),
              "abcd");
    EXPECT_EQ(CodeLePluslong({R("EAN 8", N)}), "");
}

// The run's pages at four labels a page: copies carried over page breaks, rows with a count
// of 0 or without a type or code skipped, and never a blank last page. Each case is then
// printed to PDF and every label read back where the grid puts it.
TEST_F(SheetPrint, Pagination) {
    std::vector<Row> unfilled = ean13Rows({"2", "1"});
    unfilled.insert(unfilled.begin() + 1, R("EAN 13", N, "never", N, "3"));
    unfilled.insert(unfilled.begin() + 2, R(N, "590123412345", "typeless", N, "3"));
    struct Case {
        const char* name;
        std::vector<Row> rows;
        Pages pages;
    } cases[] = {
        {"5, 0 and 3 copies",
         ean13Rows({"5", "0", "3"}),
         {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}, {{0, 5}, {2, 1}, {2, 2}, {2, 3}}}},
        {"a count ends at the page break, a row follows",
         ean13Rows({"4", "2"}),
         {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}, {{1, 1}, {1, 2}}}},
        {"the last copy fills the page", ean13Rows({"1", "3"}), {{{0, 1}, {1, 1}, {1, 2}, {1, 3}}}},
        {"the last copy fills the page, only rows of 0 copies follow",
         ean13Rows({"4", "0", " 0 ", "-2"}),
         {{{0, 1}, {0, 2}, {0, 3}, {0, 4}}}},
        {"counts as texts",
         ean13Rows({"", "abc", "0.4", "2.5", "0", " 0 ", "-3", "00"}),
         {{{0, 1}, {1, 1}, {2, 1}, {3, 1}}, {{3, 2}, {7, 1}}}},
        {"rows without a type or a code", unfilled, {{{0, 1}, {0, 2}, {3, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPrintJob job = fourPerPage();
        QBuffer sink;
        const auto pdf = pdfWriter(job, sink);
        RecordingRun run;
        run.start(c.rows, job);
        ASSERT_EQ(run.grid(pdf.get())->labelsPerPage, 4);
        const int expectedPages = int(c.pages.size());
        EXPECT_EQ(run.pageCount(pdf.get()), expectedPages);
        ASSERT_TRUE(printing::printRun(*pdf, run));
        EXPECT_EQ(run.pages, c.pages);
        EXPECT_EQ(run.LIGNECOURANTE, 0);
        EXPECT_EQ(run.LIGNECOURANTE_OCCURENCE, 0);
        EXPECT_EQ(run.II, 0);
        EXPECT_EQ(run.XX, 0);
        // A second rendering (printing from the preview) draws the same pages.
        run.pages.clear();
        QBuffer again;
        const auto second = pdfWriter(job, again);
        ASSERT_TRUE(printing::printRun(*second, run));
        EXPECT_EQ(run.pages, c.pages);

        QTemporaryDir out;
        const Printed printed = printToPdf(c.rows, job, out.path());
        ASSERT_EQ(printed.images.size(), c.pages.size());
        for (int page = 0; page < expectedPages; ++page) {
            const std::vector<Drawn>& labels = c.pages[size_t(page)];
            for (int i = 0; i < 4; ++i) {
                SCOPED_TRACE(testing::Message() << "page " << page + 1 << ", label " << i);
                const Read read = readLabel(printed, page, i, "Code EAN13", false);
                if (i >= int(labels.size())) {
                    EXPECT_EQ(read.code, "");
                    EXPECT_EQ(read.title, "");
                    continue;
                }
                const Row& row = c.rows[size_t(labels[size_t(i)].row)];
                const QString code = *row[Column::Code];
                EXPECT_EQ(read.code,
                          (code + symbology::checkDigit(symbology::Symbology::Ean13, code))
                              .toStdString());
                EXPECT_EQ(read.title, *row[Column::Titre]);
            }
        }
    }
}

// All four types and long Code 128 rows on one sheet whose first row is Code 128: the label
// width follows the longest code's symbol, every label scans as its row's code with the
// right check digit, and a row its encoder refuses prints its texts without bars.
TEST_F(SheetPrint, MixedSheet) {
    const QString longest = "QM-ASSET-2026-WAREHOUSE-BAY-0042";
    const std::vector<Row> rows = {
        R("CODE 128", "QM-ASSET-2026-SHELF-0007", "shorter", N, "1"),
        R("EAN 13", "5901234123458", "typed 13th digit wrong", N, "1"),
        R("EAN 8", "96385074", "EAN 8", N, "1"),
        R("EAN 128", "10LOT2024A", "EAN 128", N, "1"),
        R("CODE 128", longest, "long", N, "1"),
        R("EAN 13", "12345", "refused", N, "1"),
    };
    const struct {
        const char* family;
        const char* code; // "" for no bars
        bool caption;
    } expected[] = {
        {"Code 128", "QM-ASSET-2026-SHELF-0007", true},
        {"Code EAN13", "5901234123457", false},
        {"Code EAN13", "96385074", false},
        {"Code 128", "10LOT2024A", true},
        {"Code 128", "QM-ASSET-2026-WAREHOUSE-BAY-0042", true},
        {"Code EAN13", "", false},
    };
    SheetPrintJob job;
    job.style.titleFamily = job.style.commentFamily = "DejaVu Sans";
    const Printed p = printToPdf(rows, job, dir.path());
    ASSERT_EQ(p.images.size(), 1u);

    // The grid's width: the longest code's symbol as measured (medium size, factor 1).
    QBuffer sink;
    const auto pdf = pdfWriter(job, sink);
    const float symbol = printing::measureTextPu(pdf.get(), "Code 128", p.grid.barcodePoints,
                                                 symbology::Code128(longest));
    EXPECT_FLOAT_EQ(p.grid.labelWidth, symbol);
    EXPECT_TRUE(p.grid.captionReserved); // Code 128 rows, whatever the main window shows
    for (int i = 0; i < int(rows.size()); ++i) {
        SCOPED_TRACE(i);
        const Read read = readLabel(p, 0, i, expected[i].family, expected[i].caption);
        EXPECT_EQ(read.code, expected[i].code);
        EXPECT_EQ(read.title, *rows[size_t(i)][Column::Titre]);
    }
}

// The caption line is kept in every cell when any row is EAN 128 or CODE 128, or when the
// main window shows one of them; a sheet of EAN rows printed with EAN selected keeps none.
TEST(SheetPrintGrid, CaptionReservation) {
    testing_support::ensureBarcodeFonts();
    const struct {
        std::vector<Row> rows;
        bool mainWindowCaption;
        bool reserved;
    } cases[] = {
        {{R("CODE 128", "A1", N, N, "1")}, false, true},
        {{R("EAN 13", "590123412345", N, N, "1"), R("EAN 128", "10A", N, N, "0")}, false, true},
        {{R("EAN 13", "590123412345", N, N, "1")}, true, true},
        {{R("EAN 13", "590123412345", N, N, "1"), R("code 128", "x", N, N, "1")}, false, false},
    };
    for (const auto& c : cases) {
        SheetPrintJob job;
        job.mainWindowCaption = c.mainWindowCaption;
        QBuffer sink;
        const auto pdf = pdfWriter(job, sink);
        SheetPrintRun run;
        run.start(c.rows, job);
        EXPECT_EQ(run.grid(pdf.get())->captionReserved, c.reserved);
    }

    // No row with a type: nothing to lay out, one blank page.
    SheetPrintRun run;
    const std::vector<Row> untyped = {R("", "123", "t", N, "3"), R(N, "4", N, N, "1")};
    run.start(untyped, SheetPrintJob());
    QBuffer sink;
    const auto pdf = pdfWriter(SheetPrintJob(), sink);
    EXPECT_FALSE(run.grid(pdf.get()).has_value());
    EXPECT_EQ(run.labelCount(), 0);
    EXPECT_TRUE(printing::printRun(*pdf, run));
}

// A row whose barcode is wider than the printable width is named before anything prints.
TEST(SheetPrintGrid, RowTooWideIsRefused) {
    testing_support::ensureBarcodeFonts();
    const std::vector<Row> rows = {R("EAN 13", "590123412345", N, N, "1"),
                                   R("CODE 128", QString(100, 'a'), N, N, "1"),
                                   R("CODE 128", QString(200, 'b'), N, N, "0")};
    SheetPrintJob job;
    QBuffer sink;
    const auto pdf = pdfWriter(job, sink);
    SheetPrintRun run;
    run.start(rows, job);
    const QString refusal = run.widthRefusal(pdf.get());
    EXPECT_TRUE(refusal.startsWith("Row 2 (" + QString(100, 'a') + "): The barcode of this code"))
        << refusal.toStdString();
    // On the narrower labels of the smallest size, which fit the page, the row is refused
    // for its label: its smallest modules would still leave the label.
    job.grid.TAILLECODEBARRE = 0;
    run.start(rows, job);
    EXPECT_TRUE(run.widthRefusal(pdf.get()).startsWith("Row 2 (" + QString(100, 'a') +
                                                       ") does not fit its label"));
    // A row that fits once its modules are narrower prints.
    const std::vector<Row> fitting = {R("EAN 13", "590123412345", N, N, "1"),
                                      R("CODE 128", QString(14, 'a'), N, N, "1")};
    run.start(fitting, job);
    EXPECT_EQ(run.widthRefusal(pdf.get()), "");
}

// A row of refused GS1 data is named, with the AI and the fault, before anything prints; a
// row that prints no label is not judged, and the Digital Link takes the job's domain.
TEST(SheetPrintGrid, RowOfRefusedGs1DataIsNamed) {
    const std::vector<Row> rows = {R("EAN 128", "(01)09501101530003(10)AB12", N, N, "1"),
                                   R("GS1 DATAMATRIX", "(17)250231", N, N, "0"),
                                   R("GS1 DIGITAL LINK", "(01)09501101530003", N, N, "2"),
                                   R("EAN 128", "0109501101530004", N, N, "1")};
    SheetPrintJob job;
    SheetPrintRun run;
    run.start(rows, job);
    EXPECT_EQ(run.dataRefusal(),
              "Row 4 (0109501101530004): (01): the check digit should be 3, not 4");
    job.matrixOptions.linkDomain = QStringLiteral("example.com");
    run.start(rows, job);
    EXPECT_EQ(run.dataRefusal(),
              "Row 3 ((01)09501101530003): The Digital Link domain must be a web address such "
              "as https://id.gs1.org, not \"example.com\"");
    const std::vector<Row> valid(rows.begin(), rows.begin() + 3);
    job.matrixOptions.linkDomain.clear();
    run.start(valid, job);
    EXPECT_EQ(run.dataRefusal(), "");
}

// The data sheet window's Print Preview and Print, driven as a user drives them, down to
// PDF files and the real CUPS test queue.

#include "app/main_window_fixture.h"

#include "datasheet/sheet_file.h"
#include "datasheet/ui/tableau.h"
#include "settings/print_settings.h"
#include "support/cups_pdf.h"
#include "support/processes.h"
#include "symbology/render.h"

#include "rows.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QThread>

using datasheet::Column;
using datasheet::Row;
using namespace testing_rows;
using Symbology = symbology::Symbology;

namespace {

// A PDF printer of A4 without margins, writing `path`.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(
        QPageSize(QSizeF(827, 1170) / 100.0, QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
    return printer;
}

// Rows of Code 128 codes "QM-0", "QM-1", ... one copy each.
std::vector<Row> codeRows(int count) {
    std::vector<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(R("CODE 128", QString("QM-%1").arg(i), QString("T%1").arg(i), N, "1"));
    return rows;
}

// Every code that scans on the pages of `pdf`, page by page, in no particular order.
std::vector<std::set<std::string>> scannedCodes(const QString& pdf, const QString& dir) {
    std::vector<std::set<std::string>> pages;
    for (const QImage& page : testing_support::pdfPageImages(pdf, dir, 300)) {
        std::set<std::string> codes;
        // Strips of each half of the page, lower than the bars and higher than the space
        // between two rows of bars, so a strip never holds two symbols.
        for (int y = 0; y + 60 < page.height(); y += 60) {
            for (int x = 0; x < 2; ++x) {
                const auto d = testing_support::decode(
                    page.copy(x * page.width() / 2, y, page.width() / 2, 120));
                if (d.ok)
                    codes.insert(d.text);
            }
        }
        pages.push_back(codes);
    }
    return pages;
}

// The text of each page of `pdf`, as poppler reads it.
QStringList pageTexts(const QString& pdf) {
    QStringList pages;
    for (int p = 1; p <= testing_support::pdfPages(pdf); ++p) {
        QProcess text;
        text.start("pdftotext", {"-f", QString::number(p), "-l", QString::number(p), pdf, "-"});
        text.waitForFinished(30000);
        pages << QString::fromUtf8(text.readAllStandardOutput());
    }
    return pages;
}

} // namespace

class TableauPrint : public MainWindowTest {
protected:
    Tableau& open() {
        testing_support::ensureBarcodeFonts();
        Form1& main = start();
        main.selectSymbology(Symbology::Ean13);
        main.EditDataSheetToolStripMenuItem->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return main.FrmTableau->isActiveWindow(); }));
        return *main.FrmTableau;
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
};

TEST_F(TableauPrint, EmptySheetHasNothingToPrint) {
    Tableau& t = open();
    click(t.ButtonApercu);
    click(t.ButtonImprimer);
    EXPECT_EQ(dialogs.messages(), (QStringList{"No data to print", "No data to print"}));
    EXPECT_EQ(dialogs.shown[0].icon, platform::MessageIcon::Information);
    EXPECT_EQ(dialogs.shown[0].title, "Quillmark");
    for (const auto& s : dialogs.shown)
        EXPECT_NE(s.kind, "preview");
}

// The preview renders the pages; printing from it renders the same pages again, a code
// still being typed into the grid included.
TEST_F(TableauPrint, PreviewThenPrintFromIt) {
    Tableau& t = open();
    t.sheet().replaceRows({R("EAN 13", "5901234123457", "Jam", N, "3"), R("CODE 128", "x")});
    SheetGrid* g = t.DataGridViewCode;
    const QModelIndex code = t.sheet().index(1, int(Column::Code));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(code).center());
    for (QChar c : QString("QM-42"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    ASSERT_TRUE(g->editing());

    const auto preview = pdfPrinter(dir.filePath("preview.pdf"));
    const auto printed = pdfPrinter(dir.filePath("printed.pdf"));
    dialogs.previewTarget = preview.get();
    dialogs.previewPrintTarget = printed.get();
    click(t.ButtonApercu);
    ASSERT_EQ(dialogs.shown.back().kind, "preview");
    EXPECT_EQ(*t.sheet().cell(1, Column::Code), "QM-42");

    const auto first = scannedCodes(dir.filePath("preview.pdf"), dir.path());
    const auto second = scannedCodes(dir.filePath("printed.pdf"), dir.path());
    EXPECT_EQ(first, (std::vector<std::set<std::string>>{{"5901234123457", "QM-42"}}));
    EXPECT_EQ(second, first);
    EXPECT_EQ(t.pRun.LIGNECOURANTE, 0);
}

// A run of several pages: printing from the preview draws exactly the pages the preview
// showed, and quillmark-cli print --sheet, given the same rows in a file and the same
// settings, lays out the same labels on the same pages.
TEST_F(TableauPrint, PreviewPrintFromItAndCommandLineGiveTheSamePages) {
    Tableau& t = open();
    std::vector<Row> rows = {R("EAN 13", "5901234123457", "Jam", "Shelf 1", "5"),
                             R("EAN 8", "9638507", "Tea", N, "0"),
                             R("EAN 128", "10LOT2024A", "Batch", N, "2")};
    for (const Row& r : codeRows(12))
        rows.push_back(r);
    t.sheet().replaceRows(rows);
    const auto preview = pdfPrinter(dir.filePath("preview.pdf"));
    const auto printed = pdfPrinter(dir.filePath("printed.pdf"));
    dialogs.previewTarget = preview.get();
    dialogs.previewPrintTarget = printed.get();
    click(t.ButtonApercu);
    ASSERT_EQ(dialogs.shown.back().kind, "preview");

    // 5 + 2 + 12 labels at 14 a page (the Code 128 rows keep a caption line).
    const auto shownPages =
        testing_support::pdfPageImages(dir.filePath("preview.pdf"), dir.path(), 100);
    const auto printedPages =
        testing_support::pdfPageImages(dir.filePath("printed.pdf"), dir.path(), 100);
    ASSERT_EQ(shownPages.size(), 2u);
    ASSERT_EQ(printedPages.size(), shownPages.size());
    for (size_t p = 0; p < shownPages.size(); ++p)
        EXPECT_TRUE(printedPages[p] == shownPages[p]) << "page " << p + 1 << " differs";

    const QString tab = dir.filePath("same.tab");
    ASSERT_TRUE(datasheet::writeSheetFile(tab, rows));
    const QString cliPdf = dir.filePath("cli.pdf");
    const auto cli = testing_support::runCli(
        QStringLiteral(QUILLMARK_CLI), {"print", "--sheet", tab, "--pdf", cliPdf}, dir.path());
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    const auto shown = scannedCodes(dir.filePath("preview.pdf"), dir.path());
    EXPECT_EQ(shown,
              (std::vector<std::set<std::string>>{{"5901234123457", "10LOT2024A", "QM-0", "QM-1",
                                                   "QM-2", "QM-3", "QM-4", "QM-5", "QM-6"},
                                                  {"QM-7", "QM-8", "QM-9", "QM-10", "QM-11"}}));
    EXPECT_EQ(scannedCodes(cliPdf, dir.path()), shown);
    EXPECT_EQ(pageTexts(cliPdf), pageTexts(dir.filePath("preview.pdf")));
}

// Rows beyond what a run may print, or of refused GS1 data, are refused before anything is
// drawn, with the message quillmark-cli print --sheet gives for the same rows (Print asks the
// same question).
TEST_F(TableauPrint, LimitsGiveTheCommandLinesMessages) {
    Tableau& t = open();
    std::vector<Row> run;
    for (int i = 0; i < 1001; ++i)
        run.push_back(R("CODE 128", QString("QM-%1").arg(i), N, N, "9999"));
    const struct {
        const char* name;
        std::vector<Row> rows;
        qsizetype compared; // characters of the message compared; -1 for all of it
    } cases[] = {
        {"row",
         {R("EAN 13", "5901234123457", "Jam", N, "3"), R("CODE 128", "QM-1", N, N, "10000")},
         -1},
        {"run", run, -1},
        // The page's printable width differs between a printer and a PDF file.
        {"code", {R("CODE 128", QString(1000000, 'a'), N, N, "1")}, 80},
        // GS1 data: the row, the AI and the fault.
        {"gs1",
         {R("EAN 128", "(01)09501101530003(10)AB12", N, N, "1"),
          R("GS1 DATAMATRIX", "(00)10614141123456789", N, N, "1")},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tab = dir.filePath(QLatin1String(c.name) + ".tab");
        ASSERT_TRUE(datasheet::writeSheetFile(tab, c.rows));
        const auto cli = testing_support::runCli(
            QStringLiteral(QUILLMARK_CLI),
            {"print", "--sheet", tab, "--pdf", dir.filePath("cli.pdf")}, dir.path());
        ASSERT_EQ(cli.exitCode, 1);
        ASSERT_TRUE(cli.err.startsWith("print: "));
        const QString expected = cli.err.mid(7).trimmed();

        t.sheet().replaceRows(c.rows);
        dialogs.shown.clear();
        click(t.ButtonApercu);
        const QStringList messages = dialogs.messages();
        ASSERT_EQ(messages.size(), 1) << messages.join(" | ").toStdString();
        EXPECT_EQ(messages[0].left(c.compared).toStdString(),
                  expected.left(c.compared).toStdString());
        for (const auto& s : dialogs.shown)
            EXPECT_NE(s.kind, "preview");
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("cli.pdf")));
}

// A run of many pages shows its progress; cancelling stops it where it is, and the next
// run starts again from the first row.
TEST_F(TableauPrint, ProgressAndCancel) {
    Tableau& t = open();
    t.sheet().replaceRows(codeRows(200)); // 13 or so pages of 16 labels
    const auto preview = pdfPrinter(dir.filePath("cancelled.pdf"));
    dialogs.previewTarget = preview.get();
    dialogs.cancelProgressAt = 2;
    click(t.ButtonApercu);
    EXPECT_GT(dialogs.progressTotal, Tableau::kProgressAbovePages);
    EXPECT_EQ(dialogs.progressSteps, (std::vector<int>{1, 2}));
    EXPECT_EQ(testing_support::pdfPages(dir.filePath("cancelled.pdf")), 2);
    EXPECT_EQ(t.pRun.LIGNECOURANTE, 0);

    const auto whole = pdfPrinter(dir.filePath("whole.pdf"));
    dialogs.previewTarget = whole.get();
    dialogs.cancelProgressAt = 0;
    click(t.ButtonApercu);
    const int pages = dialogs.progressTotal;
    EXPECT_EQ(testing_support::pdfPages(dir.filePath("whole.pdf")), pages);
    EXPECT_EQ(int(dialogs.progressSteps.size()), pages);

    // A short run shows no progress.
    t.sheet().replaceRows(codeRows(3));
    const size_t shown = dialogs.shown.size();
    click(t.ButtonApercu);
    EXPECT_EQ(dialogs.shown.size(), shown + 1); // the preview alone
}

// Without the printer of the settings, Print says so as the main window's Print does.
TEST_F(TableauPrint, NoPrinter) {
    Tableau& t = open();
    t.sheet().replaceRows(codeRows(1));
    window->IMPRIMANTE = "No such printer";
    click(t.ButtonImprimer);
    EXPECT_EQ(dialogs.messages().value(0),
              "The printer \"No such printer\" chosen in the settings is not installed. Choose "
              "another printer on the Printing tab of the settings.");
}

namespace {

// The PDFs cups-pdf wrote for data sheets, newest last.
QStringList cupsSheets(const QString& queue) {
    const QDir out(testing_support::cupsPdfOutputFolder(queue));
    return out.entryList({"Quillmark_data_sheet*.pdf", "Quillmark data sheet*.pdf"}, QDir::Files,
                         QDir::Time | QDir::Reversed);
}

} // namespace

// Through the real spooler: a printed sheet scans; a cancelled one sends nothing.
TEST_F(TableauPrint, ThroughCupsQueue) {
    const QByteArray queue = qgetenv("QUILLMARK_CUPS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_QUEUE is not set (test.sh starts CUPS and sets it)";
    Tableau& t = open();
    window->IMPRIMANTE = QString::fromLocal8Bit(queue);
    const QDir out(testing_support::cupsPdfOutputFolder(window->IMPRIMANTE));
    for (const QString& old : cupsSheets(window->IMPRIMANTE))
        QFile::remove(out.filePath(old));

    // Cancelled after the first page of many: no job reaches the queue.
    t.sheet().replaceRows(codeRows(200));
    dialogs.cancelProgressAt = 1;
    click(t.ButtonImprimer);
    ASSERT_EQ(dialogs.progressSteps, std::vector<int>{1});
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();

    dialogs.cancelProgressAt = 0;
    std::vector<Row> rows = {R("EAN 13", "400638133393", "Through CUPS", N, "2"),
                             R("CODE 128", "QM-CUPS-7", N, N, "1")};
    for (const Row& r : codeRows(12))
        rows.push_back(r);
    t.sheet().replaceRows(rows);
    click(t.ButtonImprimer);
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();
    QString pdf;
    QDeadlineTimer deadline(60000);
    while (pdf.isEmpty() && !deadline.hasExpired()) {
        const QStringList found = cupsSheets(window->IMPRIMANTE);
        if (!found.isEmpty()) {
            QThread::msleep(500); // cups-pdf writes the file in one go
            pdf = out.filePath(found.last());
        } else {
            QThread::msleep(200);
        }
    }
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing";
    // Only the complete job came out.
    EXPECT_EQ(cupsSheets(window->IMPRIMANTE).size(), 1);
    // 15 labels at 14 a page; the preview shows the same labels on the same pages.
    const auto pages = scannedCodes(pdf, dir.path());
    EXPECT_EQ(pages, (std::vector<std::set<std::string>>{{"4006381333931", "QM-CUPS-7", "QM-0",
                                                          "QM-1", "QM-2", "QM-3", "QM-4", "QM-5",
                                                          "QM-6", "QM-7", "QM-8", "QM-9", "QM-10"},
                                                         {"QM-11"}}));
    QFile::remove(pdf);
    const auto preview = pdfPrinter(dir.filePath("preview.pdf"));
    dialogs.previewTarget = preview.get();
    click(t.ButtonApercu);
    EXPECT_EQ(scannedCodes(dir.filePath("preview.pdf"), dir.path()), pages);
}

// The First label box beside Print: a value typed and not yet committed starts the first
// page there, the rows' labels carried on to the next page; it is kept for the next print,
// and one beyond the labels of a page is refused.
TEST_F(TableauPrint, FirstLabelTyped) {
    Tableau& t = open();
    t.sheet().replaceRows(codeRows(4));
    const auto probe = pdfPrinter(dir.filePath("probe.pdf"));
    t.pRun.start(t.sheet().rows(), datasheet::SheetPrintJob{settings::gridSettings(*window)});
    const int perPage = t.pRun.grid(probe.get())->labelsPerPage;
    ASSERT_GE(perPage, 4);
    const struct {
        int first, pages;
    } rows[] = {{1, 1}, {perPage - 3, 1}, {perPage - 2, 2}, {perPage, 2}};
    for (const auto& r : rows) {
        QTest::mouseClick(t.ListPremiereEtiquette, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), t.ListPremiereEtiquette);
        QTest::keyClick(t.ListPremiereEtiquette, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(t.ListPremiereEtiquette, QString::number(r.first));
        const QString pdf = dir.filePath(QStringLiteral("first%1.pdf").arg(r.first));
        const auto preview = pdfPrinter(pdf);
        dialogs.previewTarget = preview.get();
        click(t.ButtonApercu);
        dialogs.previewTarget = nullptr;
        EXPECT_EQ(testing_support::pdfPages(pdf), r.pages) << "from " << r.first;
        const auto codes = scannedCodes(pdf, dir.path());
        size_t scanned = 0;
        for (const auto& page : codes)
            scanned += page.size();
        EXPECT_EQ(scanned, 4u) << "from " << r.first;
        EXPECT_EQ(settings::read(*store, settings::entries::kFirstLabel).trimmed(),
                  QString::number(r.first));
    }
    QTest::mouseClick(t.ListPremiereEtiquette, Qt::LeftButton);
    QTest::keyClick(t.ListPremiereEtiquette, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(t.ListPremiereEtiquette, QString::number(perPage + 1));
    click(t.ButtonApercu);
    EXPECT_EQ(dialogs.messages().last(),
              QStringLiteral("The first label must be from 1 to %1: a page holds %1 labels.")
                  .arg(perPage));
}

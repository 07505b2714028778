// The main window's print commands: preview, printing, and what they print.

#include "main_window_fixture.h"

#include "datasheet/ui/tableau.h"
#include "printing/printer_setup.h"
#include "settings/print_settings.h"
#include "settings/ui/reglages.h"
#include "support/cups_pdf.h"
#include "support/pdf_preview.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <QAction>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QThread>

namespace {

using testing_support::pdfPages;

// The first page of a PDF.
QImage firstPage(const QString& pdf, const QString& dir, int dpi) {
    const auto pages = testing_support::pdfPageImages(pdf, dir, dpi, 1, 1);
    return pages.empty() ? QImage() : pages.front();
}

} // namespace

TEST_F(MainWindowTest, PrintCommandsNeedABarcode) {
    Form1& w = start();
    w.Apercu();
    w.impression();
    EXPECT_EQ(dialogs.messages(), QStringList({"No barcode to print", "No barcode to print"}));
    for (const auto& s : dialogs.shown)
        EXPECT_NE(s.kind, "preview");
}

// A label stock of the settings that can no longer be had is refused by the main window's
// Print, Preview and first-label map, by the data sheet's Print and by the settings
// dialog's Preview: the message names it, the settings open (or turn) to the Label Sheets
// tab, which says it too, and nothing is printed.
// The stock stays chosen until the user chooses another.
TEST_F(MainWindowTest, AStockThatCannotBeHadIsRefused) {
    settings::write(*store, settings::entries::kStock, QStringLiteral("no-such-product-123"));
    Form1& w = start();
    type("590123412345");
    const QString refusal = settings::stockRefusal(w);
    ASSERT_TRUE(refusal.startsWith(
        QStringLiteral("The label stock \"no-such-product-123\" chosen in the settings ")))
        << refusal.toStdString();

    w.EditDataSheetToolStripMenuItem->trigger();
    datasheet::Row row;
    row[datasheet::Column::Type] = QStringLiteral("EAN 13");
    row[datasheet::Column::Code] = QStringLiteral("590123412345");
    row[datasheet::Column::Nombre] = QStringLiteral("1");
    w.FrmTableau->sheet().replaceRows({row});

    const QPushButton* commands[] = {w.Button4, w.Button2, w.ButtonCartePlanche,
                                     w.FrmTableau->ButtonImprimer};
    for (const QPushButton* command : commands) {
        SCOPED_TRACE(command->objectName().toStdString());
        dialogs.shown.clear();
        dialogs.dialogs.push_back([&](QDialog& d) {
            auto& r = dynamic_cast<Reglages&>(d);
            EXPECT_EQ(r.TabControl1->currentIndex(), int(Reglages::TabLabelSheets));
            EXPECT_EQ(r.LabelPlanche->text(), refusal.section(QStringLiteral(". "), 0, 0) +
                                                  QStringLiteral(". Choose another stock."));
            d.show();
            r.ButtonFermer->click();
            return d.result();
        });
        QTest::mouseClick(const_cast<QPushButton*>(command), Qt::LeftButton);
        EXPECT_EQ(dialogs.messages(), QStringList{refusal});
        ASSERT_EQ(dialogs.shown.size(), 2u);
        EXPECT_EQ(dialogs.shown[1].kind, QStringLiteral("dialog"));
        EXPECT_TRUE(dialogs.dialogs.empty());
    }
    // The settings dialog's own Preview: the open dialog turns to its Label Sheets tab.
    dialogs.shown.clear();
    dialogs.dialogs.push_back([&](QDialog& d) {
        auto& r = dynamic_cast<Reglages&>(d);
        d.show();
        QTest::mouseClick(r.ButtonApercu, Qt::LeftButton);
        EXPECT_EQ(r.TabControl1->currentIndex(), int(Reglages::TabLabelSheets));
        r.ButtonFermer->click();
        return d.result();
    });
    QTest::mouseClick(w.Button3, Qt::LeftButton); // Settings
    EXPECT_EQ(dialogs.messages(), QStringList{refusal});
    EXPECT_EQ(dialogs.shown.size(), 2u);

    EXPECT_EQ(w.PLANCHE, printing::StockChoice::product(QStringLiteral("no-such-product-123")));
    EXPECT_EQ(settings::read(*store, settings::entries::kStock), "no-such-product-123");
}

// The preview renders the whole run; rendering it again (printing from the preview)
// starts from the first label.
// A code the encoder refuses leaves no barcode on screen, and every print command says
// there is nothing to print instead of printing a sheet without bars.
TEST_F(MainWindowTest, ARefusedCodeLeavesNothingToPrint) {
    Form1& w = start();
    w.selectSymbology(symbology::Symbology::Code128);
    type("ABC");
    key(Qt::Key_Return);
    ASSERT_FALSE(w.shownBarcode().isEmpty());
    w.setCode(QString::fromUtf8("Caf\xC3\xA9")); // as a paste would bring it
    key(Qt::Key_Return);
    EXPECT_TRUE(w.barcodeText().isEmpty());
    EXPECT_TRUE(w.TextBox_CodeDessous->text().isEmpty());
    for (QAction* a : {w.PrintPreviewToolStripMenuItem, w.PrintToolStripMenuItem,
                       w.ToolStripPreview, w.ToolStripPrint})
        a->trigger();
    w.Button2->click();
    w.Button4->click();
    EXPECT_EQ(dialogs.messages(), QStringList(6, QStringLiteral("No barcode to print")));
}

// A count typed into the count box and not yet committed (the toolbar and the menus leave
// it the focus) is the count printed.
TEST_F(MainWindowTest, ACountStillBeingTypedIsPrinted) {
    Form1& w = start();
    type("590123412345");
    w.setTitle(QStringLiteral("Apples"));
    for (QAction* command : {w.ToolStripPreview, w.PrintPreviewToolStripMenuItem}) {
        w.ListNbCodeBarres->setFocus();
        key(Qt::Key_A, Qt::ControlModifier);
        type(command == w.ToolStripPreview ? "4" : "3");
        ASSERT_EQ(QApplication::focusWidget(), w.ListNbCodeBarres);
        const QString pdf = testing_support::previewIntoPdf(
            dialogs, dir.filePath(QStringLiteral("count.pdf")), [&] { command->trigger(); },
            testing_support::PreviewPage::PrinterDefault);
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished(30000));
        const int labels =
            QString::fromUtf8(text.readAllStandardOutput()).count(QStringLiteral("Apples"));
        EXPECT_EQ(labels, command == w.ToolStripPreview ? 4 : 3);
        EXPECT_EQ(w.NBCODE_BARRES, labels);
    }
    EXPECT_EQ(store->get("NBCB"), "3");
}

// A title of the full 90 characters stays in its band above the bars: the last line that
// fits ends in an ellipsis, and every label still scans.
TEST_F(MainWindowTest, ALongTitleStaysAboveTheBars) {
    Form1& w = start();
    type("590123412345");
    w.setTitle(QStringLiteral("Organic apples from the orchard on the hill, hand picked, "
                              "washed and packed in boxes of 12"));
    ASSERT_EQ(w.title().size(), 90);
    w.NBCODE_BARRES = 4;
    const QString pdf = testing_support::previewIntoPdf(
        dialogs, dir.filePath(QStringLiteral("title.pdf")), [&] { w.Apercu(); });

    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_EQ(printed.count(QChar(0x2026)), 4) << printed.toStdString(); // one per label
    EXPECT_FALSE(printed.contains(QStringLiteral("boxes of 12")));

    testing_support::ensureBarcodeFonts();
    const QImage page = firstPage(pdf, dir.path(), 200);
    ASSERT_FALSE(page.isNull());
    const auto d = testing_support::decode(page.copy(0, 0, page.width() / 2, page.height() / 8));
    EXPECT_TRUE(d.ok && d.text == "5901234123457") << d.text;
}

TEST_F(MainWindowTest, PreviewRendersTheWholeRunEachTime) {
    Form1& w = start();
    type("590123412345");
    w.TxtTitre->setText("Apples");
    w.NBCODE_BARRES = 17;
    // The title placeholder prints as empty, a typed title as typed.
    EXPECT_EQ(w.currentSheetJob().content.title, "Apples");
    w.TxtCommentaire->setText(Form1::commentPlaceholder());
    EXPECT_TRUE(w.currentSheetJob().content.comment.isEmpty());

    for (int round = 0; round < 2; ++round) {
        const QString pdf = testing_support::previewIntoPdf(
            dialogs, dir.filePath(QStringLiteral("preview%1.pdf").arg(round)), [&] { w.Apercu(); });
        EXPECT_EQ(pdfPages(pdf), 2) << "round " << round;
        EXPECT_EQ(w.pRun.II, 0);
        EXPECT_EQ(w.pRun.XX, 0);
    }
    EXPECT_EQ(dialogs.previewSize, QSize(1050, 1663));
    EXPECT_DOUBLE_EQ(dialogs.previewZoom, 0.96);

    testing_support::ensureBarcodeFonts();
    const QImage page = firstPage(dir.filePath("preview0.pdf"), dir.path(), 200);
    ASSERT_FALSE(page.isNull());
    const auto d = testing_support::decode(page.copy(0, 0, page.width() / 2, page.height() / 8));
    EXPECT_TRUE(d.ok && d.text == "5901234123457") << d.text;
}

// The longest Code 128 the entry field takes is wider than an A4 page at the largest size:
// preview and print say so instead of printing bars off the paper; a landscape page fits.
TEST_F(MainWindowTest, PrintCommandsRefuseABarcodeWiderThanThePage) {
    Form1& w = start();
    w.RadioButtonCode128->setChecked(true);
    type(QString(48, 'a'));
    w.ButtonValider_Click();
    w.TAILLECODEBARRE = 4;
    w.IMPRIMANTE.clear(); // the preview lays the pages out for PDF output, without margins
    w.Apercu();
    ASSERT_EQ(dialogs.messages().size(), 1);
    const QString refusal = dialogs.messages().first();
    EXPECT_TRUE(refusal.startsWith("The barcode of this code is ")) << refusal.toStdString();
    EXPECT_TRUE(refusal.contains(" cm wide and does not fit the 21.0 cm printable width of the "
                                 "page. Use a shorter code, a smaller barcode size or a wider "
                                 "page."))
        << refusal.toStdString();
    for (const auto& s : dialogs.shown)
        EXPECT_NE(s.kind, "preview");

    // Printing asks the same on the printer's pages (within its margins).
    const QByteArray queue = qgetenv("QUILLMARK_CUPS_QUEUE");
    if (!queue.isEmpty()) {
        w.IMPRIMANTE = QString::fromLocal8Bit(queue);
        w.impression();
        ASSERT_EQ(dialogs.messages().size(), 2);
        EXPECT_TRUE(dialogs.messages()[1].startsWith("The barcode of this code is "))
            << dialogs.messages()[1].toStdString();
        w.IMPRIMANTE.clear();
    }

    w.FORMAT_PORTRAIT = false;
    testing_support::previewIntoPdf(
        dialogs, dir.filePath("landscape.pdf"), [&] { w.Apercu(); },
        testing_support::PreviewPage::PrinterDefault);
    EXPECT_EQ(dialogs.messages().size(), queue.isEmpty() ? 1 : 2);
    EXPECT_EQ(dialogs.shown.back().kind, "preview");
}

TEST_F(MainWindowTest, PrintingOnAMissingPrinterSaysSo) {
    Form1& w = start();
    type("590123412345");
    w.IMPRIMANTE = "No-Such-Printer";
    w.impression();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains("No-Such-Printer"));
}

// The whole path from the window down to a real spooler.
TEST_F(MainWindowTest, PrintsThroughTheCupsQueue) {
    const QByteArray queue = qgetenv("QUILLMARK_CUPS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_QUEUE is not set (test.sh starts CUPS and sets it)";
    Form1& w = start();
    w.RadioButtonCode128->setChecked(true);
    const QString code = QStringLiteral("QMW%1").arg(QCoreApplication::applicationPid());
    type(code);
    w.ButtonValider_Click();
    w.IMPRIMANTE = QString::fromLocal8Bit(queue);
    w.NBCODE_BARRES = 3;
    w.impression();
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.messages().join('|').toStdString();

    const QString pdf =
        testing_support::waitForCupsPdf(QString::fromLocal8Bit(queue), "*" + code + "*.pdf");
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing for " << code.toStdString();
    EXPECT_EQ(pdfPages(pdf), 1);
    testing_support::ensureBarcodeFonts();
    // Code 128 modules are small at the default size: read the page finely.
    const QImage page = firstPage(pdf, dir.path(), 400);
    const auto d = testing_support::decode(page.copy(0, 0, page.width() / 2, page.height() / 6));
    EXPECT_TRUE(d.ok && d.text == code.toStdString()) << d.text;
    QFile::remove(pdf);
}

// Printed from the preview window onto a printer with a stored calibration, the pages are
// corrected as a job sent to it is; the preview itself shows the labels where they belong.
TEST_F(MainWindowTest, PrintingFromThePreviewTakesThePrintersCalibration) {
    const QByteArray queue = qgetenv("QUILLMARK_CUPS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_QUEUE is not set (test.sh starts CUPS and sets it)";
    Form1& w = start();
    type("590123412345");
    w.PLANCHE = printing::StockChoice::product("avery-l7160");
    w.NBCODE_BARRES = 1;
    const QString title = QStringLiteral("QMCAL%1").arg(QCoreApplication::applicationPid());
    w.TxtTitre->setText(title);
    const QString printerName = QString::fromLocal8Bit(queue);
    printing::Calibration c;
    c.dxMm = 3.0;
    c.dyMm = -2.0;
    ASSERT_TRUE(settings::storeCalibration(*store, printerName, c));

    QPrinter preview(QPrinter::HighResolution);
    preview.setOutputFormat(QPrinter::PdfFormat);
    preview.setOutputFileName(dir.filePath("preview.pdf"));
    printing::PrintJobSettings job = settings::printJobSettings(w);
    job.IMPRIMANTE = printerName;
    QPrinter real(QPrinter::HighResolution);
    printing::preparePrinter(real, job);
    real.setDocName(title);
    dialogs.previewTarget = &preview;
    dialogs.previewPrintTarget = &real;
    w.Apercu();
    dialogs.previewTarget = dialogs.previewPrintTarget = nullptr;
    ASSERT_EQ(dialogs.shown.back().kind, "preview");

    const QString pdf = testing_support::waitForCupsPdf(printerName, "*" + title + "*.pdf");
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing for " << title.toStdString();
    // The ink of the first label (a 63.5 x 38.1 mm label 7.21 mm, 15.15 mm from the corner),
    // read at 10 pixels a millimetre.
    const auto inkBox = [](const QImage& page) {
        QRect box;
        for (int y = 100; y < 600; ++y)
            for (int x = 20; x < 750; ++x)
                if (qGray(page.pixel(x, y)) < 128)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect shown = inkBox(firstPage(dir.filePath("preview.pdf"), dir.path(), 254));
    const QRect printed = inkBox(firstPage(pdf, dir.path(), 254));
    ASSERT_FALSE(shown.isEmpty());
    ASSERT_FALSE(printed.isEmpty());
    EXPECT_NEAR((shown.center().x() + 0.5) / 10.0, 7.21 + 63.5 / 2, 0.5);
    EXPECT_NEAR((printed.center().x() - shown.center().x()) / 10.0, 3.0, 0.2);
    EXPECT_NEAR((printed.center().y() - shown.center().y()) / 10.0, -2.0, 0.2);
    QFile::remove(pdf);
}

// A machine without any printer: printing says so, the preview still shows the pages.
// ctest runs this with CUPS pointed at a socket that does not exist.

#include "main_window_fixture.h"

#include "datasheet/ui/tableau.h"
#include "support/pdf_preview.h"

#include <QPrinterInfo>

TEST_F(MainWindowTest, WithoutPrintersPrintingSaysSoAndPreviewWorks) {
    ASSERT_TRUE(QPrinterInfo::availablePrinterNames().isEmpty());
    Form1& w = start();
    EXPECT_TRUE(w.IMPRIMANTE.isEmpty());
    type("590123412345");

    w.impression();
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().startsWith("No printer is installed"));
    // The data sheet's Print says the same.
    w.EditDataSheetToolStripMenuItem->trigger();
    datasheet::Row row;
    row[datasheet::Column::Type] = QStringLiteral("EAN 13");
    row[datasheet::Column::Code] = QStringLiteral("590123412345");
    w.FrmTableau->sheet().replaceRows({row});
    w.FrmTableau->ButtonImprimer_Click();
    ASSERT_EQ(dialogs.messages().size(), 2);
    EXPECT_TRUE(dialogs.messages()[1].startsWith("No printer is installed"));

    const QString pdf = testing_support::previewIntoPdf(
        dialogs, dir.filePath("preview.pdf"), [&] { w.Apercu(); },
        testing_support::PreviewPage::PrinterDefault);
    EXPECT_EQ(dialogs.messages().size(), 2);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

// The main window's spreadsheet imports: "Import from &Excel" and "Import from &Open Office"
// in the "&Multiple barcode" menu and their toolbar buttons show the data sheet
// window, then start its import as if its own button had been pressed.

#include "app/main_window.h"

#include "datasheet/ui/tableau.h"

#include <QAction>

void Form1::connectImport() {
    for (QAction* a : {ImportExcelToolStripMenuItem, ToolStripExcel}) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] {
            FrmTableau->showSheet();
            FrmTableau->Button_Import_Excel_Click();
        });
    }
    for (QAction* a : {ImportCalcToolStripMenuItem, ToolStripCalc}) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, [this] {
            FrmTableau->showSheet();
            FrmTableau->Button_ImportOpen_Office_Click();
        });
    }
}

// The main window's data sheet: the one data sheet window, created hidden with the main
// window, shown without blocking by "&Edit/Create Data Sheet" and the toolbar's "Edit Data
// Sheet" button.

#include "app/main_window.h"

#include "datasheet/ui/tableau.h"

#include <QAction>

void Form1::connectDataSheet() {
    FrmTableau = new Tableau(*this, m_store, m_dialogs, this);
    for (QAction* a : {EditDataSheetToolStripMenuItem, ToolStripDataSheet}) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, FrmTableau, &Tableau::showSheet);
    }
}

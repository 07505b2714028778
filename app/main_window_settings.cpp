// The main window's settings commands: "&Options" > "&Setting", "&Printing", "&Label
// sheets", the bottom row's Settings button and the toolbar's Settings button open the one
// settings dialog on their tab.

#include "app/main_window.h"

#include "platform/printers.h"
#include "settings/ui/reglages.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

void Form1::connectSettings() {
    const struct {
        QAction* action;
        int tab;
    } commands[] = {
        {SettingToolStripMenuItem, Reglages::TabSettings},
        {PrintingToolStripMenuItem, Reglages::TabPrinting},
        {LabelSheetsToolStripMenuItem, Reglages::TabLabelSheets},
        {ToolStripButton6, Reglages::TabPrinting},
    };
    for (const auto& c : commands) {
        connect(c.action, &QAction::triggered, this, [this, tab = c.tab] { openSettings(tab); });
        c.action->setEnabled(true);
    }
    connect(Button3, &QPushButton::clicked, this, [this] { openSettings(Reglages::TabSettings); });
    Button3->setEnabled(true);
}

void Form1::openSettings(int tab) {
    Reglages& dialog = settingsDialog();
    // Asked from the open dialog (its Preview): it shows the tab.
    if (dialog.isVisible()) {
        dialog.TabControl1->setCurrentIndex(tab);
        return;
    }
    dialog.open(tab);
}

Reglages& Form1::settingsDialog() {
    // One dialog for the whole run, so its controls keep their state between showings.
    if (!m_reglages)
        m_reglages = new Reglages(*this, m_store, m_dialogs, *this, platform::installedPrinters,
                                  m_appFolder, this);
    return *m_reglages;
}

// A line showing its placeholder holds no title or comment of the user's.
bool Form1::titleEmpty() const {
    return TxtTitre->text().isEmpty() || TxtTitre->text() == titlePlaceholder();
}

bool Form1::commentEmpty() const {
    return TxtCommentaire->text().isEmpty() || TxtCommentaire->text() == commentPlaceholder();
}

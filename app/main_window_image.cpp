// The main window's image export: File > Create barcode image and the toolbar's export
// button open the export dialog on the barcode shown.

#include "app/main_window.h"

#include "help/ui/help.h"
#include "platform/dialogs.h"
#include "platform/product.h"
#include "platform/shell.h"
#include "printing/ui/exporter_image.h"
#include "settings/colour_text.h"
#include "settings/number_text.h"

#include <QAction>
#include <QPushButton>

void Form1::connectImage() {
    for (QAction* a : {CreateImageToolStripMenuItem, ToolStripExport}) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, &Form1::CreerImage);
    }
}

void Form1::CreerImage() {
    if (barcodeText().size() < 3 || m_shown.isEmpty()) {
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          QStringLiteral("Please enter a code"),
                          platform::MessageIcon::Information);
        return;
    }
    Exporter_Image dialog(
        m_shown, settings::colourFromText(COULEUR_CODE_BARRE), m_store, m_dialogs,
        [this](const QString& path) { m_shell.showInFolder(path); }, this);
    dialog.ButtonAide->setIcon(picture("help.png"));
    // Its help is owned by the dialog, which stays usable beside it.
    dialog.ButtonAide->setEnabled(true);
    connect(dialog.ButtonAide, &QPushButton::clicked, &dialog, [this, &dialog] {
        help::showHelp(&dialog, QStringLiteral("html/CreerImage.htm"), m_appFolder);
    });
    m_dialogs.exec(dialog);
}

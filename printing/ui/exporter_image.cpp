#include "printing/ui/exporter_image.h"

#include "platform/dialogs.h"
#include "platform/known_folders.h"
#include "platform/product.h"
#include "platform/window_fit.h"
#include "printing/image_export.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <utility>

using settings::entries::kImageDpi;
using settings::entries::kImageFolder;
using settings::entries::kImageFormat;

Exporter_Image::Exporter_Image(const printing::ShownBarcode& barcode, const QColor& colour,
                               SettingsStore& store, platform::Dialogs& dialogs,
                               ShowInFolder showInFolder, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_barcode(barcode), m_colour(colour), m_store(store), m_dialogs(dialogs),
      m_showInFolder(std::move(showInFolder)) {
    setObjectName(QStringLiteral("Exporter_Image"));
    setWindowTitle(QStringLiteral("Export Barcode to Image"));
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);

    ComboFormat = new QComboBox(this);
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    ComboFormat->setEditable(false);
    for (const char* format : printing::kImageFormats)
        ComboFormat->addItem(QString::fromLatin1(format));

    NumericUpDownDPI = new QSpinBox(this);
    NumericUpDownDPI->setObjectName(QStringLiteral("NumericUpDownDPI"));
    NumericUpDownDPI->setRange(kImageDpi.lo, kImageDpi.hi);
    NumericUpDownDPI->setValue(settings::defaultText(kImageDpi).toInt());

    CheckBoxOuvrirDossier = new QCheckBox(QStringLiteral("show in folder"), this);
    CheckBoxOuvrirDossier->setObjectName(QStringLiteral("CheckBoxOuvrirDossier"));
    CheckBoxOuvrirDossier->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("Save image"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    ButtonAide = new QPushButton(this);
    ButtonAide->setObjectName(QStringLiteral("ButtonAide"));
    ButtonAide->setFlat(true);
    ButtonAide->setIconSize(QSize(24, 24));
    ButtonAide->setEnabled(false); // enabled by whoever opens the dialog and shows its help

    auto* formatLabel = new QLabel(QStringLiteral("image format"), this);
    formatLabel->setBuddy(ComboFormat);
    auto* dpiLabel = new QLabel(QStringLiteral("Resolution (DPI)"), this);
    dpiLabel->setBuddy(NumericUpDownDPI);

    auto* grid = new QGridLayout(this);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(ComboFormat, 0, 1);
    grid->addWidget(dpiLabel, 1, 0);
    grid->addWidget(NumericUpDownDPI, 1, 1);
    grid->addWidget(CheckBoxOuvrirDossier, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonAide);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 2);
    // Wide enough for the window manager to show the whole title.
    grid->addItem(
        new QSpacerItem(
            platform::titleWidth(windowTitle(), QApplication::font("QMdiSubWindowTitleBar")), 0),
        4, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize); // a fixed-size dialog

    connect(Button1, &QPushButton::clicked, this, &Exporter_Image::Button1_Click);
    connect(Button2, &QPushButton::clicked, this, &Exporter_Image::Button2_Click);

    Exporter_Image_Load();
}

void Exporter_Image::Exporter_Image_Load() {
    const int format = ComboFormat->findText(settings::read(m_store, kImageFormat));
    ComboFormat->setCurrentIndex(format >= 0 ? format : 0);
    NumericUpDownDPI->setValue(settings::readWhole(m_store, kImageDpi));
}

void Exporter_Image::Button1_Click() {
    const QString format = ComboFormat->currentText();
    const int dpi = NumericUpDownDPI->value();
    const QString folder = settings::read(m_store, kImageFolder);
    // A chooser started on a file path opens its folder and proposes its name.
    const QString path = m_dialogs.saveFile(this, QStringLiteral("Save as..."),
                                            folder + QLatin1Char('/') +
                                                printing::proposedFileName(m_barcode.typedCode),
                                            QStringLiteral("Image (*.%1 )").arg(format), format);
    if (path.isEmpty())
        return;

    const QFileInfo file(path);
    settings::write(m_store, kImageFolder, file.absolutePath());
    const printing::ImageExportResult written = printing::exportBarcodeImage(
        printing::exportInput(m_barcode, m_colour, dpi), file.absoluteFilePath(), format);
    const QString title = QString::fromLatin1(product::kMessageTitle);
    if (!written) {
        m_dialogs.message(this, title, written.errorText, platform::MessageIcon::Information);
        reject();
        return;
    }
    settings::write(m_store, kImageFormat, format);
    settings::write(m_store, kImageDpi, QString::number(dpi));
    m_dialogs.message(this, title, QStringLiteral("image saved successfully"),
                      platform::MessageIcon::Information);
    if (CheckBoxOuvrirDossier->isChecked() && m_showInFolder)
        m_showInFolder(file.absoluteFilePath());
    accept();
}

void Exporter_Image::Button2_Click() {
    reject();
}

/*
 * Builds the image export dialog and performs the save. The constructor builds the controls and
 * measures the barcode at 96 DPI. It uses that measure to split a list of usual resolutions into
 * those within the size tolerance and the rest, and to write a note giving pixel sizes. It then
 * calls Exporter_Image_Load to select the stored format and resolution. Button1_Click asks the
 * Dialogs object for a path, writes the image through printing::exportBarcodeImage and stores
 * format and resolution only after a successful write. The settings store is shared state: folder,
 * format and DPI entries are read when the dialog opens and written when it saves.
 */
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
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using settings::entries::kImageDpi;

namespace {

// How far from its intended size a barcode may come out and still count as true to size.
constexpr double kSizeTolerance = 0.05;
// Resolutions people ask for, offered in the drop-down list.
constexpr int kUsualResolutions[] = {72,  96,  100, 120, 144, 150, 192, 200,
                                     240, 288, 300, 360, 400, 600, 720, 800};
// Fixed pixel width of the size note; with word wrap on, the note grows in height instead of
// widening the fixed-size dialog.
constexpr int kNoteWidth = 340;

// "96, 144 to 160, 190 to 800": sorted resolutions as runs.
QString resolutionRanges(const std::vector<int>& dpis) {
    // Walks the list once, extending j while each next value is one more than the last: {96, 144,
    // 145, 146} gives "96, 144 to 146". It expects ascending order, and an empty list gives
    // "none".
    QStringList runs;
    for (size_t i = 0; i < dpis.size();) {
        size_t j = i;
        while (j + 1 < dpis.size() && dpis[j + 1] == dpis[j] + 1)
            ++j;
        runs << (i == j ? QString::number(dpis[i])
                        : QStringLiteral("%1 to %2").arg(dpis[i]).arg(dpis[j]));
        i = j + 1;
    }
    return runs.isEmpty() ? QStringLiteral("none") : runs.join(QStringLiteral(", "));
}

} // namespace
using settings::entries::kImageFolder;
using settings::entries::kImageFormat;

// CustomizeWindowHint with only the title and close hints leaves the dialog without minimise or
// maximise buttons.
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
    // Without auto-fill the white Window colour set above is not painted behind the controls.
    setAutoFillBackground(true);

    ComboFormat = new QComboBox(this);
    ComboFormat->setObjectName(QStringLiteral("ComboFormat"));
    ComboFormat->setEditable(false);
    for (const char* format : printing::kImageFormats)
        ComboFormat->addItem(QString::fromLatin1(format));

    NumericUpDownDPI = new QSpinBox(this);
    NumericUpDownDPI->setObjectName(QStringLiteral("NumericUpDownDPI"));
    NumericUpDownDPI->setRange(kImageDpi.lo, kImageDpi.hi);
    // A starting value only; Exporter_Image_Load, called at the end of the constructor, replaces
    // it with the stored one.
    NumericUpDownDPI->setValue(settings::defaultText(kImageDpi).toInt());

    // The image is the barcode shown, scaled to the resolution; its bars are whole pixels, so
    // a resolution may make the barcode a little narrower or wider than intended. Those that
    // keep it within 5 % of its size are offered first.
    const printing::ImageExportInput at96 = printing::exportInput(m_barcode, m_colour, 96);
    // The whole spin box range is searched, so the note can list true-to-size resolutions that the
    // usual list does not offer.
    const std::vector<int> trueToSize =
        printing::resolutionsTrueToSize(at96, kImageDpi.lo, kImageDpi.hi, kSizeTolerance);
    ComboResolutions = new QComboBox(this);
    ComboResolutions->setObjectName(QStringLiteral("ComboResolutions"));
    ComboResolutions->setEditable(false);
    // Index 0 is a prompt whose data is 0; the handler below ignores it and returns to it after
    // every pick, so the spin box alone holds the resolution.
    ComboResolutions->addItem(QStringLiteral("Choose..."), 0);
    // Usual resolutions outside the tolerance, with their bar width ratio, listed after the
    // true-to-size ones in the order of kUsualResolutions.
    std::vector<std::pair<int, double>> others;
    for (const int dpi : kUsualResolutions) {
        printing::ImageExportInput in = at96;
        in.dpi = dpi;
        const double ratio = printing::barWidthRatio(in);
        if (std::find(trueToSize.begin(), trueToSize.end(), dpi) != trueToSize.end())
            ComboResolutions->addItem(QStringLiteral("%1 DPI, true to size").arg(dpi), dpi);
        else
            others.emplace_back(dpi, ratio);
    }
    if (!others.empty())
        ComboResolutions->insertSeparator(ComboResolutions->count());
    // The label gives the deviation in whole percent: a ratio of 0.93 reads "7 % narrower", and
    // 1.12 reads "12 % wider".
    for (const auto& [dpi, ratio] : others)
        ComboResolutions->addItem(
            QStringLiteral("%1 DPI, %2 % %3")
                .arg(dpi)
                .arg(qRound(std::abs(ratio - 1) * 100))
                .arg(ratio < 1 ? QStringLiteral("narrower") : QStringLiteral("wider")),
            dpi);
    // activated fires only on a user's choice, so the setCurrentIndex(0) inside does not trigger
    // it again; the separator and the prompt carry no positive data and change nothing.
    connect(ComboResolutions, &QComboBox::activated, this, [this](int index) {
        if (const int dpi = ComboResolutions->itemData(index).toInt(); dpi > 0)
            NumericUpDownDPI->setValue(dpi);
        ComboResolutions->setCurrentIndex(0);
    });

    // A QR Code or Data Matrix image is its symbol alone: its size follows its modules.
    const auto sizeAt = [&at96](int dpi) {
        printing::ImageExportInput in = at96;
        in.dpi = dpi;
        // A matrix symbol's size comes from rendering its modules at that resolution; any other
        // barcode scales the displayed size of the 96 DPI input.
        return at96.isMatrix() ? printing::renderedImageSize(in)
                               : printing::exportImageSize(at96.displaySize, dpi);
    };
    const QSize size96 = sizeAt(96);
    const QSize size300 = sizeAt(300);
    // QString::arg fills the lowest-numbered placeholder left, not the first in the text, so the
    // six arg calls must stay in the order %1 to %6 even though %6 appears before %5.
    LabelTaille = new QLabel(
        QStringLiteral("The image is the barcode shown, scaled to the resolution: %1 x %2 "
                       "pixels at 96 DPI, %3 x %4 at 300 DPI. Its %6 are whole pixels, so at "
                       "some resolutions the barcode comes out narrower or wider than intended. "
                       "Within 5 % of its size: %5 DPI.")
            .arg(size96.width())
            .arg(size96.height())
            .arg(size300.width())
            .arg(size300.height())
            .arg(resolutionRanges(trueToSize))
            .arg(at96.isMatrix() ? QStringLiteral("modules") : QStringLiteral("bars")),
        this);
    LabelTaille->setObjectName(QStringLiteral("LabelTaille"));
    LabelTaille->setWordWrap(true);
    LabelTaille->setFixedWidth(kNoteWidth);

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

    // Rows 0 to 2 pair each label with its control, rows 3 and 4 span both columns, row 5 holds
    // the buttons, and row 6 holds the title-width spacer.
    auto* grid = new QGridLayout(this);
    grid->addWidget(formatLabel, 0, 0);
    grid->addWidget(ComboFormat, 0, 1);
    grid->addWidget(dpiLabel, 1, 0);
    grid->addWidget(NumericUpDownDPI, 1, 1);
    auto* suggestedLabel = new QLabel(QStringLiteral("Usual resolutions"), this);
    suggestedLabel->setBuddy(ComboResolutions);
    grid->addWidget(suggestedLabel, 2, 0);
    grid->addWidget(ComboResolutions, 2, 1);
    grid->addWidget(LabelTaille, 3, 0, 1, 2);
    grid->addWidget(CheckBoxOuvrirDossier, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ButtonAide);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 5, 0, 1, 2);
    // Wide enough for the window manager to show the whole title.
    grid->addItem(
        new QSpacerItem(
            platform::titleWidth(windowTitle(), QApplication::font("QMdiSubWindowTitleBar")), 0),
        6, 0, 1, 2);
    // With this constraint, the spacer in row 6 sets the dialog's minimum width, and the user
    // cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize); // a fixed-size dialog

    connect(Button1, &QPushButton::clicked, this, &Exporter_Image::Button1_Click);
    connect(Button2, &QPushButton::clicked, this, &Exporter_Image::Button2_Click);

    // Runs after every control exists, since it sets both the format list and the spin box.
    Exporter_Image_Load();
}

void Exporter_Image::Exporter_Image_Load() {
    // findText needs an exact match; a stored format that is not in the list, or an empty one,
    // selects the first format.
    const int format = ComboFormat->findText(settings::read(m_store, kImageFormat));
    ComboFormat->setCurrentIndex(format >= 0 ? format : 0);
    // QSpinBox clamps a value outside kImageDpi.lo to kImageDpi.hi to the nearest bound.
    NumericUpDownDPI->setValue(settings::readWhole(m_store, kImageDpi));
}

void Exporter_Image::Button1_Click() {
    const QString format = ComboFormat->currentText();
    const int dpi = NumericUpDownDPI->value();
    // The chooser starts at the stored folder joined with the file name proposed from the typed
    // code.
    const QString folder = settings::read(m_store, kImageFolder);
    // A chooser started on a file path opens its folder and proposes its name.
    const QString path = m_dialogs.saveFile(this, QStringLiteral("Save as..."),
                                            folder + QLatin1Char('/') +
                                                printing::proposedFileName(m_barcode.typedCode),
                                            QStringLiteral("Image (*.%1 )").arg(format), format);
    // An empty path means the chooser was cancelled: the dialog stays open and nothing is stored.
    if (path.isEmpty())
        return;

    const QFileInfo file(path);
    // The folder is stored before writing, so the next chooser opens there even if this write
    // fails.
    settings::write(m_store, kImageFolder, file.absolutePath());
    // The image is rendered afresh at the chosen resolution, not taken from the 96 DPI measure.
    const printing::ImageExportResult written = printing::exportBarcodeImage(
        printing::exportInput(m_barcode, m_colour, dpi), file.absoluteFilePath(), format);
    // The message names the full native path along with the system's reason.
    const QString title = QString::fromLatin1(product::kMessageTitle);
    if (!written) {
        // The system's reason alone ("Permission denied") does not say which file failed.
        m_dialogs.message(
            this, title,
            QStringLiteral("The image could not be saved as %1:\n%2")
                .arg(QDir::toNativeSeparators(file.absoluteFilePath()), written.errorText),
            platform::MessageIcon::Information);
        // A failed save closes the dialog without storing the format or resolution.
        reject();
        return;
    }
    // Format and resolution are stored only after a successful write, so the next dialog opens
    // with them selected.
    settings::write(m_store, kImageFormat, format);
    settings::write(m_store, kImageDpi, QString::number(dpi));
    m_dialogs.message(this, title, QStringLiteral("image saved successfully"),
                      platform::MessageIcon::Information);
    // Runs only when the box is ticked and a callback was given, and only after the success
    // message is closed.
    if (CheckBoxOuvrirDossier->isChecked() && m_showInFolder)
        m_showInFolder(file.absoluteFilePath());
    accept();
}

void Exporter_Image::Button2_Click() {
    reject();
}

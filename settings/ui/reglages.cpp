/*
 * Runs the settings dialog's window. The constructor sets up icons, lists, ranges and connections,
 * then fixes one size for the window. open selects a tab, runs loadStep, may restore a backup file
 * and shows the dialog modally. loadStep fills the controls from the store and the record with
 * DEMARRAGE raised, so the unit switch converts nothing while loading. state() and showState()
 * read and write the whole set of controls as a DialogState. Appliquer_Changements writes that
 * state back, and done() runs it on each close, with m_applying guarding against a nested run.
 */
#include "settings/ui/reglages.h"

#include "platform/app_folder.h"
#include "platform/dialogs.h"
#include "platform/product.h"
#include "settings/backup_file.h"
#include "settings/code_entry_link.h"
#include "settings/number_text.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QFileInfo>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <algorithm>

using namespace settings;
using settings_ui::LengthSpinBox;

namespace {

// Tool tips stay up for 20 seconds; the constructor gives this duration to each child that has a
// tip.
constexpr int kToolTipDurationMs = 20000;

// The help topics of the three tabs.
const char* const kHelpTopics[] = {"html/OptionsRéglages.htm", "html/OptionsImpression.htm",
                                   "html/OptionsPlanches.htm"};

// A picture of the application folder, or the style's own when it is missing.
QIcon picture(const QString& folder, const char* file, QStyle::StandardPixmap fallback,
              const QStyle* style) {
    const QString path = folder + QStringLiteral("/images/") + QLatin1String(file);
    if (QFileInfo::exists(path))
        return QIcon(path);
    return style->standardIcon(fallback);
}

// Names a length with its unit: ("Width", true) gives "Width (Inch)" and ("Width", false) gives
// "Width (cm)".
QString unitCaption(const char* what, bool inches) {
    return QStringLiteral("%1 (%2)").arg(QLatin1String(what),
                                         QLatin1String(inches ? "Inch" : "cm"));
}

} // namespace

// Record, store, dialogs and link are held as references, so those objects must outlive the
// dialog.
Reglages::Reglages(SettingsRecord& record, SettingsStore& store, platform::Dialogs& dialogs,
                   settings::CodeEntryLink& link, std::function<platform::Printers()> listPrinters,
                   const QString& appFolder, QWidget* parent)
    : QDialog(parent), m_record(record), m_store(store), m_dialogs(dialogs), m_link(link),
      m_listPrinters(std::move(listPrinters)) {
    setupUi(this);
    // An empty appFolder means the application's own folder, so the pictures come from there.
    setUpControls(appFolder.isEmpty() ? platform::applicationFolder() : appFolder);
}

Reglages::~Reglages() = default;

// Tab numbers out of range are clamped: -1 gives the first topic and 5 gives the third. The topic
// names hold non-ASCII letters, hence fromUtf8.
QString Reglages::helpTopic(int tab) {
    return QString::fromUtf8(kHelpTopics[std::clamp(tab, 0, int(std::size(kHelpTopics)) - 1)]);
}

void Reglages::setUpControls(const QString& appFolder) {
    // CustomizeWindowHint with only the title and close hints leaves a title bar with a close
    // button and nothing else.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // SetFixedSize holds the dialog at its layout's size hint while fixSize measures; fixSize then
    // swaps it for an explicit fixed size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(QStringLiteral("floralwhite")));
    setPalette(p);
    // Without autoFillBackground, the palette's Window colour would not be painted behind the
    // controls.
    setAutoFillBackground(true);

    ToolStripSaveOptions->setIcon(
        picture(appFolder, "save.png", QStyle::SP_DialogSaveButton, style()));
    ToolStripOpenOptions->setIcon(
        picture(appFolder, "open.png", QStyle::SP_DialogOpenButton, style()));
    ButtonAide->setIcon(picture(appFolder, "help.png", QStyle::SP_DialogHelpButton, style()));
    // One 20-pixel picture serves both information labels.
    const QPixmap info =
        picture(appFolder, "info.png", QStyle::SP_MessageBoxInformation, style()).pixmap(20);
    PictureInfoCadre->setPixmap(info);
    PictureInfoCadre->setToolTip(QStringLiteral(
        "The frame around the barcode is automatically calculated according to the barcode to be "
        "printed (default value: 100%) but it is possible to modify its nominal size here"));
    PictureInfoColonnes->setPixmap(info);
    PictureInfoColonnes->setToolTip(QStringLiteral(
        "The number of columns is automatically calculated based on page size and barcode size."));
    PicturePortrait->setPixmap(
        picture(appFolder, "portrait.png", QStyle::SP_FileIcon, style()).pixmap(32));
    PicturePaysage->setPixmap(
        picture(appFolder, "landscape.png", QStyle::SP_FileIcon, style()).pixmap(32));
    // RetainSizeWhenHidden keeps the space of the hidden orientation picture, so switching
    // portrait and landscape does not shift the layout.
    for (QLabel* picture : {PicturePortrait, PicturePaysage}) {
        QSizePolicy policy = picture->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        picture->setSizePolicy(policy);
    }

    for (const char* caption : kSizeCaptions)
        ComboTaille->addItem(QString::fromLatin1(caption));
    for (const char* caption : kQualityCaptions)
        ComboPrintResolution->addItem(QString::fromLatin1(caption));
    // Nothing chosen until the load step chooses.
    ComboTaille->setCurrentIndex(-1);
    ComboPrintResolution->setCurrentIndex(-1);
    // Both label-count spinners share one range; the frame percentages and the column count take
    // their own limits from controls.
    ListNbCodeBarres->setRange(controls::kLabelCount.lo, controls::kLabelCount.hi);
    NumericNbEtiquettes->setRange(controls::kLabelCount.lo, controls::kLabelCount.hi);
    NumericCoefCadreX->setRange(controls::kFrameWidth.lo, controls::kFrameWidth.hi);
    NumericCoefCadreY->setRange(controls::kFrameHeight.lo, controls::kFrameHeight.hi);
    ListNbColonnes->setRange(controls::kColumns.lo, controls::kColumns.hi);
    // The vertical spacing slider moves 25 per page step; the other sliders move 1.
    pairSlider(TrackBarEspaceVertical, NumericEspaceVertical, controls::kRowSpacing, 25);
    pairSlider(TrackBarEspaceTitre, NumericEspaceTitre, controls::kTitlePosition, 1);
    pairSlider(TrackBarComment, NumericComment, controls::kCommentPosition, 1);
    pairSlider(TrackBarDecalVertical, NumericDecalVertical, controls::kVerticalCentring, 1);
    pairSlider(TrackBarDecalHorizontal, NumericDecalHorizontal, controls::kHorizontalCentring, 1);

    setUpPrintingTab();
    setUpLabelSheetsTab();
    setUpDrawingChoices();

    // These connections come after the lists and ranges are filled, so the filling runs none of
    // these handlers.
    connect(RbInches, &QRadioButton::toggled, this, &Reglages::unitToggled);
    connect(CheckBoxLimiter, &QCheckBox::toggled, this, &Reglages::CheckBoxLimiter_CheckedChanged);
    connect(RadioButtonPortrait, &QRadioButton::toggled, this, &Reglages::showOrientationPictures);
    connect(ButtonFermer, &QPushButton::clicked, this, &QDialog::accept);
    connect(ButtonApercu, &QPushButton::clicked, this, &Reglages::ButtonApercu_Click);
    connect(ButtonCalibrer, &QPushButton::clicked, this, &Reglages::ButtonCalibrer_Click);
    connect(ButtonParDefaut, &QPushButton::clicked, this, &Reglages::ButtonParDefaut_Click);
    connect(ButtonAppliquerReglages, &QPushButton::clicked, this,
            &Reglages::ButtonAppliquerReglages_Click);
    connect(ButtonAide, &QToolButton::clicked, this, &Reglages::ButtonAide_Click);
    // The Label Sheets tab's own help button always opens that tab's topic, whatever tab is
    // current.
    connect(ButtonAidePlanches, &QPushButton::clicked, this, [this] { showHelp(TabLabelSheets); });
    connect(ToolStripSaveOptions, &QToolButton::clicked, this, &Reglages::SaveOptions_Click);
    connect(ToolStripOpenOptions, &QToolButton::clicked, this, &Reglages::OpenOptions_Click);
    connect(ButtonPoliceTitre, &QPushButton::clicked, this, &Reglages::ButtonPoliceTitre_Click);
    connect(ButtonPoliceCommentaire, &QPushButton::clicked, this,
            &Reglages::ButtonPoliceCommentaire_Click);

    // This runs after every set-up step, so tips added by the tab set-ups also get the longer
    // duration.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->toolTip().isEmpty())
            w->setToolTipDuration(kToolTipDurationMs);
    }
    // Starts in centimetres, with the orientation pictures matching the radio buttons; loadStep
    // later shows the stored unit.
    showUnit(false);
    showOrientationPictures();
    // fixSize measures the finished controls, so it runs last.
    fixSize();
}

void Reglages::fixSize() {
    // The tabs' stack is as large as its largest page already; the Label Sheets tab shows
    // one format's group at a time. The text previews keep the size of their text at the
    // largest font the dialog shows them in; a larger one chosen is cut at their edges.
    QGroupBox* groups[] = {GroupBoxA4, GroupBoxA5, GroupBoxUS, GroupBoxRouleau};
    // Records which format groups are visible, so they can be put back after each one is measured
    // alone.
    std::array<bool, std::size(groups)> shown{};
    for (size_t i = 0; i < std::size(groups); ++i)
        shown[i] = !groups[i]->isHidden();
    QSize previewSize;
    // Each preview is measured at kPreviewCapPoints and its own font is then put back. The larger
    // of the two sizes is fixed on both previews.
    for (QLabel* preview : {LabelPreviewTitre, LabelPreviewCommentaire}) {
        const QFont font = preview->font();
        QFont large = font;
        large.setPointSizeF(kPreviewCapPoints);
        preview->setFont(large);
        previewSize =
            previewSize.expandedTo(preview->sizeHint().expandedTo(preview->minimumSize()));
        preview->setFont(font);
    }
    LabelPreviewTitre->setFixedSize(previewSize);
    LabelPreviewCommentaire->setFixedSize(previewSize);
    QSize largest;
    // Shows one group at a time and activates the layout so that totalSizeHint reflects it. The
    // width and height kept are the largest over the four groups, and may come from different
    // ones.
    for (QGroupBox* group : groups) {
        for (QGroupBox* other : groups)
            other->setVisible(other == group);
        layout()->activate();
        largest = largest.expandedTo(layout()->totalSizeHint());
    }
    for (size_t i = 0; i < std::size(groups); ++i)
        groups[i]->setVisible(shown[i]);
    // The layout's constraint is dropped so that the dialog's own fixed size is what holds it.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(largest);
}

// A slider and its spinner: the same range, each following the other.
void Reglages::pairSlider(QSlider* slider, QSpinBox* spinner, const ControlRange& range,
                          int pageStep) {
    slider->setRange(range.lo, range.hi);
    spinner->setRange(range.lo, range.hi);
    slider->setPageStep(pageStep);
    // The range gets ten ticks, at least one step apart: 0..250 ticks every 25, and 0..5 every 1.
    slider->setTickInterval(std::max(1, (range.hi - range.lo) / 10));
    // The two connections feed each other, but setValue with the value already held emits nothing,
    // so the echo stops after one step.
    connect(slider, &QSlider::valueChanged, spinner, &QSpinBox::setValue);
    connect(spinner, &QSpinBox::valueChanged, slider, &QSlider::setValue);
}

// loadStep runs before any backup is restored, so the backup's values win over the stored ones.
// The exec call returns only after done() has applied the state.
void Reglages::open(int tab, const QString& backupFile) {
    TabControl1->setCurrentIndex(tab);
    loadStep();
    if (!backupFile.isEmpty())
        restoreBackupFile(backupFile);
    m_dialogs.exec(*this);
}

void Reglages::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A box over a dialog not shown yet would be placed where the dialog had been.
    if (m_qualityRejected)
        QTimer::singleShot(0, this, [this] {
            // Checked again when the queued call runs, because the dialog may have closed or the
            // flag may already have been cleared.
            if (!m_qualityRejected || !isVisible())
                return;
            m_qualityRejected = false;
            m_dialogs.message(this, QString(), QStringLiteral("Incorrect resolution value"),
                              platform::MessageIcon::None);
        });
}

void Reglages::loadStep() {
    DEMARRAGE = true;
    // The printer list is read only while the combo is empty, that is on the first load;
    // settings::loadStep is told whether this is that load.
    const bool listPrinters = cboPrinter->count() == 0;
    if (listPrinters) {
        // Listed once: later showings keep the list and its selection.
        const QSignalBlocker quiet(cboPrinter);
        cboPrinter->addItems(m_listPrinters().names);
    }
    const LoadOutcome loaded =
        settings::loadStep(m_store, m_record, state(), printerNames(), listPrinters, m_locale);
    // If the dialog is already visible the message shows at once; otherwise the flag waits for
    // showEvent.
    m_qualityRejected = loaded.qualityRejected;
    if (m_qualityRejected && isVisible()) {
        m_qualityRejected = false;
        m_dialogs.message(this, QString(), QStringLiteral("Incorrect resolution value"),
                          platform::MessageIcon::None);
    }
    showState(loaded.state);
    showColours();
    showFontPreviews(true);
    // The preset marks, outlines, link domain and drawing choices are read from the store after
    // the state, the colours and the previews are shown.
    const StoredChoice choice = readBackChoice(m_store);
    if (choice.selectRoll)
        FormatSelectors[size_t(PaperFormatId::Roll)]->setChecked(true);
    markPreset(choice.marked);
    CheckBoxContours->setChecked(settings::outlinesShown(m_store));
    TxtDomaineLien->setText(settings::read(m_store, settings::entries::kLinkDomain));
    showDrawingChoices(settings::contentTurn(m_store), settings::pdfDotsPerInch(m_store));
    ButtonAppliquerReglages->setEnabled(false);
    // DEMARRAGE falls only after every control is set, so handlers reached while loading still see
    // it raised.
    DEMARRAGE = false;
}

DialogState Reglages::state() const {
    DialogState s;
    DialogValues& v = s.values;
    v.sizeIndex = ComboTaille->currentIndex();
    v.labelCount = ListNbCodeBarres->value();
    v.limitColumns = CheckBoxLimiter->isChecked();
    // isEnabledTo(this) ignores whether the dialog itself is enabled; the const_cast only supplies
    // the dialog as the ancestor.
    s.columnsEnabled = ListNbColonnes->isEnabledTo(const_cast<Reglages*>(this));
    v.columnCount = ListNbColonnes->value();
    v.frame = CheckBoxCadre->isChecked();
    v.frameWidthPercent = NumericCoefCadreX->value();
    v.frameHeightPercent = NumericCoefCadreY->value();
    // Portrait is anything but a checked landscape button, so a state with neither button checked
    // reads as portrait.
    v.portrait = !RadioButtonPaysage->isChecked();
    v.pageHeight = ListHauteurPage->value();
    v.pageWidth = ListLargeurPage->value();
    v.inches = RbInches->isChecked();
    // With no current printer the name is empty rather than the combo's text.
    v.printer = cboPrinter->currentIndex() >= 0 ? cboPrinter->currentText() : QString();
    v.qualityIndex = ComboPrintResolution->currentIndex();
    v.rowSpacing = TrackBarEspaceVertical->value();
    v.titlePosition = TrackBarEspaceTitre->value();
    v.commentPosition = TrackBarComment->value();
    v.verticalCentring = TrackBarDecalVertical->value();
    v.horizontalCentring = TrackBarDecalHorizontal->value();
    // The stock has no control of its own; it is the m_stock that showState last set.
    v.stock = m_stock;
    s.roll = {NumericLargeurEtiquette->value(), NumericHauteurEtiquette->value(),
              NumericNbEtiquettes->value()};
    return s;
}

void Reglages::showState(const DialogState& s) {
    // The caller's DEMARRAGE is saved and put back, so a loadStep that calls this stays in loading
    // mode afterwards.
    const bool loading = DEMARRAGE;
    DEMARRAGE = true; // nothing shown here is converted
    const DialogValues& v = s.values;
    ComboTaille->setCurrentIndex(v.sizeIndex);
    ListNbCodeBarres->setValue(v.labelCount);
    {
        // Blocked so that its handler does not replace the column count with defaultColumns(); the
        // count is set just below.
        const QSignalBlocker quiet(CheckBoxLimiter);
        CheckBoxLimiter->setChecked(v.limitColumns);
    }
    ListNbColonnes->setEnabled(s.columnsEnabled);
    ListNbColonnes->setValue(v.columnCount);
    CheckBoxCadre->setChecked(v.frame);
    NumericCoefCadreX->setValue(v.frameWidthPercent);
    NumericCoefCadreY->setValue(v.frameHeightPercent);
    (v.portrait ? RadioButtonPortrait : RadioButtonPaysage)->setChecked(true);
    // The unit and its limits are set before the lengths, so the lengths are clamped to the new
    // unit's range and not the old one.
    showUnit(v.inches);
    ListLargeurPage->setValue(v.pageWidth);
    ListHauteurPage->setValue(v.pageHeight);
    NumericLargeurEtiquette->setValue(s.roll.width);
    NumericHauteurEtiquette->setValue(s.roll.height);
    NumericNbEtiquettes->setValue(s.roll.count);
    // An empty name, or a printer no longer listed (findText gives -1), leaves no printer
    // selected.
    cboPrinter->setCurrentIndex(v.printer.isEmpty() ? -1 : cboPrinter->findText(v.printer));
    ComboPrintResolution->setCurrentIndex(v.qualityIndex);
    TrackBarEspaceVertical->setValue(v.rowSpacing);
    TrackBarEspaceTitre->setValue(v.titlePosition);
    TrackBarComment->setValue(v.commentPosition);
    TrackBarDecalVertical->setValue(v.verticalCentring);
    TrackBarDecalHorizontal->setValue(v.horizontalCentring);
    showOrientationPictures();
    m_stock = v.stock;
    showStock();
    DEMARRAGE = loading;
}

// The unit option, the page and roll spinners' limits and the captions that name the unit.
void Reglages::showUnit(bool inches) {
    {
        // Blocked so that checking the button here does not run unitToggled and convert the
        // lengths a second time.
        const QSignalBlocker quiet(RbInches);
        (inches ? RbInches : RBcm)->setChecked(true);
    }
    const LengthRange limits = pageLimits(inches);
    // The page and roll lengths share the unit's page limits.
    for (LengthSpinBox* length :
         {ListLargeurPage, ListHauteurPage, NumericLargeurEtiquette, NumericHauteurEtiquette})
        length->setRange(limits.lo, limits.hi);
    for (QLabel* caption : {LabelLargeurPage, LabelLargeurEtiquette})
        caption->setText(unitCaption("Width", inches));
    for (QLabel* caption : {LabelHauteurPage, LabelHauteurEtiquette})
        caption->setText(unitCaption("Height", inches));
}

void Reglages::unitToggled(bool toInches) {
    // Nothing is converted while loading or restoring.
    if (DEMARRAGE)
        return;
    // The state is read in the old unit, marked with it, converted by switchUnit and shown. The
    // record's INCHES flag follows at once.
    DialogState s = state();
    s.values.inches = !toInches; // the controls still hold the old unit's lengths
    m_record.INCHES = toInches;
    switchUnit(s, toInches);
    showState(s);
}

void Reglages::showOrientationPictures() {
    PicturePortrait->setVisible(RadioButtonPortrait->isChecked());
    PicturePaysage->setVisible(RadioButtonPaysage->isChecked());
}

// Checking the box enables the column count and resets it to defaultColumns(); unchecking only
// disables it and keeps the value.
void Reglages::CheckBoxLimiter_CheckedChanged(bool checked) {
    ListNbColonnes->setEnabled(checked);
    if (checked)
        ListNbColonnes->setValue(defaultColumns());
}

void Reglages::Appliquer_Changements() {
    // The state is read before anything is written, so what is written is exactly what the
    // controls show.
    const DialogState s = state();
    // Written once changed: a store that never had it keeps to the default.
    if (CheckBoxContours->isChecked() != settings::outlinesShown(m_store))
        settings::write(m_store, settings::entries::kOutlines,
                        CheckBoxContours->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    // The link domain and the drawing choices go to their own store entries before the record is
    // applied.
    applyLinkDomain();
    storeDrawingChoices();
    const platform::FileWriteResult stored =
        settings::Appliquer_Changements(m_record, m_store, s.values, m_locale);
    // The unit captions and limits are shown again for the unit just applied.
    showUnit(s.values.inches);
    // The main window is told after every apply, even one whose store write failed.
    m_link.settingsApplied();
    // The settings hold for this session; the user learns they will not outlive it.
    if (!stored)
        message(stored.errorText);
}

void Reglages::done(int result) {
    // No Cancel: every way of closing applies what the dialog shows.
    if (!m_applying) {
        m_applying = true;
        Appliquer_Changements();
        m_applying = false;
    }
    QDialog::done(result);
}

void Reglages::ButtonApercu_Click() {
    // Preview applies first, so it uses the dialog's current state.
    Appliquer_Changements();
    previewWithStandIns(m_link);
}

void Reglages::ButtonParDefaut_Click() {
    // Only after the user confirms are the factory values put into the record and into a copy of
    // the state. The outline box, link domain and drawing choices are reset in the controls and
    // written only by the next apply.
    if (!m_dialogs.question(this, QStringLiteral("Restore the default values."),
                            QStringLiteral("Do you want to restore the default values? ")))
        return;
    DialogState s = state();
    restoreFactorySettings(s, m_record);
    CheckBoxContours->setChecked(false);
    TxtDomaineLien->setText(settings::defaultText(settings::entries::kLinkDomain));
    // kTurnAuto and 0 show as "Automatic" and "Any".
    showDrawingChoices(printing::LabelStyle::kTurnAuto, 0);
    showState(s);
    showColours();
    showFontPreviews(true);
    m_link.settingsApplied();
}

namespace {

// The turns the Label Sheets tab offers, in its list's order.
constexpr int kTurns[] = {printing::LabelStyle::kTurnAuto, 0, 90, 180, 270};

} // namespace

void Reglages::setUpDrawingChoices() {
    // The captions follow kTurns's order. Each PDF resolution is stored as its item's data, with 0
    // shown as "Any".
    ComboTurnContent->addItems({QStringLiteral("Automatic"), QStringLiteral("None"),
                                QStringLiteral("90° clockwise"), QStringLiteral("180°"),
                                QStringLiteral("90° counter-clockwise")});
    for (int dpi : settings::kPdfDpiChoices)
        ComboPdfResolution->addItem(
            dpi == 0 ? QStringLiteral("Any") : QStringLiteral("%1 dpi").arg(dpi), dpi);
}

void Reglages::showDrawingChoices(int turn, int pdfDotsPerInch) {
    // A turn not in kTurns shows as Automatic at index 0; a turn of 180 is found at index 3.
    const int* found = std::find(std::begin(kTurns), std::end(kTurns), turn);
    ComboTurnContent->setCurrentIndex(found == std::end(kTurns) ? 0 : int(found - kTurns));
    // A resolution the list does not offer (set by hand in the settings file) is shown too.
    int index = ComboPdfResolution->findData(pdfDotsPerInch);
    // The added item stays for the dialog's life, so a later load finds it by its data.
    if (index < 0) {
        ComboPdfResolution->addItem(QStringLiteral("%1 dpi").arg(pdfDotsPerInch), pdfDotsPerInch);
        index = ComboPdfResolution->count() - 1;
    }
    ComboPdfResolution->setCurrentIndex(index);
}

void Reglages::storeDrawingChoices() {
    // An index out of range is clamped, so -1 (nothing chosen) gives kTurnAuto.
    const int turn =
        kTurns[std::clamp(ComboTurnContent->currentIndex(), 0, int(std::size(kTurns)) - 1)];
    // Each value is written only when it differs from the store's reading, so an unchanged default
    // creates no entry.
    if (turn != settings::contentTurn(m_store))
        settings::write(m_store, settings::entries::kContentTurn, settings::turnText(turn));
    // With nothing selected, currentData is invalid and toInt gives 0.
    const int dpi = ComboPdfResolution->currentData().toInt();
    if (dpi != settings::pdfDotsPerInch(m_store))
        settings::write(m_store, settings::entries::kPdfDpi, QString::number(dpi));
}

void Reglages::ButtonAide_Click() {
    // The main help button follows the tab currently shown.
    showHelp(TabControl1->currentIndex());
}

// Every help button of the dialog opens the help here, on the topic of a tab.
void Reglages::showHelp(int tab) {
    m_link.openHelp(helpTopic(tab));
}

void Reglages::message(const QString& text) {
    m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle), text,
                      platform::MessageIcon::Information);
}

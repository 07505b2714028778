// The settings dialog's "Label sheets" tab: its format selectors and preset buttons, the
// paper format shown, its presets and "Apply settings".

#include "settings/ui/reglages.h"

#include "settings/presets.h"
#include "settings/ui/stock_chooser.h"

#include <QButtonGroup>

using namespace settings;

namespace {

// Works on a copy of the widget's font so its family and size are kept and only the weight
// changes.
void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

// A format's index in kPaperFormats, its PaperFormatId value and its place in the groups array are
// used as the same number, so the groups array must list A4, A5, US and roll in the table's order.
void Reglages::setUpLabelSheetsTab() {
    // One selector per paper format, one button per preset, from the presets' table.
    auto* formats = new QButtonGroup(this);
    QGroupBox* groups[] = {GroupBoxA4, GroupBoxA5, GroupBoxUS, GroupBoxRouleau};
    for (size_t i = 0; i < kPaperFormats.size(); ++i) {
        const PaperFormat& f = kPaperFormats[i];
        auto* selector = new QRadioButton(QString::fromLatin1(f.caption), GroupBoxFormat);
        selector->setObjectName(QStringLiteral("RadioButton") + QLatin1String(f.code));
        GroupBoxFormat->layout()->addWidget(selector);
        // The single button group makes the format selectors exclusive: checking one unchecks the
        // others, which also sends toggled(false) to the old one.
        formats->addButton(selector);
        FormatSelectors[i] = selector;
        connect(selector, &QRadioButton::toggled, this,
                [this, i](bool checked) { formatToggled(int(i), checked); });
    }
    static_cast<QBoxLayout*>(GroupBoxFormat->layout())->addStretch();
    // One exclusive group per format, created with its first preset; a format with no preset
    // buttons gets no group.
    std::array<QButtonGroup*, kPaperFormats.size()> presetGroups{};
    for (size_t i = 0; i < kPresets.size(); ++i) {
        const Preset& preset = kPresets[i];
        if (preset.format == PaperFormatId::Roll)
            continue; // the roll's group holds its label size instead
        const auto f = size_t(preset.format);
        auto* button = new QRadioButton(presetCaption(preset), groups[f]);
        button->setObjectName(QStringLiteral("RadioButton") + QLatin1String(preset.code));
        groups[f]->layout()->addWidget(button);
        if (!presetGroups[f])
            presetGroups[f] = new QButtonGroup(this);
        presetGroups[f]->addButton(button);
        // Roll presets get no button here, and selectedPreset and markPreset allow for that by
        // checking each entry for null.
        PresetButtons[i] = button;
        connect(button, &QRadioButton::toggled, this,
                [this, i](bool checked) { presetToggled(int(i), checked); });
    }
    FormatSelectors[size_t(PaperFormatId::A4)]->setChecked(true);
    // The explicit call runs formatToggled even if setChecked sent no toggled signal, so the
    // groups' visibility and the Apply button are set at startup.
    formatToggled(int(PaperFormatId::A4), true);
    // A roll value changed by hand or by a conversion asks for "Apply settings" again.
    connect(NumericLargeurEtiquette, &QDoubleSpinBox::valueChanged, this,
            [this] { ButtonAppliquerReglages->setEnabled(true); });
    connect(NumericHauteurEtiquette, &QDoubleSpinBox::valueChanged, this,
            [this] { ButtonAppliquerReglages->setEnabled(true); });
    connect(NumericNbEtiquettes, &QSpinBox::valueChanged, this,
            [this] { ButtonAppliquerReglages->setEnabled(true); });
    // Disabled after formatToggled, which may have enabled it, so the tab opens with nothing to
    // apply.
    ButtonAppliquerReglages->setEnabled(false);
    setUpStock();
}

// The first checked selector gives the format; with none checked the answer is A4.
PaperFormatId Reglages::shownFormat() const {
    for (size_t i = 0; i < FormatSelectors.size(); ++i) {
        if (FormatSelectors[i]->isChecked())
            return kPaperFormats[i].id;
    }
    return PaperFormatId::A4;
}

// Null when no preset of that format is checked; always null for the roll, whose presets have no
// buttons.
const Preset* Reglages::selectedPreset(PaperFormatId format) const {
    for (size_t i = 0; i < kPresets.size(); ++i) {
        if (kPresets[i].format == format && PresetButtons[i] && PresetButtons[i]->isChecked())
            return &kPresets[i];
    }
    return nullptr;
}

// A null preset, or a roll preset, checks nothing; checking a button unchecks the others of its
// group and runs presetToggled through the toggled connection.
void Reglages::markPreset(const Preset* preset) {
    for (size_t i = 0; i < kPresets.size(); ++i) {
        if (&kPresets[i] == preset && PresetButtons[i])
            PresetButtons[i]->setChecked(true);
    }
}

// A format selector: its group shows, its caption turns bold; the roll starts from its
// default label; "Apply settings" follows the format shown.
void Reglages::formatToggled(int format, bool checked) {
    const PaperFormat& f = kPaperFormats[size_t(format)];
    // Runs for the selector being unchecked too, so the old format's caption loses its bold.
    setBold(FormatSelectors[size_t(format)], checked);
    if (checked) {
        QGroupBox* groups[] = {GroupBoxA4, GroupBoxA5, GroupBoxUS, GroupBoxRouleau};
        for (size_t i = 0; i < std::size(groups); ++i)
            groups[i]->setVisible(int(i) == format);
        // The roll's label is reduced against the current page height and units, and the result
        // goes into the two roll spin boxes, whose valueChanged connections enable Apply when the
        // value changes.
        if (f.id == PaperFormatId::Roll) {
            DialogState s = state();
            ReduireEtiquette(s.roll, s.values.pageHeight, s.values.inches);
            NumericLargeurEtiquette->setValue(s.roll.width);
            NumericHauteurEtiquette->setValue(s.roll.height);
        }
    }
    // Recomputed on every toggle: the roll can always be applied, a sheet format only once one of
    // its presets is checked.
    const PaperFormatId shown = shownFormat();
    ButtonAppliquerReglages->setEnabled(shown == PaperFormatId::Roll ||
                                        selectedPreset(shown) != nullptr);
}

void Reglages::presetToggled(int preset, bool checked) {
    // The A5 sheet's one preset keeps its regular type.
    if (kPresets[size_t(preset)].format != PaperFormatId::A5)
        setBold(PresetButtons[size_t(preset)], checked);
    // Any toggle, even the unchecking of the previous preset, enables Apply.
    ButtonAppliquerReglages->setEnabled(true);
}

// The preset is null for the roll; the choice is applied to a copy of the state, remembered in the
// store, then shown, and Apply stays disabled until the next change.
void Reglages::ButtonAppliquerReglages_Click() {
    DialogState s = state();
    const PaperFormatId format = shownFormat();
    const Preset* preset = selectedPreset(format);
    applyFormat(s, format, preset);
    rememberChoice(m_store, format, preset);
    showState(s);
    ButtonAppliquerReglages->setEnabled(false);
}

void Reglages::setUpStock() {
    connect(ButtonChoisirPlanche, &QPushButton::clicked, this,
            &Reglages::ButtonChoisirPlanche_Click);
    connect(ButtonPlanchePerso, &QPushButton::clicked, this, &Reglages::ButtonPlanchePerso_Click);
    // The user's own change of the layout on the Settings tab: the computed grid again.
    for (QSpinBox* box :
         {static_cast<QSpinBox*>(NumericCoefCadreX), static_cast<QSpinBox*>(NumericCoefCadreY),
          static_cast<QSpinBox*>(ListNbColonnes)})
        connect(box, &QSpinBox::valueChanged, this, &Reglages::layoutEdited);
    // The sliders and the page and limit controls below count as layout edits too.
    for (QSlider* slider : {TrackBarEspaceVertical, TrackBarEspaceTitre, TrackBarComment,
                            TrackBarDecalVertical, TrackBarDecalHorizontal})
        connect(slider, &QSlider::valueChanged, this, &Reglages::layoutEdited);
    for (QDoubleSpinBox* box : {static_cast<QDoubleSpinBox*>(ListLargeurPage),
                                static_cast<QDoubleSpinBox*>(ListHauteurPage)})
        connect(box, &QDoubleSpinBox::valueChanged, this, &Reglages::layoutEdited);
    connect(CheckBoxLimiter, &QCheckBox::toggled, this, &Reglages::layoutEdited);
    connect(RadioButtonPortrait, &QRadioButton::toggled, this, &Reglages::layoutEdited);
    showStock();
}

// Ignored while the dialog starts up and when no stock is chosen; otherwise any hand-made layout
// change drops the chosen stock back to none and updates its caption.
void Reglages::layoutEdited() {
    if (DEMARRAGE || m_stock.isNone())
        return;
    m_stock = {};
    showStock();
}

void Reglages::showStock() {
    const printing::ResolvedStock resolved = printing::resolveStock(m_stock, 0, 0);
    const std::optional<printing::LabelStock>& stock = resolved.stock;
    // Checked in this order: a stock that cannot be resolved, then no stock, then a roll, then a
    // sheet with its name and summary.
    if (!resolved.ok()) {
        LabelPlanche->setText(resolved.reason + QStringLiteral(". Choose another stock."));
        return;
    }
    if (!stock) {
        LabelPlanche->setText(
            QStringLiteral("None: the labels are laid out from the Settings tab."));
        return;
    }
    if (stock->roll) {
        LabelPlanche->setText(
            QStringLiteral("Roll of labels: one label a page, the size of the roll's label."));
        return;
    }
    LabelPlanche->setText(QStringLiteral("%1 (%2): every label lands on the product's label.")
                              .arg(stock->name(), stock->summary()));
}

// The stock's figures are written into a copy of the dialog's values, then shown in the controls.
void Reglages::useStock(const printing::LabelStock& stock, const printing::StockChoice& choice) {
    DialogState s = state();
    applyStock(s.values, stock, choice);
    showState(s);
}

// The chooser starts from the installed catalogue, the custom sheets kept in the store and the
// current choice.
void Reglages::ButtonChoisirPlanche_Click() {
    settings_ui::StockChooser chooser(printing::StockCatalogue::installed(), customStock(m_store),
                                      m_stock, this);
    if (chooser.exec() != QDialog::Accepted)
        return;
    // On acceptance the chooser's custom sheets are kept even when no product is selected; a
    // cancelled chooser keeps nothing it added.
    keepCustomStock(m_store, chooser.customSheets());
    if (const std::optional<printing::LabelStock> stock = chooser.chosen())
        useStock(*stock, chooser.chosenChoice());
}

void Reglages::ButtonPlanchePerso_Click() {
    settings_ui::CustomSheetDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const printing::LabelStock sheet = dialog.stock();
    std::vector<printing::LabelStock> kept = customStock(m_store);
    // A sheet with the same id replaces the one kept before, and the newest sheet goes first in
    // the list.
    std::erase_if(kept, [&](const printing::LabelStock& s) { return s.id == sheet.id; });
    kept.insert(kept.begin(), sheet);
    keepCustomStock(m_store, kept);
    // The choice for the new sheet is picked against the installed catalogue, as the chooser does
    // for its own entries.
    useStock(sheet, printing::StockChoice::picked(sheet, printing::StockCatalogue::installed()));
}

// The settings dialog's "Label sheets" tab: the paper format shown, its presets and
// "Apply settings".

#include "settings/ui/reglages.h"

#include "settings/presets.h"

using namespace settings;

namespace {

void setBold(QWidget* w, bool bold) {
    QFont f = w->font();
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

PaperFormatId Reglages::shownFormat() const {
    for (size_t i = 0; i < FormatSelectors.size(); ++i) {
        if (FormatSelectors[i]->isChecked())
            return kPaperFormats[i].id;
    }
    return PaperFormatId::A4;
}

const Preset* Reglages::selectedPreset(PaperFormatId format) const {
    for (size_t i = 0; i < kPresets.size(); ++i) {
        if (kPresets[i].format == format && PresetButtons[i] && PresetButtons[i]->isChecked())
            return &kPresets[i];
    }
    return nullptr;
}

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
    setBold(FormatSelectors[size_t(format)], checked);
    if (checked) {
        QGroupBox* groups[] = {GroupBoxA4, GroupBoxA5, GroupBoxUS, GroupBoxRouleau};
        for (size_t i = 0; i < std::size(groups); ++i)
            groups[i]->setVisible(int(i) == format);
        if (f.id == PaperFormatId::Roll) {
            DialogState s = state();
            ReduireEtiquette(s.roll, s.values.pageHeight, s.values.inches);
            NumericLargeurEtiquette->setValue(s.roll.width);
            NumericHauteurEtiquette->setValue(s.roll.height);
        }
    }
    const PaperFormatId shown = shownFormat();
    ButtonAppliquerReglages->setEnabled(shown == PaperFormatId::Roll ||
                                        selectedPreset(shown) != nullptr);
}

void Reglages::presetToggled(int preset, bool checked) {
    // The A5 sheet's one preset keeps its regular type.
    if (kPresets[size_t(preset)].format != PaperFormatId::A5)
        setBold(PresetButtons[size_t(preset)], checked);
    ButtonAppliquerReglages->setEnabled(true);
}

void Reglages::ButtonAppliquerReglages_Click() {
    DialogState s = state();
    const PaperFormatId format = shownFormat();
    const Preset* preset = selectedPreset(format);
    applyFormat(s, format, preset);
    rememberChoice(m_store, format, preset);
    showState(s);
    ButtonAppliquerReglages->setEnabled(false);
}

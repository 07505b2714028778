#pragma once
// Reglages, the settings dialog: the one place where the user edits the settings record.
// Three tabs ("Settings", "Printing", "Label Sheets"), a tool strip for backup files and a
// row of buttons. There is no Cancel: however the dialog closes, its state is applied to
// the record and the store. The window only reads and writes its controls; the rules are
// the widget-free units of settings/ (dialog_rules, presets, backup_file).

#include "platform/printers.h"
#include "settings/dialog_rules.h"
#include "settings/presets.h"

#include "ui_reglages.h"

#include <QDialog>
#include <QLocale>

#include <array>
#include <functional>

class QButtonGroup;
class QRadioButton;
class SettingsStore;

namespace platform {
class Dialogs;
} // namespace platform

class Reglages : public QDialog, public Ui::Reglages {
    Q_OBJECT
public:
    // The tabs, in their order.
    enum Tab { TabSettings = 0, TabPrinting = 1, TabLabelSheets = 2 };

    // `record` and `store` are the main window's; `dialogs` shows every box and chooser;
    // `link` is the main window, for "Preview" and help. `listPrinters` gives the installed
    // printers, asked once, when the dialog is first shown. The pictures come from
    // `appFolder`.
    Reglages(settings::SettingsRecord& record, SettingsStore& store, platform::Dialogs& dialogs,
             settings::CodeEntryLink& link,
             std::function<platform::Printers()> listPrinters = platform::installedPrinters,
             const QString& appFolder = QString(), QWidget* parent = nullptr);
    ~Reglages() override;

    // Selects the tab, runs the load step and shows the dialog modally; returns when it has
    // closed and its state has been applied. A `backupFile` is restored into the controls
    // before the dialog shows, as "Open Options" restores a chosen file.
    void open(int tab, const QString& backupFile = QString());

    // True while the load step or a backup restore sets the controls: switching the unit
    // then converts nothing.
    bool DEMARRAGE = false;

    // The format selectors of the "Label Sheets" tab, in the order of kPaperFormats, and
    // the presets' buttons in the order of kPresets.
    std::array<QRadioButton*, settings::kPaperFormats.size()> FormatSelectors{};
    std::array<QRadioButton*, settings::kPresets.size()> PresetButtons{};

    // The help topic of a tab.
    static QString helpTopic(int tab);

    // --- Steps and handlers, public so that the main window and tests run them as a user
    // would ---
    // The load step: the controls from the store and the record.
    void loadStep();
    // The apply step: the record and the store from the controls.
    void Appliquer_Changements();
    void ButtonApercu_Click();
    void ButtonParDefaut_Click();
    void ButtonAppliquerReglages_Click();
    void ButtonAide_Click();
    void SaveOptions_Click();
    void OpenOptions_Click();
    // What "Open Options" does with the chosen file: restores it into the controls, or says
    // why it cannot.
    void restoreBackupFile(const QString& path);
    void ButtonPoliceTitre_Click();
    void ButtonPoliceCommentaire_Click();
    // Applies the dialog's state and opens the guided calibration of the chosen printer.
    void ButtonCalibrer_Click();

    // What the controls hold, and showing a state in them.
    settings::DialogState state() const;
    void showState(const settings::DialogState& state);

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The text previews show large fonts at this size at most when the dialog loads; a font
    // that cannot be made shows Arial 11.
    static constexpr float kPreviewCapPoints = 30;
    static constexpr const char* kFallbackPreviewFamily = "Arial";
    static constexpr float kFallbackPreviewPoints = 11;

    void setUpControls(const QString& appFolder);
    // The Printing tab's swatches and text previews (reglages_printing.cpp).
    void setUpPrintingTab();
    // Keeps the Digital Link domain typed on the Printing tab; a text that is no web address
    // is refused with a message and the kept domain shown again.
    void applyLinkDomain();
    // The Label Sheets tab's format selectors and preset buttons (reglages_label_sheets.cpp).
    void setUpLabelSheetsTab();
    // The content's turn on label stock and the printer resolution of PDF files: kept in
    // their own store entries, shown, and written once changed.
    void setUpDrawingChoices();
    void showDrawingChoices(int turn, int pdfDotsPerInch);
    void storeDrawingChoices();
    // One size for every tab and format: that of the largest, so that nothing moves.
    void fixSize();
    void pairSlider(QSlider* slider, QSpinBox* spinner, const settings::ControlRange& range,
                    int pageStep);
    void chooseColour(QString& field, QLabel* swatch);
    void chooseFont(QString& family, float& size, QLabel* preview);
    void showColours();
    void showFontPreviews(bool capped);
    void showUnit(bool inches);
    void showOrientationPictures();
    void unitToggled(bool inches);
    void CheckBoxLimiter_CheckedChanged(bool checked);
    void formatToggled(int format, bool checked);
    void presetToggled(int preset, bool checked);
    settings::PaperFormatId shownFormat() const;
    const settings::Preset* selectedPreset(settings::PaperFormatId format) const;
    void markPreset(const settings::Preset* preset);
    // Label stock: the product printed on, chosen from the catalogue or entered as a custom
    // sheet; a change of the manual layout on the Settings tab leaves it.
    void setUpStock();
    void ButtonChoisirPlanche_Click();
    void ButtonPlanchePerso_Click();
    void useStock(const printing::LabelStock& stock, const printing::StockChoice& choice);
    void layoutEdited();
    void showStock();
    printing::StockChoice m_stock;
    QStringList printerNames() const;
    void message(const QString& text);
    void showHelp(int tab);

    settings::SettingsRecord& m_record;
    SettingsStore& m_store;
    platform::Dialogs& m_dialogs;
    settings::CodeEntryLink& m_link;
    std::function<platform::Printers()> m_listPrinters;
    QLocale m_locale;
    QColor m_chooserColour = Qt::black; // the colour chooser opens on the last colour chosen
    bool m_applying = false;
    // "Incorrect resolution value" waits until the dialog shows, to be placed over it.
    bool m_qualityRejected = false;
};

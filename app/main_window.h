#pragma once
// Form1, the main window: the hub of the program. It owns the settings record, the code
// being edited and its barcode; the windows that drive it (data sheet, generator, settings
// dialog) see it through settings::CodeEntryLink, the update and about windows through
// platform::ProgramLink.
//
// The implementation is split by feature, each file wiring its own controls in one
// connectX(): main_window.cpp (construction, start-up, closing, the link), _layout (menus,
// toolbar, panel, status bar), _entry (symbology and code entry, the barcode shown),
// _documents (barcode documents), _print (printing and preview), _image (image export),
// _links (themes, web and mail), _settings (the settings dialog), _help (help commands),
// _update (the update check and the about window).
// A handler reads its controls, calls a widget-free rule and writes its controls.

#include "printing/sheet_printer.h"
#include "printing/shown_barcode.h"
#include "settings/code_entry_link.h"
#include "settings/settings_record.h"
#include "symbology/symbology.h"

#include "ui_main_panel.h"

#include <QMainWindow>

#include <array>
#include <random>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;
class QTimer;
class QToolBar;
class Reglages;
class SettingsStore;
class Tableau;

namespace platform {
class Dialogs;
class Shell;
} // namespace platform

namespace printing {
class BarcodeView;
} // namespace printing

// The settings record's fields are public fields of the window under their own names.
// The panel's controls are the Designer form main_panel.ui, whose object names are their names.
class Form1 : public QMainWindow,
              public settings::SettingsRecord,
              public settings::CodeEntryLink,
              public Ui::MainPanel {
    Q_OBJECT
public:
    using Symbology = symbology::Symbology;

    // `store` holds everything remembered between runs; `dialogs` shows every modal box
    // and chooser; `shell` opens web and mail addresses. All three outlive the window.
    // `appFolder` holds the fonts, pictures and sample folders that ship with the program.
    Form1(SettingsStore& store, platform::Dialogs& dialogs, platform::Shell& shell,
          const QString& appFolder, QWidget* parent = nullptr);
    ~Form1() override;

    // --- Fields other windows read ---
    QString FONTCOURANTE = QStringLiteral("Code EAN13"); // family of the barcode shown
    QString VERSION_COURANTE;
    double DPIY = 96; // the screen's vertical resolution
    // The one data sheet window, created hidden with the main window and never recreated.
    Tableau* FrmTableau = nullptr;

    // --- Controls other windows read or drive ---
    QToolBar* ToolStrip1 = nullptr;
    QFrame* GroupBox4 = nullptr; // the central panel
    // --- The panel's controls (main_panel.ui) ---
    // GroupBox1 holds the symbology buttons, RadioButtonEAN8 to RadioButtonGs1DigitalLink, and
    // TxtChaine, the glyph string of the last barcode, never shown. GroupBox2: Label2 is the
    // hint above the entry field Combo_Code, Label1 "Control key" above LabelCleControle or
    // ButtonValider. GroupBox3: TxtTitre, the barcode RichTextBox1, TextBox_CodeDessous and
    // TxtCommentaire; CheckBox1 and CheckBox2 remember the title and the comment. Under
    // them: the count ListNbCodeBarres, ListPremiereEtiquette the first free label of a
    // sheet partly used (ButtonCartePlanche chooses it on a map), Button3 Settings, Button2
    // Preview, Button4 Print label sheet, and PictureSite. ButtonFontPresente,
    // ButtonAddCode128 and ButtonAddEan13 serve font maintenance and are never shown.

    QLabel* ToolStripStatusLabel1 = nullptr; // last opened document
    QLabel* ToolStripTypeCode = nullptr;
    QLabel* ToolStripStatusDigits = nullptr;
    QLabel* ToolStripNewVersionDispo = nullptr;

    // Menus and their commands. Every entry exists from the start; each feature's
    // connectX() connects and enables its own.
    QMenu* MenuFile = nullptr;
    QMenu* MenuOptions = nullptr;
    QMenu* MenuColors = nullptr;
    QMenu* MenuPrint = nullptr;
    QMenu* MenuMultiple = nullptr;
    QMenu* MenuHelp = nullptr;
    QAction* DeleteToolStripMenuItem = nullptr;
    QAction* OpenToolStripMenuItem = nullptr;
    QAction* SaveAsToolStripMenuItem = nullptr;
    QAction* CreateImageToolStripMenuItem = nullptr;
    QAction* ExitToolStripMenuItem = nullptr;
    QAction* SettingToolStripMenuItem = nullptr;     // "&Setting"
    QAction* PrintingToolStripMenuItem = nullptr;    // "&Printing"
    QAction* LabelSheetsToolStripMenuItem = nullptr; // "&Label sheets"
    QAction* BlueToolStripMenuItem = nullptr;
    QAction* GreenToolStripMenuItem = nullptr;
    QAction* GrayToolStripMenuItem = nullptr;
    QAction* PrintPreviewToolStripMenuItem = nullptr;
    QAction* PrintToolStripMenuItem = nullptr;
    QAction* EditDataSheetToolStripMenuItem = nullptr; // "&Edit/Create Data Sheet"
    QAction* ImportExcelToolStripMenuItem = nullptr;   // "Import from &Excel"
    QAction* ImportCalcToolStripMenuItem = nullptr;    // "Import from &Open Office"
    QAction* HelpContentsToolStripMenuItem = nullptr;  // "&Help Contents"
    QAction* FAQToolStripMenuItem = nullptr;           // "&FAQ"
    QAction* AboutToolStripMenuItem = nullptr;         // "&About"
    // Toolbar, top to bottom.
    QAction* ToolStripButton6 = nullptr; // "Settings"
    QAction* ToolStripDataSheet = nullptr;
    QAction* ToolStripExcel = nullptr;
    QAction* ToolStripCalc = nullptr;
    QAction* ToolStripPreview = nullptr;
    QAction* ToolStripPrint = nullptr;
    QAction* ToolStripExport = nullptr;
    QAction* ToolStripHelp = nullptr;

    // --- The barcode shown ---
    // Makes and shows the barcode of the entry field's code.
    void creerCodebarre();
    // The code as it was when the shown barcode was made (the barcode area's tag).
    QString barcodeTag() const { return m_shown.typedCode; }
    // The barcode area's text.
    QString barcodeText() const;
    // The barcode shown, as printing and image export take it; empty glyphs when none is.
    const printing::ShownBarcode& shownBarcode() const { return m_shown; }
    // The title and comment placeholders.
    static QString titlePlaceholder();
    static QString commentPlaceholder();

    void applyTheme(settings::Theme t);
    settings::Theme theme() const { return m_theme; }

    // Centres the window on a screen whose working area is `workArea`, then fits it to
    // that area when it is too tall or too wide.
    void fitToWorkArea(const QRect& workArea);

    // Opens a web page in the user's browser.
    void LancerPageWeb3(const QString& address) override;
    // A new mail to support.
    void Contact() override;
    // Opens the mail program on a new message.
    void SendMail(const QString& address, const QString& cc, const QString& bcc,
                  const QString& subject, const QString& body);

    // Handlers of the commands (menu, buttons, keys); public so that other windows and
    // tests can run them as a user would.
    void ButtonValider_Click();
    void ButtonCodeAleatoire_Click();
    void CopyBarcode_Click();
    void DeleteToolStripMenuItem_Click();
    void OpenToolStripMenuItem_Click();
    void SaveAsToolStripMenuItem_Click();
    void ListNbCodeBarres_Leave();
    // Keeps the first label typed for the next print on the same stock.
    void ListPremiereEtiquette_Leave();
    void ButtonCartePlanche_Click();
    void ButtonFontPresente_Click();
    // Opens files given to the program (its command line, the desktop, a later start), each
    // as its Open command opens a chosen file: a barcode document here, a data sheet in the
    // data sheet window, a settings backup in the settings dialog. Files that arrive while a
    // modal window is open wait until it has closed.
    void openFiles(const QStringList& paths);
    // Opens the image export dialog on the barcode shown.
    void CreerImage();
    // The update check at the end of loading, the status bar's "new version available"
    // link and "&About".
    void Verif_VersionDisponible_asynchroneNEW();
    void ToolStripNewVersionDispo_Click();
    void AboutToolStripMenuItem_Click();

    // --- Printing a sheet of the shown barcode ---
    // The print run: labels drawn in the run (pRun.II) and on the current page (pRun.XX).
    printing::SheetRun pRun;
    // Preview, after checking that a barcode is shown.
    void Apercu();
    // Prints at once, after the same check.
    void impression();
    // Prepares the print job and shows the preview window.
    void ApercuUnitaire();
    // Prepares the print job and sends it to the printer.
    void Imprimer();
    // The page event: draws the next page of the run; true when another page follows.
    bool pDoc_PrintPage(QPainter& painter);
    // The sheet the print commands make of the barcode shown, its title and comment.
    printing::SheetJob currentSheetJob() const;

    // --- settings::CodeEntryLink and platform::ProgramLink ---
    QWidget* mainWindow() override { return this; }
    settings::SettingsRecord& settingsRecord() override { return *this; }
    Symbology symbology() const override { return m_symbology; }
    // Ticks a symbology; a change runs its set-up (code, barcode and, unless remembered,
    // title and comment are emptied).
    void selectSymbology(Symbology s) override;
    QString code() const override;
    void setCode(const QString& code) override;
    QString title() const override;
    void setTitle(const QString& title) override;
    QString comment() const override;
    void setComment(const QString& comment) override;
    bool titleEmpty() const override;
    bool commentEmpty() const override;
    bool barcodeShown() const override;
    void clearBarcode() override;
    void pressValidate() override;
    void pressRandomCode() override;
    void showPrintPreview() override { Apercu(); }
    void activateMainWindow() override;
    void settingsApplied() override;
    void openSettings(int tab) override;
    QString printerForPrint(QWidget* asking) override;
    void showStatusMessage(const QString& text) override;
    void openHelp(const QString& topic) override;
    void endForInstaller() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (main_window_layout.cpp).
    void buildMenus();
    void buildToolBar();
    void buildPanel();
    void buildStatusBar();
    void placePanel();
    // A minimum size that keeps the whole panel, its Print button included, in the window.
    void keepPrintReachable();
    // Each feature connects and enables its own controls.
    void connectEntry();
    void connectDocuments();
    void connectPrinting();
    void connectImage();
    void connectLinks();
    void connectSettings();
    void connectHelp();
    void connectUpdate();
    void connectDataSheet();
    void connectImport();
    void connectOpen();

    void load();
    struct SymbologyButton {
        QRadioButton* button;
        Symbology symbology;
    };
    std::array<SymbologyButton, symbology::kSymbologyCount> symbologyButtons() const;
    void applySetup(Symbology s);
    void RadioButton_CheckedChanged(Symbology s, bool checked);
    void Combo_Code_TextChanged(const QString& text);
    bool Combo_Code_KeyPress_Delete();
    void removeHistoryItem();
    void addToHistory(const QString& code);
    void showBarcode(const printing::ShownBarcode& shown);
    // How the two-dimensional symbols are made: the Digital Link's domain of the settings.
    symbology::MatrixOptions matrixOptions() const;
    void colourLines();
    void loadDocument(const QString& path);
    // What File > Open does with the chosen file.
    void openDocument(const QString& path);
    void openPendingFiles();
    void openFile(const QString& path);
    Reglages& settingsDialog();
    void chooseTheme(settings::Theme t);
    bool barcodeToPrint();
    QString appFile(const QString& relative) const;
    QIcon picture(const char* name) const;

    SettingsStore& m_store;
    platform::Dialogs& m_dialogs;
    platform::Shell& m_shell;
    Symbology m_symbology = Symbology::Ean13;
    settings::Theme m_theme = settings::Theme::Blue;
    printing::ShownBarcode m_shown; // what the barcode area shows
    int m_maxLength = 12;           // of a typed code
    bool m_focusedOnce = false;
    std::mt19937 m_random;
    QString m_appFolder;
    QWidget* m_background = nullptr;
    Reglages* m_reglages = nullptr; // the settings dialog, made at first use and kept
    QStringList m_pendingFiles;     // handed to the program, not opened yet
    QTimer* m_openLater = nullptr;  // looks again once a modal window may have closed
    bool m_openingFiles = false;
};

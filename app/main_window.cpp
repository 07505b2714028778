// The main window's core: construction, loading before the first show, closing, the
// events its features share, and what other windows may do with it.

#include "app/main_window.h"
#include "app/main_window_parts.h"

#include "app/code_history.h"
#include "datasheet/ui/tableau.h"
#include "platform/dialogs.h"
#include "platform/known_folders.h"
#include "platform/printers.h"
#include "platform/product.h"
#include "settings/colour_text.h"
#include "settings/number_text.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

using namespace main_window;

void Background::set(const QColor& colour, const QPixmap& pixmap) {
    m_colour = colour;
    m_pixmap = pixmap;
    update();
}

void Background::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_colour);
    if (!m_pixmap.isNull())
        p.drawPixmap(rect(), m_pixmap);
}

Form1::Form1(SettingsStore& store, platform::Dialogs& dialogs, platform::Shell& shell,
             const QString& appFolder, QWidget* parent)
    : QMainWindow(parent), VERSION_COURANTE(QString::fromLatin1(product::kVersion)), m_store(store),
      m_dialogs(dialogs), m_shell(shell), m_appFolder(appFolder) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        DPIY = screen->logicalDotsPerInchY();

    setWindowTitle(QStringLiteral("QUILLMARK"));
    setWindowIcon(picture("quillmark.png"));
    setFont(namedFont("Verdana", 8.25));
    m_background = new Background(this);
    setCentralWidget(m_background);

    buildMenus();
    buildToolBar();
    buildPanel();
    buildStatusBar();

    connectEntry();
    connectDocuments();
    connectPrinting();
    connectImage();
    connectLinks();
    connectSettings();
    connectHelp();
    connectUpdate();
    connectDataSheet();
    connectImport();
    connectOpen();

    resize(kClientWidth, kClientHeight);
    load();
}

Form1::~Form1() {
    // Closing the window moves the focus, and a control losing it (the count box reports
    // its value then) would call a slot of a window already partly destroyed: the controls'
    // connections to the window are cut first.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

QString Form1::appFile(const QString& relative) const {
    return m_appFolder + QLatin1Char('/') + relative;
}

QIcon Form1::picture(const char* name) const {
    return QIcon(appFile(QStringLiteral("images/") + QLatin1String(name)));
}

// Everything that happens before the window first shows.
void Form1::load() {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        fitToWorkArea(screen->availableGeometry());

    const QString data = platform::userDataFolder();
    for (const char* folder : {"DataSheet", "Examples"}) {
        platform::copyFolderIfMissing(appFile(QString::fromLatin1(folder)),
                                      data + QLatin1Char('/') + QLatin1String(folder));
    }

    // The settings record; it names the theme and the remembered symbology, whose set-up
    // is applied in full even when it is the one ticked already.
    const settings::StartupChoices choices =
        settings::Init_Reglages(*this, m_store, platform::installedPrinters());
    applyTheme(choices.theme);
    if (choices.symbology == m_symbology)
        applySetup(choices.symbology);
    else
        selectSymbology(choices.symbology);

    ListNbCodeBarres->setValue(NBCODE_BARRES);
    ListPremiereEtiquette->setValue(settings::rememberedFirstLabel(m_store, *this));

    const QString title = settings::read(m_store, settings::entries::kTitle);
    if (!title.isEmpty()) {
        TxtTitre->setText(title);
        TxtTitre->setCursorPosition(0); // a long title shows its start
        CheckBox1->setChecked(true);
    }
    const QString comment = settings::read(m_store, settings::entries::kComment);
    if (!comment.isEmpty()) {
        TxtCommentaire->setText(comment);
        TxtCommentaire->setCursorPosition(0);
        CheckBox2->setChecked(true);
    }

    {
        const QSignalBlocker quiet(Combo_Code);
        Combo_Code->addItems(code_history::load(m_store));
        Combo_Code->setCurrentIndex(-1);
        Combo_Code->setEditText(QString());
    }

    setTextColour(TextBox_CodeDessous, settings::colourFromText(COULEUR_CODE_BARRE));
    colourLines();

    // Last, the update check, which runs on after the window has shown.
    Verif_VersionDisponible_asynchroneNEW();
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    keepPrintReachable();
    placePanel();
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        Combo_Code->setFocus();
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    // Rows of the data sheet not saved yet are not lost without a word.
    if (FrmTableau && !FrmTableau->mayEndProgram()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    settings::write(m_store, settings::entries::kTitle,
                    CheckBox1->isChecked() ? TxtTitre->text() : QString());
    settings::write(m_store, settings::entries::kComment,
                    CheckBox2->isChecked() ? TxtCommentaire->text() : QString());
    settings::write(m_store, settings::entries::kSymbology, symbology::storeDigit(m_symbology));
    m_store.sync();
    // Closing the main window ends the program: the other windows close with it.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            w->close();
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        if (watched == TxtTitre && TxtTitre->text() == titlePlaceholder())
            TxtTitre->clear();
        else if (watched == TxtCommentaire && TxtCommentaire->text() == commentPlaceholder())
            TxtCommentaire->clear();
    }
    if (watched == PictureSite && event->type() == QEvent::MouseButtonRelease) {
        LancerPageWeb3(QString::fromLatin1(product::kWebPage));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------
// What the windows that drive the main window may do

QString Form1::code() const {
    return Combo_Code->currentText();
}

void Form1::setCode(const QString& code) {
    Combo_Code->setEditText(code);
}

QString Form1::title() const {
    return TxtTitre->text();
}

void Form1::setTitle(const QString& title) {
    TxtTitre->setText(title);
}

QString Form1::comment() const {
    return TxtCommentaire->text();
}

void Form1::setComment(const QString& comment) {
    TxtCommentaire->setText(comment);
}

bool Form1::barcodeShown() const {
    // A QR Code or Data Matrix may hold a single character.
    return m_shown.isMatrix() ? !barcodeText().isEmpty() : barcodeText().size() >= 2;
}

void Form1::pressValidate() {
    if (ButtonValider->isVisibleTo(this) && ButtonValider->isEnabled())
        ButtonValider->click();
}

void Form1::pressRandomCode() {
    ButtonCodeAleatoire->click();
}

void Form1::activateMainWindow() {
    show();
    raise();
    activateWindow();
}

void Form1::settingsApplied() {
    ListNbCodeBarres->setValue(NBCODE_BARRES);
    // Another stock offers the first label last chosen for it.
    ListPremiereEtiquette->setValue(settings::rememberedFirstLabel(m_store, *this));
    setTextColour(TextBox_CodeDessous, settings::colourFromText(COULEUR_CODE_BARRE));
    // A Digital Link is made again for the domain of the settings.
    if (!m_shown.isEmpty() && m_shown.symbology == Symbology::Gs1DigitalLink)
        m_shown = printing::makeShownBarcode(m_shown.symbology, m_shown.typedCode, RichTextBox1,
                                             matrixOptions());
    if (!m_shown.isEmpty())
        showBarcode(m_shown); // in the new barcode colour
    else if (m_shown.matrix)
        clearBarcode();
    colourLines();
}

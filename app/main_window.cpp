#include "app/main_window.h"

#include "app/barcode_document.h"
#include "app/code_history.h"
#include "app/exporter_image.h"
#include "app/mail.h"
#include "app/window_rules.h"
#include "platform/app_folder.h"
#include "platform/atomic_file.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/known_folders.h"
#include "platform/printers.h"
#include "platform/product.h"
#include "platform/shell.h"
#include "settings/number_text.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "symbology/encoders.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <chrono>

using code_entry::Symbology;

namespace {

const char* const kTitlePlaceholder = "Type a title here";
const char* const kCommentPlaceholder = "Type a comment here";

// Window geometry, in pixels of the client area.
constexpr int kClientWidth = 898;
constexpr int kClientHeight = 700;
constexpr int kToolbarWidth = 51;
constexpr int kPanelLeft = 155;
constexpr int kPanelTop = 22;
constexpr int kPanelWidth = 635;
constexpr int kPanelHeight = 644;
constexpr int kBarcodeAreaWidth = 420;
constexpr int kBarcodeAreaHeight = 130;
constexpr int kStatusBarHeight = 20;

const QColor kDarkGray(0xA9, 0xA9, 0xA9);
const QColor kMediumBlue(0x00, 0x00, 0xCD);
const QColor kLightGray(0xD3, 0xD3, 0xD3);
const QColor kDarkGreen(0x00, 0x64, 0x00);

// Tooltips stay for nine seconds.
constexpr int kToolTipDurationMs = 9000;

QFont barcodeFont(const QString& family, int points) {
    QFont f(family);
    f.setPointSize(points);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont namedFont(const char* family, double points) {
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(points);
    return f;
}

void setTip(QWidget* w, const QString& text) {
    w->setToolTip(text);
    w->setToolTipDuration(kToolTipDurationMs);
}

void fill(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void setTextColour(QWidget* w, const QColor& colour) {
    QPalette p = w->palette();
    p.setColor(QPalette::Text, colour);
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// Tooltips appear after 400 ms; moving to another control within 600 ms shows its tooltip
// at once. How long they stay is set per control.
class ToolTipStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ToolTip_WakeUpDelay)
            return 400;
        if (hint == SH_ToolTip_FallAsleepDelay)
            return 600;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// The toolbar keeps its width whatever its buttons ask for.
class ToolStrip : public QToolBar {
public:
    using QToolBar::QToolBar;
    QSize sizeHint() const override { return {kToolbarWidth, QToolBar::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return {kToolbarWidth, QToolBar::minimumSizeHint().height()};
    }
};

// The window's background: a colour, and over the blue theme a picture stretched over it.
class Background : public QWidget {
public:
    using QWidget::QWidget;
    void set(const QColor& colour, const QPixmap& pixmap) {
        m_colour = colour;
        m_pixmap = pixmap;
        update();
    }
    bool hasPicture() const { return !m_pixmap.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), m_colour);
        if (!m_pixmap.isNull())
            p.drawPixmap(rect(), m_pixmap);
    }

private:
    QColor m_colour = Qt::white;
    QPixmap m_pixmap;
};

// The picture of sample barcodes beside the symbology buttons, drawn in our own fonts.
class SampleBarcodes : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Qt::black);
        const int half = width() / 2;
        p.setFont(barcodeFont(QString::fromLatin1(symbology::kEanFontFamily), 26));
        p.drawText(QRect(0, 0, half, height()), Qt::AlignCenter, symbology::EAN13(u"200123456789"));
        p.setFont(barcodeFont(QString::fromLatin1(symbology::kCode128FontFamily), 40));
        p.drawText(QRect(half, 0, width() - half, height()), Qt::AlignCenter,
                   symbology::Code128(u"QM-128"));
    }
};

} // namespace

Form1::Form1(SettingsStore& store, platform::Dialogs& dialogs, platform::Shell& shell,
             const QString& appFolder, QWidget* parent)
    : QMainWindow(parent), VERSION_COURANTE(QString::fromLatin1(product::kVersion)), m_store(store),
      m_dialogs(dialogs), m_shell(shell), m_appFolder(appFolder) {
    // Tooltip timings belong to the style; set them once, before any control is polished.
    static const bool styled = [] {
        QApplication::setStyle(new ToolTipStyle);
        QApplication::setEffectEnabled(Qt::UI_AnimateTooltip, true);
        return true;
    }();
    (void)styled;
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
    connectPrinting();
    resize(kClientWidth, kClientHeight);
    load();
}

Form1::~Form1() = default;

QString Form1::appFile(const QString& relative) const {
    return m_appFolder + QLatin1Char('/') + relative;
}

QIcon Form1::picture(const char* name) const {
    return QIcon(appFile(QStringLiteral("images/") + QLatin1String(name)));
}

// ---------------------------------------------------------------------------------------
// Building the window

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuStrip1"));

    MenuFile = bar->addMenu(QStringLiteral("&File"));
    DeleteToolStripMenuItem = MenuFile->addAction(QStringLiteral("&Delete"));
    OpenToolStripMenuItem = MenuFile->addAction(QStringLiteral("&Open"));
    SaveAsToolStripMenuItem = MenuFile->addAction(QStringLiteral("&Save as"));
    CreateImageToolStripMenuItem = MenuFile->addAction(QStringLiteral("&Create barcode image"));
    MenuFile->addSeparator();
    ExitToolStripMenuItem = MenuFile->addAction(QStringLiteral("E&xit"));
    ExitToolStripMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    MenuOptions = bar->addMenu(QStringLiteral("&Options"));
    MenuColors = MenuOptions->addMenu(QStringLiteral("&Colors"));
    BlueToolStripMenuItem = MenuColors->addAction(QStringLiteral("&Blue"));
    GreenToolStripMenuItem = MenuColors->addAction(QStringLiteral("&Green"));
    GrayToolStripMenuItem = MenuColors->addAction(QStringLiteral("Gra&y"));
    for (QAction* a : {BlueToolStripMenuItem, GreenToolStripMenuItem, GrayToolStripMenuItem})
        a->setCheckable(true);

    MenuPrint = bar->addMenu(QStringLiteral("&Print"));
    MenuMultiple = bar->addMenu(QStringLiteral("&Multiple barcode"));
    MenuHelp = bar->addMenu(QStringLiteral("&Help"));

    connect(DeleteToolStripMenuItem, &QAction::triggered, this,
            &Form1::DeleteToolStripMenuItem_Click);
    connect(OpenToolStripMenuItem, &QAction::triggered, this, &Form1::OpenToolStripMenuItem_Click);
    connect(SaveAsToolStripMenuItem, &QAction::triggered, this,
            &Form1::SaveAsToolStripMenuItem_Click);
    connect(CreateImageToolStripMenuItem, &QAction::triggered, this, &Form1::CreerImage);
    connect(ExitToolStripMenuItem, &QAction::triggered, this, &Form1::close);
    const struct {
        QAction* item;
        themes::Theme theme;
    } colours[] = {{BlueToolStripMenuItem, themes::Theme::Blue},
                   {GreenToolStripMenuItem, themes::Theme::Green},
                   {GrayToolStripMenuItem, themes::Theme::Gray}};
    for (const auto& c : colours) {
        const themes::Theme theme = c.theme;
        connect(c.item, &QAction::triggered, this, [this, theme] { chooseTheme(theme); });
    }
}

void Form1::buildToolBar() {
    ToolStrip1 = new ToolStrip(this);
    ToolStrip1->setObjectName(QStringLiteral("ToolStrip1"));
    ToolStrip1->setMovable(false);
    ToolStrip1->setFloatable(false);
    ToolStrip1->setOrientation(Qt::Vertical);
    ToolStrip1->setFixedWidth(kToolbarWidth);
    ToolStrip1->setIconSize(QSize(32, 32));
    ToolStrip1->setContextMenuPolicy(Qt::PreventContextMenu);
    fill(ToolStrip1, Qt::white);
    addToolBar(Qt::LeftToolBarArea, ToolStrip1);

    const struct {
        QAction** action;
        const char* icon;
        const char* tip;
    } buttons[] = {
        {&ToolStripSettings, "settings.png", "Settings"},
        {&ToolStripDataSheet, "datasheet.png", "Edit Data Sheet"},
        {&ToolStripExcel, "excel.png", "Import from Excel"},
        {&ToolStripCalc, "calc.png", "Import from Open-Office Calc"},
        {&ToolStripPreview, "preview.png", "Print Preview"},
        {&ToolStripPrint, "print.png", "Print"},
        {&ToolStripExport, "export.png", "Export to image file"},
        {&ToolStripHelp, "help.png", "Help"},
    };
    for (const auto& b : buttons) {
        *b.action = ToolStrip1->addAction(picture(b.icon), QString::fromLatin1(b.tip));
        (*b.action)->setEnabled(false); // each feature enables its own button
        ToolStrip1->widgetForAction(*b.action)->setToolTipDuration(kToolTipDurationMs);
    }
    ToolStripExport->setEnabled(true);
    connect(ToolStripExport, &QAction::triggered, this, &Form1::CreerImage);
}

void Form1::buildPanel() {
    GroupBox4 = new QFrame(m_background);
    GroupBox4->setObjectName(QStringLiteral("GroupBox4"));
    GroupBox4->setFrameShape(QFrame::StyledPanel);
    GroupBox4->setFixedSize(kPanelWidth, kPanelHeight);

    auto group = [this](const char* title, int y, int height) {
        auto* g = new QGroupBox(QString::fromLatin1(title), GroupBox4);
        g->setGeometry(26, y, 580, height);
        return g;
    };

    // 1 - symbology
    GroupBox1 = group("1-Select barcode type", 33, 131);
    auto* sunken = new QFrame(GroupBox1);
    sunken->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sunken->setGeometry(20, 24, 540, 92);
    fill(sunken, Qt::white);
    const struct {
        QRadioButton** button;
        const char* caption;
        Symbology symbology;
        int x, y;
    } radios[] = {
        {&RadioButtonEAN8, "EAN 8", Symbology::Ean8, 14, 14},
        {&RadioButtonEAN13, "EAN 13", Symbology::Ean13, 14, 52},
        {&RadioButtonEAN128, "EAN 128", Symbology::Ean128, 120, 14},
        {&RadioButtonCode128, "Code 128", Symbology::Code128, 120, 52},
    };
    for (const auto& r : radios) {
        auto* b = new QRadioButton(QString::fromLatin1(r.caption), sunken);
        b->setGeometry(r.x, r.y, 100, 26);
        setTextColour(b, kMediumBlue);
        const Symbology s = r.symbology;
        connect(b, &QRadioButton::toggled, this,
                [this, s](bool checked) { RadioButton_CheckedChanged(s, checked); });
        *r.button = b;
    }
    {
        const QSignalBlocker design(RadioButtonEAN13); // ticked at design; start-up sets it up
        RadioButtonEAN13->setChecked(true);
    }
    auto* samples = new SampleBarcodes(sunken);
    samples->setGeometry(230, 4, 300, 84);
    TxtChaine = new QLineEdit(GroupBox1);
    TxtChaine->setVisible(false);

    // 2 - code
    GroupBox2 = group("2-Enter a code", 190, 116);
    ButtonCodeAleatoire = new QPushButton(QStringLiteral("random code"), GroupBox2);
    ButtonCodeAleatoire->setGeometry(20, 56, 110, 32);
    Label2 = new QLabel(GroupBox2);
    Label2->setGeometry(150, 26, 290, 20);
    Combo_Code = new QComboBox(GroupBox2);
    Combo_Code->setEditable(true);
    Combo_Code->setInsertPolicy(QComboBox::NoInsert);
    Combo_Code->setMaxCount(code_history::kSlots); // the list mirrors the stored history
    Combo_Code->setFont(namedFont("Tahoma", 12));
    Combo_Code->setGeometry(150, 52, 290, 36);
    // Suggestions in a list under the field; inline completion would change the text.
    Combo_Code->completer()->setCompletionMode(QCompleter::PopupCompletion);
    Combo_Code->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    Combo_Code->lineEdit()->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("Control key"), GroupBox2);
    Label1->setGeometry(462, 26, 100, 20);
    LabelCleControle = new QLabel(GroupBox2);
    LabelCleControle->setGeometry(462, 52, 60, 36);
    LabelCleControle->setFont(namedFont("Tahoma", 12));
    LabelCleControle->setAlignment(Qt::AlignCenter);
    LabelCleControle->setFrameStyle(QFrame::Box | QFrame::Plain);
    fill(LabelCleControle, Qt::white);
    ButtonValider = new QPushButton(GroupBox2);
    ButtonValider->setGeometry(462, 52, 60, 36);
    ButtonValider->setIcon(picture("validate.png"));
    ButtonValider->setIconSize(QSize(28, 28));
    setTip(ButtonValider, QStringLiteral("Validate"));
    connect(ButtonCodeAleatoire, &QPushButton::clicked, this, &Form1::ButtonCodeAleatoire_Click);
    connect(ButtonValider, &QPushButton::clicked, this, &Form1::ButtonValider_Click);
    connect(Combo_Code, &QComboBox::editTextChanged, this, &Form1::Combo_Code_TextChanged);

    // 3 - title, barcode, comment
    GroupBox3 = group("3-Complete and print", 337, 227);
    auto* frame = new QFrame(GroupBox3);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setGeometry(20, 24, 540, 192);
    fill(frame, Qt::white);
    const int x = (540 - kBarcodeAreaWidth) / 2;
    TxtTitre = new QLineEdit(frame);
    TxtTitre->setGeometry(x, 6, kBarcodeAreaWidth, 22);
    TxtTitre->setMaxLength(barcode_document::kMaxTextLength);
    TxtTitre->setAlignment(Qt::AlignCenter);
    TxtTitre->setFrame(false);
    RichTextBox1 = new QTextEdit(frame);
    RichTextBox1->setGeometry(x, 30, kBarcodeAreaWidth, kBarcodeAreaHeight);
    RichTextBox1->setReadOnly(true);
    RichTextBox1->setFrameShape(QFrame::NoFrame);
    RichTextBox1->setLineWrapMode(QTextEdit::NoWrap);
    RichTextBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichTextBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichTextBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("Copy barcode"), RichTextBox1);
    RichTextBox1->addAction(copy);
    connect(copy, &QAction::triggered, this, &Form1::CopyBarcode_Click);
    TextBox_CodeDessous = new QLineEdit(frame);
    TextBox_CodeDessous->setGeometry(x, 30 + 100, kBarcodeAreaWidth, 28);
    TextBox_CodeDessous->setFont(namedFont("Tahoma", 14.25));
    TextBox_CodeDessous->setAlignment(Qt::AlignCenter);
    TextBox_CodeDessous->setFrame(false);
    TextBox_CodeDessous->setReadOnly(true);
    TxtCommentaire = new QLineEdit(frame);
    TxtCommentaire->setGeometry(x, 164, kBarcodeAreaWidth, 22);
    TxtCommentaire->setMaxLength(barcode_document::kMaxTextLength);
    TxtCommentaire->setAlignment(Qt::AlignCenter);
    TxtCommentaire->setFrame(false);
    TxtTitre->setText(titlePlaceholder());
    TxtCommentaire->setText(commentPlaceholder());
    for (QLineEdit* line : {TxtTitre, TxtCommentaire})
        line->installEventFilter(this);
    connect(TxtTitre, &QLineEdit::textChanged, this, [this] { colourLines(); });
    connect(TxtCommentaire, &QLineEdit::textChanged, this, [this] { colourLines(); });
    CheckBox1 = new QCheckBox(frame);
    CheckBox1->setGeometry(x + kBarcodeAreaWidth + 8, 6, 40, 22);
    CheckBox1->setIcon(picture("remember.png"));
    setTip(CheckBox1, QStringLiteral("Check this box to remember title"));
    CheckBox2 = new QCheckBox(frame);
    CheckBox2->setGeometry(x + kBarcodeAreaWidth + 8, 164, 40, 22);
    CheckBox2->setIcon(picture("remember.png"));
    setTip(CheckBox2, QStringLiteral("Check this box to remember comment"));

    // Bottom row
    ListNbCodeBarres = new QSpinBox(GroupBox4);
    ListNbCodeBarres->setRange(1, 9999);
    ListNbCodeBarres->setGeometry(40, 590, 80, 30);
    setTip(ListNbCodeBarres, QStringLiteral("Number of barcodes to print"));
    connect(ListNbCodeBarres, &QSpinBox::editingFinished, this, &Form1::ListNbCodeBarres_Leave);
    const struct {
        QPushButton** button;
        const char* icon;
        const char* tip;
        int x;
    } bottom[] = {
        {&Button3, "settings.png", "Settings", 290},
        {&Button2, "preview.png", "Preview", 360},
        {&Button4, "print.png", "Print label sheet", 430},
    };
    for (const auto& b : bottom) {
        auto* button = new QPushButton(GroupBox4);
        button->setGeometry(b.x, 582, 56, 44);
        button->setIcon(picture(b.icon));
        button->setIconSize(QSize(32, 32));
        setTip(button, QString::fromLatin1(b.tip));
        button->setEnabled(false); // each feature enables its own button
        *b.button = button;
    }
    PictureSite = new QLabel(GroupBox4);
    PictureSite->setGeometry(570, 590, 32, 32);
    PictureSite->setPixmap(picture("website.png").pixmap(32, 32));
    PictureSite->setCursor(Qt::PointingHandCursor);
    setTip(PictureSite, QStringLiteral("website"));
    PictureSite->installEventFilter(this);

    // Font maintenance buttons: present, never shown.
    ButtonFontPresente = new QPushButton(QStringLiteral("Font présente?"), GroupBox4);
    ButtonAddCode128 = new QPushButton(QStringLiteral("+ Code 128"), GroupBox4);
    ButtonAddEan13 = new QPushButton(QStringLiteral("+ EAN13"), GroupBox4);
    for (QPushButton* b : {ButtonFontPresente, ButtonAddCode128, ButtonAddEan13})
        b->setVisible(false);
    connect(ButtonFontPresente, &QPushButton::clicked, this, &Form1::ButtonFontPresente_Click);
    connect(ButtonAddCode128, &QPushButton::clicked, this, [this] {
        platform::registerFontFile(appFile(QString::fromLatin1(platform::kCode128FontFile)));
    });
    connect(ButtonAddEan13, &QPushButton::clicked, this, [this] {
        platform::registerFontFile(appFile(QString::fromLatin1(platform::kEanFontFile)));
    });
}

void Form1::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    bar->setFont(namedFont("Verdana", 8.25));
    ToolStripStatusLabel1 = new QLabel(bar);
    setTextColour(ToolStripStatusLabel1, kLightGray);
    auto* spacer = new QLabel(QStringLiteral("---------"), bar);
    setTextColour(spacer, Qt::transparent);
    auto* type = new QLabel(QStringLiteral("Barcode Type :"), bar);
    ToolStripTypeCode = new QLabel(QStringLiteral("EAN 13"), bar);
    ToolStripTypeCode->setFont(namedFont("Verdana", 9));
    ToolStripStatusDigits = new QLabel(QStringLiteral("(12 +1 digits)"), bar);
    ToolStripStatusDigits->setFont(namedFont("Verdana", 9));
    ToolStripNewVersionDispo = new QLabel(QStringLiteral("new version available"), bar);
    setTextColour(ToolStripNewVersionDispo, kDarkGreen);
    ToolStripNewVersionDispo->setVisible(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ToolStripStatusLabel1, spacer, type, ToolStripTypeCode,
                                         ToolStripStatusDigits, ToolStripNewVersionDispo})
        bar->addWidget(w);
}

// ---------------------------------------------------------------------------------------
// Start-up, resize, closing

// Everything that happens before the window first shows.
void Form1::load() {
    // The barcode fonts of the application folder, registered once per process.
    static bool fontsRegistered = false;
    if (!fontsRegistered) {
        fontsRegistered = true;
        platform::registerFontFile(appFile(QString::fromLatin1(platform::kCode128FontFile)));
        platform::registerFontFile(appFile(QString::fromLatin1(platform::kEanFontFile)));
    }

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
    const Symbology remembered = choices.symbology;
    if (remembered == m_symbology)
        applySetup(remembered);
    else
        selectSymbology(remembered);

    ListNbCodeBarres->setValue(NBCODE_BARRES);

    const QString title = settings::read(m_store, settings::entries::kTitle);
    if (!title.isEmpty()) {
        TxtTitre->setText(title);
        CheckBox1->setChecked(true);
    }
    const QString comment = settings::read(m_store, settings::entries::kComment);
    if (!comment.isEmpty()) {
        TxtCommentaire->setText(comment);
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
}

void Form1::fitToWorkArea(const QRect& workArea) {
    // Before the first show the frame is unknown: count a title bar.
    int frameHeight = frameGeometry().height() - height();
    if (frameHeight <= 0)
        frameHeight = style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
    // Centred on the working area; a window too tall for it is then moved up below.
    move(workArea.x() + (workArea.width() - width()) / 2,
         workArea.y() + (workArea.height() - height() - frameHeight) / 2);
    const window_rules::ScreenFit fit =
        window_rules::fitToScreen(height() + frameHeight, width(), statusBar()->height(),
                                  workArea.height(), workArea.width());
    if (fit.hideStatusBar)
        statusBar()->hide();
    if (fit.moveAndResize) {
        move(x(), fit.top);
        resize(width(), fit.height - frameHeight);
    }
    if (fit.maximise)
        setWindowState(windowState() | Qt::WindowMaximized);
}

void Form1::placePanel() {
    if (!GroupBox4 || !m_background)
        return;
    // The panel's place is given in window coordinates; the background starts right of
    // the toolbar and under the menu bar.
    const QPoint origin = m_background->mapTo(this, QPoint(0, 0));
    const int left = window_rules::panelLeft(width(), ToolStrip1->width(),
                                             GroupBox4->x() + origin.x(), kPanelWidth, kPanelLeft);
    GroupBox4->move(left - origin.x(), std::max(0, kPanelTop - origin.y()));
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placePanel();
}

void Form1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    placePanel();
    if (!m_focusedOnce) {
        m_focusedOnce = true;
        Combo_Code->setFocus();
    }
}

void Form1::closeEvent(QCloseEvent* event) {
    QMainWindow::closeEvent(event);
    if (!event->isAccepted())
        return;
    settings::write(m_store, settings::entries::kTitle,
                    CheckBox1->isChecked() ? TxtTitre->text() : QString());
    settings::write(m_store, settings::entries::kComment,
                    CheckBox2->isChecked() ? TxtCommentaire->text() : QString());
    settings::write(m_store, settings::entries::kSymbology, symbology::storeDigit(m_symbology));
    m_store.sync();
}

// ---------------------------------------------------------------------------------------
// Symbology and code entry

Symbology Form1::symbology() const {
    return m_symbology;
}

QString Form1::titlePlaceholder() {
    return QString::fromLatin1(kTitlePlaceholder);
}
QString Form1::commentPlaceholder() {
    return QString::fromLatin1(kCommentPlaceholder);
}

void Form1::selectSymbology(Symbology s) {
    switch (s) {
    case Symbology::Ean8:
        RadioButtonEAN8->setChecked(true);
        break;
    case Symbology::Ean13:
        RadioButtonEAN13->setChecked(true);
        break;
    case Symbology::Ean128:
        RadioButtonEAN128->setChecked(true);
        break;
    case Symbology::Code128:
        RadioButtonCode128->setChecked(true);
        break;
    }
}

void Form1::RadioButton_CheckedChanged(Symbology s, bool checked) {
    if (!checked)
        return;
    m_symbology = s;
    ButtonValider->setVisible(false);
    Combo_Code->setEditText(QString());
    LabelCleControle->clear();
    if (TxtTitre->text() != titlePlaceholder() && !CheckBox1->isChecked())
        TxtTitre->clear();
    if (TxtCommentaire->text() != commentPlaceholder() && !CheckBox2->isChecked())
        TxtCommentaire->clear();
    RichTextBox1->clear();
    TextBox_CodeDessous->clear();
    applySetup(s);
}

// One symbology's column of the set-up table.
void Form1::applySetup(Symbology s) {
    const symbology::Descriptor& setup = symbology::describe(s);
    Label2->setText(QString::fromLatin1(setup.hint));
    m_maxLength = setup.maxTyped;
    ToolStripTypeCode->setText(QString::fromLatin1(setup.statusType));
    ToolStripStatusDigits->setText(QString::fromLatin1(setup.statusDigits));
    Label1->setVisible(!setup.caption);
    LabelCleControle->setVisible(!setup.caption);
    ButtonValider->setVisible(setup.caption);
    ButtonValider->setEnabled(Combo_Code->currentText().size() >= 2);
    TextBox_CodeDessous->setVisible(setup.caption);
    const struct {
        QRadioButton* button;
        Symbology symbology;
    } radios[] = {{RadioButtonEAN8, Symbology::Ean8},
                  {RadioButtonEAN13, Symbology::Ean13},
                  {RadioButtonEAN128, Symbology::Ean128},
                  {RadioButtonCode128, Symbology::Code128}};
    for (const auto& r : radios) {
        QFont f = r.button->font();
        f.setBold(r.symbology == s);
        r.button->setFont(f);
    }
    Combo_Code->setFocus();
}

void Form1::Combo_Code_TextChanged(const QString& text) {
    if (symbology::isEan(m_symbology)) {
        ButtonValider->setVisible(false);
        if (text.size() == symbology::describe(m_symbology).typedLength) {
            LabelCleControle->setText(m_symbology == Symbology::Ean8
                                          ? symbology::CleDeControleEAN8(text)
                                          : symbology::CleDeControleEAN13(text));
            creerCodebarre();
        }
        return;
    }
    ButtonValider->setVisible(true);
    ButtonValider->setEnabled(text.size() >= 2);
}

// Keyboard filter, Enter and the removal of a history entry. True when the key is
// consumed.
bool Form1::Combo_Code_KeyPress(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (ButtonValider->isVisibleTo(this) && ButtonValider->isEnabled())
            ButtonValider_Click();
        return true;
    }
    if (key == Qt::Key_Delete) {
        const int index = Combo_Code->currentIndex();
        QLineEdit* line = Combo_Code->lineEdit();
        if (index >= 0 && Combo_Code->itemText(index) == line->text() &&
            (!line->hasSelectedText() || line->selectedText() == line->text())) {
            removeHistoryItem();
            return true;
        }
        return false;
    }
    if (event->matches(QKeySequence::Paste)) {
        // Pasted text is not filtered, but like typing it stops at the field's length: the
        // first line of the clipboard, cut to the room left.
        QLineEdit* line = Combo_Code->lineEdit();
        QString pasted = QGuiApplication::clipboard()->text();
        const qsizetype lineEnd = pasted.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
        if (lineEnd >= 0)
            pasted.truncate(lineEnd);
        const qsizetype room = m_maxLength - (line->text().size() - line->selectedText().size());
        line->insert(pasted.left(std::max<qsizetype>(room, 0)));
        return true;
    }
    const QString text = event->text();
    bool printable = false;
    for (QChar c : text) {
        if (!code_entry::keyAccepted(m_symbology, c))
            return true;
        printable = printable || c.unicode() >= 32;
    }
    // The length limit holds for typing only: documents and the data sheet may bring
    // longer codes.
    QLineEdit* line = Combo_Code->lineEdit();
    if (printable && line->text().size() - line->selectedText().size() + text.size() > m_maxLength)
        return true;
    return false;
}

void Form1::removeHistoryItem() {
    const int index = Combo_Code->currentIndex();
    const QString item = Combo_Code->itemText(index);
    if (!m_dialogs.question(this, QString::fromLatin1(product::kMessageTitle),
                            QStringLiteral("Remove ") + item + QStringLiteral(" from the list ?")))
        return;
    try {
        code_history::remove(m_store, item);
    } catch (...) {
        return; // the history is a convenience: a store failure goes unreported
    }
    // Removing the current item must not change what the user typed.
    const QString typed = Combo_Code->currentText();
    const QSignalBlocker quiet(Combo_Code);
    Combo_Code->removeItem(index);
    Combo_Code->setCurrentIndex(-1);
    Combo_Code->setEditText(typed);
}

void Form1::addToHistory(const QString& code) {
    bool added = false;
    try {
        added = code_history::add(m_store, code);
    } catch (...) {
        return;
    }
    if (!added)
        return;
    const QString typed = Combo_Code->currentText();
    const QSignalBlocker quiet(Combo_Code);
    Combo_Code->insertItem(0, code);
    if (Combo_Code->currentText() != typed)
        Combo_Code->setEditText(typed);
}

void Form1::creerCodebarre() {
    const QString code = Combo_Code->currentText();
    if (code.isEmpty())
        return;
    const symbology::Descriptor& setup = symbology::describe(m_symbology);
    if (symbology::isEan(m_symbology)) {
        const int digits = symbology::describe(m_symbology).typedLength;
        if (code.size() != digits) {
            m_dialogs.message(
                this, QString::fromLatin1(product::kMessageTitle),
                QStringLiteral("For an %1 code you must enter %2 digits (the control key will "
                               "be automatically calculated)")
                    .arg(QString::fromLatin1(setup.statusType))
                    .arg(digits),
                platform::MessageIcon::Information);
            return;
        }
        FONTCOURANTE = QString::fromLatin1(symbology::kEanFontFamily);
        const int reference = symbology::describe(m_symbology).eanReferenceSize;
        const QFontMetricsF metrics(barcodeFont(FONTCOURANTE, reference), RichTextBox1);
        // The height of a line of the sample, as the area would lay it out.
        const double measured =
            metrics.size(Qt::TextSingleLine, QString::fromLatin1(code_entry::kFittingSample))
                .height();
        const int size = code_entry::fittedEanSize(reference, measured, kBarcodeAreaHeight);
        const QString glyphs =
            m_symbology == Symbology::Ean8 ? symbology::EAN8(code) : symbology::EAN13(code);
        TxtChaine->setText(glyphs);
        showBarcode(glyphs, barcodeFont(FONTCOURANTE, size));
    } else {
        const QString glyphs =
            m_symbology == Symbology::Ean128 ? symbology::EAN128(code) : symbology::Code128(code);
        TxtChaine->setText(glyphs);
        TextBox_CodeDessous->setText(code);
        if (glyphs.isEmpty())
            return; // a refused character: the previous barcode stays
        FONTCOURANTE = QString::fromLatin1(symbology::kCode128FontFamily);
        const code_entry::Code128Size size = code_entry::code128Size(glyphs.size());
        showBarcode(glyphs, barcodeFont(FONTCOURANTE, size.barcodePoints));
        TextBox_CodeDessous->setFont(namedFont("Tahoma", size.linePoints));
        TextBox_CodeDessous->move(TextBox_CodeDessous->x(), RichTextBox1->y() + size.lineTopPx);
        TextBox_CodeDessous->raise();
    }
    ToolStripTypeCode->setText(QString::fromLatin1(setup.statusType));
    ToolStripStatusDigits->setText(symbology::isEan(m_symbology)
                                       ? QString::fromLatin1(setup.statusDigits)
                                       : code_entry::code128Digits(code));
    m_barcodeTag = code;
    setTip(TextBox_CodeDessous, QString::number(code.size()) + QStringLiteral(" digits"));
    addToHistory(code);
}

void Form1::showBarcode(const QString& glyphs, const QFont& font) {
    RichTextBox1->clear();
    QTextCursor cursor(RichTextBox1->document());
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setFont(font);
    chars.setForeground(settings::colourFromText(COULEUR_CODE_BARRE));
    cursor.insertText(glyphs, chars);
}

QString Form1::barcodeText() const {
    return RichTextBox1->toPlainText();
}

void Form1::ButtonValider_Click() {
    creerCodebarre();
}

void Form1::ButtonCodeAleatoire_Click() {
    m_random.seed(static_cast<std::mt19937::result_type>(
        std::chrono::system_clock::now().time_since_epoch().count()));
    Combo_Code->setEditText(code_entry::randomCode(m_symbology, m_random));
    if (!symbology::isEan(m_symbology))
        ButtonValider_Click();
}

void Form1::CopyBarcode_Click() {
    RichTextBox1->selectAll();
    RichTextBox1->copy();
}

void Form1::DeleteToolStripMenuItem_Click() {
    Combo_Code->setEditText(QString());
    RichTextBox1->clear();
    TextBox_CodeDessous->clear();
    LabelCleControle->clear();
    if (!CheckBox1->isChecked())
        TxtTitre->clear();
    if (!CheckBox2->isChecked())
        TxtCommentaire->clear();
}

void Form1::CreerImage() {
    if (barcodeText().size() < 3) {
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          QStringLiteral("Please enter a code"),
                          platform::MessageIcon::Information);
        return;
    }
    // The barcode as the display draws it: its text and the font of its characters.
    QTextCursor cursor(RichTextBox1->document());
    cursor.movePosition(QTextCursor::NextCharacter);
    const QFont font = cursor.charFormat().font();
    barcode_image::DisplayedBarcode shown;
    shown.glyphs = barcodeText();
    shown.fontFamily = font.family();
    shown.pointSize = font.pointSizeF();
    shown.typedCode = m_barcodeTag;
    shown.symbology = symbology();
    shown.colour = settings::colourFromText(COULEUR_CODE_BARRE);
    shown.displaySize = RichTextBox1->size();
    Exporter_Image dialog(
        shown, m_store, m_dialogs, [this](const QString& path) { m_shell.showInFolder(path); },
        this);
    dialog.ButtonAide->setIcon(picture("help.png"));
    m_dialogs.exec(dialog);
}

void Form1::ListNbCodeBarres_Leave() {
    NBCODE_BARRES = ListNbCodeBarres->value();
    settings::saveField(m_store, *this, &SettingsRecord::NBCODE_BARRES);
}

void Form1::ButtonFontPresente_Click() {
    for (const char* family : {"code 128", "CODE EAN13"}) {
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          platform::FontInstallee(QString::fromLatin1(family))
                              ? QStringLiteral("True")
                              : QStringLiteral("False"),
                          platform::MessageIcon::Information);
    }
}

// Title and comment: grey while they show their placeholder.
void Form1::colourPlaceholderLine(QLineEdit* line, const QString& placeholder,
                                  const QString& colour) {
    setTextColour(line, line->text() == placeholder ? kDarkGray : settings::colourFromText(colour));
}

void Form1::colourLines() {
    colourPlaceholderLine(TxtTitre, titlePlaceholder(), COULEUR_TITRE);
    colourPlaceholderLine(TxtCommentaire, commentPlaceholder(), COULEUR_COMMENTAIRE);
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Combo_Code->lineEdit() && event->type() == QEvent::KeyPress)
        return Combo_Code_KeyPress(static_cast<QKeyEvent*>(event));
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
// Barcode documents

void Form1::OpenToolStripMenuItem_Click() {
    const QString folder = settings::read(m_store, settings::entries::kDocumentFolder);
    const QString path = m_dialogs.openFile(this, QStringLiteral("Open ......"), folder,
                                            QStringLiteral("Type (*.cba)"));
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    ToolStripStatusLabel1->setText(info.fileName());
    settings::write(m_store, settings::entries::kDocumentFolder, info.absolutePath());
    loadDocument(path);
}

void Form1::loadDocument(const QString& path) {
    const barcode_document::ReadResult read = barcode_document::read(path);
    if (!read.ok)
        return;
    const QStringList& fields = read.fields;
    const std::optional<Symbology> s = symbology::fromDocumentTag(fields[0]);
    if (s)
        selectSymbology(*s);
    auto incorrect = [this] {
        m_dialogs.message(this, QString::fromLatin1(product::kMessageTitle),
                          QStringLiteral("incorrect file"), platform::MessageIcon::Information);
    };
    if (!s) {
        incorrect();
        return;
    }
    if (fields.size() < 2)
        return;
    if (symbology::isEan(*s) && fields[1].size() != symbology::describe(*s).typedLength) {
        incorrect();
        return;
    }
    Combo_Code->setEditText(fields[1]);
    if (fields.size() < 3)
        return;
    TxtTitre->setText(fields[2].left(barcode_document::kMaxTextLength));
    if (fields.size() < 4)
        return;
    TxtCommentaire->setText(fields[3].left(barcode_document::kMaxTextLength));
    creerCodebarre();
}

void Form1::SaveAsToolStripMenuItem_Click() {
    Combo_Code->setEditText(Combo_Code->currentText().remove(QLatin1Char(' ')));
    TxtTitre->setText(TxtTitre->text().trimmed());
    TxtCommentaire->setText(TxtCommentaire->text().trimmed());
    creerCodebarre();

    const QString folder = settings::read(m_store, settings::entries::kDocumentFolder);
    const QString path = m_dialogs.saveFile(this, QStringLiteral("Save as ......"), folder,
                                            QStringLiteral("Type (*.cba)"), QStringLiteral("cba"));
    if (path.isEmpty())
        return;
    settings::write(m_store, settings::entries::kDocumentFolder, QFileInfo(path).absolutePath());
    const QByteArray bytes =
        barcode_document::encode(symbology::documentTag(m_symbology), Combo_Code->currentText(),
                                 TxtTitre->text(), TxtCommentaire->text());
    const platform::FileWriteResult written = platform::writeFileAtomically(path, bytes);
    if (!written.ok) {
        m_dialogs.message(this, QStringLiteral("Barcode EAN13"),
                          written.errorText + QStringLiteral(" - Erreur no ") +
                              QString::number(written.errorNumber),
                          platform::MessageIcon::Information);
    }
}

// ---------------------------------------------------------------------------------------
// Themes and outward links

void Form1::applyTheme(themes::Theme t) {
    m_theme = t;
    THEME_COULEUR = settings::themeText(t);
    BlueToolStripMenuItem->setChecked(t == themes::Theme::Blue);
    GreenToolStripMenuItem->setChecked(t == themes::Theme::Green);
    GrayToolStripMenuItem->setChecked(t == themes::Theme::Gray);
    const themes::Colors colours = themes::colorsOf(t);
    auto* background = static_cast<Background*>(m_background);
    if (colours.picture) {
        const QPixmap pixmap(appFile(QString::fromLatin1(themes::kPictureFile)));
        background->set(pixmap.isNull() ? colours.fallback : colours.window, pixmap);
    } else {
        background->set(colours.window, QPixmap());
    }
    fill(GroupBox4, colours.panel);
    for (QGroupBox* g : {GroupBox1, GroupBox2, GroupBox3})
        fill(g, colours.groups);
    fill(statusBar(), colours.statusBar);
}

void Form1::chooseTheme(themes::Theme t) {
    applyTheme(t);
    settings::saveField(m_store, *this, &SettingsRecord::THEME_COULEUR);
}

void Form1::LancerPageWeb3(const QString& address) {
    m_shell.openWebPage(QUrl(address, QUrl::TolerantMode));
}

void Form1::Contact() {
    SendMail(QString::fromLatin1(product::kSupportMail), QString(), QString(),
             QStringLiteral("Quillmark"),
             VERSION_COURANTE + QStringLiteral("  (please do not remove)"));
}

void Form1::SendMail(const QString& address, const QString& cc, const QString& bcc,
                     const QString& subject, const QString& body) {
    m_shell.openMail(
        QUrl(mail::mailtoAddress(address, cc, bcc, subject, body), QUrl::TolerantMode));
}

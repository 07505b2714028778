// The main window's controls: menus, toolbar, the central panel and the status bar, and
// where the panel goes when the window changes size. Building only; each feature connects
// and enables its own controls.

#include "app/main_window.h"
#include "app/main_window_parts.h"

#include "app/code_line_edit.h"
#include "app/window_rules.h"
#include "platform/command_keys.h"
#include "printing/shown_barcode.h"
#include "printing/ui/barcode_view.h"
#include "settings/number_text.h"
#include "symbology/encoders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>

#include <algorithm>

namespace main_window {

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

} // namespace main_window

using namespace main_window;

namespace {

// The toolbar keeps its width whatever its buttons ask for.
class ToolStrip : public QToolBar {
public:
    using QToolBar::QToolBar;
    QSize sizeHint() const override { return {kToolbarWidth, QToolBar::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return {kToolbarWidth, QToolBar::minimumSizeHint().height()};
    }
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
        p.setFont(printing::barcodeFont(QString::fromLatin1(symbology::kEanFontFamily), 26));
        p.drawText(QRect(0, 0, half, height()), Qt::AlignCenter, symbology::EAN13(u"200123456789"));
        p.setFont(printing::barcodeFont(QString::fromLatin1(symbology::kCode128FontFamily), 40));
        p.drawText(QRect(half, 0, width() - half, height()), Qt::AlignCenter,
                   symbology::Code128(u"QM-128"));
    }
};

// A menu entry that its feature enables once it connects it.
QAction* entry(QMenu* menu, const char* caption) {
    QAction* a = menu->addAction(QString::fromLatin1(caption));
    a->setEnabled(false);
    return a;
}

} // namespace

void Form1::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MenuStrip1"));

    MenuFile = bar->addMenu(QStringLiteral("&File"));
    DeleteToolStripMenuItem = entry(MenuFile, "&Delete");
    OpenToolStripMenuItem = entry(MenuFile, "&Open");
    SaveAsToolStripMenuItem = entry(MenuFile, "&Save as");
    CreateImageToolStripMenuItem = entry(MenuFile, "&Create barcode image");
    MenuFile->addSeparator();
    ExitToolStripMenuItem = MenuFile->addAction(QStringLiteral("E&xit"));
    ExitToolStripMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(ExitToolStripMenuItem, &QAction::triggered, this, &Form1::close);

    MenuOptions = bar->addMenu(QStringLiteral("&Options"));
    SettingToolStripMenuItem = entry(MenuOptions, "&Setting");
    PrintingToolStripMenuItem = entry(MenuOptions, "&Printing");
    LabelSheetsToolStripMenuItem = entry(MenuOptions, "&Label sheets");
    MenuColors = MenuOptions->addMenu(QStringLiteral("&Colors"));
    BlueToolStripMenuItem = entry(MenuColors, "&Blue");
    GreenToolStripMenuItem = entry(MenuColors, "&Green");
    GrayToolStripMenuItem = entry(MenuColors, "Gra&y");
    for (QAction* a : {BlueToolStripMenuItem, GreenToolStripMenuItem, GrayToolStripMenuItem})
        a->setCheckable(true);

    MenuPrint = bar->addMenu(QStringLiteral("&Print"));
    PrintPreviewToolStripMenuItem = entry(MenuPrint, "Print Previe&w");
    PrintToolStripMenuItem = entry(MenuPrint, "&Print barcode");

    MenuMultiple = bar->addMenu(QStringLiteral("&Multiple barcode"));
    EditDataSheetToolStripMenuItem = entry(MenuMultiple, "&Edit/Create Data Sheet");
    ImportExcelToolStripMenuItem = entry(MenuMultiple, "Import from &Excel");
    ImportCalcToolStripMenuItem = entry(MenuMultiple, "Import from &Open Office");

    MenuHelp = bar->addMenu(QStringLiteral("&Help"));
    HelpContentsToolStripMenuItem = entry(MenuHelp, "&Help Contents");
    FAQToolStripMenuItem = entry(MenuHelp, "&FAQ");
    AboutToolStripMenuItem = entry(MenuHelp, "&About");

    // The usual keys, shown beside their menu entries; the data sheet window has the same.
    OpenToolStripMenuItem->setShortcuts(platform::kOpenKeys);
    SaveAsToolStripMenuItem->setShortcuts(platform::kSaveAsKeys);
    PrintPreviewToolStripMenuItem->setShortcuts(platform::kPrintPreviewKeys);
    PrintToolStripMenuItem->setShortcuts(platform::kPrintKeys);
    HelpContentsToolStripMenuItem->setShortcuts(platform::kHelpKeys);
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
        {&ToolStripButton6, "settings.png", "Settings"},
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
        int x, y;
    } radios[] = {
        {&RadioButtonEAN8, "EAN 8", 14, 14},
        {&RadioButtonEAN13, "EAN 13", 14, 52},
        {&RadioButtonEAN128, "EAN 128", 120, 14},
        {&RadioButtonCode128, "Code 128", 120, 52},
    };
    for (const auto& r : radios) {
        auto* b = new QRadioButton(QString::fromLatin1(r.caption), sunken);
        b->setGeometry(r.x, r.y, 100, 26);
        setTextColour(b, kMediumBlue);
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
    Combo_Code->setLineEdit(new CodeLineEdit(Combo_Code));
    Combo_Code->setGeometry(150, 52, 290, 36);
    Combo_Code->setFont(namedFont("Tahoma", 12));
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

    // 3 - title, barcode, comment
    GroupBox3 = group("3-Complete and print", 337, 227);
    auto* frame = new QFrame(GroupBox3);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    frame->setGeometry(20, 24, 540, 192);
    fill(frame, Qt::white);
    const int areaWidth = printing::kBarcodeDisplaySize.width();
    const int x = (540 - areaWidth) / 2;
    TxtTitre = new QLineEdit(frame);
    TxtTitre->setGeometry(x, 6, areaWidth, 22);
    TxtTitre->setAlignment(Qt::AlignCenter);
    TxtTitre->setFrame(false);
    // A rich-text box that draws its barcode with whole-pixel modules.
    RichTextBox1 = new printing::BarcodeView(frame);
    RichTextBox1->setGeometry(x, 30, areaWidth, printing::kBarcodeDisplaySize.height());
    RichTextBox1->setContextMenuPolicy(Qt::ActionsContextMenu);
    TextBox_CodeDessous = new QLineEdit(frame);
    TextBox_CodeDessous->setGeometry(x, 30 + 100, areaWidth, 28);
    TextBox_CodeDessous->setFont(namedFont("Tahoma", 14.25));
    TextBox_CodeDessous->setAlignment(Qt::AlignCenter);
    TextBox_CodeDessous->setFrame(false);
    TextBox_CodeDessous->setReadOnly(true);
    TxtCommentaire = new QLineEdit(frame);
    TxtCommentaire->setGeometry(x, 164, areaWidth, 22);
    TxtCommentaire->setAlignment(Qt::AlignCenter);
    TxtCommentaire->setFrame(false);
    CheckBox1 = new QCheckBox(frame);
    CheckBox1->setGeometry(x + areaWidth + 8, 6, 40, 22);
    CheckBox1->setIcon(picture("remember.png"));
    setTip(CheckBox1, QStringLiteral("Check this box to remember title"));
    CheckBox2 = new QCheckBox(frame);
    CheckBox2->setGeometry(x + areaWidth + 8, 164, 40, 22);
    CheckBox2->setIcon(picture("remember.png"));
    setTip(CheckBox2, QStringLiteral("Check this box to remember comment"));

    // Bottom row
    ListNbCodeBarres = new QSpinBox(GroupBox4);
    const settings::SettingsField& count = settings::fieldOf(&SettingsRecord::NBCODE_BARRES);
    ListNbCodeBarres->setRange(int(count.lo), int(count.hi));
    ListNbCodeBarres->setGeometry(40, 590, 80, 30);
    setTip(ListNbCodeBarres, QStringLiteral("Number of barcodes to print"));
    LabelPremiereEtiquette = new QLabel(QStringLiteral("First label"), GroupBox4);
    LabelPremiereEtiquette->setGeometry(128, 590, 72, 30);
    ListPremiereEtiquette = new QSpinBox(GroupBox4);
    ListPremiereEtiquette->setRange(1, 9999);
    ListPremiereEtiquette->setGeometry(200, 590, 70, 30);
    LabelPremiereEtiquette->setBuddy(ListPremiereEtiquette);
    setTip(ListPremiereEtiquette,
           QStringLiteral("First free label of the sheet, counted row by row from 1: the labels "
                          "before it are left empty on the first page"));
    ButtonCartePlanche = new QPushButton(QStringLiteral("…"), GroupBox4);
    ButtonCartePlanche->setObjectName(QStringLiteral("ButtonCartePlanche"));
    ButtonCartePlanche->setGeometry(272, 590, 30, 30);
    ButtonCartePlanche->setAccessibleName(QStringLiteral("Choose the first label on a map"));
    setTip(ButtonCartePlanche, QStringLiteral("Choose the first free label on a map of the sheet"));
    const struct {
        QPushButton** button;
        const char* icon;
        const char* tip;
        int x;
    } bottom[] = {
        {&Button3, "settings.png", "Settings", 316},
        {&Button2, "preview.png", "Preview", 386},
        {&Button4, "print.png", "Print label sheet", 456},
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

    // Font maintenance buttons: present, never shown.
    ButtonFontPresente = new QPushButton(QStringLiteral("Font présente?"), GroupBox4);
    ButtonAddCode128 = new QPushButton(QStringLiteral("+ Code 128"), GroupBox4);
    ButtonAddEan13 = new QPushButton(QStringLiteral("+ EAN13"), GroupBox4);
    for (QPushButton* b : {ButtonFontPresente, ButtonAddCode128, ButtonAddEan13})
        b->setVisible(false);
}

void Form1::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(kStatusBarHeight);
    bar->setFont(namedFont("Verdana", 8.25));
    ToolStripStatusLabel1 = new QLabel(bar);
    // A dark grey that reads on every theme's status bar (DarkGray or White).
    setTextColour(ToolStripStatusLabel1, kDocumentNameColour);
    auto* spacer = new QLabel(QStringLiteral("---------"), bar);
    setTextColour(spacer, Qt::transparent);
    auto* type = new QLabel(QStringLiteral("Barcode Type :"), bar);
    ToolStripTypeCode = new QLabel(QStringLiteral("EAN 13"), bar);
    ToolStripTypeCode->setFont(namedFont("Verdana", 9));
    ToolStripStatusDigits = new QLabel(QStringLiteral("(12 +1 digits)"), bar);
    ToolStripStatusDigits->setFont(namedFont("Verdana", 9));
    ToolStripNewVersionDispo = new QLabel(QStringLiteral("new version available"), bar);
    setTextColour(ToolStripNewVersionDispo, QColor(0x00, 0x64, 0x00)); // DarkGreen
    ToolStripNewVersionDispo->setVisible(false);
    for (QWidget* w :
         std::initializer_list<QWidget*>{ToolStripStatusLabel1, spacer, type, ToolStripTypeCode,
                                         ToolStripStatusDigits, ToolStripNewVersionDispo})
        bar->addWidget(w);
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

void Form1::keepPrintReachable() {
    // The panel's top is given in window coordinates, under the menu bar at least.
    const int panelTop = std::max(m_background->mapTo(this, QPoint(0, 0)).y(), kPanelTop);
    const int bottomRow = std::max(Button4->geometry().bottom(), PictureSite->geometry().bottom());
    const int statusBarHeight = statusBar()->isHidden() ? 0 : statusBar()->height();
    const QSize needed(window_rules::minimumWidth(ToolStrip1->width(), kPanelWidth),
                       panelTop + bottomRow + 1 + kBottomRowMargin + statusBarHeight);
    // A window fitted to a smaller screen keeps the size it was given there.
    setMinimumSize(needed.boundedTo(size()));
}

void Form1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placePanel();
}

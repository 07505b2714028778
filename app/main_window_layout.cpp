// The main window's controls: menus, toolbar, the central panel and the status bar, and
// where the panel goes when the window changes size. Building only; each feature connects
// and enables its own controls.

#include "app/main_window.h"
#include "app/main_window_parts.h"

#include "app/code_line_edit.h"
#include "app/sample_barcodes.h"
#include "app/window_rules.h"
#include "platform/command_keys.h"
#include "printing/matrix_drawing.h"
#include "printing/shown_barcode.h"
#include "printing/ui/barcode_view.h"
#include "settings/number_text.h"
#include "symbology/encoders.h"
#include "symbology/symbology.h"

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

void SampleBarcodes::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    const int linear = width() * 3 / 5;
    p.setFont(printing::barcodeFont(QString::fromLatin1(symbology::kEanFontFamily), 20));
    p.drawText(QRect(0, 0, linear, height()), Qt::AlignCenter, symbology::EAN13(u"200123456789"));
    static const auto qr = symbology::matrixOf(symbology::Symbology::QrCode, QStringLiteral("QM"));
    printing::drawMatrix(p, *qr, 2, QRectF(linear, 0, width() - linear, height()), Qt::black);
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

// The panel's controls come from the form main_panel.ui; what a form cannot hold is set
// here: pictures from the application folder, fonts of fractional sizes, colours, the
// entry field's own line edit and the count's range from the settings table.
void Form1::buildPanel() {
    GroupBox4 = new QFrame(m_background);
    setupUi(GroupBox4);

    fill(FrameSymbologies, Qt::white);
    for (const SymbologyButton& r : symbologyButtons())
        setTextColour(r.button, kMediumBlue);

    Combo_Code->setLineEdit(new CodeLineEdit(Combo_Code));
    // Made after the other controls, the entry field's line edit would close the focus chain
    // and Shift+Tab would wrap onto the entry field: it goes back behind its box. Qt moves
    // no widget behind the box it hands its focus to, hence the proxy taken off meanwhile.
    QLineEdit* entryEdit = Combo_Code->lineEdit();
    entryEdit->setFocusProxy(nullptr);
    QWidget::setTabOrder(Combo_Code, entryEdit);
    entryEdit->setFocusProxy(Combo_Code);
    Combo_Code->setFont(namedFont("Tahoma", 12));
    LabelCleControle->setFont(namedFont("Tahoma", 12));
    fill(LabelCleControle, Qt::white);
    ButtonValider->setIcon(picture("validate.png"));

    fill(FrameLabel, Qt::white);
    TextBox_CodeDessous->setFont(namedFont("Tahoma", 14.25));
    CheckBox1->setIcon(picture("remember.png"));
    CheckBox2->setIcon(picture("remember.png"));

    const settings::SettingsField& count = settings::fieldOf(&SettingsRecord::NBCODE_BARRES);
    ListNbCodeBarres->setRange(int(count.lo), int(count.hi));
    Button3->setIcon(picture("settings.png"));
    Button2->setIcon(picture("preview.png"));
    Button4->setIcon(picture("print.png"));
    PictureSite->setPixmap(picture("website.png").pixmap(32, 32));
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

/*
 * Builds the data sheet window from its Designer form, styles its grid over the DataSheet model,
 * and lays every control out by hand again on each resize. Row commands change m_sheet through the
 * grid's current cell and selection, and each one that edits or reads rows first commits any cell
 * edit in progress so a typed value is not lost. Open and Save go through Dialogs and the sheet
 * file functions, remember the chosen folder in the store, and mark the rows unchanged once loaded
 * or saved. mayEndProgram uses that changed state to ask about saving before the program ends. The
 * series generator is created on first use and kept, sharing m_sheet and TYPECODECOURANT with this
 * window.
 */
#include "datasheet/ui/tableau.h"

#include "datasheet/hand_over.h"
#include "datasheet/sheet_file.h"
#include "datasheet/ui/generer_serie.h"
#include "datasheet/ui/sheet_delegate.h"
#include "datasheet/ui/sheet_grid.h"
#include "platform/app_folder.h"
#include "platform/command_keys.h"
#include "platform/dialogs.h"
#include "platform/product.h"
#include "platform/toolbar_reorder.h"
#include "printing/print_job.h"
#include "printing/rounding.h"
#include "printing/ui/first_label_map.h"
#include "settings/code_entry_link.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "settings/ui/stock_refusal.h"

#include <QAction>
#include <QBuffer>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPdfWriter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolBar>

#include <algorithm>
#include <set>

using datasheet::Column;
using datasheet::Row;
using printing::nearestEven;
using settings::entries::kSheetFolder;

namespace {

// How long the window's tooltips stay.
constexpr int kToolTipDurationMs = 9000;
// Grid geometry, in pixels of the client area.
constexpr int kGridLeft = 10;
// Top of the grid; placeControls also uses it to derive the grid's height.
constexpr int kGridTop = 118;
// The borders the window was designed with (its outer size less its client area), so the
// grid fills the window the same way whatever frame the desktop draws.
constexpr QSize kDesignFrame(18, 38);
// Fixed width of the Number column; fitColumns shares out only what is left after it.
constexpr int kNumberWidth = 100;
// Fixed height of every row, set as both the default and the minimum section size.
constexpr int kRowHeight = 30;
// Type : Code : Title : Comment share the width the Number column leaves.
constexpr int kWidthRatios[] = {50, 80, 100, 100};

// Title of every message box this window shows.
QString title() {
    return QString::fromLatin1(product::kMessageTitle);
}

// Pictures are read from the images folder under the application folder.
QIcon picture(const char* name) {
    return QIcon(platform::appFile(QStringLiteral("images/") + QLatin1String(name)));
}

} // namespace

Tableau::Tableau(settings::CodeEntryLink& main, SettingsStore& store, platform::Dialogs& dialogs,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      m_main(main), m_store(store), m_dialogs(dialogs) {
    // White window background; auto-fill makes the widget paint its palette's Window colour behind
    // the controls.
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setAutoFillBackground(true);
    // Order matters: buildControls sets the model, styleGrid then styles the grid's headers, and
    // placeControls reads the grid's size to set column widths, which needs the model's columns.
    buildControls();
    styleGrid();
    placeControls();
}

Tableau::~Tableau() = default;

void Tableau::buildControls() {
    // Creates every control of the form; everything below uses them.
    setupUi(this);
    // The pictures come from the application folder, and Designer takes whole point sizes
    // only: both are set here.
    QStyle* st = style();
    Ouvrir->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    Enregistrer->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    for (const auto& [action, image] :
         {std::pair{AjouterLigne, "addrow.png"}, std::pair{DupliquerLigne, "duplicaterow.png"},
          std::pair{SupprimerLignes, "removerows.png"}, std::pair{SupprimerTout, "removeall.png"},
          std::pair{Aide, "help.png"}, std::pair{Reglages, "settings.png"}})
        action->setIcon(picture(image));
    // Help and settings sit at the toolbar's right end.
    auto* spacer = new QWidget(ToolStrip1);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The expanding spacer goes before Aide, so Aide and the actions after it are pushed to the
    // right end.
    ToolStrip1->insertWidget(Aide, spacer);
    platform::allowItemReorder(ToolStrip1);

    for (const auto& [button, image] :
         {std::pair{ButtonGenerer, "generator.png"}, std::pair{Button_Import_Excel, "excel.png"},
          std::pair{Button_ImportOpen_Office, "calc.png"},
          std::pair{ButtonReglagesImpression, "settings.png"},
          std::pair{ButtonApercu, "preview.png"}, std::pair{ButtonImprimer, "print.png"}})
        button->setIcon(picture(image));
    QFont buttonFont(QStringLiteral("Microsoft Sans Serif"));
    buttonFont.setPointSizeF(9.75);
    ButtonAfficher->setFont(buttonFont);

    // The grid shows and edits m_sheet directly; the delegate is parented to the grid, which owns
    // it.
    DataGridViewCode->setModel(&m_sheet);
    DataGridViewCode->setItemDelegate(new SheetDelegate(DataGridViewCode));

    // The main window's keys for the same commands.
    Ouvrir->setShortcuts(platform::kOpenKeys);
    Enregistrer->setShortcuts(platform::kSaveAsKeys);
    Aide->setShortcuts(platform::kHelpKeys);
    for (const auto& [button, keys] : {std::pair{ButtonApercu, platform::kPrintPreviewKeys},
                                       std::pair{ButtonImprimer, platform::kPrintKeys}}) {
        // The two push buttons get their keys through a window-level action that clicks them, so a
        // key press runs the same handler as a mouse click.
        auto* press = new QAction(button->toolTip(), this);
        press->setShortcuts(keys);
        addAction(press);
        connect(press, &QAction::triggered, button, &QPushButton::click);
    }

    connect(Ouvrir, &QAction::triggered, this, &Tableau::Ouvrir_Click);
    connect(Enregistrer, &QAction::triggered, this, &Tableau::Enregistrer_Click);
    connect(AjouterLigne, &QAction::triggered, this, &Tableau::AjouterLigne_Click);
    connect(DupliquerLigne, &QAction::triggered, this, &Tableau::DupliquerLigne_Click);
    connect(SupprimerLignes, &QAction::triggered, this, &Tableau::SupprimerLignes_Click);
    connect(SupprimerTout, &QAction::triggered, this, &Tableau::SupprimerTout_Click);
    connect(Aide, &QAction::triggered, this,
            [this] { m_main.openHelp(QStringLiteral("html/Tableaux.htm")); });
    connect(Reglages, &QAction::triggered, this, [this] { m_main.openSettings(0); });
    connect(ButtonReglagesImpression, &QPushButton::clicked, this,
            [this] { m_main.openSettings(1); });
    connect(ButtonGenerer, &QPushButton::clicked, this, &Tableau::ButtonGenerer_Click);
    connect(ButtonApercu, &QPushButton::clicked, this, &Tableau::ButtonApercu_Click);
    connect(ButtonImprimer, &QPushButton::clicked, this, &Tableau::ButtonImprimer_Click);
    // The first label is remembered against the current settings record as soon as editing of the
    // box ends.
    connect(ListPremiereEtiquette, &QSpinBox::editingFinished, this, [this] {
        settings::rememberFirstLabel(m_store, m_main.settingsRecord(),
                                     ListPremiereEtiquette->value());
    });
    connect(ButtonCartePlanche, &QPushButton::clicked, this, [this] {
        // The sheet as the settings lay it out on PDF output, as the print refuses a first
        // label beyond its page.
        if (!settings_ui::stockUsable(m_main, m_dialogs, this))
            return;
        const settings::SettingsRecord& record = m_main.settingsRecord();
        // The PDF is written into a memory buffer that is dropped at the end of the lambda; the
        // writer is only the paint device calibrationSheet is given.
        QBuffer sink;
        sink.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&sink);
        printing::preparePdf(pdf, settings::printJobSettings(record));
        const settings::CalibrationSheet sheet = settings::calibrationSheet(record, &pdf);
        printing_ui::FirstLabelDialog map(sheet.sheet, ListPremiereEtiquette->value(), this);
        // A rejected map leaves the first label as it was.
        if (m_dialogs.exec(map) != QDialog::Accepted)
            return;
        // setValue does not emit editingFinished, so the choice is remembered explicitly here.
        ListPremiereEtiquette->setValue(map.first());
        settings::rememberFirstLabel(m_store, record, map.first());
    });
    connect(Button_Import_Excel, &QPushButton::clicked, this, &Tableau::Button_Import_Excel_Click);
    connect(Button_ImportOpen_Office, &QPushButton::clicked, this,
            &Tableau::Button_ImportOpen_Office_Click);
    connect(ButtonAfficher, &QPushButton::clicked, this, &Tableau::ButtonAfficher_Click);
    // Close hides the window, as the close box does.
    connect(ButtonFermer, &QPushButton::clicked, this, &QWidget::hide);
    // The row counter follows the model's row count signal.
    connect(&m_sheet, &datasheet::DataSheet::rowCountChanged, this, &Tableau::updateRowCounter);
    // Only tooltips already set at this point get the longer duration.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!w->toolTip().isEmpty())
            w->setToolTipDuration(kToolTipDurationMs);
    }
    // "Display" starts disabled, until the current cell first changes.
    connect(DataGridViewCode->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { ButtonAfficher->setEnabled(true); });
}

// The grid's look: white rows alternating with green ones, pale yellow selection, grey
// where there are no rows, rows 30 pixels high, and headers that wrap their text.
void Tableau::styleGrid() {
    SheetGrid* g = DataGridViewCode;
    const QFont cellFont(QStringLiteral("Microsoft Sans Serif"), 11);
    g->setFont(cellFont);
    g->setAlternatingRowColors(true);
    g->setWordWrap(false);
    g->setTextElideMode(Qt::ElideNone);
    g->setSelectionMode(QAbstractItemView::ExtendedSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Any key typed on a cell starts editing it.
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    QPalette p = g->palette();
    // Base shows only where there are no rows, since the delegate paints non-alternate rows white;
    // alternate rows take AlternateBase.
    p.setColor(QPalette::Base, QColor(220, 220, 220)); // Gainsboro, where there are no rows
    p.setColor(QPalette::AlternateBase, QColor(196, 225, 134));
    p.setColor(QPalette::Highlight, QColor(255, 250, 205)); // LemonChiffon
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Text, Qt::black);
    g->setPalette(p);

    QHeaderView* rows = g->verticalHeader();
    // Rows cannot be resized by the user.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(kRowHeight);
    rows->setMinimumSectionSize(kRowHeight);
    // This row header width is part of what fitColumns subtracts from the grid's width.
    rows->setFixedWidth(20);
    QHeaderView* columns = g->horizontalHeader();
    columns->setFont(cellFont);
    columns->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    // With highlighted sections, the :checked style rules below colour the headers of the current
    // row and column.
    columns->setHighlightSections(true);
    rows->setHighlightSections(true);
    columns->setStyleSheet(QStringLiteral(
        "QHeaderView::section { background: white; border: 1px solid #c0c0c0; padding: 2px; }"
        "QHeaderView::section:checked { background: wheat; }"));
    rows->setStyleSheet(
        QStringLiteral("QHeaderView::section { background: white; border: 1px solid #c0c0c0; }"
                       "QHeaderView::section:checked { background: darkgoldenrod; }"));
    // Column widths can be dragged, but fitColumns resets them on every resize.
    columns->setSectionResizeMode(QHeaderView::Interactive);
    columns->setStretchLastSection(false);

    // Sorting by a click on a header; no column is sorted until then, nor once the rows are
    // replaced (a file opened, a workbook imported, a series generated) or removed.
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts by the current indicator; with the indicator on column -1, nothing is
    // reordered yet.
    g->setSortingEnabled(true);
    columns->setSortIndicatorShown(true);
    // New rows keep their file or import order until a header is clicked again.
    connect(&m_sheet, &datasheet::DataSheet::rowsReplaced, columns,
            [columns] { columns->setSortIndicator(-1, Qt::AscendingOrder); });
}

// Grid width and height follow the window's size, and the controls under the grid follow
// the grid.
void Tableau::placeControls() {
    // The toolbar spans the full width, 39 pixels high.
    ToolStrip1->setGeometry(0, 0, width(), 39);
    ButtonGenerer->move(10, 58);
    Button_Import_Excel->move(92, 58);
    Button_ImportOpen_Office->move(174, 58);

    // Client size plus the design frame gives the outer size the formulas were made for.
    const QSize outer = size() + kDesignFrame;
    // For a client area of 800 by 600, outer is 818 by 638, so the height is 638 - 224.2 = 413.8
    // and the width 818 - 39 = 779, each then passed through nearestEven.
    const int gridHeight = nearestEven(outer.height() - 1.9 * kGridTop);
    const int gridWidth = nearestEven(outer.width() - 3.9 * kGridLeft);
    // The floors keep the grid at least 100 by 60 in a small window.
    DataGridViewCode->setGeometry(kGridLeft, kGridTop, std::max(gridWidth, 100),
                                  std::max(gridHeight, 60));
    // The controls under the grid are placed from its bottom and right edges, so they move with
    // it.
    const int gridRight = kGridLeft + DataGridViewCode->width();
    const int below = kGridTop + DataGridViewCode->height();
    ButtonReglagesImpression->move(10, below + 6);
    ButtonApercu->move(94, below + 6);
    ButtonImprimer->move(182, below + 6);
    LabelPremiereEtiquette->move(240, below + 13);
    ListPremiereEtiquette->move(314, below + 13);
    ButtonCartePlanche->move(386, below + 13);
    LabelNbLignes->move(425, below + 6);
    // Close is right-aligned with the grid's right edge.
    ButtonFermer->move(gridRight - ButtonFermer->width(), below + 26);
    // Display is right-aligned with the grid, above it at y 70.
    ButtonAfficher->move(gridRight - ButtonAfficher->width(), 70);
    // Columns are fitted last, since fitColumns reads the grid's new width.
    fitColumns();
}

// Number keeps 100 pixels; the other four share the rest as 50 : 80 : 100 : 100.
void Tableau::fitColumns() {
    SheetGrid* g = DataGridViewCode;
    // Room is the grid's width less the row header, both frame sides and a vertical scrollbar's
    // width, reserved whether the scrollbar shows or not; with a zero-width viewport it is 0.
    const int room = g->viewport()->width() > 0
                         ? g->width() - g->verticalHeader()->width() - 2 * g->frameWidth() -
                               g->verticalScrollBar()->sizeHint().width()
                         : 0;
    // At least 80 pixels are shared, 20 per column on average; with room 0 the shared width is 80,
    // not -100.
    const int shared = std::max(room - kNumberWidth, 4 * 20);
    int total = 0;
    for (int r : kWidthRatios)
        total += r;
    // With shared 600 and total 330, integer division gives 90, 145, 181 and 181 for columns 0 to
    // 3, leaving 3 pixels unused; Nombre is then set to 100 separately.
    for (int c = 0; c < 4; ++c)
        g->setColumnWidth(c, shared * kWidthRatios[c] / total);
    g->setColumnWidth(int(Column::Nombre), kNumberWidth);
}

// Raising and activating bring the window forward even when it is already shown behind the main
// window.
void Tableau::showSheet() {
    show();
    raise();
    activateWindow();
}

// The first label is read again on each showing, so a choice made in the main window since appears
// here.
void Tableau::showEvent(QShowEvent* event) {
    // The first label last chosen for the stock printed on, here or in the main window.
    ListPremiereEtiquette->setValue(
        settings::rememberedFirstLabel(m_store, m_main.settingsRecord()));
    // Centred on the main window the first time it shows.
    if (!m_placed) {
        m_placed = true;
        // With no main window the window keeps its position.
        if (QWidget* main = m_main.mainWindow()) {
            const QRect m = main->frameGeometry();
            const QSize own = frameGeometry().size();
            // With the main window at left 100 and 1000 wide and this window 800 wide, x is (1000
            // + 200 - 800) / 2 = 200, so both centres fall on 600.
            move(nearestEven((m.width() + 2.0 * m.left() - own.width()) / 2),
                 nearestEven((m.height() + 2.0 * m.top() - own.height()) / 2));
        }
    }
    QWidget::showEvent(event);
}

void Tableau::changeEvent(QEvent* event) {
    // Only the first activation copies the main window's symbology tag into TYPECODECOURANT; later
    // activations keep whatever type the generator has stored there.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && PREMIERLANCEMENT) {
        PREMIERLANCEMENT = false;
        TYPECODECOURANT = symbology::sheetTag(m_main.symbology());
    }
    QWidget::changeEvent(event);
}

void Tableau::closeEvent(QCloseEvent* event) {
    // The close box only hides the window: its rows stay for the rest of the run.
    event->ignore();
    hide();
}

void Tableau::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base handler runs first, so placeControls sees the new size.
    placeControls();
}

void Tableau::updateRowCounter(int count) {
    // The label shows the count followed by " row(s)".
    LabelNbLignes->setText(QString::number(count) + QStringLiteral(" row(s)"));
}

// ---------------------------------------------------------------------------------------
// Row commands

void Tableau::AjouterLigne_Click() {
    // The edit is committed before a row is added, so the value typed is kept.
    commitEdit();
    SheetGrid* g = DataGridViewCode;
    // On an empty sheet the new row takes the current type and no cell is selected or edited.
    if (m_sheet.empty()) {
        Row row;
        row[Column::Type] = TYPECODECOURANT;
        m_sheet.appendRow(std::move(row));
        return;
    }
    const int last = m_sheet.size() - 1;
    // The current cell moves to the last row before the new one is appended.
    g->setCurrentIndex(m_sheet.index(last, 0));
    Row row;
    // The new row copies the type of the last row.
    row[Column::Type] = m_sheet.cell(last, Column::Type);
    const int added = m_sheet.appendRow(std::move(row));
    const QModelIndex type = m_sheet.index(added, int(Column::Type));
    // The whole new row is selected with its Type cell current, then the editor opens on it, a
    // choice list of tags through the delegate.
    g->selectionModel()->setCurrentIndex(type, QItemSelectionModel::ClearAndSelect |
                                                   QItemSelectionModel::Rows);
    g->scrollTo(type);
    g->edit(type);
}

void Tableau::DupliquerLigne_Click() {
    commitEdit();
    const QModelIndex current = DataGridViewCode->currentIndex();
    // Nothing is duplicated without a current cell.
    if (m_sheet.empty() || !current.isValid())
        return;
    // The copy is appended at the end of the sheet, not after the row copied.
    const int added = m_sheet.appendRow(m_sheet.row(current.row()));
    const QModelIndex first = m_sheet.index(added, 0);
    DataGridViewCode->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                                   QItemSelectionModel::Rows);
    DataGridViewCode->scrollTo(first);
}

void Tableau::SupprimerLignes_Click() {
    // An empty sheet returns before any edit is committed.
    if (m_sheet.empty())
        return;
    commitEdit();
    // Every row with at least one selected cell counts as selected as a whole.
    std::set<int> selected;
    for (const QItemSelectionRange& range : DataGridViewCode->selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            selected.insert(r);
    }
    const int n = int(selected.size());
    // With one row or none selected, the current row is the one removed, and the question is asked
    // even when there is no current cell, in which case Yes removes nothing.
    if (n < 2) {
        const QModelIndex current = DataGridViewCode->currentIndex();
        if (m_dialogs.ask(this, QStringLiteral("Confirmation"),
                          QStringLiteral("Delete the selected row ?"), platform::MessageIcon::None,
                          true) &&
            current.isValid())
            m_sheet.removeRows({current.row()});
        return;
    }
    if (m_dialogs.ask(this, QStringLiteral("Confirmation"),
                      QStringLiteral("Delete the %1 selected rows ?").arg(n),
                      platform::MessageIcon::Error, true))
        m_sheet.removeRows(std::vector<int>(selected.begin(), selected.end()));
}

void Tableau::SupprimerTout_Click() {
    commitEdit();
    // An empty sheet is cleared without asking; otherwise a No answer leaves every row.
    if (!m_sheet.empty() &&
        !m_dialogs.ask(this, QStringLiteral("Confirmation"),
                       QStringLiteral("Are you sure you want to delete ALL THE DATA?"),
                       platform::MessageIcon::Question, false))
        return;
    m_sheet.clear();
}

void Tableau::ButtonAfficher_Click() {
    commitEdit();
    const QModelIndex current = DataGridViewCode->currentIndex();
    if (m_sheet.empty() || !current.isValid())
        return;
    // The current row is handed to the main window through the link.
    datasheet::handOver(m_sheet.row(current.row()), m_main);
}

void Tableau::ButtonGenerer_Click() {
    // The dialog is created and loaded only once, so its boxes keep their values between openings.
    if (!m_generator) {
        m_generator =
            std::make_unique<GenererSerie>(m_sheet, TYPECODECOURANT, m_main, m_dialogs, this);
        m_generator->GenererSerie_Load();
    }
    // Centred on this window.
    const QRect own = frameGeometry();
    // With this window centred at (500, 400) and the dialog 300 by 200, it moves to (350, 300).
    m_generator->move(own.center() - QPoint(m_generator->width() / 2, m_generator->height() / 2));
    m_dialogs.exec(*m_generator);
}

// ---------------------------------------------------------------------------------------
// Data sheet files

void Tableau::Ouvrir_Click() {
    // The chooser starts in the remembered folder; an empty path means it was cancelled.
    const QString path = m_dialogs.openFile(this, QStringLiteral("Open data sheet"),
                                            settings::read(m_store, kSheetFolder),
                                            QStringLiteral("DataSheet (*.tab)"));
    if (path.isEmpty())
        return;
    openChosenFile(path);
}

void Tableau::openChosenFile(const QString& path) {
    // The folder is remembered before the file is read, so even a file that fails to load sets it.
    settings::write(m_store, kSheetFolder, QFileInfo(path).absolutePath());
    OpenFileChrono(path);
}

void Tableau::OpenFileChrono(const QString& path) {
    commitEdit();
    datasheet::SheetReadResult read = datasheet::readSheetFile(path);
    // Only a read that replaces the rows changes the sheet, and the fresh rows then count as
    // unchanged.
    if (read.replacesRows()) {
        m_sheet.replaceRows(std::move(read.rows));
        m_sheet.markUnchanged();
    }
    // The message shows whenever a failure is set, whether or not the rows were replaced.
    if (read.failure != datasheet::SheetReadFailure::None)
        m_dialogs.message(this, title(), read.message, platform::MessageIcon::None);
}

void Tableau::Enregistrer_Click() {
    saveRowsAs();
}

bool Tableau::saveRowsAs() {
    // An empty sheet is never saved; the user is told and the result is false.
    if (m_sheet.empty()) {
        m_dialogs.message(this, title(), QStringLiteral("No data to save"),
                          platform::MessageIcon::Information);
        return false;
    }
    const QString path =
        m_dialogs.saveFile(this, QStringLiteral("Save as"), settings::read(m_store, kSheetFolder),
                           QStringLiteral("Table (*.tab)"), QStringLiteral("tab"));
    if (path.isEmpty())
        return false;
    // The edit is committed only once a path is chosen, so the value typed is saved with the rest.
    commitEdit();
    // The folder is remembered even if the write then fails.
    settings::write(m_store, kSheetFolder, QFileInfo(path).absolutePath());
    const platform::FileWriteResult written = datasheet::writeSheetFile(path, m_sheet.rows());
    // A failed write shows its error text and leaves the rows marked changed.
    if (!written) {
        m_dialogs.message(this, title(), written.errorText, platform::MessageIcon::None);
        return false;
    }
    m_sheet.markUnchanged();
    return true;
}

bool Tableau::hasUnsavedRows() {
    commitEdit(); // a value being typed is a change too
    // Changes on an empty sheet do not count, as there is nothing to save.
    return m_sheet.changed() && !m_sheet.empty();
}

bool Tableau::mayEndProgram() {
    if (!hasUnsavedRows())
        return true;
    // The question is shown over this window when visible, otherwise over the main window.
    const platform::SaveChoice choice = m_dialogs.askSave(
        isVisible() ? static_cast<QWidget*>(this) : m_main.mainWindow(), title(),
        QStringLiteral("The data sheet has changes that are not saved. Do you want to save "
                       "them before Quillmark closes?"));
    switch (choice) {
    case platform::SaveChoice::Save:
        // A cancelled file chooser or a failed write returns false, so the program does not end.
        return saveRowsAs();
    case platform::SaveChoice::Discard:
        return true;
    case platform::SaveChoice::Cancel:
        // Cancel falls through to false.
        break;
    }
    return false;
}

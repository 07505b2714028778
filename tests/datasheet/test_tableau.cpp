// The data sheet window driven offscreen as a user drives it: clicks on its toolbar and
// grid, keys to the widget that has the focus, scripted answers to its questions and file
// choosers, over a real main window and a real settings file.

#include "app/main_window_fixture.h"

#include "datasheet/sheet_file.h"
#include "datasheet/ui/generer_serie.h"
#include "datasheet/ui/tableau.h"
#include "settings/store_entries.h"
#include "settings/ui/reglages.h"

#include "rows.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

using datasheet::Cell;
using datasheet::Column;
using datasheet::Row;
using Symbology = symbology::Symbology;
using namespace testing_rows;

class TableauTest : public MainWindowTest {
protected:
    // The main window with `s` ticked, and the data sheet shown from its toolbar.
    Tableau& open(Symbology s = Symbology::Ean13) {
        Form1& main = start();
        main.selectSymbology(s);
        sheetWindow = main.FrmTableau;
        EXPECT_FALSE(sheetWindow->isVisible());
        QTest::mouseClick(main.ToolStrip1->widgetForAction(main.ToolStripDataSheet),
                          Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([this] { return sheetWindow->isActiveWindow(); }));
        return *sheetWindow;
    }

    void click(QAction* action) {
        QWidget* button = sheetWindow->ToolStrip1->widgetForAction(action);
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Clicks a cell of the grid, with `modifiers` held.
    void clickCell(int row, Column column, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        SheetGrid* g = sheetWindow->DataGridViewCode;
        const QModelIndex i = g->model()->index(row, int(column));
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, modifiers, g->visualRect(i).center());
    }

    // Types into whatever has the focus, then Enter.
    void typeIntoFocus(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }

    datasheet::DataSheet& sheet() { return sheetWindow->sheet(); }
    QString counter() const { return sheetWindow->LabelNbLignes->text(); }
    int currentRow() const { return sheetWindow->DataGridViewCode->currentIndex().row(); }

    Tableau* sheetWindow = nullptr;
};

// The type of a row added to an empty sheet is the main window's symbology when the sheet
// first became active; later a new row takes the last row's type and opens it for editing.
TEST_F(TableauTest, AddARow) {
    Tableau& t = open(Symbology::Ean8);
    EXPECT_EQ(counter(), ""); // never had a row
    window->selectSymbology(Symbology::Code128);
    click(t.AjouterLigne);
    ASSERT_EQ(sheet().size(), 1);
    EXPECT_EQ(sheet().row(0), R("EAN 8", N));
    EXPECT_FALSE(t.DataGridViewCode->editing());
    EXPECT_EQ(counter(), "1 row(s)");

    clickCell(0, Column::Code);
    typeIntoFocus("1234567");
    sheet().setCell(0, Column::Type, QString("CODE 128"));
    click(t.AjouterLigne);
    ASSERT_EQ(sheet().size(), 2);
    EXPECT_EQ(sheet().row(1), R("CODE 128", N));
    EXPECT_EQ(sheet().row(0), R("CODE 128", "1234567"));
    EXPECT_TRUE(t.DataGridViewCode->editing());
    EXPECT_EQ(t.DataGridViewCode->currentIndex(), sheet().index(1, int(Column::Type)));
    EXPECT_EQ(counter(), "2 row(s)");
}

TEST_F(TableauTest, DuplicateAndRemoveRows) {
    Tableau& t = open();
    sheet().replaceRows({R("EAN 13", "1"), R("EAN 13", "2", "two"), R("EAN 8", "3"),
                         R("EAN 8", "4"), R("EAN 8", "5")});
    clickCell(1, Column::Titre);
    click(t.DupliquerLigne);
    ASSERT_EQ(sheet().size(), 6);
    EXPECT_EQ(sheet().row(5), sheet().row(1));
    EXPECT_EQ(t.DataGridViewCode->currentIndex(), sheet().index(5, 0));

    // Cells in rows 1 and 3 selected: both rows go, after the question for two rows.
    clickCell(0, Column::Code);
    clickCell(2, Column::Nombre, Qt::ControlModifier);
    dialogs.answers = {true};
    click(t.SupprimerLignes);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "Delete the 2 selected rows ?");
    EXPECT_EQ(dialogs.shown.back().title, "Confirmation");
    EXPECT_EQ(dialogs.shown.back().icon, platform::MessageIcon::Error);
    EXPECT_EQ(sheet().rows(), (std::vector<Row>{R("EAN 13", "2", "two"), R("EAN 8", "4"),
                                                R("EAN 8", "5"), R("EAN 13", "2", "two")}));

    // One row: its own question; No keeps it, Yes removes the row of the current cell.
    clickCell(1, Column::Code);
    dialogs.answers = {false, true};
    click(t.SupprimerLignes);
    EXPECT_EQ(sheet().size(), 4);
    click(t.SupprimerLignes);
    EXPECT_EQ(dialogs.shown.back().text, "Delete the selected row ?");
    EXPECT_EQ(dialogs.shown.back().icon, platform::MessageIcon::None);
    EXPECT_EQ(sheet().rows(), (std::vector<Row>{R("EAN 13", "2", "two"), R("EAN 8", "5"),
                                                R("EAN 13", "2", "two")}));
    EXPECT_EQ(counter(), "3 row(s)");

    // Remove all asks with No as the default button; the counter then reads 0.
    dialogs.answers = {false, true};
    click(t.SupprimerTout);
    EXPECT_EQ(sheet().size(), 3);
    EXPECT_EQ(dialogs.shown.back().text, "Are you sure you want to delete ALL THE DATA?");
    EXPECT_EQ(dialogs.shown.back().icon, platform::MessageIcon::Question);
    EXPECT_FALSE(dialogs.shown.back().yesIsDefault);
    click(t.SupprimerTout);
    EXPECT_TRUE(sheet().empty());
    EXPECT_EQ(counter(), "0 row(s)");
    // Nothing to ask about on an empty sheet, and nothing for the row commands to do.
    const size_t asked = dialogs.shown.size();
    click(t.SupprimerTout);
    click(t.SupprimerLignes);
    click(t.DupliquerLigne);
    EXPECT_EQ(dialogs.shown.size(), asked);
    EXPECT_TRUE(sheet().empty());
}

// Closing only hides: rows, current row and sort order are all there when it shows again.
TEST_F(TableauTest, HideAndShowKeepTheSheet) {
    Tableau& t = open();
    sheet().replaceRows({R("EAN 13", "b"), R("EAN 13", "c"), R("EAN 13", "a")});
    QHeaderView* header = t.DataGridViewCode->horizontalHeader();
    const int x = header->sectionViewportPosition(int(Column::Code)) + 5;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    EXPECT_EQ(*sheet().cell(0, Column::Code), "c"); // descending after the second click
    clickCell(1, Column::Titre);

    t.close(); // the close box
    EXPECT_FALSE(t.isVisible());
    click(t.ButtonFermer); // already hidden: nothing breaks
    t.showSheet();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(sheet().size(), 3);
    EXPECT_EQ(*sheet().cell(0, Column::Code), "c");
    EXPECT_EQ(currentRow(), 1);
    EXPECT_EQ(header->sortIndicatorSection(), int(Column::Code));
    EXPECT_EQ(header->sortIndicatorOrder(), Qt::DescendingOrder);
}

TEST_F(TableauTest, OpenAndSaveFiles) {
    Tableau& t = open();
    const QString folder = dir.filePath("sheets");
    QDir().mkpath(folder);
    const QString path = folder + "/shelf.tab";

    click(t.Enregistrer);
    EXPECT_EQ(dialogs.messages().value(0), "No data to save");

    sheet().replaceRows({R("EAN 13", "590123412345", "Jam", N, "3"), R("CODE 128", N)});
    // A cell edit in progress is saved too.
    clickCell(1, Column::Code);
    for (QChar c : QString("AB12"))
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    dialogs.files = {"", folder + "/shelf"}; // cancelled, then a name without extension
    click(t.Enregistrer);
    EXPECT_FALSE(QFile::exists(path));
    click(t.Enregistrer);
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(settings::read(*store, settings::entries::kSheetFolder), folder);
    EXPECT_EQ(dialogs.shown.back().filter, "Table (*.tab)");

    // Opening replaces the rows; the rows written come back with empty texts for no value.
    sheet().replaceRows({R("EAN 8", "1")});
    dialogs.files = {"", path};
    click(t.Ouvrir);
    EXPECT_EQ(sheet().size(), 1);
    click(t.Ouvrir);
    EXPECT_EQ(dialogs.shown.back().title, "Open data sheet");
    EXPECT_EQ(dialogs.shown.back().folder, folder);
    EXPECT_EQ(sheet().rows(), (std::vector<Row>{R("EAN 13", "590123412345", "Jam", "", "3"),
                                                R("CODE 128", "AB12", "", "", "")}));
    EXPECT_EQ(counter(), "2 row(s)");

    // A file that names no column: the message, and the rows read before it.
    QFile bad(folder + "/bad.tab");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Kind\r\nCode\r\nTitre\r\nCommentaire\r\nNombre\r\n\r\n\r\n\r\n\r\nEAN 13\r\n");
    bad.close();
    t.OpenFileChrono(bad.fileName());
    EXPECT_EQ(dialogs.messages().last(), "Column named Kind cannot be found.");
    EXPECT_EQ(dialogs.shown.back().icon, platform::MessageIcon::None);
    EXPECT_EQ(sheet().rows(), (std::vector<Row>{R(N, N)}));

    // A file that cannot be read leaves the rows alone; a failed save says why.
    t.OpenFileChrono(folder + "/missing.tab");
    EXPECT_TRUE(dialogs.messages().last().contains("missing.tab"));
    EXPECT_EQ(sheet().size(), 1);
    dialogs.files = {dir.filePath("no/such/folder/x.tab")};
    const qsizetype before = dialogs.messages().size();
    click(t.Enregistrer);
    EXPECT_EQ(dialogs.messages().size(), before + 1);
}

// The generator as the user meets it: opened from the data sheet, typed into, its answers
// scripted; it keeps what was typed from one opening to the next.
TEST_F(TableauTest, SeriesGenerator) {
    Tableau& t = open(Symbology::Ean128);
    sheet().replaceRows({R("EAN 13", "1")});
    auto play = [this](std::function<void(GenererSerie&)> user) {
        dialogs.dialogs.push_back([this, user](QDialog& d) {
            auto& g = static_cast<GenererSerie&>(d);
            g.show();
            EXPECT_TRUE(QTest::qWaitFor([&] { return g.isActiveWindow(); }));
            user(g);
            g.ButtonFermer->click();
            return int(QDialog::Rejected);
        });
    };
    auto typeInto = [](QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    };

    play([&](GenererSerie& g) {
        // The type list starts on the sheet's type.
        EXPECT_EQ(g.ComboType->currentText(), "EAN 128");
        g.ComboType->setCurrentIndex(g.ComboType->findText("CODE 128"));
        typeInto(g.TxtPrefixe, "AB");
        typeInto(g.TxtDe, "00x9-8"); // only digits are typed
        typeInto(g.TxtA, "102");
        g.NumericNombre->setValue(2);
        EXPECT_EQ(g.TxtDe->text(), "0098");
        dialogs.answers = {false, true};
        g.ButtonGenererCodes->click(); // No: the sheet stays
        EXPECT_EQ(sheet().rows(), (std::vector<Row>{R("EAN 13", "1")}));
        g.ButtonGenererCodes->click();
    });
    click(t.ButtonGenerer);
    EXPECT_EQ(dialogs.shown[dialogs.shown.size() - 2].text, "Do you want to delete all rows? ");
    ASSERT_EQ(sheet().size(), 5);
    EXPECT_EQ(sheet().row(0), R("CODE 128", "AB0098", N, N, "2"));
    EXPECT_EQ(sheet().row(4), R("CODE 128", "AB0102", N, N, "2"));
    EXPECT_EQ(counter(), "5 row(s)");

    // Opened again it shows what was typed; titles with To left empty are refused.
    play([&](GenererSerie& g) {
        EXPECT_EQ(g.TxtPrefixe->text(), "AB");
        g.TxtA->clear();
        g.TxtDe->setText("3");
        g.ButtonGenererTitres->click();
        EXPECT_EQ(dialogs.messages().last(), "Value 'To' must be greater than value 'From'");
        g.TxtDe->clear();
        g.TxtPrefixe->setText("Shelf ");
        // An emptied copies box is set back to 1 when codes are generated.
        g.NumericNombre->findChild<QLineEdit*>()->clear();
        g.TxtA->setText("2");
        g.ButtonGenererCodes->click();
        EXPECT_EQ(g.NumericNombre->text(), "1");
        // The type chosen last is the type of a row added to an empty sheet.
        g.ComboType->setCurrentIndex(g.ComboType->findText("EAN 8"));
    });
    dialogs.answers = {true};
    click(t.ButtonGenerer);
    EXPECT_EQ(sheet().rows(), (std::vector<Row>{R("CODE 128", "Shelf 0", N, N, "1"),
                                                R("CODE 128", "Shelf 1", N, N, "1"),
                                                R("CODE 128", "Shelf 2", N, N, "1")}));
    dialogs.answers = {true};
    click(t.SupprimerTout);
    click(t.AjouterLigne);
    EXPECT_EQ(sheet().rows(), (std::vector<Row>{R("EAN 8", N)}));
}

// "Display the selected row on the main screen" hands the current row to the main window:
// symbology, code cut to what the main window types, title and comment, then Validate.
TEST_F(TableauTest, HandOverTheCurrentRow) {
    Tableau& t = open(Symbology::Code128);
    sheet().replaceRows({R("EAN 13", "5901234123457", "Jam", "Best before 2027"),
                         R("ean 8", "96385074", N, N), R("CODE 128", "QM-0042", "Laptop", N),
                         R("EAN 8", N, "never", "filled")});
    EXPECT_FALSE(t.ButtonAfficher->isEnabled()); // until the current cell first changes
    struct Case {
        int row;
        Symbology symbology;
        const char* code;
        const char* title;
        const char* comment;
    } cases[] = {
        {0, Symbology::Ean13, "590123412345", "Jam", "Best before 2027"},
        {1, Symbology::Ean8, "9638507", "", ""},
        {2, Symbology::Code128, "QM-0042", "Laptop", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        clickCell(c.row, Column::Nombre);
        ASSERT_TRUE(t.ButtonAfficher->isEnabled());
        click(t.ButtonAfficher);
        EXPECT_EQ(window->symbology(), c.symbology);
        EXPECT_EQ(window->code(), c.code);
        EXPECT_EQ(window->TxtTitre->text(), c.title);
        EXPECT_EQ(window->TxtCommentaire->text(), c.comment);
        EXPECT_TRUE(window->barcodeShown());
        EXPECT_TRUE(QTest::qWaitFor([this] { return window->isActiveWindow(); }));
        t.showSheet();
        ASSERT_TRUE(QTest::qWaitFor([&] { return t.isActiveWindow(); }));
    }
    // A row whose code was never filled only switches the symbology.
    clickCell(3, Column::Titre);
    click(t.ButtonAfficher);
    EXPECT_EQ(window->symbology(), Symbology::Ean8);
    EXPECT_FALSE(window->barcodeShown());
    EXPECT_NE(window->TxtTitre->text(), "never");
    QTest::qWait(20);
    EXPECT_TRUE(t.isActiveWindow());
}

// The window's two settings buttons open the main window's settings dialog on the
// "Settings" and "Printing" tabs.
TEST_F(TableauTest, SettingsButtonsOpenTheirTab) {
    Tableau& t = open();
    std::vector<int> tabs;
    for (int i = 0; i < 2; ++i) {
        dialogs.dialogs.push_back([&tabs](QDialog& d) {
            tabs.push_back(static_cast<Reglages&>(d).TabControl1->currentIndex());
            return int(QDialog::Rejected);
        });
    }
    click(t.Reglages);
    click(t.ButtonReglagesImpression);
    EXPECT_EQ(tabs, (std::vector<int>{Reglages::TabSettings, Reglages::TabPrinting}));
}

// First shown centred on the main window; the grid then follows the window's size, and the
// buttons under it follow the grid.
TEST_F(TableauTest, LayoutFollowsTheWindow) {
    Tableau& t = open();
    const QRect main = window->frameGeometry();
    const QRect own = t.frameGeometry();
    EXPECT_LE(std::abs(own.center().x() - main.center().x()), 1);
    EXPECT_LE(std::abs(own.center().y() - main.center().y()), 1);

    SheetGrid* g = t.DataGridViewCode;
    // At the size it was designed at, the grid is 851 x 502.
    EXPECT_EQ(g->geometry(), QRect(10, 118, 851, 502));
    t.resize(1000, 800);
    QApplication::processEvents();
    // Outer size 1018 x 838: 1018 - 39 and 838 - 224.2, to the nearest pixel.
    EXPECT_EQ(g->geometry(), QRect(10, 118, 979, 614));
    EXPECT_EQ(t.ButtonApercu->y(), 118 + 614 + 6);
    EXPECT_EQ(t.ButtonFermer->y(), 118 + 614 + 26);
    EXPECT_EQ(t.ButtonFermer->geometry().right(), g->geometry().right());
    EXPECT_EQ(t.ButtonAfficher->geometry().right(), g->geometry().right());
    // Number keeps 100 pixels; the others share the rest as 50 : 80 : 100 : 100.
    EXPECT_EQ(g->columnWidth(int(Column::Nombre)), 100);
    EXPECT_NEAR(double(g->columnWidth(1)) / g->columnWidth(0), 80.0 / 50.0, 0.05);
    EXPECT_EQ(g->columnWidth(2), g->columnWidth(3));
}

// The Type cell offers the four tags; a value read from a file that is none of them stays
// as it is until one is chosen.
// Rows that replace the sheet's (a file opened) are in their own order: the Code header
// loses its sort arrow. A Type naming no barcode type shows the text read, marked, with a
// tooltip saying how the row prints; choosing a type ends that.
TEST_F(TableauTest, ReplacedRowsAreUnsortedAndUnknownTypesShowAsSuch) {
    Tableau& t = open();
    sheet().replaceRows({R("EAN 13", "b"), R("EAN 13", "a")});
    QHeaderView* header = t.DataGridViewCode->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(int(Column::Code)) + 5, 5));
    EXPECT_EQ(header->sortIndicatorSection(), int(Column::Code));
    QFile file(dir.filePath("unsorted.tab"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(datasheet::sheetFileBytes({R("EAN 13", "z"), R("EAN 13", "y")}));
    file.close();
    t.OpenFileChrono(file.fileName());
    EXPECT_EQ(*sheet().cell(0, Column::Code), "z");
    EXPECT_EQ(header->sortIndicatorSection(), -1);

    Row imported = R(N, "1");
    imported.typeRead = "EAN-13";
    sheet().replaceRows({imported, R("QR", "2"), R("EAN 13", "3")});
    const auto type = [&](int row, int role) {
        return t.DataGridViewCode->model()->index(row, int(Column::Type)).data(role);
    };
    EXPECT_EQ(type(0, Qt::DisplayRole).toString(), "EAN-13");
    EXPECT_FALSE(type(0, Qt::EditRole).isValid());
    EXPECT_TRUE(type(0, Qt::ToolTipRole).toString().contains("prints no label"));
    EXPECT_TRUE(type(1, Qt::ToolTipRole).toString().contains("print without bars"));
    for (int row : {0, 1})
        EXPECT_TRUE(type(row, Qt::FontRole).value<QFont>().italic());
    EXPECT_FALSE(type(2, Qt::ToolTipRole).isValid());
    EXPECT_FALSE(type(2, Qt::FontRole).isValid());

    sheet().setCell(0, Column::Type, QStringLiteral("EAN 13"));
    EXPECT_EQ(type(0, Qt::DisplayRole).toString(), "EAN 13");
    EXPECT_FALSE(type(0, Qt::ToolTipRole).isValid());
    EXPECT_TRUE(sheet().row(0).typeRead.isEmpty());
}

TEST_F(TableauTest, TypeCellKeepsOtherValues) {
    Tableau& t = open();
    sheet().replaceRows({R("EAN13", "1"), R(N, "2")});
    for (int row : {0, 1}) {
        clickCell(row, Column::Type);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
        auto* choice = qobject_cast<QComboBox*>(QApplication::focusWidget());
        ASSERT_TRUE(choice);
        QStringList items;
        for (int i = 0; i < choice->count(); ++i)
            items << choice->itemText(i);
        EXPECT_EQ(items, (QStringList{"EAN 8", "EAN 13", "EAN 128", "CODE 128", "QR CODE",
                                      "DATAMATRIX", "GS1 DATAMATRIX", "GS1 DIGITAL LINK"}));
        QTest::keyClick(choice, Qt::Key_Return);
        QApplication::processEvents(); // the editor is closed after the key
    }
    EXPECT_EQ(sheet().rows(), (std::vector<Row>{R("EAN13", "1"), R(N, "2")}));

    clickCell(0, Column::Type);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* choice = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_TRUE(choice);
    choice->setCurrentIndex(choice->findText("CODE 128"));
    QTest::keyClick(choice, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(*sheet().cell(0, Column::Type), "CODE 128");
    EXPECT_FALSE(t.DataGridViewCode->editing());
}

// Holding Alt, the user drags a toolbar button onto another: it takes that place, the
// buttons between move over, and each still does its job and keeps its tooltip time. A drag
// without Alt clicks; a drop on a separator or beside the buttons changes nothing.
TEST_F(TableauTest, ToolbarButtonsReorderWithAltDrag) {
    Tableau& t = open();
    QToolBar* bar = t.ToolStrip1;
    const auto buttons = [bar] {
        QList<QAction*> order;
        for (QAction* a : bar->actions())
            if (qobject_cast<QToolButton*>(bar->widgetForAction(a)))
                order << a;
        return order;
    };
    const auto altDrag = [bar](QAction* from, QPoint dropInBar) {
        QWidget* button = bar->widgetForAction(from);
        QTest::mousePress(button, Qt::LeftButton, Qt::AltModifier, QPoint(5, 5));
        const QPoint local = button->mapFrom(bar, dropInBar);
        QTest::mouseMove(button, local);
        QTest::mouseRelease(button, Qt::LeftButton, Qt::AltModifier, local);
        QCoreApplication::processEvents(); // the old button goes
    };
    const auto centre = [bar](QAction* a) { return bar->widgetForAction(a)->geometry().center(); };
    const QList<QAction*> before = buttons();
    ASSERT_EQ(before.first(), t.Ouvrir);

    // Open goes right onto Remove all; Remove all goes left onto Save as.
    altDrag(t.Ouvrir, centre(t.SupprimerTout));
    EXPECT_EQ(buttons(),
              (QList<QAction*>{t.Enregistrer, t.AjouterLigne, t.DupliquerLigne, t.SupprimerLignes,
                               t.SupprimerTout, t.Ouvrir, t.Aide, t.Reglages}));
    altDrag(t.SupprimerTout, centre(t.Enregistrer));
    EXPECT_EQ(buttons().first(), t.SupprimerTout);
    EXPECT_EQ(bar->widgetForAction(t.Ouvrir)->toolTipDuration(), 9000);

    // Onto a separator, and a drag without Alt (a click: Add a row adds one).
    const QList<QAction*> now = buttons();
    QAction* separator = nullptr;
    for (QAction* a : bar->actions())
        if (a->isSeparator())
            separator = a;
    ASSERT_TRUE(separator);
    altDrag(t.Aide, bar->widgetForAction(separator)->geometry().center());
    EXPECT_EQ(buttons(), now);
    const int rows = t.DataGridViewCode->model()->rowCount();
    click(t.AjouterLigne);
    EXPECT_EQ(t.DataGridViewCode->model()->rowCount(), rows + 1);
    EXPECT_EQ(buttons(), now);
}

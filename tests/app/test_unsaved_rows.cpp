// Ending the program with data sheet rows not saved asks first: Save, Discard or Cancel.

#include "main_window_fixture.h"

#include "datasheet/sheet_file.h"
#include "datasheet/ui/tableau.h"

#include <QAction>

using datasheet::Column;
using platform::SaveChoice;

namespace {

class UnsavedRows : public MainWindowTest {
protected:
    // The data sheet window of a started main window.
    Tableau& sheet() {
        Form1& w = start();
        w.EditDataSheetToolStripMenuItem->trigger();
        return *w.FrmTableau;
    }
    // The questions about unsaved rows asked so far.
    int saveQuestions() const {
        int n = 0;
        for (const auto& s : dialogs.shown)
            n += s.kind == QLatin1String("save question");
        return n;
    }
    QString writeSheet(const QString& name) {
        datasheet::Row row;
        row[Column::Type] = QStringLiteral("EAN 13");
        row[Column::Code] = QStringLiteral("590123412345");
        const QString path = dir.filePath(name);
        EXPECT_TRUE(datasheet::writeSheetFile(path, {row}));
        return path;
    }
};

// File > Exit, Ctrl+Q and the close box ask only when rows changed since the sheet was
// opened, saved or imported; Cancel keeps the program, Discard ends it, Save ends it once the
// rows are in a file.
TEST_F(UnsavedRows, EndingAsksOnlyAboutChanges) {
    enum class Change { None, Added, Opened, OpenedThenEdited, Saved, Emptied };
    enum class Close { Exit, CtrlQ, CloseBox };
    const struct {
        Change change;
        Close close;
        std::vector<SaveChoice> answers;
        bool asked;
        bool ends;
    } rows[] = {
        /* 0 */ {Change::None, Close::Exit, {}, false, true},
        /* 1 */ {Change::Added, Close::Exit, {SaveChoice::Cancel}, true, false},
        /* 2 */ {Change::Added, Close::CtrlQ, {SaveChoice::Discard}, true, true},
        /* 3 */ {Change::Added, Close::CloseBox, {SaveChoice::Cancel}, true, false},
        /* 4 */ {Change::Opened, Close::Exit, {}, false, true},
        /* 5 */ {Change::OpenedThenEdited, Close::CloseBox, {SaveChoice::Discard}, true, true},
        /* 6 */ {Change::Saved, Close::Exit, {}, false, true},
        /* 7 */ {Change::Emptied, Close::Exit, {}, false, true}, // nothing left to save
        /* 8 */ {Change::Added, Close::Exit, {SaveChoice::Save}, true, true},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const auto& r = rows[i];
        SCOPED_TRACE(i);
        dialogs.shown.clear();
        Tableau& t = sheet();
        Form1& w = *window;
        const QString saved = dir.filePath(QStringLiteral("saved%1.tab").arg(i));
        switch (r.change) {
        case Change::None:
            break;
        case Change::Added:
            t.AjouterLigne_Click();
            break;
        case Change::Opened:
        case Change::OpenedThenEdited:
            t.OpenFileChrono(writeSheet(QStringLiteral("open%1.tab").arg(i)));
            if (r.change == Change::OpenedThenEdited)
                t.sheet().setData(t.sheet().index(0, int(Column::Titre)), QStringLiteral("Jam"));
            break;
        case Change::Saved:
            t.AjouterLigne_Click();
            dialogs.files = {saved};
            t.Enregistrer_Click();
            break;
        case Change::Emptied:
            t.AjouterLigne_Click();
            t.sheet().clear();
            break;
        }
        dialogs.saveAnswers.assign(r.answers.begin(), r.answers.end());
        if (r.answers == std::vector<SaveChoice>{SaveChoice::Save})
            dialogs.files = {saved};
        switch (r.close) {
        case Close::Exit:
            w.ExitToolStripMenuItem->trigger();
            break;
        case Close::CtrlQ:
            w.activateWindow();
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
            break;
        case Close::CloseBox:
            w.close();
            break;
        }
        EXPECT_EQ(saveQuestions(), r.asked ? 1 : 0);
        EXPECT_EQ(w.isVisible(), !r.ends);
        if (r.answers == std::vector<SaveChoice>{SaveChoice::Save})
            EXPECT_EQ(datasheet::readSheetFile(saved).rows.size(), 1u);
    }
}

// Save, then the file chooser cancelled: nothing is lost and the program stays.
TEST_F(UnsavedRows, SaveCancelledKeepsTheProgram) {
    Tableau& t = sheet();
    t.AjouterLigne_Click();
    dialogs.saveAnswers = {SaveChoice::Save};
    window->ExitToolStripMenuItem->trigger();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(t.sheet().size(), 1);
    EXPECT_EQ(dialogs.shown.back().kind, "save");
}

} // namespace

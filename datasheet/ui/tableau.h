#pragma once
// Tableau, the data sheet window ("Edit/Create Data Sheet"): a grid of rows, each a
// symbology, a code, a title, a comment and a number of labels. The main window creates the
// one data sheet window with itself and shows it without blocking; closing only hides it,
// so the rows stay for the whole run. The window drives the main window through
// settings::CodeEntryLink and never sees its controls.

#include "datasheet/data_sheet.h"
#include "datasheet/import/spreadsheet_import.h"
#include "datasheet/sheet_print.h"

#include "ui_tableau.h"

#include <QWidget>

#include <memory>

class QPainter;
class QPrinter;
class SettingsStore;
class GenererSerie;

namespace platform {
class Dialogs;
} // namespace platform

namespace settings {
class CodeEntryLink;
} // namespace settings

// The controls are the Designer form tableau.ui, whose object names are their names.
class Tableau : public QWidget, public Ui::Tableau {
    Q_OBJECT
public:
    // `main` is the main window, which outlives this window; `store` keeps the data sheet
    // folder; `dialogs` shows every message, question and file chooser.
    Tableau(settings::CodeEntryLink& main, SettingsStore& store, platform::Dialogs& dialogs,
            QWidget* parent = nullptr);
    ~Tableau() override;

    // --- The rows, for whoever fills or reads the sheet (generator, imports, printing) ---
    datasheet::DataSheet& sheet() { return m_sheet; }
    // Commits the cell edit in progress, if any.
    void commitEdit() { DataGridViewCode->commitEdit(); }

    // Shows the window without blocking the main window and brings it to the front.
    void showSheet();

    // --- Window state ---
    QString TYPECODECOURANT;      // Type of a row added to an empty sheet
    bool PREMIERLANCEMENT = true; // the window has not been active yet

    // --- Controls (tableau.ui) ---
    // ButtonAfficher hands the current row to the main window; LabelNbLignes counts the
    // rows; ListPremiereEtiquette is the first free label of a sheet partly used, which
    // ButtonCartePlanche chooses on a map.

    // The series generator, once it has been opened.
    GenererSerie* generator() const { return m_generator.get(); }

    // --- Commands ---
    void Ouvrir_Click();
    // What Open does with the chosen file: remembers its folder, then loads it.
    void openChosenFile(const QString& path);
    // Loads a data sheet file, replacing every row.
    void OpenFileChrono(const QString& path);
    void Enregistrer_Click();
    // Saves the rows to a file the user chooses; true once they are saved.
    bool saveRowsAs();
    // The rows have changes since they were opened, saved or imported (an empty sheet has
    // nothing to save).
    bool hasUnsavedRows();
    // Before the program ends: with unsaved rows asks whether to save them (Save, Discard,
    // Cancel). True when the program may end: nothing to save, saved, or discarded.
    bool mayEndProgram();
    void AjouterLigne_Click();
    void DupliquerLigne_Click();
    void SupprimerLignes_Click();
    void SupprimerTout_Click();
    void ButtonAfficher_Click();
    void ButtonGenerer_Click();
    void ButtonApercu_Click();
    void ButtonImprimer_Click();

    // --- Printing the sheet ---
    // The run: the next row to print and the copies of it drawn, across pages.
    datasheet::SheetPrintRun pRun;
    // The page event: draws the next page of the run; true when another page follows.
    bool pDoc_PrintPage(QPainter& painter);
    // Runs of more pages than this show their progress, with a Cancel button.
    static constexpr int kProgressAbovePages = 5;
    // The two spreadsheet imports: a workbook's first worksheet replaces the rows.
    void Button_Import_Excel_Click();
    void Button_ImportOpen_Office_Click();
    // Where the Calc import finds LibreOffice and our script, and how long it waits.
    datasheet::import::OfficeOptions officeOptions;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void styleGrid();
    void placeControls();
    void fitColumns();
    void updateRowCounter(int count);
    // Says "No data to print" for an empty sheet; otherwise starts a run over the rows.
    bool startPrintRun();
    // Prepares the print job as the main window does and shows the preview.
    void ApercuUnitaire_tableau();
    // Prepares the print job and sends it to the printer.
    void Impression_tableau();
    // Says why the sheet's labels do not fit `printer`'s pages, if they do not.
    // Refuses what cannot be printed; when `printing`, warns of what prints badly.
    bool labelsFit(QPrinter& printer, bool printing = false);
    // Draws every page of the run on `target`, showing progress for a long run. On a
    // printer the job is sent only once complete, so a cancelled run sends nothing.
    bool renderRun(QPrinter& target);
    void importWorkbook(datasheet::import::Route route);

    settings::CodeEntryLink& m_main;
    SettingsStore& m_store;
    platform::Dialogs& m_dialogs;
    datasheet::DataSheet m_sheet;
    std::unique_ptr<GenererSerie> m_generator;
    bool m_placed = false;
    bool m_importing = false;
};

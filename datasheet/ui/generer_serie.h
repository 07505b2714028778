#pragma once
// GenererSerie, the code series generator ("Code series generator"): fills the data sheet
// with numbered codes, or numbers the titles or comments of its rows. Modal over the data
// sheet window and kept for the whole run, so its boxes keep what was typed.

#include "ui_generer_serie.h"

#include <QDialog>

namespace datasheet {
class DataSheet;
namespace series {
struct Inputs;
}
} // namespace datasheet

namespace platform {
class Dialogs;
} // namespace platform

namespace settings {
class CodeEntryLink;
} // namespace settings

// The controls are the Designer form generer_serie.ui, whose object names are their names.
class GenererSerie : public QDialog, public Ui::GenererSerie {
    Q_OBJECT
public:
    // Works on `sheet`; every type chosen goes into `typeCodeCourant`, the type the data
    // sheet gives a row added to an empty sheet.
    GenererSerie(datasheet::DataSheet& sheet, QString& typeCodeCourant,
                 settings::CodeEntryLink& main, platform::Dialogs& dialogs,
                 QWidget* parent = nullptr);

    // --- Controls (generer_serie.ui) ---
    // ComboType is "Barcode type", NumericNombre "Number of barcode", TxtDe and TxtA the
    // range From and To.

    // The first showing: the type list takes the data sheet's current type.
    void GenererSerie_Load();

    void ButtonGenererCodes_Click();
    void ButtonGenererTitres_Click();
    void ButtonGenererCommentaires_Click();

private:
    datasheet::series::Inputs inputs() const;
    void numberRows(int column);
    void tell(const QString& text);

    datasheet::DataSheet& m_sheet;
    QString& m_typeCodeCourant;
    settings::CodeEntryLink& m_main;
    platform::Dialogs& m_dialogs;
};

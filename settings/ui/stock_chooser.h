#pragma once
// Choosing label stock: a product of the catalogue found by maker, code, size or shape,
// shown as a drawing of its sheet, or a custom sheet entered by its dimensions and kept
// under a name.

#include "printing/label_stock.h"
#include "printing/stock_choice.h"

#include <QDialog>
#include <QWidget>

#include <optional>
#include <vector>

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace settings_ui {

// A drawing of a sheet: the paper and its labels, to scale.
class SheetDrawing : public QWidget {
public:
    explicit SheetDrawing(QWidget* parent = nullptr);
    void setStock(const std::optional<printing::LabelStock>& stock);
    QSize sizeHint() const override { return {180, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<printing::LabelStock> m_stock;
};

// Entering a sheet by its dimensions, in millimetres.
class CustomSheetDialog : public QDialog {
public:
    explicit CustomSheetDialog(QWidget* parent = nullptr);
    // The sheet as entered.
    printing::LabelStock stock() const;

    QLineEdit* TextNom;
    QDoubleSpinBox *NumericPapierLargeur, *NumericPapierHauteur, *NumericLargeur, *NumericHauteur,
        *NumericRayon, *NumericGauche, *NumericHaut, *NumericPasX, *NumericPasY;
    QSpinBox *NumericColonnes, *NumericLignes;
    QLabel* LabelProbleme;
    QDialogButtonBox* Buttons;

    void done(int result) override;

private:
    void update();
    SheetDrawing* m_drawing;
};

class StockChooser : public QDialog {
public:
    // `custom` are the sheets the user kept; `current` is the stock the settings print on.
    StockChooser(const printing::StockCatalogue& catalogue,
                 std::vector<printing::LabelStock> custom, const printing::StockChoice& current,
                 QWidget* parent = nullptr);

    // The product chosen and the choice the settings keep of it; none before a choice.
    std::optional<printing::LabelStock> chosen() const;
    printing::StockChoice chosenChoice() const;
    // The custom sheets, with those entered here.
    const std::vector<printing::LabelStock>& customSheets() const { return m_own.all(); }

    QLineEdit* TextRecherche;
    QTreeWidget* ListePlanches;
    SheetDrawing* DessinPlanche;
    QLabel* LabelDetails;
    QPushButton* ButtonPlanchePerso;
    QDialogButtonBox* Buttons;

private:
    void fill();
    void showSelected();
    void addCustomSheet();
    const printing::LabelStock* selected() const;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    const printing::StockCatalogue& m_catalogue;
    printing::StockCatalogue m_own; // the custom sheets
    std::vector<const printing::LabelStock*> m_shown;
    printing::StockChoice m_current;
};

} // namespace settings_ui

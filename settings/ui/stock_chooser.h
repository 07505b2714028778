#pragma once
// Choosing label stock: a product of the catalogue found by maker, code, size or shape,
// shown as a drawing of its sheet, or a custom sheet entered by its dimensions and kept
// under a name.

#include "printing/label_stock.h"
#include "printing/stock_choice.h"

#include "ui_custom_sheet_dialog.h"
#include "ui_stock_chooser.h"

#include <QDialog>

#include <optional>
#include <vector>

namespace settings_ui {

// Entering a sheet by its dimensions, in millimetres. The controls are the Designer form
// custom_sheet_dialog.ui.
class CustomSheetDialog : public QDialog, public Ui::CustomSheetDialog {
public:
    explicit CustomSheetDialog(QWidget* parent = nullptr);
    // The sheet as entered.
    printing::LabelStock stock() const;

    void done(int result) override;

private:
    void update();
};

// The controls are the Designer form stock_chooser.ui.
class StockChooser : public QDialog, public Ui::StockChooser {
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

#pragma once
// Which label stock the settings print on: none (the grid computed from the settings), a
// product of the catalogue, the roll of labels whose label is the page, or a custom sheet
// the user entered. The settings file keeps a choice as one line of text (the store entry
// of the record's PLANCHE); `fromText` and `text` are the only code that reads and writes
// that line. A choice is resolved into the stock printed on only when printing, and a
// product that is no longer there is said, never taken for "no stock".

#include "printing/label_stock.h"

#include <QString>

#include <optional>

namespace printing {

class StockChoice {
public:
    enum class Kind { None, Product, Roll, Custom };

    StockChoice() = default; // none
    static StockChoice product(const QString& id);
    static StockChoice roll();
    static StockChoice custom(const LabelStock& sheet);
    // The choice of `stock` picked from `catalogue` (or entered): the catalogue's product
    // when it lists it as it is, else a custom sheet.
    static StockChoice picked(const LabelStock& stock, const StockCatalogue& catalogue);

    // The settings file's form: "" none, "roll", a custom sheet as its JSON object on one
    // line, anything else a product's id. A custom sheet that does not read stays one, its
    // text kept as it was, and says why when resolved.
    static StockChoice fromText(const QString& text);
    QString text() const;

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    // The stock's own id: the product's, the custom sheet's, "roll"; "" for none and for a
    // custom sheet that does not read.
    QString id() const;
    // The custom sheet; none for the other kinds and for one that does not read.
    const std::optional<LabelStock>& customSheet() const { return m_sheet; }

    friend bool operator==(const StockChoice&, const StockChoice&) = default;

private:
    Kind m_kind = Kind::None;
    QString m_text; // a product's id; a custom sheet's text when it does not read
    std::optional<LabelStock> m_sheet;
};

// What a choice prints on: the stock (none for the computed grid), or why it cannot be
// printed on, as the user reads it.
struct ResolvedStock {
    std::optional<LabelStock> stock;
    // Which stock cannot be had and why, one sentence without its full stop; "" when the
    // choice can be printed on.
    QString reason;

    bool ok() const { return reason.isEmpty(); }
    // The message printing refuses the choice with: the reason and where it is put right.
    QString problem() const;
};

// The stock `choice` names, the roll's label being the page (`pageWidthMm` x
// `pageHeightMm` as laid). A product `catalogue` does not hold is a problem; when the
// gLabels template data (`glabelsFolder`) is not installed either, the problem says so.
ResolvedStock resolveStock(const StockChoice& choice, double pageWidthMm, double pageHeightMm);
ResolvedStock resolveStock(const StockChoice& choice, double pageWidthMm, double pageHeightMm,
                           const StockCatalogue& catalogue, const QString& glabelsFolder);

} // namespace printing

/*
 * Builds label stock choices, converts them to and from their one-line settings text, and resolves
 * a choice into the stock printed on. The line "" reads as none, "roll" as the roll, and text
 * starting with "{" as a custom sheet in JSON. Anything else is a product id. A custom sheet whose
 * JSON does not parse keeps its raw text, so text() writes it back unchanged. resolveStock then
 * parses that text again, only to put the parser's reason into its message.
 */
#include "printing/stock_choice.h"

#include <QDir>
#include <QJsonDocument>

namespace printing {

namespace {

const QString kRollText = QStringLiteral("roll");

} // namespace

StockChoice StockChoice::product(const QString& id) {
    StockChoice c;
    c.m_kind = Kind::Product;
    c.m_text = id;
    return c;
}

StockChoice StockChoice::roll() {
    StockChoice c;
    c.m_kind = Kind::Roll;
    return c;
}

StockChoice StockChoice::custom(const LabelStock& sheet) {
    StockChoice c;
    c.m_kind = Kind::Custom;
    c.m_sheet = sheet;
    return c;
}

StockChoice StockChoice::picked(const LabelStock& stock, const StockCatalogue& catalogue) {
    const LabelStock* listed = catalogue.find(stock.id);
    // A product only when the catalogue's entry equals the stock exactly. An edited copy of a
    // listed product becomes a custom sheet, so its edits are kept.
    return listed && *listed == stock ? product(stock.id) : custom(stock);
}

StockChoice StockChoice::fromText(const QString& text) {
    if (text.isEmpty())
        return {};
    // Checked before the product case, so the text "roll" always reads as the roll and never as a
    // product id.
    if (text == kRollText)
        return roll();
    // A custom sheet is recognised only by a leading brace. Text with leading spaces before the
    // brace reads as a product id.
    if (!text.startsWith(QLatin1Char('{')))
        return product(text);
    StockChoice c;
    c.m_kind = Kind::Custom;
    c.m_sheet = stockFromJson(text.toUtf8());
    // The raw text is kept only when parsing fails. A readable sheet is written back from m_sheet
    // by text().
    if (!c.m_sheet)
        c.m_text = text;
    return c;
}

QString StockChoice::text() const {
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Roll:
        return kRollText;
    case Kind::Product:
        return m_text;
    case Kind::Custom:
        if (!m_sheet)
            return m_text;
        // One line in the settings file.
        return QString::fromUtf8(
            QJsonDocument::fromJson(stockJson(*m_sheet)).toJson(QJsonDocument::Compact));
    }
    return {};
}

QString StockChoice::id() const {
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Roll:
        return kRollText;
    case Kind::Product:
        return m_text;
    case Kind::Custom:
        // An unreadable custom sheet has no id and gives "".
        return m_sheet ? m_sheet->id : QString();
    }
    return {};
}

QString ResolvedStock::problem() const {
    if (reason.isEmpty())
        return {};
    // Example: a reason "X" gives "X. Choose another stock on the Label Sheets tab of the
    // settings."
    return reason +
           QStringLiteral(". Choose another stock on the Label Sheets tab of the settings.");
}

ResolvedStock resolveStock(const StockChoice& choice, double pageWidthMm, double pageHeightMm) {
    // Resolves against the installed catalogue and gLabels template folder.
    return resolveStock(choice, pageWidthMm, pageHeightMm, StockCatalogue::installed(),
                        glabelsTemplateFolder());
}

ResolvedStock resolveStock(const StockChoice& choice, double pageWidthMm, double pageHeightMm,
                           const StockCatalogue& catalogue, const QString& glabelsFolder) {
    switch (choice.kind()) {
    case StockChoice::Kind::None:
        return {};
    case StockChoice::Kind::Roll:
        // The roll's one label is the page, sized from the page dimensions passed in.
        return {rollStock(pageWidthMm, pageHeightMm), {}};
    case StockChoice::Kind::Custom: {
        if (choice.customSheet())
            return {choice.customSheet(), {}};
        QString why;
        // The parse result is discarded: it is run only to fill `why` for the message.
        stockFromJson(choice.text().toUtf8(), &why);
        return {std::nullopt, QStringLiteral("The custom label sheet chosen in the settings "
                                             "cannot be read: %1")
                                  .arg(why)};
    }
    case StockChoice::Kind::Product:
        break;
    }
    if (const LabelStock* s = catalogue.find(choice.id()))
        return {*s, {}};
    // Not ours: a product of the gLabels templates, which are only suggested to install.
    if (glabelsFolder.isEmpty() || !QDir(glabelsFolder).exists())
        return {std::nullopt, QStringLiteral("The label stock \"%1\" chosen in the settings "
                                             "cannot be found: glabels-data is not installed")
                                  .arg(choice.id())};
    // The gLabels data is installed, but the id is still not in the catalogue.
    return {std::nullopt, QStringLiteral("The label stock \"%1\" chosen in the settings is not "
                                         "in the catalogue")
                              .arg(choice.id())};
}

} // namespace printing

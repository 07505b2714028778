#pragma once
// Label stock: the sheets and rolls of adhesive labels that are sold, as their makers
// measure them. A stock says where every label of a sheet lies on the paper, in
// millimetres from the paper's top-left corner, so that what is printed lands on the
// labels. Products come from a catalogue of our own in the application folder and, when
// the gLabels template data is installed, from its templates too.

#include <QByteArray>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace printing {

// Paper sizes in millimetres.
inline constexpr double kA4WidthMm = 210.0;
inline constexpr double kA4HeightMm = 297.0;
inline constexpr double kA5WidthMm = 148.0;
inline constexpr double kA5HeightMm = 210.0;
inline constexpr double kLetterWidthMm = 215.9;  // 8.5 in
inline constexpr double kLetterHeightMm = 279.4; // 11 in

// One product: a sheet of equal labels in a regular grid, or a roll. Lengths in mm.
struct LabelStock {
    QString id;          // unique in the catalogue: "avery-l7160"
    QString maker;       // "Avery"
    QStringList codes;   // product codes, the main one first: "L7160", "J8160"
    QString description; // "Address labels"
    QString paper;       // "A4", "A5", "US-Letter", "roll" or "custom"

    // The paper as it lies when printed: a sheet laid landscape is wider than tall. For a
    // roll, one label.
    double paperWidthMm = 0;
    double paperHeightMm = 0;
    double labelWidthMm = 0;
    double labelHeightMm = 0;
    double cornerRadiusMm = 0;
    int columns = 1;
    int rows = 1;
    double leftMm = 0;   // the first label's left edge from the paper's left edge
    double topMm = 0;    // the first label's top edge from the paper's top edge
    double hPitchMm = 0; // from a label's left edge to the next one's in its row
    double vPitchMm = 0; // from a label's top edge to the one's below it
    bool roll = false;   // one label a page, the page the size of the label

    int labelsPerSheet() const { return columns * rows; }
    bool landscape() const { return paperWidthMm > paperHeightMm; }
    // Label `index` of a sheet (0 the top-left, row by row), in mm from the paper's corner.
    QRectF labelRectMm(int index) const;
    // "63.5 x 38.1 mm, 3 x 7 on A4"
    QString summary() const;
    // "Avery L7160"
    QString name() const;

    friend bool operator==(const LabelStock&, const LabelStock&) = default;
};

// A roll of labels `widthMm` x `heightMm`: each label is a page of its own.
LabelStock rollStock(double widthMm, double heightMm);

// Why a stock cannot be printed on: no labels, a label of no size, labels that overlap or
// leave the paper; "" when it can.
QString stockProblem(const LabelStock& stock);

// What reading stock data gives: the products read, and what was wrong ("" when nothing).
struct StockReadResult {
    std::vector<LabelStock> stock;
    QString error;
};

// Our catalogue file: a JSON array of products (the fields of LabelStock under their own
// names, lengths in mm). A product whose geometry is impossible is an error of the file.
StockReadResult readStockCatalogue(const QByteArray& json);

// One product as a JSON object of the catalogue file's form (`stock show`, custom sheets).
QByteArray stockJson(const LabelStock& stock);
std::optional<LabelStock> stockFromJson(const QByteArray& json, QString* error = nullptr);

// The label templates of one gLabels template file: rectangular labels in one regular
// layout; other templates (round, CD, several layouts) are skipped. Hostile files are
// refused: more than kTemplateFileLimit bytes, a document type declaration, malformed XML.
inline constexpr qint64 kTemplateFileLimit = 4 * 1024 * 1024;
StockReadResult readGlabelsTemplates(const QByteArray& xml);

// Every product the program offers: our catalogue, then the installed gLabels templates
// whose products ours does not already list. Custom sheets the user kept are not in it.
class StockCatalogue {
public:
    StockCatalogue() = default;
    explicit StockCatalogue(std::vector<LabelStock> stock) : m_stock(std::move(stock)) {}

    // The catalogue of the application folder and the gLabels templates found in
    // `glabelsFolder` (the installed data's folder when empty; none when missing). Read once.
    static const StockCatalogue& installed();
    static StockCatalogue load(const QString& catalogueFile, const QString& glabelsFolder);

    const std::vector<LabelStock>& all() const { return m_stock; }
    const LabelStock* find(const QString& id) const;
    // Products whose maker, code, description, paper or size match every word of `text`:
    // "avery l7160", "70x37", "63.5 x 38.1", "a4 3x7", "roll". All of them for "".
    std::vector<const LabelStock*> search(const QString& text) const;

private:
    std::vector<LabelStock> m_stock;
};

// Where the gLabels template data is installed.
QString glabelsTemplateFolder();

} // namespace printing

#pragma once
// Printing a data sheet: every row gives its symbology, code, title, comment and number of
// copies, and the copies of all rows fill label sheets one after the other, in row order.
// Every page is laid out on one grid, computed from the first row with a type and the
// longest code of the whole sheet, and drawn by the same page loop and label drawing as a
// sheet of one barcode.

#include "datasheet/row.h"
#include "printing/label_run.h"
#include "printing/print_job.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QPaintDevice;

namespace datasheet {

// What a data sheet run takes besides its rows.
struct SheetPrintJob {
    printing::GridSettings grid;
    printing::LabelStyle style;
    // The main window's symbology is Code 128 or EAN-128: the grid then keeps a caption
    // line in every cell, as it does when any row of the sheet is of those types.
    bool mainWindowCaption = false;
    // The first page starts at this position (from 1), the ones before it already used.
    int firstLabel = 1;
    // How QR Code and Data Matrix rows are encoded.
    symbology::MatrixOptions matrixOptions;
};

// The longest code of the sheet: the first Code cell longer than every one before it,
// whatever its row's type but a two-dimensional one (a QR Code's text is no bar width);
// "" when no row has a code.
QString CodeLePluslong(const std::vector<Row>& rows);

// Copies a row asks for: the leading number of its Nombre text to the nearest integer
// (halves to even); a text that reads as 0 without being exactly "0" once trimmed counts
// 1, and so does a cell without a value. Negative counts print nothing.
int NombreCodes(const Cell& nombre);

// The code a row of `type` prints: an EAN-8 code of exactly 8 characters loses its typed
// check digit, and an EAN-13 code of exactly 13 likewise; others print as they are.
QString preparedCode(const QString& type, const QString& code);

// The run over a sheet's rows. The counters keep the place between pages: the next row to
// read (LIGNECOURANTE), the copies of the current row drawn (LIGNECOURANTE_OCCURENCE) and
// wanted (NOMBRECODES); II and XX count the labels of the run and of the page.
class SheetPrintRun : public printing::LabelSource {
public:
    int LIGNECOURANTE = 0;
    int LIGNECOURANTE_OCCURENCE = 0;
    int NOMBRECODES = 0;

    // Starts a run over `rows` (which must not change until it ends) with `job`.
    void start(const std::vector<Row>& rows, const SheetPrintJob& job);

    // The grid of every page of the run on `device`; none when no row has a type.
    std::optional<printing::LabelGrid> grid(QPaintDevice* device) const;
    // The barcode font the grid is laid out with: that of the first row with a type.
    QString gridFamily() const;
    // Labels the run draws: the copies of every row that prints.
    qint64 labelCount() const { return m_labels; }
    // The row (from 0) whose barcode is the widest on `grid`, and that width in print
    // units; no row when no row has bars.
    struct Widest {
        int row = -1;
        float widthPu = 0;
    };
    Widest widestSymbol(QPaintDevice* device, const printing::LabelGrid& grid) const;
    // Why the labels cannot be printed on `device`, or "" when they can: a row whose GS1
    // data is refused (dataRefusal), or whose barcode is wider than the page's printable
    // width, is named with the reason. `warnings`, when given, receives what prints worse
    // than it should (labels in the printer's unprintable margin, the first row whose EAN
    // bars are well under their standard height).
    QString widthRefusal(QPaintDevice* device, QStringList* warnings = nullptr) const;
    // The first row that prints whose GS1 data (EAN 128, GS1 DATAMATRIX, GS1 DIGITAL LINK)
    // is refused, named by number and code with the reason; "" when there is none.
    QString dataRefusal() const;
    // Why a row's labels cannot be drawn whole on `grid`, naming the first such row.
    QString fitRefusal(QPaintDevice* device, const printing::LabelGrid& grid,
                       QStringList* warnings) const;
    // Pages the run takes on `device`.
    int pageCount(QPaintDevice* device) const;

    // printing::LabelSource
    std::optional<printing::LabelGrid> pageGrid(QPaintDevice* device) override;
    bool nextLabel(const printing::LabelGrid& grid) override;
    const printing::LabelContent& content() const override { return m_content; }
    float lineHeight() const override { return m_lineHeight; }
    const printing::LabelStyle& style() const override { return m_job.style; }
    bool remains() const override;
    int skipped() const override { return m_job.firstLabel - 1; }
    void pageBreak() override;
    void finish() override;

private:
    void readRow(const Row& row, const printing::LabelGrid& grid);
    float lineHeightOf(const QString& family, int points);

    const std::vector<Row>* m_rows = nullptr;
    SheetPrintJob m_job;
    int m_firstTyped = -1;      // first row whose Type is not empty
    QString m_longest;          // CodeLePluslong
    bool m_captionRows = false; // a row is EAN 128 or CODE 128
    int m_lastPrinting = -1;    // last row that prints a label
    qint64 m_labels = 0;
    bool m_rowRead = false;           // the current row's label is made
    QString m_family;                 // barcode font of the row before
    std::array<float, 2> m_heights{}; // H of the two families at the page's size
    int m_heightPoints = 0;
    printing::LabelContent m_content;
    float m_lineHeight = 0;
};

} // namespace datasheet

/*
 * Turns the rows of a data sheet into labels for the shared page loop. start scans the rows once
 * for the first typed row, caption types, the last row that prints and the label total, and grid
 * lays out one grid for every page from that scan. widthRefusal and its helpers check GS1 data,
 * the start position, symbol width and label fit before anything is drawn. As a LabelSource,
 * pageGrid resets the per-page font state, while nextLabel, remains and pageBreak move
 * LIGNECOURANTE, LIGNECOURANTE_OCCURENCE and NOMBRECODES through the rows; content and lineHeight
 * expose the label nextLabel built. Rows are held by address from start on.
 */
#include "datasheet/sheet_print.h"

#include "printing/label_cell.h"
#include "printing/sheet_printer.h"
#include "settings/number_text.h"
#include "symbology/symbology.h"

#include <algorithm>

namespace datasheet {

namespace {

using symbology::Symbology;

// An unknown tag gives nullopt just as a cell without a value does. Such rows are skipped by the
// measuring and refusal loops, but start still counts their copies because prints looks only at
// whether the cells have values.
std::optional<Symbology> typeOf(const Row& row) {
    const Cell& type = row[Column::Type];
    return type ? symbology::fromSheetTag(*type) : std::nullopt;
}

// A row whose Type or Code holds no value (added and never filled) prints nothing.
bool prints(const Row& row) {
    // An empty text still counts as a value here; only a cell with no value at all stops the row.
    return row[Column::Type].has_value() && row[Column::Code].has_value();
}

// Index 0 is the EAN font and 1 every other family; it picks both the GlyphMeasure in widestSymbol
// and the cached height in m_heights, so both arrays must keep this order.
int familyIndex(const QString& family) {
    return family == QLatin1String(symbology::kEanFontFamily) ? 0 : 1;
}

// The symbol of `code` in `s` on a label.
void putSymbol(printing::LabelContent& content, Symbology s, const QString& code,
               const symbology::MatrixOptions& options) {
    // The layout family is what the grid and line heights use; widestSymbol measures bars with
    // symbology::fontFamily instead.
    content.fontFamily = symbology::layoutFontFamily(s);
    content.symbology = s;
    if (symbology::isMatrix(s)) {
        content.matrix = symbology::matrixOf(s, code, options);
        content.quietModules = symbology::describe(s).quietModulesOutside;
        // Glyphs and caption are filled only when the content reports a matrix; otherwise they
        // stay empty and fitRefusal skips the row.
        content.glyphs = content.isMatrix() ? code : QString();
        content.caption = content.isMatrix() ? symbology::captionOf(s, code) : QString();
        content.hasCaption = !content.caption.isEmpty();
        return;
    }
    // hasCaption is left untouched for symbologies without a caption, so the content passed in
    // must be fresh; readRow and fitRefusal both start from a default LabelContent.
    content.glyphs = symbology::encode(s, code);
    if (symbology::hasCaption(s)) {
        content.caption = symbology::captionOf(s, code);
        content.hasCaption = true;
    }
}

} // namespace

// Rows whose Type is empty or unknown still take part, since only a known matrix type is skipped.
// The raw code is compared, before preparedCode would drop an EAN check digit.
QString CodeLePluslong(const std::vector<Row>& rows) {
    QString longest;
    for (const Row& row : rows) {
        const Cell& code = row[Column::Code];
        const std::optional<Symbology> s = typeOf(row);
        if (s && symbology::isMatrix(*s))
            continue;
        if (code && code->size() > longest.size())
            longest = *code;
    }
    return longest;
}

int NombreCodes(const Cell& nombre) {
    if (!nombre)
        return 1;
    const int n = settings::nearestEven(settings::leadingNumber(*nombre));
    // So " 0 " gives 0 copies and "00" gives 1. A negative n passes through, and start, the
    // refusal loops and nextLabel all treat it as no copies.
    if (n == 0 && nombre->trimmed() != QLatin1String("0"))
        return 1;
    return n;
}

QString preparedCode(const QString& type, const QString& code) {
    const std::optional<Symbology> s = symbology::fromSheetTag(type);
    if (s && symbology::isEan(*s)) {
        // The typed check digit is dropped and computed again.
        const int typed = symbology::describe(*s).typedLength;
        // For EAN-13 the typed length is 12: a 13-character code loses its last character, while
        // 12 characters or any other length go on unchanged for the encoder to judge.
        if (code.size() == typed + 1)
            return code.left(typed);
    }
    return code;
}

void SheetPrintRun::start(const std::vector<Row>& rows, const SheetPrintJob& job) {
    // Only the address is kept: the caller's vector must stay alive and unchanged until finish,
    // because every other method reads through m_rows.
    m_rows = &rows;
    m_job = job;
    // Counters go back to zero so a new run starts at row 0 with no copies pending.
    LIGNECOURANTE = LIGNECOURANTE_OCCURENCE = NOMBRECODES = 0;
    II = XX = 0;
    m_rowRead = false;

    m_firstTyped = -1;
    m_captionRows = false;
    m_lastPrinting = -1;
    m_labels = 0;
    // Example: three printing rows with Nombre "3", no value and "-2" give m_labels 3 + 1 = 4 and
    // m_lastPrinting 1, because the row asking for -2 adds nothing.
    for (int i = 0; i < int(rows.size()); ++i) {
        const Row& row = rows[size_t(i)];
        // This tests the raw text, so a row whose Type is a non-empty unknown tag becomes the
        // first typed row; grid then has no symbology and gridFamily falls back to the EAN font.
        if (m_firstTyped < 0 && !row[Column::Type].value_or(QString()).isEmpty())
            m_firstTyped = i;
        const std::optional<Symbology> s = typeOf(row);
        if (s && symbology::hasCaption(*s))
            m_captionRows = true;
        const int copies = prints(row) ? NombreCodes(row[Column::Nombre]) : 0;
        if (copies > 0) {
            m_lastPrinting = i;
            m_labels += copies;
        }
    }
    m_longest = CodeLePluslong(rows);
    // A sheet without a typed row prints nothing at all.
    if (m_firstTyped < 0)
        m_labels = 0;
}

QString SheetPrintRun::gridFamily() const {
    const std::optional<Symbology> s =
        m_rows && m_firstTyped >= 0 ? typeOf((*m_rows)[size_t(m_firstTyped)]) : std::nullopt;
    // A type that is none of ours lays the grid out in the EAN font.
    return s ? symbology::layoutFontFamily(*s) : QString::fromLatin1(symbology::kEanFontFamily);
}

std::optional<printing::LabelGrid> SheetPrintRun::grid(QPaintDevice* device) const {
    if (!m_rows || m_firstTyped < 0)
        return std::nullopt;
    const std::optional<Symbology> s = typeOf((*m_rows)[size_t(m_firstTyped)]);
    const QString family = gridFamily();
    const int points = printing::sizeClass(m_job.grid.TAILLECODEBARRE).barcodePoints;

    printing::GridInput in;
    in.settings = m_job.grid;
    in.hardTopMarginPu = printing::hardTopMarginPu(device);
    in.hardLeftMarginPu = printing::hardLeftMarginPu(device);
    in.lineHeightPu = printing::barcodeLineHeight(family, points);
    // A caption line is reserved in every cell if any row, or the main window, uses a captioned
    // type.
    in.captionReserved = m_captionRows || m_job.mainWindowCaption;
    QString glyphs;
    // Matrix types fall into this branch too: s is not Ean8, so codeLength becomes 13. An unknown
    // type reaches neither branch and leaves codeLength at its default and glyphs empty.
    if (s == Symbology::Ean8 || s == Symbology::Ean13 || (s && symbology::isMatrix(*s))) {
        in.codeLength = s == Symbology::Ean8 ? 8 : 13;
    } else if (s) {
        in.codeLength = int(m_longest.size());
        glyphs = symbology::encode(*s, m_longest);
        // The longest code may be another row's, which GS1-128 refuses: its width in the
        // same font stands in.
        if (glyphs.isEmpty() && *s == Symbology::Ean128)
            glyphs = symbology::encode(Symbology::Code128, m_longest);
    }
    // The lambda refers to locals of this call by reference, so it is valid only while
    // computeLabelGrid runs.
    in.measureGlyphsPu = [&] { return printing::measureTextPu(device, family, points, glyphs); };
    return printing::computeLabelGrid(in);
}

SheetPrintRun::Widest SheetPrintRun::widestSymbol(QPaintDevice* device,
                                                  const printing::LabelGrid& grid) const {
    Widest widest;
    if (!m_rows)
        return widest;
    // Both fonts are built once per call at the grid's size; each row is then measured in the font
    // of its own symbology.
    const std::array<printing::GlyphMeasure, 2> measures = {
        printing::GlyphMeasure(device, QString::fromLatin1(symbology::kEanFontFamily),
                               grid.barcodePoints),
        printing::GlyphMeasure(device, QString::fromLatin1(symbology::kCode128FontFamily),
                               grid.barcodePoints)};
    for (int i = 0; i < int(m_rows->size()); ++i) {
        const Row& row = (*m_rows)[size_t(i)];
        const std::optional<Symbology> s = typeOf(row);
        if (!s || symbology::isMatrix(*s) || !prints(row) || NombreCodes(row[Column::Nombre]) <= 0)
            continue;
        const QString glyphs =
            symbology::encode(*s, preparedCode(*row[Column::Type], *row[Column::Code]));
        const float width =
            measures[size_t(familyIndex(symbology::fontFamily(*s)))].widthPu(glyphs);
        // The comparison is strict, so among equal widths the first row is named.
        if (width > widest.widthPu)
            widest = {i, width};
    }
    return widest;
}

QString SheetPrintRun::dataRefusal() const {
    if (!m_rows)
        return {};
    for (int i = 0; i < int(m_rows->size()); ++i) {
        const Row& row = (*m_rows)[size_t(i)];
        const std::optional<Symbology> s = typeOf(row);
        if (!s || !symbology::takesGs1(*s) || !prints(row) || NombreCodes(row[Column::Nombre]) <= 0)
            continue;
        // The message shows the prepared code, whereas fitRefusal names the row's raw Code.
        const QString code = preparedCode(*row[Column::Type], *row[Column::Code]);
        const QString refusal = symbology::refusal(*s, code, m_job.matrixOptions);
        if (!refusal.isEmpty())
            return QStringLiteral("Row %1 (%2): %3").arg(i + 1).arg(code, refusal);
    }
    return {};
}

QString SheetPrintRun::widthRefusal(QPaintDevice* device, QStringList* warnings) const {
    // Checks run in a fixed order, and the first non-empty refusal is returned without running the
    // rest: data, grid, first label, widest symbol, then fit. Warnings are gathered only once the
    // earlier checks pass. A null m_rows or no typed row yields no grid, so fitRefusal is never
    // reached without rows.
    if (const QString data = dataRefusal(); !data.isEmpty())
        return data;
    const std::optional<printing::LabelGrid> g = grid(device);
    if (!g)
        return {};
    if (const QString start = printing::firstLabelRefusal(m_job.firstLabel, *g); !start.isEmpty())
        return start;
    // Only band cells test the widest symbol against the printable width; for other cell kinds
    // fitRefusal alone judges it.
    if (g->sheet.cells == printing::CellKind::Bands) {
        const Widest widest = widestSymbol(device, *g);
        if (widest.row < 0)
            return {};
        const QString refusal = printing::symbolWidthRefusal(widest.widthPu, *g, device);
        if (!refusal.isEmpty())
            return QStringLiteral("Row %1 (%2): %3")
                .arg(widest.row + 1)
                .arg((*m_rows)[size_t(widest.row)][Column::Code].value_or(QString()), refusal);
    }
    if (warnings) {
        if (const QString margin = printing::marginWarning(*g, device); !margin.isEmpty())
            *warnings << margin;
    }
    return fitRefusal(device, *g, warnings);
}

QString SheetPrintRun::fitRefusal(QPaintDevice* device, const printing::LabelGrid& grid,
                                  QStringList* warnings) const {
    bool warned = false;
    // Every row that prints is laid out as its labels will be, the first that does not fit
    // named.
    for (int i = 0; i < int(m_rows->size()); ++i) {
        const Row& row = (*m_rows)[size_t(i)];
        const std::optional<Symbology> s = typeOf(row);
        if (!s || !prints(row) || NombreCodes(row[Column::Nombre]) <= 0)
            continue;
        printing::LabelContent content;
        putSymbol(content, *s, preparedCode(*row[Column::Type], *row[Column::Code]),
                  m_job.matrixOptions);
        if (content.glyphs.isEmpty())
            continue;
        content.title = row[Column::Titre].value_or(QString());
        content.comment = row[Column::Commentaire].value_or(QString());
        printing::LabelFit fit;
        // Every row is laid out at position 0 with the line height of its own family, not that of
        // the grid.
        printing::labelCell(
            device, grid, 0, content, m_job.style,
            printing::barcodeLineHeight(symbology::layoutFontFamily(*s), grid.barcodePoints), &fit);
        if (!fit.fits)
            return printing::labelFitRefusal(fit, *row[Column::Code], i + 1);
        // Only the first warning is added, but later rows are still checked for fit.
        if (warnings && !warned && !fit.warning.isEmpty()) {
            *warnings << printing::labelFitWarning(fit, *row[Column::Code], i + 1);
            warned = true;
        }
    }
    return {};
}

int SheetPrintRun::pageCount(QPaintDevice* device) const {
    const std::optional<printing::LabelGrid> g = grid(device);
    // With no grid, for instance when no row has a type, the run reports one page.
    return g ? printing::pageCount(*g, m_labels, skipped()) : 1;
}

std::optional<printing::LabelGrid> SheetPrintRun::pageGrid(QPaintDevice* device) {
    std::optional<printing::LabelGrid> g = grid(device);
    if (!g)
        return g;
    // Each page starts with the family of the first typed row.
    m_family = gridFamily();
    // -1 marks a height not yet measured; both are dropped at every page, along with the family
    // carried over from the last row.
    m_heights = {-1, -1};
    m_heightPoints = g->barcodePoints;
    return g;
}

float SheetPrintRun::lineHeightOf(const QString& family, int points) {
    // A different point size invalidates both cached heights. For example, after heights were
    // measured at 24 points, a call at 28 resets both and measures again.
    if (points != m_heightPoints) {
        m_heights = {-1, -1};
        m_heightPoints = points;
    }
    float& h = m_heights[size_t(familyIndex(family))];
    if (h < 0)
        h = printing::barcodeLineHeight(family, points);
    return h;
}

void SheetPrintRun::readRow(const Row& row, const printing::LabelGrid& grid) {
    // A fresh content for each row keeps the previous row's glyphs, caption and matrix from
    // leaking in.
    m_content = printing::LabelContent();
    if (!prints(row)) {
        // With NOMBRECODES at 0, nextLabel moves past this row without drawing.
        NOMBRECODES = 0;
        return;
    }
    const QString& type = *row[Column::Type];
    const std::optional<Symbology> s = symbology::fromSheetTag(type);
    // A type that is none of ours keeps the family of the row before, and has no bars.
    if (s)
        m_family = symbology::layoutFontFamily(*s);
    m_content.fontFamily = m_family;
    if (s)
        putSymbol(m_content, *s, preparedCode(type, *row[Column::Code]), m_job.matrixOptions);
    // LIGNECOURANTE_OCCURENCE is left alone here, which is what lets pageBreak re-read a row and
    // go on after the copies already drawn.
    NOMBRECODES = NombreCodes(row[Column::Nombre]);
    m_content.title = row[Column::Titre].value_or(QString());
    m_content.comment = row[Column::Commentaire].value_or(QString());
    m_lineHeight = lineHeightOf(m_family, grid.barcodePoints);
}

bool SheetPrintRun::nextLabel(const printing::LabelGrid& grid) {
    for (;;) {
        // Example: for Nombre 2, the first call reads the row and returns copy 1, the second
        // returns copy 2, and the third finds 2 < 2 false, resets and reads the next row.
        if (m_rowRead && LIGNECOURANTE_OCCURENCE < NOMBRECODES) {
            ++LIGNECOURANTE_OCCURENCE;
            return true;
        }
        if (m_rowRead) {
            LIGNECOURANTE_OCCURENCE = 0;
            m_rowRead = false;
        }
        if (!m_rows || LIGNECOURANTE >= int(m_rows->size()))
            return false;
        readRow((*m_rows)[size_t(LIGNECOURANTE)], grid);
        ++LIGNECOURANTE;
        m_rowRead = true;
    }
}

bool SheetPrintRun::remains() const {
    // Only labels that will be drawn count: rows that print nothing never start a page.
    return (m_rowRead && LIGNECOURANTE_OCCURENCE < NOMBRECODES) || LIGNECOURANTE <= m_lastPrinting;
}

void SheetPrintRun::pageBreak() {
    // Copies of this row left: the next page reads it again and goes on after them.
    if (LIGNECOURANTE_OCCURENCE < NOMBRECODES)
        --LIGNECOURANTE;
    else
        LIGNECOURANTE_OCCURENCE = 0;
    m_rowRead = false;
}

void SheetPrintRun::finish() {
    // m_labels and the scan results are kept, so labelCount and pageCount still answer after the
    // run ends.
    LIGNECOURANTE_OCCURENCE = LIGNECOURANTE = II = XX = 0;
    m_rowRead = false;
}

} // namespace datasheet

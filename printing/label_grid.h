#pragma once
// Label grid: how a page is divided into label cells. Plain arithmetic on print units
// (hundredths of an inch, from the top-left of the printable area): settings and
// measurements in, grid out. Every printing path computes it afresh for each page.

#include "printing/label_sheet.h"
#include "printing/label_stock.h"
#include "printing/page_settings.h"
#include "printing/rounding.h"

#include <QRectF>

#include <functional>
#include <optional>

namespace printing {

// Millimetres to print units, the factor the layout has always used (not 25.4 / 100).
inline constexpr float kPrintUnitsPerMm = 3.94f;
// Millimetres to print units exactly, for label stock, which is measured to a tenth of a
// millimetre.
inline constexpr double kPrintUnitsPerMmExact = 100.0 / 25.4;

// One row of the size-class table.
struct SizeClass {
    int barcodePoints;      // barcode font size
    float baseWidth;        // print units
    float longCodeFactor;   // base width factor for codes longer than 15
    int textBase;           // S, points
    int lineAllowance;      // L, print units
    int measureAbove;       // longer codes have their glyph string measured
    float measuredFactor;   // applied to the measured width
    float longMarginFactor; // applied to the x margin of a long code
    float originA;          // print units
    float originB;          // print units per A4 height
};

// The row of a size class; a class outside 0 to 4 takes the nearest row.
const SizeClass& sizeClass(int taille);

// The settings the grid reads, under the record's names: the page and these.
struct GridSettings : PageSettings {
    int TAILLECODEBARRE = 2;
    float COEFCADREX = 1.0f;
    float COEFCADREY = 1.0f;
    float ESPACE_ENTRE_CADRES = 50.0f;
    float ESPACETITRE = 1.3f;
    float ESPACECOMMENTAIRE = 1.0f;
    float DECALAGE_VERTICAL = 0.0f;
    float DECALAGE_HORIZONTAL = 0.0f;
    int NBCOLONNES = 99999;
    float FONT_SIZE_TITRE = 11.0f;
    float FONT_SIZE_COMMENTAIRE = 11.0f;
    // The label stock printed on: its labels are the product's, wherever the settings would
    // put them; none: the grid computed from the settings above.
    std::optional<LabelStock> stock;
};

struct GridInput {
    GridSettings settings;
    float hardTopMarginPu = 0; // the device's unprintable top margin
    float lineHeightPu = 0;    // H: barcode line height of the grid's font
    int codeLength = 0;        // n: typed code plus check-digit text
    bool captionReserved = false;
    // Width in print units of the glyph string in the barcode font at the size class's
    // point size, measured on the page's surface. Called only for codes long enough.
    std::function<float()> measureGlyphsPu;
    float hardLeftMarginPu = 0; // the device's unprintable left margin
};

struct LabelGrid {
    int pageHeightMm = 0;
    int pageWidthMm = 0;
    float hardTopMarginPu = 0;
    int barcodePoints = 0;
    int textBase = 0;          // S
    int lineAllowance = 0;     // L
    float titleFactor = 0;     // T
    float frameCoef = 0;       // k
    int titleOffset = 0;       // ty
    int commentGap = 0;        // cg
    float labelWidth = 0;      // W
    int columns = 1;           // c
    float hGap = 0;            // g
    float hStep = 0;           // W + g
    float originY = 0;         // y0
    float vStep = 0;           // s
    int rows = 1;              // r (negative when the origin lies below the page)
    int labelsPerPage = 1;     // r x c
    float horizontalShift = 0; // DECALAGE_HORIZONTAL, applied when drawing only
    bool captionReserved = false;
    float hardLeftMarginPu = 0;
    // Where the page's labels lie, whichever planner laid them out: the product's labels on
    // label stock, the cells of the grid above otherwise.
    LabelSheet sheet;
};

LabelGrid computeLabelGrid(const GridInput& in);

// Columns that fit a page Wmm wide for labels W print units wide, leaving at least two
// margins m (print units); at least 1.
int CalculNbColonnes(float m, float W, int Wmm);

// Row step: barcode line height H, frame coefficient k, title factor T, comment offset,
// line allowance L, whether a caption line is reserved, and the row spacing.
float calcul_Pas_y(float H, float k, float T, float ESPACECOMMENTAIRE, int L, bool caption,
                   float ESPACE_ENTRE_CADRES);

// Rows from the grid origin and step (whole print units) on a page Hmm tall. 0 becomes 1;
// a negative count stays negative.
int CalculNbLignes(int origin, int step, int Hmm);

// The boxes of one label cell, in print units.
struct CellLayout {
    QRectF title;
    QRectF barcode;
    QRectF caption; // empty for labels without a caption
    QRectF comment;
    QRectF frame;

    // How the parts are drawn where they must not be clipped; 0 takes the grid's sizes.
    double barcodePoints = 0;  // smaller than the grid's when the symbol must shrink to fit
    double barcodeShiftPu = 0; // moves the symbol so that its ink, not its advance, is centred
    double captionPoints = 0;  // smaller when the caption would not fit on one line
    double titlePoints = 0;
    double commentPoints = 0;
    // Centred labels: the title and comment keep to one line each, elided, and the frame is
    // the label's own outline.
    bool centred = false;
    double cornerRadiusPu = 0;
    // A linear symbol sized to its label: drawn as bars `modulePu` wide per module, the data
    // bars `barHeightPu` tall from the top of `barcode`, what hangs below them (EAN guards
    // and figures) in proportion to the module.
    double modulePu = 0;
    double barHeightPu = 0;
    // Content turned by this many degrees clockwise: every box above is then in the turned
    // label's own coordinates (its top-left at 0, 0 and its size `turnedSize`), and `frame`
    // stays the label on the page.
    int turn = 0;
    QSizeF turnedSize;
    QRectF turnedLabel; // the label on the page that the turned boxes are drawn into
};

// Top-left of label i (0-based on its page): column i mod c, row i div c.
QPointF labelPosition(const LabelGrid& grid, int index);

// The inner margin of a stock label, in millimetres.
double stockInnerMarginMm(const LabelStock& stock);

// The cell of the label at `position`, drawn with a font whose line height is `H`.
CellLayout cellLayout(const LabelGrid& grid, QPointF position, float H, bool caption);

// Point sizes of the title and comment: offsets from 11 points on top of the size
// class's text base, kept within S - 6 and S + 20.
float titlePointSize(const LabelGrid& grid, float fontSizeTitre);
float commentPointSize(const LabelGrid& grid, float fontSizeCommentaire);

} // namespace printing

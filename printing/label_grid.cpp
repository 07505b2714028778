#include "printing/label_grid.h"

#include <algorithm>
#include <cmath>

namespace printing {

namespace {

// Size classes 0 "Extra small" to 4 "Extra large".
const SizeClass kSizeClasses[5] = {
    // pt  base   long   S   L   measure  meas.f  margin.f  A     B
    {24, 370.0f, 1.1f, 8, 13, 24, 1.2f, 1.0f, 15.0f, 60.0f},
    {36, 450.0f, 1.2f, 10, 14, 24, 1.2f, 1.0f, 10.0f, 60.0f},
    {40, 570.0f, 1.2f, 11, 14, 24, 1.0f, 0.8f, 10.0f, 55.0f},
    {60, 750.0f, 1.2f, 14, 18, 18, 1.0f, 0.8f, 10.0f, 55.0f},
    {72, 850.0f, 1.25f, 16, 22, 14, 1.0f, 0.8f, 10.0f, 15.0f},
};

// A code longer than this is "long": wider labels, narrower margins.
constexpr int kLongCodeAbove = 15;

// No settings the dialog allows come near this many labels on a page.
constexpr int kMostLabelsPerPage = 10000;

float textSize(int base, float userSize) {
    return std::clamp(float(base) + (userSize - 11.0f), float(base - 6), float(base + 20));
}

} // namespace

const SizeClass& sizeClass(int taille) {
    return kSizeClasses[std::clamp(taille, 0, 4)];
}

int CalculNbColonnes(float m, float W, int Wmm) {
    const float w = W / kPrintUnitsPerMm;
    int n = int(std::floor(float(Wmm) / w));
    // The space left over must hold at least two margins.
    while (n > 0 && float(Wmm) - float(n) * w < 2.0f * m / kPrintUnitsPerMm)
        --n;
    return n <= 0 ? 1 : n;
}

float calcul_Pas_y(float H, float k, float T, float ESPACECOMMENTAIRE, int L, bool caption,
                   float ESPACE_ENTRE_CADRES) {
    int a = nearestEven(14.0f * T);
    if (caption)
        a += 2 + L;
    a += nearestEven(1.3 * ESPACECOMMENTAIRE);
    a += L;
    return (H + float(a) + 10.0f) * k + ESPACE_ENTRE_CADRES / 2.0f;
}

int CalculNbLignes(int origin, int step, int Hmm) {
    const int u = nearestEven(double(Hmm) - double(origin) / kPrintUnitsPerMm);
    const double stepMm = double(step) / kPrintUnitsPerMm;
    const int r = int(std::floor(double(u) / stepMm));
    return r == 0 ? 1 : r;
}

namespace {

// The sheet of a label stock: the product's labels, measured from the paper's corner; the
// size class still chooses the barcode and text sizes.
LabelGrid stockGrid(const GridInput& in, LabelGrid g) {
    const LabelStock& stock = *in.settings.stock;
    const double k = kPrintUnitsPerMmExact;
    g.hardLeftMarginPu = in.hardLeftMarginPu;
    g.columns = stock.roll ? 1 : stock.columns;
    g.rows = stock.roll ? 1 : stock.rows;
    g.labelsPerPage = g.columns * g.rows;

    LabelSheet& sheet = g.sheet;
    sheet = LabelSheet();
    sheet.paperMm = QSizeF(stock.paperWidthMm, stock.paperHeightMm);
    sheet.paperCornerPu = QPointF(-in.hardLeftMarginPu, -in.hardTopMarginPu);
    sheet.cornerRadiusPu = stock.cornerRadiusMm * k;
    sheet.innerMarginPu = stockInnerMarginMm(stock) * k;
    sheet.cells = CellKind::Centred;
    sheet.stockId = stock.id;
    for (int i = 0; i < g.labelsPerPage; ++i) {
        const QRectF mm = stock.roll ? QRectF(0, 0, stock.labelWidthMm, stock.labelHeightMm)
                                     : stock.labelRectMm(i);
        const QRectF pu(QPointF(mm.left() * k, mm.top() * k) + sheet.paperCornerPu,
                        QSizeF(mm.width() * k, mm.height() * k));
        addLabel(sheet, pu, pu.topLeft());
    }
    g.labelWidth = float(sheet.content(0).width());
    g.hStep = float(stock.hPitchMm * k);
    g.hGap = g.hStep - float(stock.labelWidthMm * k);
    g.vStep = float(stock.vPitchMm * k);
    g.originY = float(sheet.label(0).top());
    g.horizontalShift = 0;
    return g;
}

// The sheet of the computed grid: every cell's position and frame, framed with the line
// height the grid was computed with.
void planGridSheet(LabelGrid& g, float H) {
    LabelSheet& sheet = g.sheet;
    sheet = LabelSheet();
    sheet.paperMm = QSizeF(g.pageWidthMm, g.pageHeightMm);
    sheet.paperCornerPu = QPointF(-g.hardLeftMarginPu, -g.hardTopMarginPu);
    sheet.cells = CellKind::Bands;
    // A grid whose origin lies below the page still puts one label on each page.
    const int count = std::clamp(g.labelsPerPage, 1, kMostLabelsPerPage);
    for (int i = 0; i < count; ++i) {
        const QPointF at(g.hGap + float(i % g.columns) * g.hStep,
                         g.originY + float(i / g.columns) * g.vStep);
        addLabel(sheet, cellLayout(g, at, H, g.captionReserved).frame, at);
    }
}

} // namespace

double stockInnerMarginMm(const LabelStock& stock) {
    // 1.5 mm keeps ink off the cut of the label, and a round corner cuts 0.3 of its radius
    // into the corner of the room.
    const double margin = std::max(1.5, 0.3 * stock.cornerRadiusMm);
    // A small label keeps at least two thirds of its size for its content.
    return std::min(margin, std::min(stock.labelWidthMm, stock.labelHeightMm) / 6.0);
}

LabelGrid computeLabelGrid(const GridInput& in) {
    const GridSettings& s = in.settings;
    LabelGrid g;

    // 1. Page in whole millimetres; landscape swaps height and width. The products are
    // single precision, like the lengths: 21.15 cm is 211.5 mm, which goes to 212.
    const int heightMm = nearestEven(10.0f * s.HAUTEUR_PAGE);
    const int widthMm = nearestEven(10.0f * s.LARGEUR_PAGE);
    g.pageHeightMm = s.FORMAT_PORTRAIT ? heightMm : widthMm;
    g.pageWidthMm = s.FORMAT_PORTRAIT ? widthMm : heightMm;
    const int Hmm = g.pageHeightMm;
    const int Wmm = g.pageWidthMm;

    // 2. Hard top margin of the device.
    g.hardTopMarginPu = in.hardTopMarginPu;

    // 3. Title factor: the title band grows with the title's size. Written as (size - 2) / 9
    // so that an 11-point title gives ESPACETITRE exactly (size / 9 + 1 - 11 / 9 is off by
    // a float step, enough to tip 14 x 0.75 = 10.5 over to 11).
    g.titleFactor = s.FONT_SIZE_TITRE < 25.0f ? s.ESPACETITRE * ((s.FONT_SIZE_TITRE - 2.0f) / 9.0f)
                                              : s.ESPACETITRE * (23.0f / 9.0f);

    // 4. Frame coefficient: large comments stretch the cell, by (size + 19) / 30.
    g.frameCoef = s.FONT_SIZE_COMMENTAIRE > 11.0f
                      ? s.COEFCADREY * ((s.FONT_SIZE_COMMENTAIRE + 19.0f) / 30.0f)
                      : s.COEFCADREY;

    // 5. Size class and long codes.
    const SizeClass& row = sizeClass(s.TAILLECODEBARRE);
    const bool longCode = in.codeLength > kLongCodeAbove;
    const float f = longCode ? row.longCodeFactor : 1.0f;
    const float baseWidth = row.baseWidth * f;
    g.barcodePoints = row.barcodePoints;
    g.textBase = row.textBase;
    g.lineAllowance = row.lineAllowance;

    // 6. Codes past the class's threshold are measured: the label is as wide as the symbol.
    float measured = 0.0f;
    if (in.codeLength > row.measureAbove && in.measureGlyphsPu)
        measured = in.measureGlyphsPu() * row.measuredFactor;

    // 7. x margin, 4 % of the page width; narrower for long codes in the larger classes.
    float m = 0.04f * float(Wmm) * kPrintUnitsPerMm;
    if (longCode)
        m *= row.longMarginFactor;

    // 8. Grid origin.
    g.originY = float(row.originA + row.originB * double(Hmm) / 297.0 + s.DECALAGE_VERTICAL -
                      in.hardTopMarginPu);

    // 9. Label width.
    g.labelWidth = (measured != 0.0f ? measured : baseWidth / 2.0f) * s.COEFCADREX;

    // 10-11. Columns, and equal gaps that fill the page width exactly.
    g.columns = std::min(CalculNbColonnes(m, g.labelWidth, Wmm), s.NBCOLONNES);
    g.hGap =
        (float(Wmm) * kPrintUnitsPerMm - float(g.columns) * g.labelWidth) / float(g.columns + 1);
    g.hStep = g.labelWidth + g.hGap;

    // 12. Row step.
    g.titleOffset = nearestEven(14.0f * g.titleFactor);
    g.commentGap = nearestEven(1.3 * s.ESPACECOMMENTAIRE);
    g.captionReserved = in.captionReserved;
    g.vStep = calcul_Pas_y(in.lineHeightPu, g.frameCoef, g.titleFactor, s.ESPACECOMMENTAIRE,
                           g.lineAllowance, in.captionReserved, s.ESPACE_ENTRE_CADRES);

    // 13-14. Rows and labels per page.
    g.rows = CalculNbLignes(nearestEven(g.originY), nearestEven(g.vStep), Hmm);
    g.labelsPerPage = g.rows * g.columns;
    g.horizontalShift = s.DECALAGE_HORIZONTAL;
    if (in.settings.stock)
        return stockGrid(in, g);
    g.hardLeftMarginPu = in.hardLeftMarginPu;
    planGridSheet(g, in.lineHeightPu);
    return g;
}

QPointF labelPosition(const LabelGrid& grid, int index) {
    return grid.sheet.anchor(index);
}

CellLayout cellLayout(const LabelGrid& grid, QPointF position, float H, bool caption) {
    const double X = position.x() + grid.horizontalShift;
    const double y = position.y();
    const double W = grid.labelWidth;
    const int ty = grid.titleOffset;
    const int cg = grid.commentGap;
    const int cy = caption ? 2 + grid.lineAllowance : 0;
    const double hc = H + ty + cg + 10 + grid.lineAllowance + cy;
    const double k = grid.frameCoef;

    CellLayout c;
    c.title = QRectF(X, y + 2, W, 100);
    c.barcode = QRectF(X, y + ty, W, H);
    if (caption)
        c.caption = QRectF(X, y + ty + H, W, 100);
    c.comment = QRectF(X, y + H + ty + cg + cy, W, 100);
    c.frame = QRectF(X, y - 2 - hc * (k - 1) / 2, W, hc * k);
    return c;
}

float titlePointSize(const LabelGrid& grid, float fontSizeTitre) {
    return textSize(grid.textBase, fontSizeTitre);
}

float commentPointSize(const LabelGrid& grid, float fontSizeCommentaire) {
    return textSize(grid.textBase, fontSizeCommentaire);
}

} // namespace printing

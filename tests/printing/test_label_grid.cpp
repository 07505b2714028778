#include "printing/label_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace printing;

namespace {

GridInput ean13Input() {
    GridInput in;
    in.lineHeightPu = 60; // H of the barcode font, fixed here for the arithmetic
    in.codeLength = 13;
    return in;
}

} // namespace

// Halves to the even neighbour; what no int holds to the nearest end, NaN to 0.
TEST(LabelGrid, NearestEvenConversion) {
    const struct {
        double in;
        int out;
    } rows[] = {
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {0.5, 0},
        {1.5, 2},
        {2.4999, 2},
        {2.5001, 3},
        {-0.4, 0},
        {280.5025, 281},
        {2969.9999999999995, 2970}, // 29.7 x 100
        {1e12, std::numeric_limits<int>::max()},
        {-1e12, std::numeric_limits<int>::min()},
        {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()},
        {std::nan(""), 0},
    };
    for (const auto& r : rows)
        EXPECT_EQ(nearestEven(r.in), r.out) << r.in;
}

// A4 portrait and landscape, every size class, the column limit and the offsets.
TEST(LabelGrid, SheetsOfEan13) {
    struct Row {
        const char* what;
        int taille;
        bool portrait;
        int columnLimit;
        float topMargin;
        float width; // expected W
        int columns;
        float originY;
        int rows;
    };
    const Row rows[] = {
        {"A4 medium", 2, true, 99999, 0, 285, 2, 65, 8},
        {"A4 landscape", 2, false, 99999, 0, 285, 3, 48.88889f, 6},
        {"extra small", 0, true, 99999, 0, 185, 4, 75, 8},
        {"small", 1, true, 99999, 0, 225, 3, 70, 8},
        {"large", 3, true, 99999, 0, 375, 2, 65, 8},
        {"extra large", 4, true, 99999, 0, 425, 1, 25, 8},
        {"column limit 1", 2, true, 1, 0, 285, 1, 65, 8},
        {"hard top margin 0.25 in", 2, true, 99999, 25, 285, 2, 40, 8},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        GridInput in = ean13Input();
        in.settings.TAILLECODEBARRE = r.taille;
        in.settings.FORMAT_PORTRAIT = r.portrait;
        in.settings.NBCOLONNES = r.columnLimit;
        in.hardTopMarginPu = r.topMargin;
        const LabelGrid g = computeLabelGrid(in);
        EXPECT_FLOAT_EQ(g.labelWidth, r.width);
        EXPECT_EQ(g.columns, r.columns);
        EXPECT_NEAR(g.originY, r.originY, 1e-3);
        EXPECT_EQ(g.rows, r.rows);
        EXPECT_EQ(g.labelsPerPage, r.rows * r.columns);
        // The labels and their equal gaps fill the page width exactly.
        EXPECT_NEAR(g.columns * g.labelWidth + (g.columns + 1) * g.hGap,
                    g.pageWidthMm * kPrintUnitsPerMm, 1e-3);
        EXPECT_FLOAT_EQ(g.hStep, g.labelWidth + g.hGap);
    }
}

TEST(LabelGrid, A4MediumInDetail) {
    const LabelGrid g = computeLabelGrid(ean13Input());
    EXPECT_EQ(g.pageHeightMm, 297);
    EXPECT_EQ(g.pageWidthMm, 210);
    EXPECT_EQ(g.barcodePoints, 40);
    EXPECT_NEAR(g.hGap, 85.8, 1e-3);
    EXPECT_NEAR(g.hStep, 370.8, 1e-3);
    EXPECT_EQ(g.titleOffset, 18);
    EXPECT_EQ(g.commentGap, 1);
    EXPECT_FLOAT_EQ(g.vStep, 128);
    EXPECT_EQ(g.labelsPerPage, 16);
    // Landscape: 3 columns of 6 rows.
    GridInput in = ean13Input();
    in.settings.FORMAT_PORTRAIT = false;
    EXPECT_EQ(computeLabelGrid(in).labelsPerPage, 18);
}

// Page sizes become whole millimetres through single-precision products, halves to even;
// landscape swaps them.
TEST(LabelGrid, PageMillimetres) {
    const struct {
        float heightCm, widthCm;
        bool portrait;
        int Hmm, Wmm;
    } rows[] = {
        {29.7f, 21.0f, true, 297, 210},
        {29.7f, 21.0f, false, 210, 297},
        {21.15f, 14.85f, true, 212, 148}, // 211.5 and 148.5
        {27.94f, 21.59f, true, 279, 216},
    };
    for (const auto& r : rows) {
        GridInput in = ean13Input();
        in.settings.HAUTEUR_PAGE = r.heightCm;
        in.settings.LARGEUR_PAGE = r.widthCm;
        in.settings.FORMAT_PORTRAIT = r.portrait;
        const LabelGrid g = computeLabelGrid(in);
        EXPECT_EQ(g.pageHeightMm, r.Hmm) << r.heightCm << " x " << r.widthCm;
        EXPECT_EQ(g.pageWidthMm, r.Wmm) << r.heightCm << " x " << r.widthCm;
    }
}

TEST(LabelGrid, LongCodes) {
    // A Code 128 code of 16 characters is long but not measured in class 2.
    GridInput in = ean13Input();
    in.codeLength = 16;
    in.captionReserved = true;
    int measured = 0;
    in.measureGlyphsPu = [&] {
        ++measured;
        return 500.0f;
    };
    LabelGrid g = computeLabelGrid(in);
    EXPECT_FLOAT_EQ(g.labelWidth, 342);
    EXPECT_EQ(measured, 0);
    // Caption reserved: the step grows by 2 + L.
    EXPECT_FLOAT_EQ(g.vStep, 128 + 2 + 14);

    // Measured above the class's threshold, times 1.2 in classes 0 and 1.
    const struct {
        int taille;
        int length;
        float width;
    } rows[] = {{2, 25, 500}, {2, 24, 342}, {0, 25, 600}, {1, 25, 600},
                {3, 19, 500}, {3, 18, 450}, {4, 15, 500}, {4, 14, 425}}; // 14 is not long
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "class " << r.taille << " length " << r.length);
        in.settings.TAILLECODEBARRE = r.taille;
        in.codeLength = r.length;
        EXPECT_NEAR(computeLabelGrid(in).labelWidth, r.width, 1e-3);
    }
}

TEST(LabelGrid, RowCountEdges) {
    // An origin pushed below the page gives a negative row count; 0 rows become 1.
    EXPECT_LT(CalculNbLignes(1300, 128, 297), 0);
    EXPECT_EQ(CalculNbLignes(1100, 128, 297), 1);
    EXPECT_EQ(CalculNbLignes(65, 128, 297), 8);
    // Columns never fall below 1, even for a label wider than the page.
    EXPECT_EQ(CalculNbColonnes(33.1f, 2000, 210), 1);
    // A frame height coefficient of 1.5 stretches the cell about its middle.
    GridInput in = ean13Input();
    in.settings.COEFCADREY = 1.5f;
    const LabelGrid g = computeLabelGrid(in);
    EXPECT_FLOAT_EQ(g.vStep, (60 + 18 + 1 + 14 + 10) * 1.5f + 25);
    const CellLayout c = cellLayout(g, labelPosition(g, 0), 60, false);
    const double hc = 60 + 18 + 1 + 10 + 14;
    EXPECT_NEAR(c.frame.height(), hc * 1.5, 1e-4);
    EXPECT_NEAR(c.frame.top(), g.originY - 2 - hc * 0.25, 1e-4);
}

TEST(LabelGrid, CellLayoutAndPositions) {
    GridInput in = ean13Input();
    in.settings.DECALAGE_HORIZONTAL = 10;
    in.captionReserved = true;
    const LabelGrid g = computeLabelGrid(in);
    // Label 3 of two columns: second column, second row.
    const QPointF p = labelPosition(g, 3);
    EXPECT_NEAR(p.x(), g.hGap + g.hStep, 1e-4);
    EXPECT_NEAR(p.y(), g.originY + g.vStep, 1e-4);

    const CellLayout c = cellLayout(g, p, 60, true);
    const double X = p.x() + 10; // the horizontal shift moves drawing only
    EXPECT_EQ(c.title, QRectF(X, p.y() + 2, 285, 100));
    EXPECT_EQ(c.barcode, QRectF(X, p.y() + 18, 285, 60));
    EXPECT_EQ(c.caption, QRectF(X, p.y() + 78, 285, 100));
    EXPECT_EQ(c.comment, QRectF(X, p.y() + 60 + 18 + 1 + 16, 285, 100));
    // With k = 1 consecutive frames are half the row spacing apart.
    EXPECT_NEAR(c.frame.height() + 25, g.vStep, 1e-4);
    EXPECT_TRUE(cellLayout(g, p, 60, false).caption.isNull());
}

TEST(LabelGrid, TextSizesAndTitleBand) {
    GridInput in = ean13Input();
    const struct {
        float user;
        float title; // class 2: S = 11
    } rows[] = {{11, 11}, {14, 14}, {4, 5}, {3, 5}, {40, 31}, {31, 31}, {11.25f, 11.25f}};
    for (const auto& r : rows) {
        in.settings.FONT_SIZE_TITRE = r.user;
        const LabelGrid g = computeLabelGrid(in);
        EXPECT_FLOAT_EQ(titlePointSize(g, r.user), r.title) << r.user;
        EXPECT_FLOAT_EQ(commentPointSize(g, r.user), r.title) << r.user;
    }
    // At 11 points T is ESPACETITRE itself, so 14 x T lands on exact halves, which go to
    // the even neighbour.
    in.settings.FONT_SIZE_TITRE = 11;
    const struct {
        float espaceTitre;
        int titleOffset;
    } bands[] = {{1.3f, 18}, {0.75f, 10}, {1.75f, 24}, {0.25f, 4}, {2.5f, 35}};
    for (const auto& b : bands) {
        in.settings.ESPACETITRE = b.espaceTitre;
        const LabelGrid g = computeLabelGrid(in);
        EXPECT_EQ(g.titleFactor, b.espaceTitre);
        EXPECT_EQ(g.titleOffset, b.titleOffset) << b.espaceTitre;
        EXPECT_FLOAT_EQ(g.vStep, 60 + b.titleOffset + 1 + 14 + 10 + 25) << b.espaceTitre;
    }
    in.settings.ESPACETITRE = 1.3f;
    // The title band: T = ESPACETITRE x (size - 2) / 9 below 25 points, x 23/9 above.
    in.settings.FONT_SIZE_TITRE = 20;
    EXPECT_NEAR(computeLabelGrid(in).titleFactor, 1.3 * 18 / 9, 1e-5);
    in.settings.FONT_SIZE_TITRE = 30;
    EXPECT_NEAR(computeLabelGrid(in).titleFactor, 1.3 * 23 / 9, 1e-5);
    // Comments above 11 points stretch the cell: k = COEFCADREY x (size + 19) / 30.
    in.settings.FONT_SIZE_COMMENTAIRE = 20;
    EXPECT_NEAR(computeLabelGrid(in).frameCoef, 39.0 / 30, 1e-5);
}

// Both planners give one sheet of label rectangles: the computed grid's cells where its
// arithmetic puts them (to the print unit), a product's labels where its maker measures
// them (to the hundredth of a millimetre), each with the device's margins taken off.
TEST(LabelSheet, BothPlannersGiveTheLabelsOfAPage) {
    GridInput in = ean13Input();
    in.hardTopMarginPu = 25;
    in.hardLeftMarginPu = 17;
    const LabelGrid grid = computeLabelGrid(in);
    ASSERT_EQ(grid.sheet.cells, CellKind::Bands);
    ASSERT_EQ(grid.sheet.count(), grid.labelsPerPage);
    EXPECT_EQ(grid.sheet.paperMm, QSizeF(210, 297));
    for (int i = 0; i < grid.labelsPerPage; ++i) {
        const QPointF at(grid.hGap + float(i % grid.columns) * grid.hStep,
                         grid.originY + float(i / grid.columns) * grid.vStep);
        EXPECT_EQ(labelPosition(grid, i), at) << i;
        EXPECT_EQ(grid.sheet.label(i), cellLayout(grid, at, 60, false).frame) << i;
    }
    // The paper's corner lies the margins outside the printable area.
    EXPECT_NEAR(grid.sheet.labelMm(0).left(), (grid.sheet.label(0).left() + 17) * 0.254, 1e-9);

    LabelStock stock;
    stock.id = QStringLiteral("test-3x7");
    stock.paperWidthMm = 210;
    stock.paperHeightMm = 297;
    stock.labelWidthMm = 63.5;
    stock.labelHeightMm = 38.1;
    stock.cornerRadiusMm = 1.5;
    stock.columns = 3;
    stock.rows = 7;
    stock.leftMm = 7.21;
    stock.topMm = 15.15;
    stock.hPitchMm = 66.04;
    stock.vPitchMm = 38.1;
    in.settings.stock = stock;
    const LabelGrid onStock = computeLabelGrid(in);
    ASSERT_EQ(onStock.sheet.cells, CellKind::Centred);
    ASSERT_EQ(onStock.sheet.count(), 21);
    EXPECT_EQ(onStock.sheet.stockId, QStringLiteral("test-3x7"));
    for (int i = 0; i < 21; ++i) {
        const QRectF mm = onStock.sheet.labelMm(i);
        const QRectF want = stock.labelRectMm(i);
        EXPECT_NEAR(mm.left(), want.left(), 0.005) << i;
        EXPECT_NEAR(mm.top(), want.top(), 0.005) << i;
        EXPECT_NEAR(mm.width(), want.width(), 0.005) << i;
        EXPECT_NEAR(mm.height(), want.height(), 0.005) << i;
        EXPECT_EQ(labelPosition(onStock, i), onStock.sheet.label(i).topLeft()) << i;
    }
    EXPECT_NEAR(onStock.sheet.cornerRadiusPu, 1.5 / 0.254, 1e-9);
}

#include "printing/shown_barcode.h"

#include <gtest/gtest.h>

using namespace printing;

TEST(ShownBarcode, Code128SizeRowsAtTheirBoundaries) {
    struct Row {
        int n, barcode, line, top;
    };
    static const Row rows[] = {
        {1, 72, 14, 100},
        {11, 72, 14, 100},
        {12, 60, 13, 80},
        {14, 60, 13, 80},
        {15, 50, 12, 70},
        {18, 50, 12, 70},
        {19, 40, 10, 50},
        {25, 40, 10, 50},
        {26, 34, 9, 40},
        {100, 34, 9, 40},
        {101, 34, 9, 40}, // longer strings come from
                          // documents: the smallest row
        {400, 34, 9, 40},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.n);
        const Code128Size s = code128Size(r.n);
        EXPECT_EQ(s.barcodePoints, r.barcode);
        EXPECT_EQ(s.linePoints, r.line);
        EXPECT_EQ(s.lineTopPx, r.top);
    }
}

TEST(ShownBarcode, EanFitting) {
    EXPECT_EQ(fittedEanSize(70, 120, 130), 70);
    EXPECT_EQ(fittedEanSize(70, 130, 130), 70);
    EXPECT_EQ(fittedEanSize(100, 160, 130), 81); // 130 / 160 * 100 = 81.25, whole part
    EXPECT_EQ(fittedEanSize(100, 0, 130), 100);  // failed measurement
    EXPECT_EQ(fittedEanSize(100, -1, 130), 100);
}

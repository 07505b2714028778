/*
 * Tests the window-fit helpers: fitPreview trims each side of the wanted preview size to the
 * available screen size and asks for zoom-to-page when a side was trimmed, and titleWidth measures
 * a title in a given font.
 */
#include "platform/window_fit.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

TEST(WindowFit, PreviewKeepsItsSizeWhereItFitsElseShowsTheWholePage) {
    struct Row {
        QSize wanted, available, size;
        bool zoomToPage;
    };
    // In the second row the 1663 height is cut to 728 while the 1050 width fits and stays; an
    // empty available size keeps the wanted size untouched.
    static const Row rows[] = {
        {{1050, 1663}, {1920, 1800}, {1050, 1663}, false}, // an A4 portrait page fits
        {{1050, 1663}, {1366, 728}, {1050, 728}, true},    // a 1366 x 768 screen: capped
        {{1663, 1050}, {1366, 728}, {1366, 728}, true},    // landscape: both sides capped
        {{1050, 1663}, {1050, 1663}, {1050, 1663}, false}, // exactly the screen
        {{500, 400}, {}, {500, 400}, false},               // no screen known
    };
    for (const Row& r : rows) {
        const platform::PreviewFit fit = platform::fitPreview(r.wanted, r.available);
        EXPECT_EQ(fit.size, r.size) << r.available.width() << "x" << r.available.height();
        EXPECT_EQ(fit.zoomToPage, r.zoomToPage);
    }
}

TEST(WindowFit, TitleWidthGrowsWithTheTitle) {
    int argc = 1;
    char name[] = "test_window_fit";
    char* argv[] = {name, nullptr};
    // Measuring text in a font needs a QGuiApplication.
    QGuiApplication app(argc, argv);
    const QFont font(QStringLiteral("DejaVu Sans"), 10);
    const int shortTitle = platform::titleWidth(QStringLiteral("Quillmark"), font);
    const int longTitle = platform::titleWidth(QStringLiteral("Export Barcode to Image"), font);
    EXPECT_GT(shortTitle, 160);
    EXPECT_GT(longTitle, shortTitle + 50);
}

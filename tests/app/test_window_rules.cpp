/*
 * Checks the window_rules arithmetic: how a window 739 high and 898 wide fits work areas of
 * several sizes, and where the right-hand panel's left edge lands as the window narrows and
 * widens.
 */
#include "app/window_rules.h"

#include <gtest/gtest.h>

TEST(WindowRules, ScreenFit) {
    // Window 739 high outside (700 client + title bar), 898 wide, status bar 20.
    struct Row {
        int workHeight, workWidth;
        bool hideStatus, moved;
        int top, height;
        bool maximise;
    };
    static const Row rows[] = {
        {1040, 1920, false, false, 0, 0, false},  {739, 1920, false, false, 0, 0, false},
        {700, 1920, true, true, -5, 728, false},  // 739 > 700 + 20: status bar hidden
        {720, 1920, false, true, -5, 749, false}, // 739 > 720 but not > 740
        {1040, 800, false, false, 0, 0, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.workHeight);
        const auto fit = window_rules::fitToScreen(739, 898, 20, r.workHeight, r.workWidth);
        EXPECT_EQ(fit.hideStatusBar, r.hideStatus);
        EXPECT_EQ(fit.moveAndResize, r.moved);
        // Top and height are checked only for rows that move the window; the other rows give no
        // values for them.
        if (r.moved) {
            EXPECT_EQ(fit.top, r.top);
            EXPECT_EQ(fit.height, r.height);
        }
        EXPECT_EQ(fit.maximise, r.maximise);
    }
}

TEST(WindowRules, PanelMovesLeftWhenNarrowAndBackWhenWide) {
    using window_rules::panelLeft;
    EXPECT_EQ(panelLeft(898, 51, 155, 635, 155), 155); // 790 <= 808.2
    const int narrow = panelLeft(850, 51, 155, 635, 155);
    EXPECT_EQ(narrow, 51 + (833 - 51 - 635) / 2 + 1); // 124.5 rounds to 125
    // Widening back to 898 from the narrow position restores 155, so the panel does not stay where
    // the narrow window put it.
    EXPECT_EQ(panelLeft(898, 51, narrow, 635, 155), 155);
    EXPECT_EQ(panelLeft(700, 51, 155, 635, 155), 51); // 51 + (686 - 51 - 635) / 2
}

#include "app/code_entry.h"
#include "app/mail.h"
#include "app/themes.h"
#include "app/window_rules.h"

#include <gtest/gtest.h>

using namespace code_entry;

TEST(CodeEntry, KeyboardFilterByWindows1252Code) {
    struct Row {
        char16_t c;
        bool ean, ean128, code128;
    };
    static const Row rows[] = {
        /* 0 */ {u'0', true, true, true},
        /* 1 */ {u'9', true, true, true},
        /* 2 */ {u'A', false, true, true},
        /* 3 */ {u' ', false, true, true},
        /* 4 */ {u'~', false, true, true},
        /* 5 */ {0x08, true, true, true},       // backspace: control characters pass
        /* 6 */ {0x16, true, true, true},       // Ctrl+V
        /* 7 */ {0x7F, false, false, false},    // DEL
        /* 8 */ {0x00CB, false, true, true},    // E with diaeresis, code 203
        /* 9 */ {0x00CF, false, true, false},   // I with diaeresis, code 207: EAN-128 only
        /* 10 */ {0x00E9, false, false, false}, // e acute, code 233
        /* 11 */ {0x20AC, false, false, false}, // euro sign, code 128
        /* 12 */ {0x0416, false, false, false}, // Cyrillic: no Windows-1252 code
        /* 13 */ {0x00A0, false, false, false}, // no-break space, code 160
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(int(r.c));
        EXPECT_EQ(keyAccepted(Symbology::Ean8, QChar(r.c)), r.ean);
        EXPECT_EQ(keyAccepted(Symbology::Ean13, QChar(r.c)), r.ean);
        EXPECT_EQ(keyAccepted(Symbology::Ean128, QChar(r.c)), r.ean128);
        EXPECT_EQ(keyAccepted(Symbology::Code128, QChar(r.c)), r.code128);
    }
}

TEST(CodeEntry, RandomCodes) {
    std::mt19937 rng(7);
    int shortest = 100, longest = 0;
    for (int i = 0; i < 2000; ++i) {
        const QString c = randomCode(Symbology::Code128, rng);
        shortest = std::min<int>(shortest, c.size());
        longest = std::max<int>(longest, c.size());
        for (QChar ch : c)
            ASSERT_TRUE(ch.isDigit());
    }
    EXPECT_EQ(shortest, 2);
    EXPECT_EQ(longest, 39);
    EXPECT_EQ(randomCode(Symbology::Ean13, rng).size(), 12);
    EXPECT_EQ(randomCode(Symbology::Ean8, rng).size(), 7);
    EXPECT_EQ(code128Digits("  AB 12 "), "(5 digits)");
}

TEST(Themes, NumbersAndColours) {
    EXPECT_EQ(settings::themeFromText("0"), themes::Theme::Blue);
    EXPECT_EQ(settings::themeFromText("1"), themes::Theme::Green);
    EXPECT_EQ(settings::themeFromText("2"), themes::Theme::Gray);
    EXPECT_EQ(settings::themeFromText("7"), themes::Theme::Blue);
    EXPECT_EQ(settings::themeFromText("-1"), themes::Theme::Blue);
    EXPECT_EQ(themes::colorsOf(themes::Theme::Gray).groups, QColor(239, 232, 216));
    EXPECT_EQ(themes::colorsOf(themes::Theme::Gray).statusBar, QColor(Qt::white));
    EXPECT_EQ(themes::colorsOf(themes::Theme::Blue).fallback, QColor(0xAD, 0xD8, 0xE6));
    EXPECT_EQ(themes::colorsOf(themes::Theme::Green).window, QColor(0x8F, 0xBC, 0x8F));
}

TEST(Mail, MailtoAddress) {
    struct Row {
        const char *cc, *bcc, *subject, *body, *expected;
    };
    static const Row rows[] = {
        {"", "", "", "", "mailto:a@b.c"},
        {"", "", "Hello", "", "mailto:a@b.c?Subject=Hello"},
        {"x@y", "", "", "Body", "mailto:a@b.c?CC=x@y&Body=Body"},
        {"x@y", "z@w", "S", "B", "mailto:a@b.c?CC=x@y&BCC=z@w&Subject=S&Body=B"},
        {"", "", "Q & A", "1.10  (please do not remove)",
         "mailto:a@b.c?Subject=Q & A&Body=1.10  (please do not remove)"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(mail::mailtoAddress("a@b.c", r.cc, r.bcc, r.subject, r.body), r.expected);
}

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
    EXPECT_EQ(panelLeft(898, 51, narrow, 635, 155), 155);
    EXPECT_EQ(panelLeft(700, 51, 155, 635, 155), 51); // 51 + (686 - 51 - 635) / 2
}

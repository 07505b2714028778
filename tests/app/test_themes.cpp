#include "app/themes.h"
#include "settings/settings_record.h"

#include <gtest/gtest.h>

// The theme numbers of the settings store; anything else is the blue theme.
TEST(Themes, Numbers) {
    EXPECT_EQ(settings::themeFromText("0"), themes::Theme::Blue);
    EXPECT_EQ(settings::themeFromText("1"), themes::Theme::Green);
    EXPECT_EQ(settings::themeFromText("2"), themes::Theme::Gray);
    EXPECT_EQ(settings::themeFromText("7"), themes::Theme::Blue);
    EXPECT_EQ(settings::themeFromText("-1"), themes::Theme::Blue);
}

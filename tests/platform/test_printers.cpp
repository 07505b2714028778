// The printers adapter when no print system answers: no printer and no default, never a
// crash. CUPS is pointed at a socket that does not exist, and a default printer is named in
// the environment that is not installed.
#include "platform/printers.h"

#include <gtest/gtest.h>

TEST(Printers, NoPrintSystemGivesNoPrinterAndNoDefault) {
    ASSERT_TRUE(qputenv("CUPS_SERVER", "/nonexistent/quillmark-cups.sock"));
    ASSERT_TRUE(qputenv("PRINTER", "quillmark-ghost"));
    const platform::Printers printers = platform::installedPrinters();
    EXPECT_TRUE(printers.names.isEmpty()) << printers.names.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(printers.defaultName, QString());
}

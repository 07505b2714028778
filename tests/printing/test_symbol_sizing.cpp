// How large a linear symbol is drawn on a label: the module from the label's width within
// the symbology's limits (on a printer's dots when asked), the bars' height limits.

#include "printing/barcode_shape.h"
#include "printing/symbol_sizing.h"
#include "symbology/render.h"
#include "symbology/symbology.h"

#include <gtest/gtest.h>

using namespace printing;
using symbology::Symbology;

namespace {

LinearSymbol symbolOf(Symbology s, const QString& code) {
    testing_support::ensureBarcodeFonts();
    const std::shared_ptr<const BarcodeShape> shape =
        barcodeShape(symbology::fontFamily(s), symbology::encode(s, code));
    return linearSymbol(*shape, s);
}

} // namespace

// The quiet zones are counted once: the glyphs' advance holds them.
TEST(SymbolSizing, ModulesOfALine) {
    EXPECT_EQ(symbolOf(Symbology::Ean13, "590123412345").modules, 11 + 95 + 7);
    EXPECT_EQ(symbolOf(Symbology::Ean8, "9638507").modules, 7 + 67 + 7);
    // Start, four characters, check and stop: 11 x 6 + 13, and 10 modules each side.
    const LinearSymbol c = symbolOf(Symbology::Code128, "A123");
    EXPECT_EQ(c.inkModules, 79);
    EXPECT_EQ(c.modules, 99);
    EXPECT_GT(symbolOf(Symbology::Ean13, "590123412345").belowModules, 5);
    EXPECT_EQ(c.belowModules, 0);
}

TEST(SymbolSizing, ModuleFromTheLabelsWidth) {
    const LinearSymbol code128 = symbolOf(Symbology::Code128, "A123");
    const LinearSymbol ean13 = symbolOf(Symbology::Ean13, "590123412345");
    const struct {
        const LinearSymbol& symbol;
        double roomMm, preferredMm, dotMm, module;
    } rows[] = {
        // The preferred module where the label has room, the largest that fits where not.
        {code128, 41.45, 0.3, 0, 0.3},
        {code128, 27.0, 0.3, 0, 27.0 / 99},
        // Never under the smallest: a preferred module below it grows to it.
        {code128, 41.45, 0.2, 0, 0.25},
        {code128, 24.0, 0.3, 0, 0},
        // EAN within 0.264 to 0.66 mm.
        {ean13, 100, 0.9, 0, 0.66},
        {ean13, 29, 0.5, 0, 0},
        // On a 203 dpi printer's dots: two dots make Code 128's smallest, three EAN's.
        {code128, 41.45, 0.3, 25.4 / 203, 2 * 25.4 / 203},
        {code128, 30.0, 0.3, 25.4 / 203, 2 * 25.4 / 203},
        {ean13, 50, 0.3, 25.4 / 203, 3 * 25.4 / 203},
    };
    for (const auto& r : rows)
        EXPECT_NEAR(moduleForWidth(r.symbol, r.roomMm, r.preferredMm, r.dotMm), r.module, 1e-9)
            << r.roomMm << " mm, preferred " << r.preferredMm << ", dot " << r.dotMm;
}

TEST(SymbolSizing, BarHeights) {
    const LinearSymbol code128 = symbolOf(Symbology::Code128, "A123");
    const LinearSymbol gs1 = symbolOf(Symbology::Ean128, "0109501101530003");
    const LinearSymbol ean13 = symbolOf(Symbology::Ean13, "590123412345");
    // Code 128: 5 mm, or 15 % of a wide symbol's width.
    EXPECT_DOUBLE_EQ(leastBarMm(code128, 0.3), 5.0);
    EXPECT_DOUBLE_EQ(leastBarMm(code128, 1.0), 0.15 * 79);
    // EAN: the standard height at the nominal module, and never under half of it.
    EXPECT_NEAR(standardBarMm(ean13, 0.33), 22.85, 0.01);
    EXPECT_NEAR(leastBarMm(ean13, 0.33), 22.85 / 2, 0.01);
    EXPECT_NEAR(targetBarMm(ean13, 0.33), 22.85, 0.01);
    // GS1-128 asks for its logistics height where the label has it.
    EXPECT_DOUBLE_EQ(targetBarMm(gs1, 0.3), 31.75);
}

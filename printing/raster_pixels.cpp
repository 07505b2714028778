/*
 * Turns a barcode raster, one ink amount per pixel, into the smallest PNG the ink allows.
 * rasterPixels merges the ink amounts into a list of distinct shades with an index from each
 * amount to its shade, and smallestPixelForm picks the form from that count. barcodePng then fills
 * a PngImage for encodePng: packed bits for two shades, the raster's own bytes read as grey for
 * grey ink, or its bytes through the index into a palette.
 */
#include "printing/barcode_raster.h"

#include "printing/png_encoder.h"

namespace printing {

// Two colours take one bit before grey is tried, so white with grey ink gives a 1-bit palette
// rather than 8-bit grey.
PixelForm smallestPixelForm(int colours, bool allGrey, bool palettes, bool greyLevels) {
    if (palettes && colours <= 2)
        return PixelForm::Mono;
    if (allGrey && greyLevels)
        return PixelForm::Grey;
    if (palettes && colours <= 256)
        return PixelForm::Palette;
    return PixelForm::Colour;
}

RasterPixels rasterPixels(const BarcodeRaster& raster, bool palettes, bool greyLevels) {
    RasterPixels out;
    // The ink amounts used, white first.
    std::array<bool, 256> used = raster.used;
    used[0] = true;
    // Amounts are taken in ascending order and equal neighbouring shades are merged. An unused
    // amount maps to the last shade before it, and white at 0 keeps the list from being empty at
    // the first index.
    for (int v = 0; v < 256; ++v) {
        if (used[v]) {
            const std::uint32_t shade = raster.shade(std::uint8_t(v));
            if (out.colours.empty() || shade != out.colours.back())
                out.colours.push_back(shade);
        }
        out.index[size_t(v)] = std::uint8_t(out.colours.size() - 1);
    }
    const std::uint32_t c = raster.colour;
    const bool grey = ((c >> 16) & 0xff) == ((c >> 8) & 0xff) && ((c >> 8) & 0xff) == (c & 0xff);
    out.form = smallestPixelForm(int(out.colours.size()), grey, palettes, greyLevels);
    return out;
}

QByteArray barcodePng(const BarcodeRaster& raster) {
    if (raster.isNull())
        return {};
    const RasterPixels pixels = rasterPixels(raster);
    const std::vector<std::uint32_t>& colours = pixels.colours;
    const std::uint8_t* index = pixels.index.data();
    std::array<bool, 256> used = raster.used;
    used[0] = true;

    std::uint8_t level[256];
    PngImage png;
    png.width = raster.width;
    png.height = raster.height;
    png.dotsPerMetre = raster.dotsPerMetre();
    const std::size_t w = std::size_t(raster.width);
    if (pixels.form == PixelForm::Mono) {
        png.pixels = PngImage::Pixels::Palette1;
        png.palette = colours;
        const std::size_t stride = std::size_t(png.bytesPerRow());
        // The rows start zeroed, so only pixels whose index is 1 need a bit set; with at most two
        // colours the index is 0 or 1.
        png.rows.assign(stride * std::size_t(raster.height), 0);
        for (int y = 0; y < raster.height; ++y) {
            const std::uint8_t* ink = raster.ink.data() + std::size_t(y) * w;
            std::uint8_t* bits = png.rows.data() + std::size_t(y) * stride;
            for (std::size_t x = 0; x < w; ++x) {
                if (index[ink[x]])
                    bits[x >> 3] |= std::uint8_t(0x80 >> (x & 7));
            }
        }
    } else if (pixels.form == PixelForm::Grey) {
        png.pixels = PngImage::Pixels::Grey8;
        // The ink bytes are read in place, not copied; both the raster and `level` outlive the
        // encodePng call below.
        png.source = raster.ink.data();
        if ((raster.colour & 0xffffff) == 0) {
            png.inverted = true; // black ink: each grey level is 255 - ink
        } else {
            for (int v = 0; v < 256; ++v)
                level[v] = used[v] ? std::uint8_t(raster.shade(std::uint8_t(v)) & 0xff) : 0;
            png.lookup = level;
        }
    } else {
        png.pixels = PngImage::Pixels::Palette8;
        png.palette = colours;
        png.source = raster.ink.data();
        png.lookup = index;
    }
    return encodePng(png);
}

} // namespace printing

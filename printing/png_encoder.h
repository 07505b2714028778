#pragma once
// PNG files written straight with zlib, in the pixel formats barcode images need: 1-bit and
// 8-bit palettes and 8-bit grey. Widget-free and free of Qt's image classes, so that the
// command line writes an image without loading them.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace printing {

struct PngImage {
    enum class Pixels { Palette1, Palette8, Grey8 };
    int width = 0;
    int height = 0;
    Pixels pixels = Pixels::Grey8;
    std::vector<std::uint32_t> palette; // opaque 0xAARRGGBB, for the palette formats
    int dotsPerMetre = 0;               // 0: none recorded
    // Row after row, each ceil(width / 8) bytes for Palette1 (first pixel in the high bit)
    // and width bytes otherwise: `rows`, or the caller's bytes at `source` when set.
    std::vector<std::uint8_t> rows;
    const std::uint8_t* source = nullptr;
    // When set, each byte of the rows stands for lookup[byte] (256 entries); when
    // `inverted`, for 255 - byte.
    const std::uint8_t* lookup = nullptr;
    bool inverted = false;

    int bytesPerRow() const { return pixels == Pixels::Palette1 ? (width + 7) / 8 : width; }
    const std::uint8_t* data() const { return source ? source : rows.data(); }
};

// The PNG file of `image`; empty when zlib fails.
QByteArray encodePng(const PngImage& image);

} // namespace printing

// PNG files of our own encoder, read back by Qt's reader (libpng): every pixel as written,
// whatever the rows hold (runs, noise, rows equal to the row above), in every pixel format
// and at widths where the encoder changes its ways (a one-byte row, rows too long to be
// copied from the row before).

#include "printing/png_encoder.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <random>

using namespace printing;

namespace {

// Rows of `width` x `height` bytes: a band of noise, then runs of every length around the
// longest copy deflate can say (258) and rows equal to the row above.
std::vector<std::uint8_t> rowsFor(int stride, int height, std::uint8_t limit) {
    std::mt19937 random(42);
    std::vector<std::uint8_t> rows(std::size_t(stride) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + std::size_t(y) * std::size_t(stride);
        if (y % 7 >= 3 && y > 0) {
            std::copy(row - stride, row, row); // equal to the row above
            continue;
        }
        int x = 0;
        for (int run : {1, 2, 3, 4, 257, 258, 259, 260, 261, 516, 1000}) {
            const std::uint8_t v = std::uint8_t(random() % (limit + 1));
            for (int i = 0; i < run && x < stride; ++i)
                row[x++] = v;
        }
        for (; x < stride; ++x)
            row[x] = std::uint8_t(random() % (limit + 1)); // noise
    }
    return rows;
}

} // namespace

TEST(PngEncoder, EveryPixelReadsBackAsWritten) {
    const struct {
        PngImage::Pixels pixels;
        int width;
        int height;
    } cases[] = {
        {PngImage::Pixels::Grey8, 1, 9},        {PngImage::Pixels::Grey8, 2, 5},
        {PngImage::Pixels::Grey8, 420, 130},    {PngImage::Pixels::Grey8, 40000, 8},
        {PngImage::Pixels::Palette8, 3, 7},     {PngImage::Pixels::Palette8, 1312, 40},
        {PngImage::Pixels::Palette1, 1, 12},    {PngImage::Pixels::Palette1, 9, 12},
        {PngImage::Pixels::Palette1, 3500, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.pixels)) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        PngImage png;
        png.width = c.width;
        png.height = c.height;
        png.pixels = c.pixels;
        png.dotsPerMetre = 11811;
        std::uint8_t colours = 255;
        if (c.pixels == PngImage::Pixels::Palette1) {
            png.palette = {0xffffffffu, 0xff00008bu};
        } else if (c.pixels == PngImage::Pixels::Palette8) {
            for (std::uint32_t i = 0; i < 200; ++i)
                png.palette.push_back(0xff000000u | (i * 0x010203u));
            colours = 199;
        }
        png.rows = rowsFor(png.bytesPerRow(), c.height,
                           c.pixels == PngImage::Pixels::Palette1 ? 255 : colours);

        const QByteArray file = encodePng(png);
        ASSERT_FALSE(file.isEmpty());
        QBuffer buffer;
        buffer.setData(file);
        QImageReader reader(&buffer, "png");
        const QImage back = reader.read();
        ASSERT_FALSE(back.isNull()) << reader.errorString().toStdString();
        ASSERT_EQ(back.size(), QSize(c.width, c.height));
        EXPECT_EQ(back.dotsPerMeterX(), 11811);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y) {
            const std::uint8_t* row = png.rows.data() + std::size_t(y) * png.bytesPerRow();
            for (int x = 0; x < c.width; ++x) {
                QRgb expected = 0;
                switch (c.pixels) {
                case PngImage::Pixels::Grey8:
                    expected = qRgb(row[x], row[x], row[x]);
                    break;
                case PngImage::Pixels::Palette8:
                    expected = png.palette[row[x]];
                    break;
                case PngImage::Pixels::Palette1:
                    expected = png.palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
                    break;
                }
                wrong += back.pixel(x, y) != expected;
            }
        }
        EXPECT_EQ(wrong, 0);
    }
}

/*
 * Draws a two-dimensional symbol into an ink raster for image export. matrixModulePixels picks a
 * whole pixel size per module, and renderMatrixRaster fills each dark module's square in a blank
 * raster, leaving the quiet zone unpainted.
 */
#include "printing/barcode_raster.h"

#include <algorithm>
#include <cmath>

namespace printing {

int matrixModulePixels(const ImageExportInput& in) {
    if (!in.isMatrix())
        return 1;
    const int side = std::max(in.matrix->columns, in.matrix->rows) + 2 * in.quietModules;
    // Scales the shown module size from 96 dpi to the export dpi, rounded and at least 1: a shown
    // size of 4 at 300 dpi gives 4 * 300 / 96 = 12.5, so 13 pixels.
    return std::max(1, int(std::lround(shownMatrixModulePx(side) * double(in.dpi) / 96.0)));
}

BarcodeRaster renderMatrixRaster(const ImageExportInput& in) {
    const QSize size = renderedImageSize(in);
    if (!in.isMatrix() || size.isEmpty())
        return {};
    BarcodeRaster raster = blankRaster(size, in);
    if (raster.isNull())
        return {};

    const symbology::ModuleMatrix& m = *in.matrix;
    const int module = matrixModulePixels(in);
    const std::size_t w = std::size_t(raster.width);
    for (int r = 0; r < m.rows; ++r) {
        // The module row's first pixel row, below `quietModules` modules of quiet zone.
        std::uint8_t* first = raster.ink.data() + std::size_t((in.quietModules + r) * module) * w;
        for (int c = 0; c < m.columns; ++c) {
            if (m.at(r, c)) {
                std::fill_n(first + std::size_t((in.quietModules + c) * module), module,
                            std::uint8_t(255));
                // Records that ink value 255 appears in the raster.
                raster.used[255] = true;
            }
        }
        // The module's other pixel rows are copies of its first.
        for (int y = 1; y < module; ++y)
            std::copy_n(first, w, first + std::size_t(y) * w);
    }
    return raster;
}

} // namespace printing

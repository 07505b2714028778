/*
 * Renders a barcode into a grey-level ink raster for image export, at a resolution given in dpi.
 * For a line symbol, renderBarcodeRaster sizes the image with renderedImageSize and makes a blank
 * raster. It then lays out whole-pixel modules with layOutModules, fills the bars with full ink
 * and lays each figure's anti-aliased tile over them. Matrix symbols go to renderMatrixRaster
 * instead. Coverage fills outlines and fillOutline flattens curves into it. figureTile caches
 * tiles behind a mutex so that threads of a batch share them. checkedRaster and encodeBarcodePng
 * turn the raster into either an error text or PNG bytes.
 */
#include "printing/barcode_raster.h"

#include "printing/barcode_shape.h"
#include "printing/rounding.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <tuple>

namespace printing {

namespace {

constexpr double kMetresPerInch = 0.0254;

QString tr(const char* text) {
    return QCoreApplication::translate("ImageExport", text);
}

// Anti-aliased filling of outlines by the non-zero rule, one figure at a time: each edge
// adds the area it sweeps to the cells it crosses (signed by its direction), and the running
// sum along a row is the covered part of each pixel.
class Coverage {
public:
    // Each row has width + 2 cells. An edge clamped to the right border deposits into indices up
    // to width + 1, which cover() never reads.
    Coverage(int left, int top, int width, int height)
        : m_left(left), m_top(top), m_width(width), m_height(height),
          m_area(std::size_t(width + 2) * std::size_t(height), 0.f) {}

    void line(QPointF from, QPointF to) {
        double x0 = from.x() - m_left, y0 = from.y() - m_top;
        double x1 = to.x() - m_left, y1 = to.y() - m_top;
        // A horizontal edge sweeps no area.
        if (y0 == y1)
            return;
        // The sign remembers the edge's direction for the non-zero rule; the swap then lets the
        // walk always go downward.
        const double dir = y0 < y1 ? 1 : -1;
        if (y0 > y1) {
            std::swap(x0, x1);
            std::swap(y0, y1);
        }
        const double dxdy = (x1 - x0) / (y1 - y0);
        double x = x0;
        // An edge starting above the tile is moved along its slope to y = 0, so x stays on the
        // edge.
        if (y0 < 0) {
            x -= y0 * dxdy;
            y0 = 0;
        }
        const double yEnd = std::min(y1, double(m_height));
        // One pass per row crossed. For an edge from y 0.5 to 2, row 0 gets dy 0.5 and row 1 gets
        // dy 1.
        for (int y = int(std::floor(y0)); y < yEnd; ++y) {
            float* row = m_area.data() + std::size_t(y) * std::size_t(m_width + 2);
            const double dy = std::min(double(y + 1), yEnd) - std::max(double(y), y0);
            const double xNext = x + dxdy * dy;
            const double d = dy * dir;
            const double xa = std::clamp(std::min(x, xNext), 0.0, double(m_width));
            const double xb = std::clamp(std::max(x, xNext), 0.0, double(m_width));
            const double xaFloor = std::floor(xa);
            const int xai = int(xaFloor);
            const double xbCeil = std::ceil(xb);
            const int xbi = int(xbCeil);
            // Worked example: xa 2.2, xb 2.6 and d 1 give xm 0.4. Cell 2 gains 0.6 and cell 3
            // gains 0.4, so the running sum covers pixel 2 by 0.6 and everything right of it by 1.
            if (xbi <= xai + 1) {
                // Within one pixel: the part right of the edge's middle is covered.
                const double xm = 0.5 * (xa + xb) - xaFloor;
                row[xai] += float(d - d * xm);
                row[xai + 1] += float(d * xm);
            } else {
                // Across several pixels: s is the area per pixel along the span, a0 the triangle
                // in the first pixel and am the one in the last. The deltas always add up to d, so
                // pixels past the edge see the full d.
                const double s = 1 / (xb - xa);
                const double xaFrac = xa - xaFloor;
                const double a0 = 0.5 * s * (1 - xaFrac) * (1 - xaFrac);
                const double xbFrac = xb - xbCeil + 1;
                const double am = 0.5 * s * xbFrac * xbFrac;
                row[xai] += float(d * a0);
                if (xbi == xai + 2) {
                    row[xai + 1] += float(d * (1 - a0 - am));
                } else {
                    const double a1 = s * (1.5 - xaFrac);
                    row[xai + 1] += float(d * (a1 - a0));
                    for (int xi = xai + 2; xi < xbi - 1; ++xi)
                        row[xi] += float(d * s);
                    const double a2 = a1 + (xbi - xai - 3) * s;
                    row[xbi - 1] += float(d * (1 - a2 - am));
                }
                row[xbi] += float(d * am);
            }
            x = xNext;
        }
    }

    // The covered part of each pixel, 0 to 255, row after row.
    std::vector<std::uint8_t> cover() const {
        // Summing the deltas along a row turns them into coverage. abs counts either winding
        // direction as ink, and the cap at 1 keeps overlapping contours from going past full ink.
        std::vector<std::uint8_t> out(std::size_t(m_width) * std::size_t(m_height));
        for (int y = 0; y < m_height; ++y) {
            const float* row = m_area.data() + std::size_t(y) * std::size_t(m_width + 2);
            std::uint8_t* o = out.data() + std::size_t(y) * std::size_t(m_width);
            double sum = 0;
            for (int x = 0; x < m_width; ++x) {
                sum += row[x];
                o[x] = std::uint8_t(std::lround(std::min(1.0, std::abs(sum)) * 255));
            }
        }
        return out;
    }

private:
    int m_left, m_top, m_width, m_height;
    std::vector<float> m_area;
};

// The coverage of a figure drawn on its own: `cover` is `width` x `height` pixels whose top
// left lies at (left, top) from the figure's anchor.
struct FigureTile {
    // left and top are offsets from the figure's anchor, in pixels.
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> cover;
};

// `outline` mapped by `map` and filled, curves cut into lines no further than a tenth of a
// pixel from them.
template <typename Map>
FigureTile fillOutline(const Outline& outline, const QRectF& bounds, Map map) {
    const QPointF a = map(bounds.topLeft()), b = map(bounds.bottomRight());
    FigureTile tile;
    // One pixel of margin on each side holds the partly covered pixels at the edges of the mapped
    // bounds.
    tile.left = int(std::floor(std::min(a.x(), b.x()))) - 1;
    tile.top = int(std::floor(std::min(a.y(), b.y()))) - 1;
    tile.width = int(std::ceil(std::max(a.x(), b.x()))) + 1 - tile.left;
    tile.height = int(std::ceil(std::max(a.y(), b.y()))) + 1 - tile.top;
    Coverage coverage(tile.left, tile.top, tile.width, tile.height);
    QPointF start, at;
    // The number of segments grows with the square root of the curve's bend in pixels. A bend of
    // 10 gives ceil(sqrt(25)) = 5 segments; the result stays between 1 and 100.
    auto segments = [](double bend) {
        return std::clamp(int(std::ceil(std::sqrt(bend * 2.5))), 1, 100);
    };
    for (const OutlineElement& e : outline) {
        switch (e.kind) {
        case OutlineElement::MoveTo:
            // On the first MoveTo both points are the default origin, a zero-height line that
            // line() drops.
            coverage.line(at, start); // closes the contour before
            start = at = map(e.to);
            break;
        case OutlineElement::LineTo: {
            const QPointF to = map(e.to);
            coverage.line(at, to);
            at = to;
            break;
        }
        case OutlineElement::QuadTo: {
            const QPointF c = map(e.c1), to = map(e.to);
            // The second difference of the control points measures how far the curve departs from
            // a straight line.
            const QPointF bend = at - 2 * c + to;
            const int n = segments(std::hypot(bend.x(), bend.y()));
            const QPointF from = at;
            for (int i = 1; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                // The last point is `to` itself, so rounding in the formula leaves no gap before
                // the next element.
                const QPointF p = i == n ? to : u * u * from + 2 * u * t * c + t * t * to;
                coverage.line(at, p);
                at = p;
            }
            break;
        }
        case OutlineElement::CubicTo: {
            const QPointF c1 = map(e.c1), c2 = map(e.c2), to = map(e.to);
            // A cubic has two second differences; the larger one, raised by half, sets the segment
            // count.
            const QPointF b1 = at - 2 * c1 + c2, b2 = c1 - 2 * c2 + to;
            const int n =
                segments(1.5 * std::max(std::hypot(b1.x(), b1.y()), std::hypot(b2.x(), b2.y())));
            const QPointF from = at;
            for (int i = 1; i <= n; ++i) {
                const double t = double(i) / n, u = 1 - t;
                const QPointF p = i == n ? to
                                         : u * u * u * from + 3 * u * u * t * c1 +
                                               3 * u * t * t * c2 + t * t * t * to;
                coverage.line(at, p);
                at = p;
            }
            break;
        }
        }
    }
    // Closes the last contour, which no MoveTo follows.
    coverage.line(at, start);
    tile.cover = coverage.cover();
    return tile;
}

// Pixel positions of figures are kept to this fraction of a pixel, so that a glyph drawn at
// the same size and the same place within a pixel is drawn once for a whole batch.
constexpr int kSubpixels = 256;

// The tile of `f` drawn `emScale` pixels to the em with its centre and top at (fx, fy)
// (fractions of a pixel, in kSubpixels).
std::shared_ptr<const FigureTile> figureTile(const BarcodeShape::Figure& f, double emScale, int fx,
                                             int fy) {
    using Key = std::tuple<const Outline*, double, int, int>;
    // Images of a batch are made on several threads.
    static std::mutex mutex;
    // Keyed by outline pointer, scale in pixels per em, and subpixel offset. The map is emptied
    // whole once it holds 1024 tiles; callers keep their tiles alive through the shared pointers.
    static std::map<Key, std::shared_ptr<const FigureTile>> kept;
    const std::lock_guard<std::mutex> lock(mutex);
    const Key key(f.outline.get(), emScale, fx, fy);
    if (const auto it = kept.find(key); it != kept.end())
        return it->second;
    if (kept.size() >= 1024)
        kept.clear();
    // Turns the subpixel offsets back into fractions of a pixel, so the figure's top centre lands
    // there.
    const double ox = double(fx) / kSubpixels, oy = double(fy) / kSubpixels;
    const double cx = f.bounds.center().x(), cy = f.bounds.top();
    return kept[key] =
               std::make_shared<const FigureTile>(fillOutline(*f.outline, f.bounds, [&](QPointF p) {
                   return QPointF((p.x() - cx) * emScale + ox, (p.y() - cy) * emScale + oy);
               }));
}

// Lays `tile` over the ink of `raster` with its anchor at pixel (x, y), as paint over
// paint, inside the image.
void inkTile(BarcodeRaster& raster, const FigureTile& tile, int x, int y) {
    // Rows and columns falling outside the raster are skipped, so a tile may hang over the image's
    // edges.
    for (int ty = 0; ty < tile.height; ++ty) {
        const int iy = y + tile.top + ty;
        if (iy < 0 || iy >= raster.height)
            continue;
        const std::uint8_t* cover = tile.cover.data() + std::size_t(ty) * std::size_t(tile.width);
        std::uint8_t* ink = raster.ink.data() + std::size_t(iy) * std::size_t(raster.width);
        for (int tx = 0; tx < tile.width; ++tx) {
            const int ix = x + tile.left + tx;
            if (cover[tx] == 0 || ix < 0 || ix >= raster.width)
                continue;
            const int before = ink[ix];
            // Worked example: ink 128 under cover 128 gives 128 + (128 * 127 + 127) / 255 = 128 +
            // 64 = 192. Ink never goes beyond 255.
            const std::uint8_t after =
                std::uint8_t(before + (cover[tx] * (255 - before) + 127) / 255);
            ink[ix] = after;
            // used records every ink level present in the image.
            raster.used[after] = true;
        }
    }
}

} // namespace

// A failed allocation returns a null raster, which checkedRaster reports as a lack of memory.
// Level 0 is marked used because the whole image starts blank.
BarcodeRaster blankRaster(QSize size, const ImageExportInput& in) {
    BarcodeRaster raster;
    try {
        raster.ink.assign(std::size_t(size.width()) * std::size_t(size.height()), 0);
    } catch (const std::bad_alloc&) {
        return {};
    }
    raster.width = size.width();
    raster.height = size.height();
    raster.used[0] = true;
    raster.dpi = in.dpi;
    raster.colour = overWhite(in.colour);
    return raster;
}

// Composites the colour over white and returns it opaque. A black of alpha 128 gives (0 + 255 *
// 127 + 127) / 255 = 127 in each channel.
std::uint32_t overWhite(std::uint32_t argb) {
    const std::uint32_t alpha = argb >> 24;
    std::uint32_t out = 0xff000000u;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t c = (argb >> shift) & 0xff;
        out |= ((c * alpha + 255 * (255 - alpha) + 127) / 255) << shift;
    }
    return out;
}

bool isImageFormat(const QString& format) {
    return std::any_of(kImageFormats.begin(), kImageFormats.end(),
                       [&](const char* f) { return format == QLatin1String(f); });
}

ImageExportInput exportInputArgb(const ShownBarcode& shown, std::uint32_t argb, int dpi) {
    ImageExportInput in;
    in.glyphs = shown.glyphs;
    in.fontFamily = shown.fontFamily;
    in.pointSize = shown.pointSize;
    in.leadingBlanks = symbology::describe(shown.symbology).imageLeadingBlanks;
    in.colour = argb;
    in.dpi = dpi;
    in.displaySize = kBarcodeDisplaySize;
    in.matrix = shown.matrix;
    in.quietModules = shown.quietModules;
    return in;
}

// Slashes become underscores, so the code cannot name a folder.
QString proposedFileName(const QString& typedCode) {
    QString name = typedCode.left(200);
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    // A file name holds 255 bytes: a long text (a QR Code's) is cut whole characters at a
    // time to 200 bytes, never between the halves of a surrogate pair.
    while (name.toUtf8().size() > 200)
        name.chop(name.size() > 1 && name.back().isLowSurrogate() ? 2 : 1);
    return name;
}

// Worked example: a display size of 400 x 200 at 300 dpi gives 400 * 300 / 96 = 1250 by 625
// pixels. A dpi of zero or less gives an empty size.
QSize exportImageSize(QSize displaySize, int dpi) {
    // Whole parts; 64-bit so no resolution overflows before the image is refused.
    const qint64 w = qint64(displaySize.width()) * dpi / 96;
    const qint64 h = qint64(displaySize.height()) * dpi / 96;
    if (w <= 0 || h <= 0 || w > std::numeric_limits<int>::max() ||
        h > std::numeric_limits<int>::max())
        return {};
    return QSize(int(w), int(h));
}

QSize renderedImageSize(const ImageExportInput& in) {
    const QSize size = exportImageSize(in.displaySize, in.dpi);
    if (size.isEmpty())
        return {};
    // A matrix image is its modules plus the quiet zone on both sides. For 21 columns, 4 quiet
    // modules and a 5-pixel module, that is (21 + 8) * 5 = 145 pixels wide.
    if (in.isMatrix()) {
        const qint64 module = matrixModulePixels(in);
        const qint64 w = (in.matrix->columns + 2 * in.quietModules) * module;
        const qint64 h = (in.matrix->rows + 2 * in.quietModules) * module;
        if (w > std::numeric_limits<int>::max() || h > std::numeric_limits<int>::max())
            return {};
        return QSize(int(w), int(h));
    }
    const std::shared_ptr<const BarcodeShape> shape =
        barcodeShape(in.fontFamily, imageLineText(in));
    // Without a drawable shape the display-scaled size stands; renderBarcodeRaster then refuses
    // the shape.
    if (!shape->isValid())
        return size;
    // Whole-pixel modules make the symbol a little wider or narrower than the font's; a
    // symbol that no longer fits grows the image rather than losing its quiet zone.
    const double em = imageEmPixels(in);
    const double right = kImageTextLeft + double(shape->modules) * modulePixels(*shape, em);
    const double bottom = kImageTextTop + (shape->ascent + shape->inkBottom) * em;
    if (right > std::numeric_limits<int>::max() || bottom > std::numeric_limits<int>::max())
        return {};
    // expandedTo only grows the image, never shrinks it.
    return size.expandedTo(QSize(int(std::ceil(right)), int(std::ceil(bottom))));
}

// 1 means the whole-pixel module matches the exact module. Above 1, the symbol comes out wider
// than the font draws it.
double barWidthRatio(const ImageExportInput& in) {
    if (in.isMatrix()) {
        const int side = std::max(in.matrix->columns, in.matrix->rows) + 2 * in.quietModules;
        return matrixModulePixels(in) / (shownMatrixModulePx(side) * in.dpi / 96.0);
    }
    const std::shared_ptr<const BarcodeShape> shape =
        barcodeShape(in.fontFamily, imageLineText(in));
    const double em = imageEmPixels(in);
    if (!shape->isValid() || shape->moduleEm <= 0 || em <= 0)
        return 1;
    return modulePixels(*shape, em) / (shape->moduleEm * em);
}

// Tests each resolution from lo to hi inclusive. The shape depends only on the glyphs and the font
// family, so it is built once outside the loop.
std::vector<int> resolutionsTrueToSize(ImageExportInput in, int lo, int hi, double tolerance) {
    if (in.isMatrix()) {
        std::vector<int> kept;
        for (int dpi = lo; dpi <= hi; ++dpi) {
            in.dpi = dpi;
            if (std::abs(barWidthRatio(in) - 1) <= tolerance)
                kept.push_back(dpi);
        }
        return kept;
    }
    const std::shared_ptr<const BarcodeShape> shape =
        barcodeShape(in.fontFamily, imageLineText(in));
    std::vector<int> kept;
    for (int dpi = lo; dpi <= hi; ++dpi) {
        in.dpi = dpi;
        const double em = imageEmPixels(in);
        const double ratio = !shape->isValid() || shape->moduleEm <= 0
                                 ? 1
                                 : modulePixels(*shape, em) / (shape->moduleEm * em);
        if (std::abs(ratio - 1) <= tolerance)
            kept.push_back(dpi);
    }
    return kept;
}

QString imageLineText(const ImageExportInput& in) {
    // A negative count of blanks counts as none.
    return QString(std::max(0, in.leadingBlanks), QLatin1Char(' ')) + in.glyphs;
}

double imageEmPixels(const ImageExportInput& in) {
    // Points become pixels at dpi / 72, with the rounded point size at least 1. A rounded size of
    // 12 at 300 dpi gives 50 pixels per em.
    return std::max(1, nearestEven(in.pointSize)) * double(in.dpi) / 72.0;
}

// Amount 0 gives white and amount 255 gives the full colour; levels in between are blended with
// rounding.
std::uint32_t BarcodeRaster::shade(std::uint8_t amount) const {
    std::uint32_t out = 0xff000000u;
    for (int shift : {16, 8, 0}) {
        const std::uint32_t c = (colour >> shift) & 0xff;
        out |= ((c * amount + 255 * (255u - amount) + 127) / 255) << shift;
    }
    return out;
}

// Worked example: 300 dpi gives round(300 / 0.0254) = 11811 dots per metre.
int dotsPerMetre(int dpi) {
    return int(std::lround(dpi / kMetresPerInch));
}

BarcodeRaster renderBarcodeRaster(const ImageExportInput& in) {
    if (in.isMatrix())
        return renderMatrixRaster(in);
    const QSize size = renderedImageSize(in);
    if (size.isEmpty())
        return {};
    const std::shared_ptr<const BarcodeShape> shape =
        barcodeShape(in.fontFamily, imageLineText(in));
    if (!shape->isValid())
        return {};
    BarcodeRaster raster = blankRaster(size, in);
    if (raster.isNull())
        return {};

    const double em = imageEmPixels(in);
    const int module = modulePixels(*shape, em);
    const int left = int(std::lround(kImageTextLeft));
    // The baseline lies one ascent below the text's top, so the tallest ink starts at
    // kImageTextTop.
    const double baseline = kImageTextTop + shape->ascent * em;

    const ModuleLayout laid = layOutModules(*shape, left, baseline, em, em, module);
    // Bars: whole pixels, hard edges.
    const QRect image(0, 0, raster.width, raster.height);
    for (const QRect& b : laid.bars) {
        const QRect bar = b & image;
        if (bar.isEmpty())
            continue;
        // A QRect's bottom is inclusive, so the bar's last row is filled as well.
        for (int y = bar.top(); y <= bar.bottom(); ++y) {
            std::uint8_t* row = raster.ink.data() + std::size_t(y) * std::size_t(raster.width);
            std::fill(row + bar.left(), row + bar.left() + bar.width(), std::uint8_t(255));
        }
        raster.used[255] = true;
    }
    for (const ModuleLayout::Placed& placed : laid.figures) {
        const BarcodeShape::Figure& f = *placed.figure;
        const double scale = placed.scale;
        const double dx = placed.at.x();
        const double dy = placed.at.y();
        // Splits the anchor into a whole pixel, rounded down even below zero, and a subpixel
        // offset. For a dx of -0.25, sx is -64, px is -1 and the offset is 192.
        const long long sx = std::llround(dx * kSubpixels), sy = std::llround(dy * kSubpixels);
        const long long px = sx >= 0 ? sx / kSubpixels : -((-sx + kSubpixels - 1) / kSubpixels);
        const long long py = sy >= 0 ? sy / kSubpixels : -((-sy + kSubpixels - 1) / kSubpixels);
        const std::shared_ptr<const FigureTile> tile =
            figureTile(f, scale * em, int(sx - px * kSubpixels), int(sy - py * kSubpixels));
        inkTile(raster, *tile, int(px), int(py));
    }
    return raster;
}

QString notEnoughMemoryFor(QSize size) {
    return tr("Not enough memory for an image of %1 x %2 pixels.")
        .arg(size.width())
        .arg(size.height());
}

BarcodeRaster checkedRaster(const ImageExportInput& in, ImageExportResult& refusal) {
    refusal = {};
    // A resolution that gives no image gets its own message, before any rendering starts.
    if (exportImageSize(in.displaySize, in.dpi).isEmpty()) {
        refusal.errorText = tr("A resolution of %1 dpi gives no image.").arg(in.dpi);
        return {};
    }
    BarcodeRaster raster = renderBarcodeRaster(in);
    // A null raster for a symbol that could be drawn is reported as a lack of memory for the size
    // it would have had. A shape that cannot be drawn gets no text here.
    if (raster.isNull() &&
        (in.isMatrix() || barcodeShape(in.fontFamily, imageLineText(in))->isValid())) {
        refusal.errorText = notEnoughMemoryFor(renderedImageSize(in));
    }
    return raster;
}

// Gives nullopt when nothing could be drawn and there is no error text. Otherwise it gives a
// refusal, a failure to encode, or success with `bytes` filled.
std::optional<ImageExportResult> encodeBarcodePng(const ImageExportInput& in, QByteArray& bytes) {
    ImageExportResult refusal;
    const BarcodeRaster raster = checkedRaster(in, refusal);
    if (!refusal.errorText.isEmpty())
        return refusal;
    if (raster.isNull())
        return std::nullopt;
    bytes = barcodePng(raster);
    if (bytes.isEmpty())
        return ImageExportResult{false, tr("The image could not be created.")};
    return ImageExportResult{true, {}};
}

} // namespace printing

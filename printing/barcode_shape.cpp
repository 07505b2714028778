#include "printing/barcode_shape.h"

#include "platform/font_files.h"
#include "symbology/symbology.h"

#include <QFile>
#include <QHash>
#include <QPair>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <utility>

namespace printing {

namespace {

// A closed contour taller than this (in ems) that is an upright rectangle is a bar; figures
// and other text are far shorter than any bar of the barcode fonts.
constexpr double kMinBarHeightEm = 0.4;
// How far an edge may lie from the module grid (in modules) and still be on it.
constexpr double kGridTolerance = 0.05;
// Shapes kept for drawing again.
constexpr int kKeptShapes = 64;

// Held while the fonts and the shapes kept are used: images of a batch are made on several
// threads, and FreeType's faces are for one thread at a time.
std::mutex& fontMutex() {
    static std::mutex mutex;
    return mutex;
}

// The barcode font files read so far, by path; a file that cannot be read is kept as null.
// FreeType's faces live as long as the process.
FT_Face fontFace(const QString& path) {
    static FT_Library library = nullptr;
    static QHash<QString, FT_Face> faces;
    if (const auto it = faces.constFind(path); it != faces.constEnd())
        return *it;
    if (!library && FT_Init_FreeType(&library) != 0)
        library = nullptr;
    FT_Face face = nullptr;
    if (!library || path.isEmpty() ||
        FT_New_Face(library, QFile::encodeName(path).constData(), 0, &face) != 0 ||
        !FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        if (face)
            FT_Done_Face(face);
        face = nullptr;
    }
    faces.insert(path, face);
    return face;
}

// The contours of a glyph's outline in font units, y downwards.
struct ContourReader {
    std::vector<Outline> contours;

    static QPointF point(const FT_Vector* v) { return QPointF(double(v->x), -double(v->y)); }
    static ContourReader& of(void* user) { return *static_cast<ContourReader*>(user); }

    static int moveTo(const FT_Vector* to, void* user) {
        of(user).contours.push_back({{OutlineElement::MoveTo, {}, {}, point(to)}});
        return 0;
    }
    static int lineTo(const FT_Vector* to, void* user) {
        of(user).contours.back().push_back({OutlineElement::LineTo, {}, {}, point(to)});
        return 0;
    }
    static int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
        of(user).contours.back().push_back({OutlineElement::QuadTo, point(control), {}, point(to)});
        return 0;
    }
    static int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
        of(user).contours.back().push_back(
            {OutlineElement::CubicTo, point(c1), point(c2), point(to)});
        return 0;
    }
};

std::vector<Outline> glyphContours(FT_Face face, FT_UInt index) {
    ContourReader reader;
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return {};
    static const FT_Outline_Funcs funcs = {&ContourReader::moveTo,
                                           &ContourReader::lineTo,
                                           &ContourReader::conicTo,
                                           &ContourReader::cubicTo,
                                           0,
                                           0};
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &reader) != 0)
        return {};
    return reader.contours;
}

// The exact bounds of an outline, curves included (not their control points).
QRectF outlineBounds(const Outline& outline) {
    double left = 0, right = 0, top = 0, bottom = 0;
    bool any = false;
    auto add = [&](QPointF p) {
        if (!any) {
            left = right = p.x();
            top = bottom = p.y();
            any = true;
            return;
        }
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    };
    QPointF from;
    for (const OutlineElement& e : outline) {
        switch (e.kind) {
        case OutlineElement::MoveTo:
        case OutlineElement::LineTo:
            break;
        case OutlineElement::QuadTo:
            // Where the curve turns along x or y: t = (p0 - p1) / (p0 - 2 p1 + p2).
            for (int axis = 0; axis < 2; ++axis) {
                const double p0 = axis ? from.y() : from.x();
                const double p1 = axis ? e.c1.y() : e.c1.x();
                const double p2 = axis ? e.to.y() : e.to.x();
                const double d = p0 - 2 * p1 + p2;
                if (d == 0)
                    continue;
                const double t = (p0 - p1) / d;
                if (t > 0 && t < 1) {
                    const double u = 1 - t;
                    add(u * u * from + 2 * u * t * e.c1 + t * t * e.to);
                }
            }
            break;
        case OutlineElement::CubicTo:
            for (int i = 1; i < 32; ++i) {
                const double t = i / 32.0, u = 1 - t;
                add(u * u * u * from + 3 * u * u * t * e.c1 + 3 * u * t * t * e.c2 +
                    t * t * t * e.to);
            }
            break;
        }
        add(e.to);
        from = e.to;
    }
    return any ? QRectF(QPointF(left, top), QPointF(right, bottom)) : QRectF();
}

// True when `contour` is made of straight lines through exactly the four corners of its
// bounding rectangle: an upright rectangle.
bool isUprightRectangle(const Outline& contour, const QRectF& box) {
    int corners = 0;
    for (const OutlineElement& e : contour) {
        if (e.kind != OutlineElement::MoveTo && e.kind != OutlineElement::LineTo)
            return false;
        const bool onX = e.to.x() == box.left() || e.to.x() == box.right();
        const bool onY = e.to.y() == box.top() || e.to.y() == box.bottom();
        if (!onX || !onY)
            return false;
        // A closing line back to the start repeats the first corner.
        if (&e != &contour.front() && e.to == contour.front().to)
            continue;
        ++corners;
    }
    return corners == 4 && box.width() > 0 && box.height() > 0;
}

// Modules from the start of the line to `x` (ems), or -1 when `x` is off the grid.
int onGrid(double x, double moduleEm) {
    const double modules = x / moduleEm;
    const double whole = std::round(modules);
    return std::abs(modules - whole) <= kGridTolerance ? int(whole) : -1;
}

// One glyph taken apart, in font units from the glyph's origin: its bars and the rest of
// its outline.
struct GlyphParts {
    std::vector<QRectF> bars;
    std::shared_ptr<const Outline> figureEms; // from the glyph's origin, in ems
    QRectF figureBounds;                      // of figureEms
    double advance = 0;
};

// `outline` scaled by `scale`.
Outline scaled(const Outline& outline, double scale) {
    Outline out = outline;
    for (OutlineElement& e : out) {
        for (QPointF* p : {&e.c1, &e.c2, &e.to})
            *p *= scale;
    }
    return out;
}

// The parts of glyph `index` of `face`, taken apart once: the same glyphs come back in every
// symbol of a batch.
const GlyphParts& glyphParts(FT_Face face, FT_UInt index) {
    static QHash<QPair<FT_Face, FT_UInt>, GlyphParts> kept;
    const QPair<FT_Face, FT_UInt> key(face, index);
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    GlyphParts parts;
    const double em = face->units_per_EM;
    Outline figure;
    for (Outline& contour : glyphContours(face, index)) {
        const QRectF box = outlineBounds(contour);
        if (box.height() >= kMinBarHeightEm * em && isUprightRectangle(contour, box))
            parts.bars.push_back(box);
        else
            figure.insert(figure.end(), contour.begin(), contour.end());
    }
    FT_Fixed advance = 0;
    if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &advance) == 0)
        parts.advance = double(advance);
    if (!figure.empty()) {
        auto ems = std::make_shared<Outline>(scaled(figure, 1 / em));
        parts.figureBounds = outlineBounds(*ems);
        parts.figureEms = std::move(ems);
    }
    return *kept.insert(key, std::move(parts));
}

BarcodeShape takeApart(FT_Face face, const QString& glyphs) {
    BarcodeShape shape;
    if (!face || glyphs.isEmpty())
        return shape;
    const double em = face->units_per_EM;

    struct Edges {
        double left, right, top, bottom;
    };
    std::vector<Edges> bars;
    double pen = 0;
    for (const char32_t c : glyphs.toUcs4()) {
        const GlyphParts& parts = glyphParts(face, FT_Get_Char_Index(face, c));
        for (const QRectF& box : parts.bars)
            bars.push_back({(pen + box.left()) / em, (pen + box.right()) / em, box.top() / em,
                            box.bottom() / em});
        if (parts.figureEms) {
            BarcodeShape::Figure f;
            f.outline = parts.figureEms;
            f.bounds = parts.figureBounds;
            f.centre = pen / em + f.bounds.center().x();
            f.top = f.bounds.top();
            shape.inkBottom = std::max(shape.inkBottom, f.bounds.bottom());
            shape.figures.push_back(std::move(f));
        }
        pen += parts.advance;
    }
    if (bars.empty())
        return {};

    // The module is the narrowest bar or space; every edge must lie on its grid.
    std::sort(bars.begin(), bars.end(),
              [](const Edges& a, const Edges& b) { return a.left < b.left; });
    double module = bars.front().right - bars.front().left;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        module = std::min(module, bars[i].right - bars[i].left);
        if (i > 0 && bars[i].left > bars[i - 1].right)
            module = std::min(module, bars[i].left - bars[i - 1].right);
    }
    if (!(module > 0))
        return {};
    const int lineModules = onGrid(pen / em, module);
    if (lineModules <= 0)
        return {};
    for (const Edges& b : bars) {
        const int left = onGrid(b.left, module);
        const int right = onGrid(b.right, module);
        if (left < 0 || right <= left)
            return {};
        shape.bars.push_back({left, right - left, b.top, b.bottom});
        shape.inkBottom = std::max(shape.inkBottom, b.bottom);
    }
    shape.moduleEm = module;
    shape.modules = lineModules;
    shape.ascent = face->ascender / em;
    return shape;
}

} // namespace

std::shared_ptr<const BarcodeShape> barcodeShape(const QString& family, const QString& glyphs) {
    const std::lock_guard<std::mutex> lock(fontMutex());
    // Labels of one run draw one line over and over; a data sheet draws many.
    static QHash<QPair<QString, QString>, std::shared_ptr<const BarcodeShape>> kept;
    const QString file = platform::barcodeFontFile(symbology::fontFileOfFamily(family));
    const QPair<QString, QString> key(file, glyphs);
    if (const auto it = kept.constFind(key); it != kept.constEnd())
        return *it;
    auto shape = std::make_shared<const BarcodeShape>(takeApart(fontFace(file), glyphs));
    if (kept.size() >= kKeptShapes)
        kept.clear();
    kept.insert(key, shape);
    return shape;
}

LineAdvance barcodeLineAdvance(const QString& family, const QString& glyphs) {
    if (glyphs.isEmpty())
        return {};
    // The module is the font's: the first line of a family takes it apart once.
    static QHash<QString, double> modules;
    const QString file = platform::barcodeFontFile(symbology::fontFileOfFamily(family));
    double module = 0;
    {
        const std::lock_guard<std::mutex> lock(fontMutex());
        module = modules.value(file, 0);
    }
    if (module <= 0) {
        const std::shared_ptr<const BarcodeShape> shape = barcodeShape(family, glyphs);
        if (!shape->isValid())
            return {};
        const std::lock_guard<std::mutex> lock(fontMutex());
        modules.insert(file, shape->moduleEm);
        return {shape->moduleEm, shape->modules * shape->moduleEm};
    }
    const std::lock_guard<std::mutex> lock(fontMutex());
    FT_Face face = fontFace(file);
    if (!face)
        return {};
    double pen = 0;
    for (const char32_t c : glyphs.toUcs4())
        pen += glyphParts(face, FT_Get_Char_Index(face, c)).advance;
    return {module, pen / face->units_per_EM};
}

double barcodeFontLineHeight(const QString& family, int points, int dpi) {
    const std::lock_guard<std::mutex> lock(fontMutex());
    const FT_Face face = fontFace(platform::barcodeFontFile(symbology::fontFileOfFamily(family)));
    if (!face)
        return 0;
    // Text layout takes the font at a whole pixel size and its ascent and descent in
    // 1/64 pixels, each rounded on its own.
    const FT_Long pixels = std::lround(points * double(dpi) / 72.0);
    const FT_Fixed scale = FT_DivFix(pixels * 64, face->units_per_EM);
    const FT_Long ascent = FT_MulFix(face->ascender, scale);
    const FT_Long descent = FT_MulFix(-face->descender, scale);
    return double(ascent + descent) / 64.0;
}

int modulePixels(const BarcodeShape& shape, double emPixels) {
    return std::max(1, int(std::lround(shape.moduleEm * emPixels)));
}

int modulePixelsWithin(const BarcodeShape& shape, double emPixels, double roomPixels) {
    const int nearest = modulePixels(shape, emPixels);
    if (roomPixels <= 0 || nearest <= 1 || shape.modules * nearest <= roomPixels)
        return nearest;
    const int smaller = nearest - 1;
    return shape.modules * smaller <= roomPixels ? smaller : nearest;
}

ModuleLayout layOutModules(const BarcodeShape& shape, int left, double baseline, double emX,
                           double emY, int module) {
    ModuleLayout out;
    out.bars.reserve(shape.bars.size());
    for (const BarcodeShape::Bar& b : shape.bars) {
        const int top = int(std::lround(baseline + b.top * emY));
        const int bottom = int(std::lround(baseline + b.bottom * emY));
        out.bars.emplace_back(left + b.module * module, top, b.modules * module, bottom - top);
    }
    const double scale = std::min(1.0, module / (shape.moduleEm * emX));
    out.figures.reserve(shape.figures.size());
    for (const BarcodeShape::Figure& f : shape.figures)
        out.figures.push_back(
            {&f, QPointF(left + f.centre / shape.moduleEm * module, baseline + f.top * emY),
             scale});
    return out;
}

} // namespace printing

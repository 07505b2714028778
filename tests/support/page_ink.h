#pragma once
// Reading printed pages back: PDF pages rasterised by pdfPageImages at 254 dpi, 10 pixels
// a millimetre, in 8-bit grey, where a pixel darker than 128 is ink.

#include <QImage>
#include <QRect>
#include <QRectF>

namespace testing_support {

inline constexpr int kPageDpi = 254;
inline constexpr double kPxPerMm = 10.0;

// The pixels of `mm` on such a page: from int(left * 10) up to int(right * 10) left out,
// and likewise down.
QRect pixelsOf(const QRectF& mm);

// The smallest rectangle holding the ink of `page` inside `pixels` (clipped to the page),
// in millimetres; empty when there is none.
QRectF inkBounds(const QImage& page, const QRect& pixels);

// Whether `page` has ink inside `mm`.
inline bool inked(const QImage& page, const QRectF& mm) {
    return !inkBounds(page, pixelsOf(mm)).isEmpty();
}

} // namespace testing_support

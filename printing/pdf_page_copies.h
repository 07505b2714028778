#pragma once
// More pages of the same content in a PDF without drawing them again: a run of identical
// labels has identical full pages, and Qt's PDF writer would lay each one out anew (its text
// operators, glyph positions and graphics state), so the run draws one and the others point
// at its content.

#include <QByteArray>

namespace printing {

// Pages a PDF shows without drawing them: `copies` more pages right after the drawn page
// `page` (from 0), each with that page's content and resources.
struct PageCopies {
    int page = 0;
    int copies = 0;
};

// Appends to `pdf`, a whole PDF file as Qt's PDF writer makes it (one cross-reference table,
// one flat page tree), a standard incremental update that adds `copies.copies` page objects
// after page `copies.page`, each pointing at that page's content stream and resources, and
// a new page tree that lists them in order. False, with `pdf` unchanged, when the file is
// not laid out like that, or when that page has annotations (links), which belong to one
// page.
bool appendPageCopies(QByteArray& pdf, const PageCopies& copies);

} // namespace printing

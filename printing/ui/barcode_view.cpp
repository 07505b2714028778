/*
 * Draws the main window's barcode area as a read-only text box. showGlyphs puts one centred line
 * of glyphs in the barcode font into the document. showMatrix keeps a module matrix and puts its
 * text into the document, so selecting and copying work as for a linear code. paintEvent draws the
 * matrix while one is held and the document has text. Otherwise it draws the glyph line itself
 * through barcodeShape and drawSnappedBarcode. It falls back to QTextEdit's own painting when the
 * document is not a single one-font line or the font has no valid shape.
 */
#include "printing/ui/barcode_view.h"

#include "printing/bar_renderer.h"
#include "printing/matrix_drawing.h"

#include <QPainter>
#include <QRegion>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace printing {

QFont barcodeFont(const QString& family, int points) {
    QFont f(family);
    f.setPointSize(points);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

BarcodeView::BarcodeView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    // Laid out at the area's width so that the centred line is centred in the area; the
    // line itself never wraps (a Code 128 glyph of value 0 is a space).
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void BarcodeView::showGlyphs(const QString& glyphs, const QString& family, int points,
                             const QColor& colour) {
    // The matrix is dropped first, so paintEvent stops drawing a previous matrix symbol over the
    // new line.
    m_matrix.reset();
    clear();
    QTextCursor cursor(document());
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    // The block format is set before inserting, so the document's single block is centred.
    cursor.setBlockFormat(block);
    QTextCharFormat chars;
    chars.setFont(barcodeFont(family, points));
    chars.setForeground(colour);
    cursor.insertText(glyphs, chars);
}

void BarcodeView::showMatrix(std::shared_ptr<const symbology::ModuleMatrix> matrix, int quiet,
                             int modulePx, const QColor& colour, const QString& text, int belowPx) {
    clear();
    m_matrix = std::move(matrix);
    m_quiet = quiet;
    // The module is kept at least 1 px and the space below at least 0, so the box never collapses
    // or grows past the area.
    m_modulePx = std::max(1, modulePx);
    m_belowPx = std::max(0, belowPx);
    m_matrixColour = colour;
    // Not drawn: the symbol stands for it.
    setPlainText(text);
    // The matrix, module size and colour live outside the document, so the viewport is repainted
    // explicitly to show them.
    viewport()->update();
}

void BarcodeView::paintEvent(QPaintEvent* event) {
    // A held matrix is drawn only while the document has text, and then no text is drawn.
    if (m_matrix && !m_matrix->isNull() && !document()->isEmpty()) {
        paintMatrix();
        return;
    }
    if (!paintBarcode())
        QTextEdit::paintEvent(event);
}

void BarcodeView::paintMatrix() {
    QPainter painter(viewport());
    // Example: 21 columns with a 4-module quiet zone at 3 px gives (21 + 8) * 3 = 87 px a side.
    const QSize side((m_matrix->columns + 2 * m_quiet) * m_modulePx,
                     (m_matrix->rows + 2 * m_quiet) * m_modulePx);
    // In a 420 x 130 viewport with 22 px below, that 87 px box sits at x = (420 - 87) / 2 = 166
    // and y = (108 - 87) / 2 = 10.
    const QRect box(QPoint((viewport()->width() - side.width()) / 2,
                           (viewport()->height() - m_belowPx - side.height()) / 2),
                    side);
    // A selection (Copy barcode selects the box) shows behind the symbol.
    if (textCursor().hasSelection())
        painter.fillRect(box, palette().brush(hasFocus() ? QPalette::Active : QPalette::Inactive,
                                              QPalette::Highlight));
    drawMatrix(painter, *m_matrix, m_quiet, box, m_matrixColour);
}

bool BarcodeView::paintBarcode() {
    const QTextDocument* doc = document();
    const QTextBlock block = doc->firstBlock();
    // Only a single non-empty block is drawn as a barcode.
    if (doc->blockCount() != 1 || block.text().isEmpty())
        return false;
    const QTextLayout* layout = block.layout();
    const QTextBlock::iterator first = block.begin();
    // The block must already be laid out as exactly one line.
    if (!layout || layout->lineCount() != 1 || first.atEnd())
        return false;
    // One fragment: the whole line in one font.
    QTextBlock::iterator second = first;
    // A second fragment means mixed character formats, which the text box draws itself.
    if (!(++second).atEnd())
        return false;
    const QTextCharFormat format = first.fragment().charFormat();
    const QFont font = format.font();
    const std::shared_ptr<const BarcodeShape> shape = barcodeShape(font.family(), block.text());
    if (!shape->isValid() || font.pointSizeF() <= 0)
        return false;

    // Where the document laid the line out (centred in the area), scrolled as the box is.
    const QTextLine line = layout->lineAt(0);
    const QPointF origin =
        layout->position() - QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const double lineLeft = origin.x() + line.cursorToX(0);
    BarcodePlacement place;
    // The em in viewport pixels. Example: 72 points at 96 dpi gives 96 px.
    place.em = font.pointSizeF() * viewport()->logicalDpiY() / 72.0;
    place.x = lineLeft + line.naturalTextWidth() / 2;
    place.centred = true;
    place.baseline = origin.y() + line.y() + line.ascent();

    QPainter painter(viewport());
    // Uses the fragment's own colour when it has one, else the palette's text colour.
    const QColor colour = format.hasProperty(QTextFormat::ForegroundBrush)
                              ? format.foreground().color()
                              : palette().color(QPalette::Text);
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return drawSnappedBarcode(painter, *shape, place, colour);

    // The selected part shows as a text box shows a selection.
    const double from = origin.x() + line.cursorToX(cursor.selectionStart());
    const double to = origin.x() + line.cursorToX(cursor.selectionEnd());
    const QRect selected =
        QRectF(std::min(from, to), origin.y() + line.y(), std::abs(to - from), line.height())
            .toAlignedRect();
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    painter.fillRect(selected, palette().brush(group, QPalette::Highlight));
    // The bars are drawn twice with the same placement: in the normal colour outside the
    // selection, then clipped to it in the highlighted-text colour. The two parts line up exactly.
    painter.setClipRegion(QRegion(viewport()->rect()).subtracted(selected));
    // A failed first pass returns false, so paintEvent falls back to the text box's own drawing.
    if (!drawSnappedBarcode(painter, *shape, place, colour))
        return false;
    painter.setClipRect(selected);
    return drawSnappedBarcode(painter, *shape, place,
                              palette().color(group, QPalette::HighlightedText));
}

} // namespace printing

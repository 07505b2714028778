#pragma once
// The barcode area of the main window: a rich-text box holding the glyph string in its
// barcode font (which the window lays out, selects and copies as rich text), drawn with
// every module a whole number of screen pixels at the screen's device pixel ratio, so that
// a scanner or a phone camera reads the symbol from the monitor.

#include "symbology/matrix_codes.h"

#include <QTextEdit>

#include <memory>

namespace printing {

// The barcode font `family` at `points`, unhinted, as the barcode area and the type pictures
// draw it.
QFont barcodeFont(const QString& family, int points);

class BarcodeView : public QTextEdit {
    Q_OBJECT
public:
    // Read-only, without a frame or scroll bars, its one line centred and never wrapped.
    explicit BarcodeView(QWidget* parent = nullptr);

    // Shows the line of barcode glyphs `glyphs` in `family` at `points`, in `colour`.
    void showGlyphs(const QString& glyphs, const QString& family, int points, const QColor& colour);

    // Shows a two-dimensional symbol of `text`, its quiet zone of `quiet` modules included,
    // every module `modulePx` pixels, in `colour`, centred above the bottom `belowPx` pixels
    // (where the window shows its caption). The box holds the text, so that it is selected
    // and copied as the text of a linear code is.
    void showMatrix(std::shared_ptr<const symbology::ModuleMatrix> matrix, int quiet, int modulePx,
                    const QColor& colour, const QString& text, int belowPx = 0);

    // The symbol shown, if it is a matrix.
    const symbology::ModuleMatrix* shownMatrix() const { return m_matrix.get(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the document's line of barcode glyphs; false when it holds anything else (or a
    // font without a module grid), which the text box then draws itself.
    bool paintBarcode();
    void paintMatrix();

    std::shared_ptr<const symbology::ModuleMatrix> m_matrix;
    int m_quiet = 0;
    int m_modulePx = 1;
    int m_belowPx = 0;
    QColor m_matrixColour;
};

} // namespace printing

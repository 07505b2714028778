#pragma once
// The barcode area of the main window: a rich-text box holding the glyph string in its
// barcode font (which the window lays out, selects and copies as rich text), drawn with
// every module a whole number of screen pixels at the screen's device pixel ratio, so that
// a scanner or a phone camera reads the symbol from the monitor.

#include <QTextEdit>

namespace printing {

class BarcodeView : public QTextEdit {
    Q_OBJECT
public:
    explicit BarcodeView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Draws the document's line of barcode glyphs; false when it holds anything else (or a
    // font without a module grid), which the text box then draws itself.
    bool paintBarcode();
};

} // namespace printing

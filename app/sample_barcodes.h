#pragma once
// The picture of sample barcodes beside the main window's symbology buttons.

#include <QWidget>

namespace main_window {

// Draws an EAN 13 symbol in our own font and a QR Code beside it.
class SampleBarcodes : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace main_window

#pragma once
// A drawing of a sheet of labels: the paper and its labels, to scale. The stock chooser and
// the custom sheet dialog show it beside their figures.

#include "printing/label_stock.h"

#include <QWidget>

#include <optional>

namespace settings_ui {

class SheetDrawing : public QWidget {
public:
    explicit SheetDrawing(QWidget* parent = nullptr);
    void setStock(const std::optional<printing::LabelStock>& stock);
    QSize sizeHint() const override { return {180, 240}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<printing::LabelStock> m_stock;
};

} // namespace settings_ui

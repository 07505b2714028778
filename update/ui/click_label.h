#pragma once
// A label that acts as a link: hand cursor, and clicked() on a left click or, once it has
// the focus (Tab), on Space or Enter.

#include <QLabel>

namespace update {

class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace update

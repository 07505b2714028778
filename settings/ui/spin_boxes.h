#pragma once
// Spin boxes of the settings dialog. A LengthSpinBox shows two decimals but carries the
// value it was given (up to 15 significant digits), so 21 cm switched to inches and back
// is 21 again; a value typed by hand is read from the text. A WholeSpinBox takes a typed
// fraction and keeps the nearest whole number, halves to the even neighbour.

#include <QDoubleSpinBox>
#include <QSpinBox>

namespace settings_ui {

class LengthSpinBox : public QDoubleSpinBox {
    Q_OBJECT
public:
    explicit LengthSpinBox(QWidget* parent = nullptr);

    // The digits shown.
    static constexpr int kShownDecimals = 2;

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    bool m_typed = false; // the text was edited by hand since the last value was taken
};

class WholeSpinBox : public QSpinBox {
    Q_OBJECT
public:
    explicit WholeSpinBox(QWidget* parent = nullptr);

protected:
    int valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
};

} // namespace settings_ui

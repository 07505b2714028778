#pragma once
// A first window: type a code, see it drawn in the barcode fonts.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;

class PlaceholderWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlaceholderWindow(QWidget* parent = nullptr);

private:
    void updateBarcode();

    QComboBox* m_type;
    QLineEdit* m_code;
    QLabel* m_barcode;
    QLabel* m_status;
};

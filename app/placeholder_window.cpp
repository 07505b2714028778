/*
 * Lets the user type a code and see it drawn in the barcode fonts: the constructor builds a
 * symbology choice, a code field, a large drawing label, a status line and a row of fixed samples,
 * and every change of the choice or the text reruns updateBarcode(). That method encodes the text
 * with the chosen symbology's encoder, then sets the glyphs and the font that renders them, or
 * clears the drawing when the encoder gives nothing.
 */
#include "app/placeholder_window.h"

#include "symbology/encoders.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

QFont barcodeFont(const char* family, int points) {
    QFont f(QString::fromLatin1(family));
    f.setPointSize(points);
    // No hinting, so the glyph outlines are not snapped to the pixel grid.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QLabel* sample(const QString& glyphs, const char* family, int points, const QString& caption) {
    auto* l = new QLabel(glyphs);
    // Plain text keeps the encoder's glyph strings from being taken as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(barcodeFont(family, points));
    l->setToolTip(caption);
    l->setStyleSheet(QStringLiteral("background: white; color: black; padding: 6px;"));
    return l;
}

} // namespace

PlaceholderWindow::PlaceholderWindow(QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("QUILLMARK"));

    m_type = new QComboBox;
    // The item order is the index updateBarcode() switches on (0 EAN 13 to 3 CODE 128); inserting
    // an item shifts those cases.
    m_type->addItems({QStringLiteral("EAN 13"), QStringLiteral("EAN 8"), QStringLiteral("EAN 128"),
                      QStringLiteral("CODE 128")});
    m_code = new QLineEdit(QStringLiteral("590123412345"));
    m_code->setMaxLength(48);
    m_barcode = new QLabel;
    m_barcode->setTextFormat(Qt::PlainText);
    m_barcode->setMinimumSize(420, 130);
    m_barcode->setAlignment(Qt::AlignCenter);
    m_barcode->setStyleSheet(QStringLiteral("background: white; color: black;"));
    m_status = new QLabel;

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Symbology"), m_type);
    form->addRow(QStringLiteral("Code"), m_code);

    auto* samples = new QHBoxLayout;
    samples->addWidget(sample(symbology::EAN13(u"400638133393"), symbology::kEanFontFamily, 40,
                              QStringLiteral("EAN 13")));
    samples->addWidget(sample(symbology::EAN8(u"9638507"), symbology::kEanFontFamily, 40,
                              QStringLiteral("EAN 8")));
    samples->addWidget(sample(symbology::Code128(u"Quillmark-128"), symbology::kCode128FontFamily,
                              40, QStringLiteral("CODE 128")));
    samples->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_barcode);
    layout->addWidget(m_status);
    layout->addLayout(samples);

    connect(m_type, &QComboBox::currentIndexChanged, this, &PlaceholderWindow::updateBarcode);
    connect(m_code, &QLineEdit::textChanged, this, &PlaceholderWindow::updateBarcode);
    // Called once here so the window opens with the starting code already drawn.
    updateBarcode();
}

void PlaceholderWindow::updateBarcode() {
    const QString code = m_code->text();
    QString glyphs;
    bool ean = true;
    switch (m_type->currentIndex()) {
    case 0:
        glyphs = symbology::EAN13(code);
        break;
    case 1:
        glyphs = symbology::EAN8(code);
        break;
    case 2:
        glyphs = symbology::EAN128(code);
        ean = false;
        break;
    // Covers index 3, CODE 128, and also -1, the index when no item is chosen.
    default:
        glyphs = symbology::Code128(code);
        ean = false;
        break;
    }
    // An empty glyph string is how an encoder declines the code; the old drawing is cleared so it
    // is not mistaken for the new code.
    if (glyphs.isEmpty()) {
        m_barcode->clear();
        m_status->setText(QStringLiteral("This code cannot be drawn in the chosen symbology."));
        return;
    }
    // EAN symbols use the EAN family at 70 points, the two 128 symbologies the Code 128 family at
    // 40.
    m_barcode->setFont(ean ? barcodeFont(symbology::kEanFontFamily, 70)
                           : barcodeFont(symbology::kCode128FontFamily, 40));
    m_barcode->setText(glyphs);
    // Only the 128 symbologies repeat the typed code as text under the drawing.
    m_status->setText(ean ? QString() : code);
}

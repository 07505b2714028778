#include "settings/ui/spin_boxes.h"

#include "settings/number_text.h"

#include <QLineEdit>

namespace settings_ui {

namespace {

// Room for the 15 significant digits of a length below 1000.
constexpr int kCarriedDecimals = 15;

// A number as typed: the locale's decimal separator, or a point.
bool parse(const QLocale& locale, QString text, double* value) {
    text = text.trimmed();
    bool ok = false;
    *value = locale.toDouble(text, &ok);
    if (!ok)
        *value = QLocale::c().toDouble(text, &ok);
    return ok;
}

// Text on its way to a number: empty, a sign, or a number with a dangling separator.
bool intermediate(const QLocale& locale, const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("+") ||
           t.endsWith(locale.decimalPoint()) || t.endsWith(QLatin1Char('.'));
}

} // namespace

LengthSpinBox::LengthSpinBox(QWidget* parent) : QDoubleSpinBox(parent) {
    setDecimals(kCarriedDecimals);
    setSingleStep(0.01);
    setKeyboardTracking(false);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { m_typed = false; });
}

QString LengthSpinBox::textFromValue(double value) const {
    QLocale l = locale();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(value, 'f', kShownDecimals);
}

double LengthSpinBox::valueFromText(const QString& text) const {
    // Untouched, the text shown stands for the value carried, not its two decimals.
    if (!m_typed && text == textFromValue(value()))
        return value();
    double v = 0;
    return parse(locale(), text, &v) ? v : value();
}

QValidator::State LengthSpinBox::validate(QString& text, int&) const {
    double v = 0;
    if (parse(locale(), text, &v))
        return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    return intermediate(locale(), text) ? QValidator::Intermediate : QValidator::Invalid;
}

WholeSpinBox::WholeSpinBox(QWidget* parent) : QSpinBox(parent) {}

int WholeSpinBox::valueFromText(const QString& text) const {
    double v = 0;
    return parse(locale(), text, &v) ? settings::nearestEven(v) : value();
}

QValidator::State WholeSpinBox::validate(QString& text, int&) const {
    double v = 0;
    if (parse(locale(), text, &v)) {
        const int whole = settings::nearestEven(v);
        return whole >= minimum() && whole <= maximum() ? QValidator::Acceptable
                                                        : QValidator::Intermediate;
    }
    return intermediate(locale(), text) ? QValidator::Intermediate : QValidator::Invalid;
}

} // namespace settings_ui

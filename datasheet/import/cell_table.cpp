/*
 * Keeps worksheet texts in a hash keyed by row and column, and turns numbers into plain-digit
 * text: numberText tries a 15-significant-digit 'g' form and rebuilds the digits itself only when
 * that form has an exponent.
 */
#include "datasheet/import/cell_table.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace datasheet::import {

CellTable CellTable::fromRows(const QList<QStringList>& rows) {
    CellTable table;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            table.set(r, c, rows[r][c]);
    return table;
}

void CellTable::set(int row, int column, const QString& text) {
    // Removing the cell instead of storing an empty text keeps only non-empty cells, so cellCount
    // counts just those while text() still answers an empty QString.
    if (text.isEmpty())
        m_cells.remove(key(row, column));
    else
        m_cells.insert(key(row, column), text);
}

QString CellTable::text(int row, int column) const {
    return m_cells.value(key(row, column));
}

QString numberText(double value) {
    if (!std::isfinite(value))
        return QString();
    if (value == 0)
        return QStringLiteral("0");
    // Most numbers need no exponent at fifteen significant digits.
    const QString shortest = QString::number(value, 'g', 15);
    if (!shortest.contains(QLatin1Char('e')))
        return shortest;
    // Fifteen significant digits in scientific form: "-d.dddddddddddddde+XX".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    QString digits;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.')
            digits += QLatin1Char(*p);
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    // One digit always stays: 1e20 prints as "1.00000000000000e+20", leaving digits "1" and
    // exponent 20.
    while (digits.size() > 1 && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);

    QString text;
    if (exponent < 0) {
        // For 1.5e-7, digits are "15" and the exponent is -7, so six zeros follow "0.", giving
        // "0.00000015".
        text = QStringLiteral("0.") + QString(-exponent - 1, QLatin1Char('0')) + digits;
    } else if (digits.size() <= exponent + 1) {
        // exponent + 1 digits stand before the point; for 1e20 that is 21, so "1" gets 20 zeros.
        text = digits + QString(exponent + 1 - digits.size(), QLatin1Char('0'));
    } else {
        text = digits.left(exponent + 1) + QLatin1Char('.') + digits.mid(exponent + 1);
    }
    return negative ? QLatin1Char('-') + text : text;
}

} // namespace datasheet::import

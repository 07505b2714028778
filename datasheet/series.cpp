/*
 * Builds the code series generator's texts, each being the prefix, a number padded with zeros to
 * the width of the From text, and the suffix. checkCodes judges a Generate Codes request before
 * codeRows builds the new rows from it. numberRows instead writes titles or comments into the rows
 * a sheet already has, through DataSheet::editRows. All three read their bounds through
 * boundNumber, and the pad width comes from numberWidth of the From text.
 */
#include "datasheet/series.h"

#include "datasheet/data_sheet.h"
#include "settings/number_text.h"

#include <algorithm>

namespace datasheet::series {

int boundNumber(QStringView text) {
    return settings::nearestEven(settings::leadingNumber(text));
}

// Counts only ASCII digits from the start, so "007A" gives 3, while a From text starting with a
// sign or a space gives 0 and no padding.
int numberWidth(QStringView from) {
    int width = 0;
    while (width < from.size() && from[width] >= u'0' && from[width] <= u'9')
        ++width;
    return width;
}

// A number wider than `width` keeps all its digits: 7 at width 4 becomes "0007", and 12345 at
// width 4 stays "12345".
QString CompleteZerosAGauche(qint64 n, int width) {
    QString text = QString::number(n);
    if (text.size() < width)
        text.prepend(QString(width - text.size(), u'0'));
    return text;
}

QString message(Outcome outcome) {
    switch (outcome) {
    case Outcome::ToBelowFrom:
        return QString::fromLatin1(kToBelowFrom);
    case Outcome::NoRows:
        return QString::fromLatin1(kCodesFirst);
    case Outcome::TooMany:
        return QStringLiteral("A series holds at most %1 codes.").arg(kMaxRows);
    case Outcome::Generated:
    case Outcome::Nothing:
        break;
    }
    return {};
}

Outcome checkCodes(const Inputs& in) {
    const qint64 from = boundNumber(in.from);
    const qint64 to = boundNumber(in.to);
    // A To of 0 is tested first, so From 5 with To 0 gives Nothing rather than ToBelowFrom.
    if (to == 0)
        return Outcome::Nothing;
    if (to < from)
        return Outcome::ToBelowFrom;
    // The count includes both ends: From 1 to To 1,000,000 makes exactly kMaxRows codes and
    // passes.
    if (to - from + 1 > kMaxRows)
        return Outcome::TooMany;
    return Outcome::Generated;
}

std::vector<Row> codeRows(const Inputs& in) {
    const qint64 from = boundNumber(in.from);
    const qint64 to = boundNumber(in.to);
    const int width = numberWidth(in.from);
    std::vector<Row> rows;
    // Repeats checkCodes' limits, so a request it would refuse yields no rows and no oversized
    // reserve.
    if (to < from || to - from + 1 > kMaxRows)
        return rows;
    rows.reserve(size_t(to - from + 1));
    for (qint64 n = from; n <= to; ++n) {
        Row& row = rows.emplace_back();
        // One shared text for the type and the copies of every row.
        row[Column::Type] = in.type;
        row[Column::Code] = in.prefix + CompleteZerosAGauche(n, width) + in.suffix;
        row[Column::Nombre] = in.copies;
    }
    return rows;
}

Outcome numberRows(DataSheet& sheet, Column column, const Inputs& in) {
    const qint64 from = boundNumber(in.from);
    const qint64 to = boundNumber(in.to);
    // ToBelowFrom is reported before NoRows, even on an empty sheet.
    if (to < from)
        return Outcome::ToBelowFrom;
    if (sheet.empty())
        return Outcome::NoRows;

    // An empty type, copies or text leaves that cell as it was.
    auto apply = [&](Row& row, const QString& text) {
        if (!in.type.isEmpty())
            row[Column::Type] = in.type;
        if (!text.isEmpty())
            row[column] = text;
        if (!in.copies.isEmpty())
            row[Column::Nombre] = in.copies;
    };
    if (to != 0) {
        // Numbers beyond the last row are dropped; later rows keep their texts.
        const int width = numberWidth(in.from);
        // From "005", To "9" on a three-row sheet gives last = min(4, 2) = 2, so the rows get 005,
        // 006 and 007.
        const int last = int(std::min<qint64>(to - from, sheet.size() - 1));
        sheet.editRows(0, last, [&, i = qint64(0)](Row& row) mutable {
            apply(row, in.prefix + CompleteZerosAGauche(from + i++, width) + in.suffix);
        });
    } else {
        // With To 0, every row gets the same unnumbered prefix-plus-suffix text.
        const QString text = in.prefix + in.suffix;
        sheet.editRows(0, sheet.size() - 1, [&](Row& row) { apply(row, text); });
    }
    return Outcome::Generated;
}

} // namespace datasheet::series

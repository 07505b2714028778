/*
 * Places a stock's labels on its paper by index, names and summarises a product, makes roll stock,
 * and checks a stock's geometry before anything is printed on it. stockProblem runs its checks in
 * a fixed order and returns the first one that fails. Later checks can therefore rely on earlier
 * ones, such as labelsPerSheet() being at least 1 when the last label is placed.
 */
#include "printing/label_stock.h"

#include <cmath>

namespace printing {

namespace {

// Lengths as a maker prints them: "63.5", "70", "38.1".
QString mmText(double mm) {
    // Rounds to hundredths, then prints with up to six significant digits and no trailing zeros:
    // 63.5 gives "63.5" and 70 gives "70".
    return QString::number(std::round(mm * 100.0) / 100.0, 'g', 6);
}

// Rounding slack of published figures: a sheet of 3 x 66.04 mm in 210 mm is not "off".
constexpr double kSlackMm = 0.05;

} // namespace

QRectF LabelStock::labelRectMm(int index) const {
    // max(1, columns) keeps a stock with no columns from dividing by zero. With 3 columns, index 4
    // is column 1, row 1, so the label lies at leftMm + hPitchMm, topMm + vPitchMm.
    const int perRow = std::max(1, columns);
    const int column = index % perRow;
    const int row = index / perRow;
    return {leftMm + column * hPitchMm, topMm + row * vPitchMm, labelWidthMm, labelHeightMm};
}

QString LabelStock::summary() const {
    const QString size =
        QStringLiteral("%1 x %2 mm").arg(mmText(labelWidthMm), mmText(labelHeightMm));
    if (roll)
        return QStringLiteral("%1, roll").arg(size);
    return QStringLiteral("%1, %2 x %3 on %4")
        .arg(size)
        .arg(columns)
        .arg(rows)
        .arg(paper.isEmpty()
                 ? QStringLiteral("%1 x %2 mm").arg(mmText(paperWidthMm), mmText(paperHeightMm))
                 : paper);
}

QString LabelStock::name() const {
    const QString code = codes.isEmpty() ? QString() : codes.front();
    // With no maker, the name is the main code, or the id when there are no codes.
    if (maker.isEmpty())
        return code.isEmpty() ? id : code;
    return code.isEmpty() ? maker : maker + QLatin1Char(' ') + code;
}

LabelStock rollStock(double widthMm, double heightMm) {
    LabelStock s;
    s.id = QStringLiteral("roll");
    s.paper = QStringLiteral("roll");
    s.description = QStringLiteral("Roll of labels");
    s.paperWidthMm = s.labelWidthMm = widthMm;
    s.paperHeightMm = s.labelHeightMm = heightMm;
    s.hPitchMm = widthMm;
    s.vPitchMm = heightMm;
    s.roll = true;
    return s;
}

QString stockProblem(const LabelStock& s) {
    const auto finite = [](double v) { return std::isfinite(v); };
    for (double v : {s.paperWidthMm, s.paperHeightMm, s.labelWidthMm, s.labelHeightMm,
                     s.cornerRadiusMm, s.leftMm, s.topMm, s.hPitchMm, s.vPitchMm}) {
        // Non-finite lengths are refused first, because a NaN fails every comparison below and
        // would slip past all of them.
        if (!finite(v))
            return QStringLiteral("a length is not a number");
    }
    // A sheet bigger than 2 m or a label smaller than a millimetre is no label stock.
    constexpr double kLargestMm = 2000;
    if (s.paperWidthMm <= 0 || s.paperHeightMm <= 0 || s.paperWidthMm > kLargestMm ||
        s.paperHeightMm > kLargestMm)
        return QStringLiteral("the paper size is outside 0 to 2000 mm");
    if (s.labelWidthMm < 1 || s.labelHeightMm < 1)
        return QStringLiteral("the labels are smaller than 1 mm");
    if (s.columns < 1 || s.rows < 1 || s.columns > 100 || s.rows > 200)
        return QStringLiteral(
            "the sheet has no labels or too many (at most 100 columns and 200 rows)");
    if (s.cornerRadiusMm < 0 ||
        2 * s.cornerRadiusMm > std::min(s.labelWidthMm, s.labelHeightMm) + kSlackMm)
        return QStringLiteral("the corner radius does not fit the label");
    if (s.columns > 1 && s.hPitchMm < s.labelWidthMm - kSlackMm)
        return QStringLiteral("the labels of a row overlap");
    if (s.rows > 1 && s.vPitchMm < s.labelHeightMm - kSlackMm)
        return QStringLiteral("the labels of a column overlap");
    // The last label lies bottom-right, so only it is tested against the paper's far edges; the
    // column and row checks above keep its index at 0 or more.
    const QRectF last = s.labelRectMm(s.labelsPerSheet() - 1);
    if (s.leftMm < -kSlackMm || s.topMm < -kSlackMm || last.right() > s.paperWidthMm + kSlackMm ||
        last.bottom() > s.paperHeightMm + kSlackMm)
        return QStringLiteral("the labels do not lie on the paper");
    return {};
}

} // namespace printing

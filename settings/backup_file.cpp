#include "settings/backup_file.h"

#include "settings/number_text.h"
#include "settings/presets.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace settings {

namespace {

using R = SettingsRecord;

QString boolText(bool b) {
    return QLatin1String(b ? "True" : "False");
}

// The locale's number format without digit grouping.
QLocale ungrouped(const QLocale& locale) {
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// Lines as the file holds them, whatever their ending; a leading byte-order mark is not
// part of the header.
QStringList fileLines(const QByteArray& bytes) {
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    static const QRegularExpression ending(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(ending);
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast(); // after the last line's ending
    return lines;
}

// A colour line that names a colour: a whole 32-bit number.
bool isColourNumber(const QString& text) {
    bool ok = false;
    text.toInt(&ok);
    return ok;
}

// A font size the record can hold.
bool fontSizeFits(const SettingsField& f, double size) {
    if (!(size > 0) || !std::isfinite(size))
        return false;
    return f.limit != Limit::Clamp || (size >= f.lo && size <= f.hi);
}

// The index of `text` in `list` ignoring case, or -1.
int indexIgnoringCase(const QStringList& list, const QString& text) {
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The unit line: "True" or "False" in any case, or a number (0 is false).
std::optional<bool> unitOf(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    double n = QLocale::c().toDouble(t, &ok);
    if (!ok)
        n = locale.toDouble(t, &ok);
    if (!ok)
        return std::nullopt;
    return n != 0;
}

} // namespace

QByteArray backupFileText(const DialogState& state, const SettingsRecord& r,
                          const QLocale& locale) {
    const QLocale l = ungrouped(locale);
    const DialogValues& v = state.values;
    const auto decimal = [&](double value) { return l.toString(value, 'g', 15); };
    const QStringList lines = {
        QString::fromLatin1(kBackupHeader),
        wholeText(v.sizeIndex),
        boolText(v.limitColumns),
        boolText(state.columnsEnabled),
        decimal(v.columnCount),
        boolText(v.frame),
        decimal(v.frameWidthPercent),
        decimal(v.frameHeightPercent),
        boolText(v.portrait),
        decimal(v.pageWidth),
        decimal(v.pageHeight),
        r.COULEUR_CODE_BARRE,
        r.COULEUR_TITRE,
        r.COULEUR_COMMENTAIRE,
        wholeText(v.rowSpacing),
        wholeText(v.titlePosition),
        wholeText(v.commentPosition),
        wholeText(v.verticalCentring),
        wholeText(v.horizontalCentring),
        r.FONT_TITRE,
        fractionText(r.FONT_SIZE_TITRE, locale),
        r.FONT_COMMENTAIRE,
        fractionText(r.FONT_SIZE_COMMENTAIRE, locale),
        decimal(v.labelCount),
        v.printer,
        qualityCaption(v.qualityIndex),
        boolText(v.inches),
        QString::fromLatin1(kBackupRowSpacingMarker),
    };
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

platform::FileWriteResult writeBackupFile(const QString& path, const DialogState& state,
                                          const SettingsRecord& record, const QLocale& locale) {
    return platform::writeFileAtomically(path, backupFileText(state, record, locale));
}

BackupOutcome readBackupFile(const QString& path, QByteArray& bytes) {
    bytes.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {false,
                QStringLiteral("Unable to open file %1\r\n%2").arg(path, file.errorString())};
    if (file.size() > kBackupMaxBytes)
        return {false, QString::fromLatin1(kBackupFormatMessage)};
    QByteArray all = file.read(kBackupMaxBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {false,
                QStringLiteral("Unable to open file %1\r\n%2").arg(path, file.errorString())};
    if (all.size() > kBackupMaxBytes)
        return {false, QString::fromLatin1(kBackupFormatMessage)};
    bytes = std::move(all);
    return {};
}

BackupOutcome restoreBackup(const QByteArray& bytes, DialogState& state, SettingsRecord& record,
                            const QStringList& printers, const QLocale& locale) {
    const QStringList lines = fileLines(bytes);
    if (lines.isEmpty() || lines.constFirst() != QLatin1String(kBackupHeader))
        return {false, QString::fromLatin1(kBackupFormatMessage)};
    const auto has = [&](int n) { return n <= lines.size(); };
    const auto text = [&](int n) { return has(n) ? lines.at(n - 1) : QString(); };
    const auto whole = [&](int n) { return leadingNumber(text(n)); };
    DialogValues& v = state.values;

    // Sets an integer control from a number, when the control's range holds it.
    const auto setIf = [](int& control, const ControlRange& range, double value) {
        if (range.contains(value))
            control = nearestEven(value);
    };

    setIf(v.sizeIndex, controls::kSize, nearestEven(whole(2)));
    const bool limit = text(3) == QLatin1String("True");
    if (limit != v.limitColumns) {
        // Ticking "Limit to" starts the column count again at 2, as the box does by hand.
        v.limitColumns = limit;
        state.columnsEnabled = limit;
        if (limit)
            v.columnCount = defaultColumns();
    }
    state.columnsEnabled = text(4) == QLatin1String("True");
    setIf(v.columnCount, controls::kColumns, whole(5));
    v.frame = text(6) == QLatin1String("True");
    setIf(v.frameWidthPercent, controls::kFrameWidth, whole(7));
    setIf(v.frameHeightPercent, controls::kFrameHeight, whole(8));
    v.portrait = text(9) != QLatin1String("False");
    // Page lengths wait for the unit. Either separator: the file was written in its
    // writer's locale, which need not be the reader's.
    const double pageWidth = ConvertStringToDouble(text(10), locale);
    const double pageHeight = ConvertStringToDouble(text(11), locale);

    QString* colours[] = {&record.COULEUR_CODE_BARRE, &record.COULEUR_TITRE,
                          &record.COULEUR_COMMENTAIRE};
    for (int i = 0; i < 3; ++i) {
        if (isColourNumber(text(12 + i)))
            *colours[i] = text(12 + i);
    }

    const double rowSpacing = nearestEven(whole(15));
    setIf(v.titlePosition, controls::kTitlePosition,
          nearestEven(ConvertStringToDouble(text(16), locale)));
    setIf(v.commentPosition, controls::kCommentPosition, nearestEven(whole(17)));
    setIf(v.verticalCentring, controls::kVerticalCentring, nearestEven(whole(18)));
    setIf(v.horizontalCentring, controls::kHorizontalCentring, nearestEven(whole(19)));

    const auto font = [&](int line, QString& family, float& size, float R::*member) {
        if (!text(line).isEmpty())
            family = text(line);
        const double points = ConvertStringToDouble(text(line + 1), locale);
        if (fontSizeFits(fieldOf(member), points))
            size = static_cast<float>(points);
    };
    font(20, record.FONT_TITRE, record.FONT_SIZE_TITRE, &R::FONT_SIZE_TITRE);
    font(22, record.FONT_COMMENTAIRE, record.FONT_SIZE_COMMENTAIRE, &R::FONT_SIZE_COMMENTAIRE);

    setIf(v.labelCount, controls::kLabelCount, whole(24));

    // A file that ends before the lists' lines leaves them without a selection; a name
    // the list does not hold leaves it as it was.
    if (!has(25)) {
        v.printer.clear();
    } else if (const int i = indexIgnoringCase(printers, text(25)); i >= 0) {
        v.printer = printers.at(i);
    }
    QStringList qualities;
    for (const char* caption : kQualityCaptions)
        qualities << QString::fromLatin1(caption);
    if (!has(26)) {
        v.qualityIndex = -1;
    } else if (const int i = indexIgnoringCase(qualities, text(26)); i >= 0) {
        v.qualityIndex = i;
    }

    // The unit comes before the page size, and converts nothing; without a readable unit
    // line the dialog keeps its own.
    if (const std::optional<bool> inches = unitOf(text(27), locale); has(27) && inches)
        v.inches = *inches;
    record.INCHES = v.inches;
    const LengthRange limits = pageLimits(v.inches);
    if (limits.contains(pageWidth))
        v.pageWidth = pageWidth;
    if (limits.contains(pageHeight))
        v.pageHeight = pageHeight;

    // Files of the earlier form hold the row spacing at half today's scale.
    const bool current = text(28) == QLatin1String(kBackupRowSpacingMarker);
    v.rowSpacing =
        nearestEven(std::clamp(current ? rowSpacing : 2 * rowSpacing,
                               double(controls::kRowSpacing.lo), double(controls::kRowSpacing.hi)));
    // A backup keeps no label stock: a layout that is a preset's prints on its product,
    // any other on the grid computed from it.
    const Preset* preset = presetOfLayout(v);
    v.stock = preset ? presetStock(*preset) : printing::StockChoice();
    return {};
}

} // namespace settings

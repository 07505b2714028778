#include "cli/preset_options.h"

#include "platform/printers.h"
#include "settings/number_text.h"
#include "settings/presets.h"
#include "settings/settings_store.h"

#include <QRegularExpression>

namespace cli {

namespace {

QString presetCodes() {
    QStringList codes;
    for (const settings::Preset& p : settings::kPresets)
        codes << QString::fromLatin1(p.code);
    return codes.join(QLatin1String(", "));
}

// "7.5x3" in centimetres, each length within the page's limits.
std::optional<settings::RollLabel> rollLabel(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]*)?)\\s*[xX]\\s*([0-9]+(?:[.,][0-9]*)?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QLocale c = QLocale::c();
    const double width = settings::ConvertStringToDouble(m.captured(1), c);
    const double height = settings::ConvertStringToDouble(m.captured(2), c);
    const settings::LengthRange limits = settings::pageLimits(false);
    if (!limits.contains(width) || !limits.contains(height))
        return std::nullopt;
    return settings::RollLabel{width, height, 0};
}

} // namespace

QList<QCommandLineOption> presetOptions() {
    return {QCommandLineOption(QStringLiteral("preset"), QString(), QStringLiteral("CODE")),
            QCommandLineOption(QStringLiteral("roll"), QString(), QStringLiteral("WxH"))};
}

SheetSettings sheetSettings(const QCommandLineParser& a) {
    SheetSettings out;
    SettingsStore store;
    const platform::Printers printers = platform::installedPrinters();
    settings::Init_Reglages(out.record, store, printers);

    const bool roll = a.isSet(QStringLiteral("roll"));
    if (!a.isSet(QStringLiteral("preset"))) {
        if (roll)
            out.error = QStringLiteral("--roll goes with --preset ROU");
        return out;
    }
    const QString code = a.value(QStringLiteral("preset"));
    const settings::Preset* preset = settings::presetByCode(code);
    if (!preset) {
        out.error = QStringLiteral("unknown preset %1 (one of %2)").arg(code, presetCodes());
        return out;
    }
    const bool isRoll = preset->format == settings::PaperFormatId::Roll;
    if (roll && !isRoll) {
        out.error = QStringLiteral("--roll goes with --preset ROU");
        return out;
    }

    // The roll: the dialog's own label unless --roll or --count say otherwise.
    std::optional<settings::RollLabel> label;
    if (isRoll && (roll || a.isSet(QStringLiteral("count")))) {
        const settings::LoadOutcome shown =
            settings::loadStep(store, out.record, {}, printers.names, true);
        const double toCm = shown.state.values.inches ? settings::kCmPerInch : 1;
        label = settings::RollLabel{shown.state.roll.width * toCm, shown.state.roll.height * toCm,
                                    shown.state.roll.count};
        if (roll) {
            const std::optional<settings::RollLabel> given =
                rollLabel(a.value(QStringLiteral("roll")));
            if (!given) {
                out.error = QStringLiteral(
                    "--roll takes WIDTHxHEIGHT in centimetres, each from 0.5 to 800");
                return out;
            }
            label->width = given->width;
            label->height = given->height;
        }
        if (a.isSet(QStringLiteral("count"))) {
            bool ok = false;
            const int count = a.value(QStringLiteral("count")).toInt(&ok);
            if (!ok || !settings::controls::kLabelCount.contains(count)) {
                out.error = QStringLiteral("--count must be a number from 1 to 9999");
                return out;
            }
            label->count = count;
        }
    }
    out.record = settings::recordWithPreset(store, out.record, *preset, printers.names, label);
    return out;
}

} // namespace cli

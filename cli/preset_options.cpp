/*
 * Turns --preset, --roll, --count, --stock and --stock-file into the settings record that a sheet
 * is printed with, along with the first error found. sheetSettings is the entry point.
 * presetSettings first loads the stored settings with the installed printers and applies any
 * preset, with a roll label taken from the dialog's saved state and changed by --roll or --count.
 * chosenStock then resolves a catalogue id or a stock JSON file, which is applied over the
 * preset's record. Finally stockRefusal checks the resulting stock. The first error ends the
 * chain. presetOptions declares --preset, --roll, --stock and --stock-file.
 */
#include "cli/preset_options.h"
#include "cli/arguments.h"

#include "platform/printers.h"
#include "settings/number_text.h"
#include "settings/presets.h"
#include "settings/print_settings.h"
#include "settings/settings_store.h"

#include "printing/label_stock.h"
#include "printing/stock_choice.h"

#include <QFile>
#include <QRegularExpression>

namespace cli {

namespace {

// The preset codes of kPresets, joined for the "unknown preset" message.
QString presetCodes() {
    QStringList codes;
    for (const settings::Preset& p : settings::kPresets)
        codes << QString::fromLatin1(p.code);
    return codes.join(QLatin1String(", "));
}

// "7.5x3" in centimetres, each length within the page's limits.
std::optional<settings::RollLabel> rollLabel(const QString& text) {
    // Accepts a dot or a comma as the decimal mark, a bare trailing mark, spaces around each part
    // and either x or X; "7,5 x 3" captures "7,5" and "3". Exponents and signs do not match.
    static const QRegularExpression form(
        QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]*)?)\\s*[xX]\\s*([0-9]+(?:[.,][0-9]*)?)\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The numbers are read in the C locale, whatever the system's locale is.
    const QLocale c = QLocale::c();
    const double width = settings::ConvertStringToDouble(m.captured(1), c);
    const double height = settings::ConvertStringToDouble(m.captured(2), c);
    const settings::LengthRange limits = settings::pageLimits(false);
    // Either length outside the page limits refuses the whole text.
    if (!limits.contains(width) || !limits.contains(height))
        return std::nullopt;
    return settings::RollLabel{width, height, 0};
}

} // namespace

QList<QCommandLineOption> presetOptions() {
    return {QCommandLineOption(QStringLiteral("preset"), QString(), QStringLiteral("CODE")),
            QCommandLineOption(QStringLiteral("roll"), QString(), QStringLiteral("WxH")),
            QCommandLineOption(QStringLiteral("stock"), QString(), QStringLiteral("ID")),
            QCommandLineOption(QStringLiteral("stock-file"), QString(), QStringLiteral("FILE"))};
}

namespace {

// The settings with the preset of --preset applied.
SheetSettings presetSettings(const QCommandLineParser& a);

// The stock --stock or --stock-file names, and the choice the settings keep of it.
struct ChosenStock {
    std::optional<printing::LabelStock> stock;
    printing::StockChoice choice;
    QString error;
};

ChosenStock chosenStock(const QCommandLineParser& a) {
    ChosenStock out;
    // Both options together are refused; with neither, an empty ChosenStock is returned without an
    // error.
    const bool byId = a.isSet(QStringLiteral("stock"));
    const bool byFile = a.isSet(QStringLiteral("stock-file"));
    if (byId && byFile) {
        out.error = QStringLiteral("give either --stock ID or --stock-file FILE");
        return out;
    }
    if (byId) {
        const QString id = a.value(QStringLiteral("stock"));
        // A catalogue stock is copied, and the choice records only its id.
        if (const printing::LabelStock* s = printing::StockCatalogue::installed().find(id)) {
            out.stock = *s;
            out.choice = printing::StockChoice::product(s->id);
        } else {
            out.error =
                QStringLiteral("unknown label stock %1 (see quillmark-cli stock list)").arg(id);
        }
    } else if (byFile) {
        const QString path = a.value(QStringLiteral("stock-file"));
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            out.error = QStringLiteral("%1: %2").arg(path, file.errorString());
            return out;
        }
        // A product is a few hundred bytes; a large file is not one.
        const QByteArray json = file.read(64 * 1024 + 1);
        QString why;
        const std::optional<printing::LabelStock> s =
            json.size() > 64 * 1024 ? std::nullopt : printing::stockFromJson(json, &why);
        if (!s) {
            out.error = QStringLiteral("%1: not a label stock (%2)")
                            .arg(path, why.isEmpty() ? QStringLiteral("too large") : why);
            return out;
        }
        out.stock = s;
        // A stock from a file is not in the catalogue, so the choice keeps the whole stock rather
        // than an id.
        out.choice = printing::StockChoice::custom(*s);
    }
    return out;
}

} // namespace

SheetSettings sheetSettings(const QCommandLineParser& a) {
    // The preset is applied first, so a chosen stock is laid over the preset's record.
    SheetSettings out = presetSettings(a);
    if (!out.error.isEmpty())
        return out;
    const ChosenStock chosen = chosenStock(a);
    if (!chosen.error.isEmpty()) {
        out.error = chosen.error;
        return out;
    }
    if (chosen.stock)
        settings::applyStock(out.record, *chosen.stock, chosen.choice);
    // A stock of the settings that cannot be had is never taken for none.
    out.error = settings::stockRefusal(out.record);
    return out;
}

namespace {

SheetSettings presetSettings(const QCommandLineParser& a) {
    SheetSettings out;
    SettingsStore store;
    // Unlike the image command, this asks the print system for its printers, because the record
    // and the presets depend on them.
    const platform::Printers printers = platform::installedPrinters();
    settings::Init_Reglages(out.record, store, printers);

    const bool roll = a.isSet(QStringLiteral("roll"));
    // Without --preset the record is returned as stored. --roll alone is an error, while --count
    // alone is not examined here.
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
    // A label is built only for a roll preset with --roll or --count; otherwise it stays empty,
    // and recordWithPreset uses the dialog's own label.
    if (isRoll && (roll || a.isSet(QStringLiteral("count")))) {
        // The dialog's saved roll is reloaded to start from it; lengths shown in inches are
        // converted by kCmPerInch, so a width of 3 inches becomes 3 × kCmPerInch centimetres.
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
            // --roll replaces only the width and height; the count stays the saved one unless
            // --count is also given.
            label->width = given->width;
            label->height = given->height;
        }
        if (a.isSet(QStringLiteral("count"))) {
            // The saved count is passed as the default; a value outside the kLabelCount bounds
            // sets out.error.
            const int count =
                numberOption(a, "count", settings::controls::kLabelCount.lo,
                             settings::controls::kLabelCount.hi, label->count, out.error);
            if (!out.error.isEmpty())
                return out;
            label->count = count;
        }
    }
    // The preset is applied to the loaded record with the installed printers' names and any roll
    // label.
    out.record = settings::recordWithPreset(store, out.record, *preset, printers.names, label);
    return out;
}

} // namespace

} // namespace cli

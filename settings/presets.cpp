/*
 * Looks up paper formats and presets in fixed tables, applies a format or preset to dialog values,
 * and stores and reads back the user's choice. applyFormat is the core: applyPreset,
 * recordWithPreset and presetOfLayout all run it. The first two start from values taken from a
 * record or from loadStep and write the result back with applyToRecord. presetOfLayout tests a
 * layout by applying each preset to a copy and comparing. Custom label sheets are kept in the
 * store as one compact JSON array.
 */
#include "settings/presets.h"

#include "settings/number_text.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <QJsonDocument>

#include <algorithm>
#include <cmath>

namespace settings {

// An unknown id falls back to the first format in the table.
const PaperFormat& paperFormat(PaperFormatId id) {
    for (const PaperFormat& f : kPaperFormats) {
        if (f.id == id)
            return f;
    }
    return kPaperFormats.front();
}

// Codes are compared exactly; an unknown or empty code gives null.
const PaperFormat* paperFormatByCode(QStringView code) {
    for (const PaperFormat& f : kPaperFormats) {
        if (code == QLatin1String(f.code))
            return &f;
    }
    return nullptr;
}

const Preset* presetByCode(QStringView code) {
    for (const Preset& p : kPresets) {
        if (code == QLatin1String(p.code))
            return &p;
    }
    return nullptr;
}

// Gives the first roll preset in the table; if there is none, the last preset stands in.
const Preset& rollPreset() {
    for (const Preset& p : kPresets) {
        if (p.format == PaperFormatId::Roll)
            return p;
    }
    return kPresets.back();
}

// The stock's name follows a dash only when the installed catalogue has that stock; otherwise the
// caption stands alone.
QString presetCaption(const Preset& preset) {
    const QString caption = QString::fromLatin1(preset.caption);
    const printing::LabelStock* product =
        printing::StockCatalogue::installed().find(presetStock(preset).id());
    return product ? QStringLiteral("%1 \u2013 %2").arg(caption, product->name()) : caption;
}

printing::StockChoice presetStock(const Preset& preset) {
    return printing::StockChoice::fromText(QString::fromLatin1(preset.stock));
}

void applyFormat(DialogState& state, PaperFormatId format, const Preset* preset) {
    DialogValues& v = state.values;
    const PaperFormat& f = paperFormat(format);
    // A roll takes its page size and label count from the roll's own values, and always applies
    // the roll preset, whatever preset was passed.
    if (format == PaperFormatId::Roll) {
        v.pageWidth = state.roll.width;
        v.pageHeight = state.roll.height;
        v.labelCount = state.roll.count;
        preset = &rollPreset();
    } else {
        v.pageWidth = v.inches ? f.widthInch : f.widthCm;
        v.pageHeight = v.inches ? f.heightInch : f.heightCm;
    }
    // A sheet format with no preset, or with a preset for another format, changes only the page
    // size.
    if (!preset || preset->format != format)
        return;
    v.sizeIndex = preset->sizeIndex;
    // Every preset unticks the frame, ticks column limiting, and takes the format's orientation
    // and the preset's stock.
    v.frame = false;
    v.frameWidthPercent = preset->frameWidthPercent;
    v.frameHeightPercent = preset->frameHeightPercent;
    v.verticalCentring = preset->verticalCentring;
    v.horizontalCentring = preset->horizontalCentring;
    // A preset label count of 0 or less keeps the current count.
    if (preset->labelCount > 0)
        v.labelCount = preset->labelCount;
    v.rowSpacing = preset->rowSpacing;
    v.titlePosition = preset->titlePosition;
    v.commentPosition = preset->commentPosition;
    v.limitColumns = true;
    state.columnsEnabled = true;
    v.columnCount = preset->columns;
    v.portrait = f.portrait;
    v.stock = presetStock(*preset);
}

void rememberChoice(SettingsStore& store, PaperFormatId format, const Preset* preset) {
    // The format is always written. A preset of another format leaves the stored preset as it was,
    // and for a roll the roll preset is written whatever was passed.
    if (format == PaperFormatId::Roll)
        preset = &rollPreset();
    write(store, entries::kPaperFormat, QString::fromLatin1(paperFormat(format).code));
    if (preset && preset->format == format)
        write(store, entries::kPreset, QString::fromLatin1(preset->code));
    store.sync();
}

// A preset is marked only when the stored format and preset agree. The exception is A5, where the
// format alone marks the last A5 preset in the table.
StoredChoice readBackChoice(const SettingsStore& store) {
    const QString format = read(store, entries::kPaperFormat);
    const Preset* preset = presetByCode(read(store, entries::kPreset));
    const auto is = [](const QString& code, PaperFormatId id) {
        return code == QLatin1String(paperFormat(id).code);
    };
    const auto of = [&](PaperFormatId id) { return preset && preset->format == id; };
    const Preset* a5 = nullptr;
    for (const Preset& p : kPresets) {
        if (p.format == PaperFormatId::A5)
            a5 = &p;
    }

    StoredChoice choice;
    if (is(format, PaperFormatId::A4)) {
        // The roll and the A5 sheet remember "A4" as their format, as they always have.
        if (of(PaperFormatId::Roll))
            choice.selectRoll = true;
        else if (of(PaperFormatId::A4) || of(PaperFormatId::A5))
            choice.marked = preset;
    } else if (is(format, PaperFormatId::A5)) {
        // With no A5 preset in the table this stays null, and nothing is marked.
        choice.marked = a5;
    } else if (is(format, PaperFormatId::UsLetter) && of(PaperFormatId::UsLetter)) {
        choice.marked = preset;
    }
    return choice;
}

// Converts with the same scales the controls use; values are rounded but, unlike in loadStep, not
// clamped.
DialogValues dialogValues(const SettingsRecord& r) {
    DialogValues v;
    v.sizeIndex = r.TAILLECODEBARRE;
    v.labelCount = r.NBCODE_BARRES;
    v.limitColumns = r.LIMITERNBCOLONNES == QLatin1String("1");
    // The column count is taken only while limiting is ticked; otherwise DialogValues keeps its
    // own default.
    if (v.limitColumns)
        v.columnCount = r.NBCOLONNES;
    v.frame = r.CADRE_AUTOUR == QLatin1String("1");
    v.frameWidthPercent = nearestEven(kPercentScale.toSlider(r.COEFCADREX));
    v.frameHeightPercent = nearestEven(kPercentScale.toSlider(r.COEFCADREY));
    v.portrait = r.FORMAT_PORTRAIT;
    v.inches = r.INCHES;
    v.pageHeight = inUnit(r.HAUTEUR_PAGE, r.INCHES);
    v.pageWidth = inUnit(r.LARGEUR_PAGE, r.INCHES);
    v.printer = r.IMPRIMANTE;
    const int quality = nearestEven(kQualityScale.toSlider(r.QUALITE_IMPRESSION));
    // A quality outside the list becomes -1, no selection, instead of being rejected.
    v.qualityIndex = controls::kQuality.contains(quality) ? quality : -1;
    v.rowSpacing = nearestEven(r.ESPACE_ENTRE_CADRES);
    v.titlePosition = nearestEven(kTitleScale.toSlider(r.ESPACETITRE));
    v.commentPosition = nearestEven(kCommentScale.toSlider(r.ESPACECOMMENTAIRE));
    v.verticalCentring = nearestEven(kVerticalScale.toSlider(r.DECALAGE_VERTICAL));
    v.horizontalCentring = nearestEven(kHorizontalScale.toSlider(r.DECALAGE_HORIZONTAL));
    v.stock = r.PLANCHE;
    return v;
}

// A preset matches when applying it changes nothing but the label count and stock, and the first
// match in table order wins.
const Preset* presetOfLayout(const DialogValues& values) {
    for (const Preset& p : kPresets) {
        DialogState applied;
        applied.values = values;
        // The roll is set to the layout's own page and count, so applying the roll preset leaves
        // those unchanged.
        applied.roll = {values.pageWidth, values.pageHeight, values.labelCount};
        applyFormat(applied, p.format, &p);
        DialogValues v = applied.values;
        // The label count is how many to print, not where they go.
        v.labelCount = values.labelCount;
        v.stock = values.stock;
        // Within 0.005 counts as equal, so a page of 21.004 matches 21 while 21.01 does not; a
        // match takes the layout's exact sizes so the comparison below can succeed.
        const auto same = [](double a, double b) { return std::abs(a - b) < 0.005; };
        if (same(v.pageWidth, values.pageWidth) && same(v.pageHeight, values.pageHeight)) {
            v.pageWidth = values.pageWidth;
            v.pageHeight = values.pageHeight;
        }
        if (v == values)
            return &p;
    }
    return nullptr;
}

std::vector<printing::LabelStock> customStock(const SettingsStore& store) {
    const QString text = read(store, entries::kCustomStock);
    // An empty entry gives no sheets, without parsing.
    if (text.isEmpty())
        return {};
    // Kept sheets that no longer read are left out rather than lose the others.
    return printing::readStockCatalogue(text.toUtf8()).stock;
}

void keepCustomStock(SettingsStore& store, const std::vector<printing::LabelStock>& sheets) {
    // The sheets are joined into a JSON array by hand, then parsed and written back in compact
    // form before being stored.
    QByteArray json = "[";
    for (const printing::LabelStock& s : sheets) {
        if (json.size() > 1)
            json += ',';
        json += printing::stockJson(s);
    }
    json += ']';
    write(store, entries::kCustomStock,
          QString::fromUtf8(QJsonDocument::fromJson(json).toJson(QJsonDocument::Compact)));
    store.sync();
}

void applyStock(DialogValues& v, const printing::LabelStock& stock,
                const printing::StockChoice& choice) {
    v.stock = choice;
    // Millimetres become centimetres, then are divided by 2.54 when inches are shown, without
    // spinner precision.
    const double unit = v.inches ? kCmPerInch : 1;
    // The record keeps the page in portrait, with the landscape flag.
    const double shortCm = std::min(stock.paperWidthMm, stock.paperHeightMm) / 10.0;
    const double longCm = std::max(stock.paperWidthMm, stock.paperHeightMm) / 10.0;
    // A sheet is kept with its short side as the width, and orientation comes only from the flag:
    // a landscape 297 × 210 mm sheet gives 21 × 29.7 cm, not portrait. A roll keeps its width and
    // height as given.
    v.portrait = stock.roll || !stock.landscape();
    v.pageWidth = (stock.roll ? stock.paperWidthMm / 10.0 : shortCm) / unit;
    v.pageHeight = (stock.roll ? stock.paperHeightMm / 10.0 : longCm) / unit;
}

void applyStock(SettingsRecord& record, const printing::LabelStock& stock,
                const printing::StockChoice& choice) {
    // Goes through dialog values, so a record is updated by the same rule as the dialog.
    DialogValues v = dialogValues(record);
    applyStock(v, stock, choice);
    applyToRecord(record, v);
}

// `roll` supplies the page and count for a roll preset; other presets do not use it.
void applyPreset(SettingsRecord& record, const Preset& preset, const RollLabel& roll) {
    DialogState state;
    state.values = dialogValues(record);
    state.roll = roll;
    applyFormat(state, preset.format, &preset);
    applyToRecord(record, state.values);
}

SettingsRecord recordWithPreset(const SettingsStore& store, const SettingsRecord& loaded,
                                const Preset& preset, const QStringList& printers,
                                const std::optional<RollLabel>& roll, const QLocale& locale) {
    // Starts from what the dialog would load, with printers listed, so clamping and defaults apply
    // as they do there.
    LoadOutcome shown = loadStep(store, loaded, {}, printers, true, locale);
    if (roll) {
        const bool inches = shown.state.values.inches;
        // The given roll is in centimetres, so it is converted to the unit shown before the preset
        // is applied.
        shown.state.roll = {inUnit(roll->width, inches), inUnit(roll->height, inches), roll->count};
    }
    applyFormat(shown.state, preset.format, &preset);
    // The result is a copy of `loaded` in which only what applyToRecord writes from the values
    // changes.
    SettingsRecord record = loaded;
    applyToRecord(record, shown.state.values);
    return record;
}

} // namespace settings

/*
 * Loads the settings record from the store and writes it back, driven by the kSettingsFields
 * table. Each table row gives an entry name, a text form, a default text, limits and a pointer to
 * the record member it fills. Init_Reglages first migrates an old row-spacing entry, then reads
 * every field. It converts inch pages to centimetres, fills in the default printer, limits numbers
 * to the dialog's ranges, and reads the stock and symbology. Appliquer_Changements goes the other
 * way: it clamps the dialog values, sets the record through applyToRecord, saves each field's text
 * and syncs the store. The record keeps page lengths in centimetres, while their entries hold
 * hundredths of the shown unit.
 */
#include "settings/settings_record.h"

#include "settings/dialog_rules.h"
#include "settings/number_text.h"
#include "settings/store_entries.h"

#include <algorithm>
#include <cmath>

namespace settings {

namespace {

using R = SettingsRecord;

QString entryName(const SettingsField& f) {
    return QString::fromLatin1(f.entry);
}

// Compares the field's variant member pointer with a given member, so one table row, such as
// NBCOLONNES, can be singled out.
bool is(const SettingsField& f, auto R::*member) {
    return f.field == FieldRef(member);
}

// Sets the field from its entry's text.
void readField(R& r, const SettingsField& f, const QString& text, const QLocale& locale) {
    switch (f.form) {
    case TextForm::Whole:
        r.*std::get<int R::*>(f.field) = nearestEven(readNumber(f, text, locale));
        break;
    case TextForm::Percent:
    case TextForm::PageLength:
    case TextForm::Real:
    case TextForm::AnySeparator:
        r.*std::get<float R::*>(f.field) = static_cast<float>(readNumber(f, text, locale));
        break;
    case TextForm::Boolean:
        r.*std::get<bool R::*>(f.field) = text == QLatin1String("1");
        break;
    case TextForm::FlagIfOne:
        // FlagIfOne gives "1" only for "1"; FlagUnlessZero gives "0" only for "0". So missing or
        // odd text means off for the first and on for the second.
        r.*std::get<QString R::*>(f.field) = QLatin1String(text == QLatin1String("1") ? "1" : "0");
        break;
    case TextForm::FlagUnlessZero:
        r.*std::get<QString R::*>(f.field) = QLatin1String(text == QLatin1String("0") ? "0" : "1");
        break;
    case TextForm::Text:
        r.*std::get<QString R::*>(f.field) = text;
        break;
    case TextForm::NumberText:
        r.*std::get<QString R::*>(f.field) = fractionText(leadingNumber(text), locale);
        break;
    }
}

// Brings a loaded number into the range the settings dialog can show.
void limitField(R& r, const SettingsField& f, const QLocale& locale) {
    if (f.limit == Limit::None)
        return;
    if (auto* member = std::get_if<int R::*>(&f.field)) {
        // Whole-number fields always clamp; float fields depend on the kind of limit.
        r.** member = std::clamp(r.**member, static_cast<int>(f.lo), static_cast<int>(f.hi));
        return;
    }
    float& value = r.*std::get<float R::*>(f.field);
    if (f.limit == Limit::Clamp) {
        value = std::clamp(value, static_cast<float>(f.lo), static_cast<float>(f.hi));
    } else if (!(value > 0 && std::isfinite(value))) {
        readField(r, f, QString::fromLatin1(f.defaultText), locale);
    } else {
        value = std::clamp(value, static_cast<float>(f.lo), static_cast<float>(f.hi));
    }
}

// The earlier row-spacing entry held half of today's value.
void migrateRowSpacing(SettingsStore& store, const QLocale& locale) {
    const QString oldName = QString::fromLatin1(entries::kOldRowSpacing.key);
    const QString old = store.get(oldName);
    if (old.isEmpty())
        return;
    const QString newName = entryName(fieldOf(&R::ESPACE_ENTRE_CADRES));
    // Written in the locale's format, so read with either separator.
    store.save(newName, fractionText(2 * ConvertStringToDouble(old, locale), locale).trimmed());
    // Removing the old entry means the migration happens once. Init_Reglages calls this before
    // reading fields, so the doubled value is what loads, e.g. an old "39" becomes 78.
    store.remove(oldName);
    store.sync();
}

// What the dialog's controls would hold: each keeps its value within its range.
DialogValues withinControls(DialogValues v) {
    const auto clamp = [](int& value, const ControlRange& r) {
        value = std::clamp(value, r.lo, r.hi);
    };
    clamp(v.sizeIndex, controls::kSize);
    clamp(v.labelCount, controls::kLabelCount);
    clamp(v.columnCount, controls::kColumns);
    clamp(v.frameWidthPercent, controls::kFrameWidth);
    clamp(v.frameHeightPercent, controls::kFrameHeight);
    // The page limits depend on the shown unit; a NaN length becomes 0 and then the lower limit.
    const LengthRange limits = pageLimits(v.inches);
    const auto page = [&](double length) {
        if (std::isnan(length))
            length = 0;
        return std::clamp(length, limits.lo, limits.hi);
    };
    v.pageHeight = page(v.pageHeight);
    v.pageWidth = page(v.pageWidth);
    clamp(v.rowSpacing, controls::kRowSpacing);
    clamp(v.titlePosition, controls::kTitlePosition);
    clamp(v.commentPosition, controls::kCommentPosition);
    clamp(v.verticalCentring, controls::kVerticalCentring);
    clamp(v.horizontalCentring, controls::kHorizontalCentring);
    return v;
}

// A page length in the shown unit as its entry's text: hundredths, nearest even.
QString pageText(double shownLength) {
    // E.g. a shown 29.7 gives the text of 2970.
    return wholeText(nearestEven(shownLength * 100));
}

} // namespace

Theme themeFromText(const QString& text) {
    if (text == QLatin1String("1"))
        return Theme::Green;
    if (text == QLatin1String("2"))
        return Theme::Gray;
    return Theme::Blue;
}

QString themeText(Theme t) {
    return QString::number(static_cast<int>(t));
}

double readNumber(const SettingsField& f, const QString& text, const QLocale& locale) {
    switch (f.form) {
    case TextForm::Percent:
    case TextForm::PageLength:
        // These entries hold hundredths, e.g. "2970" reads as 29.7 and a percent "75" as 0.75.
        return leadingNumber(text) / 100;
    case TextForm::AnySeparator:
        return ConvertStringToDouble(text, locale);
    default:
        return leadingNumber(text);
    }
}

QString entryText(const SettingsRecord& r, const SettingsField& f, const QLocale& locale) {
    switch (f.form) {
    case TextForm::Whole:
        return wholeText(r.*std::get<int R::*>(f.field));
    case TextForm::Percent:
        return wholeText(nearestEven(double(r.*std::get<float R::*>(f.field)) * 100));
    case TextForm::PageLength:
        // Centimetres go back to inches when INCHES is set, so the entry holds the shown unit,
        // which Init_Reglages multiplies back after reading.
        return pageText(r.*std::get<float R::*>(f.field) / (r.INCHES ? kCmPerInch : 1));
    case TextForm::Real:
        return wholeText(nearestEven(r.*std::get<float R::*>(f.field)));
    case TextForm::AnySeparator:
        return fractionText(r.*std::get<float R::*>(f.field), locale);
    case TextForm::Boolean:
        return QLatin1String(r.*std::get<bool R::*>(f.field) ? "1" : "0");
    case TextForm::FlagIfOne:
    case TextForm::FlagUnlessZero:
    case TextForm::Text:
    case TextForm::NumberText:
        return r.*std::get<QString R::*>(f.field);
    }
    return {};
}

StartupChoices Init_Reglages(SettingsRecord& r, SettingsStore& store,
                             const platform::Printers& printers, const QLocale& locale) {
    migrateRowSpacing(store, locale);

    // Each field takes its entry's text, or its default text when the store has none.
    for (const SettingsField& f : kSettingsFields)
        readField(r, f, store.get(entryName(f), QString::fromLatin1(f.defaultText)), locale);

    const bool limited = r.LIMITERNBCOLONNES == QLatin1String("1");
    // Without the limit the column count is a sentinel, which the limiting loop below skips so
    // that clamping cannot change it.
    if (!limited)
        r.NBCOLONNES = kNoColumnLimit;
    // Converted before limiting, so page fields are limited as centimetres.
    if (r.INCHES) { // the page entries hold inches
        r.HAUTEUR_PAGE = static_cast<float>(r.HAUTEUR_PAGE * kCmPerInch);
        r.LARGEUR_PAGE = static_cast<float>(r.LARGEUR_PAGE * kCmPerInch);
    }
    if (r.IMPRIMANTE.isEmpty())
        r.IMPRIMANTE = printers.defaultName;

    for (const SettingsField& f : kSettingsFields) {
        if (limited || !is(f, &R::NBCOLONNES))
            limitField(r, f, locale);
    }

    // The stock is not a table field; it comes from its own entry.
    r.PLANCHE = printing::StockChoice::fromText(read(store, entries::kStock));

    StartupChoices choices;
    // The remembered symbology: "1" to "4", anything else EAN-13.
    choices.symbology = symbology::fromStoreDigit(read(store, entries::kSymbology))
                            .value_or(symbology::Symbology::Ean13);
    choices.theme = themeFromText(r.THEME_COULEUR);
    return choices;
}

void applyToRecord(SettingsRecord& r, const DialogValues& values) {
    const DialogValues v = withinControls(values);
    const double unit = v.inches ? kCmPerInch : 1;

    r.TAILLECODEBARRE = v.sizeIndex;
    r.NBCODE_BARRES = v.labelCount;
    r.LIMITERNBCOLONNES = QLatin1String(v.limitColumns ? "1" : "0");
    // The same sentinel Init_Reglages sets when the limit is off.
    r.NBCOLONNES = v.limitColumns ? v.columnCount : kNoColumnLimit;
    r.CADRE_AUTOUR = QLatin1String(v.frame ? "1" : "0");
    r.COEFCADREX = static_cast<float>(kPercentScale.toField(v.frameWidthPercent));
    r.COEFCADREY = static_cast<float>(kPercentScale.toField(v.frameHeightPercent));
    r.FORMAT_PORTRAIT = v.portrait;
    r.INCHES = v.inches;
    r.HAUTEUR_PAGE = static_cast<float>(v.pageHeight * unit);
    r.LARGEUR_PAGE = static_cast<float>(v.pageWidth * unit);
    r.IMPRIMANTE = v.printer;
    // No quality chosen (or one the list cannot hold) stores the default.
    const SettingsField& quality = fieldOf(&R::QUALITE_IMPRESSION);
    // An index outside the quality control's range stores the number read from the field's default
    // text.
    r.QUALITE_IMPRESSION =
        controls::kQuality.contains(v.qualityIndex)
            ? nearestEven(kQualityScale.toField(v.qualityIndex))
            : nearestEven(readNumber(quality, QString::fromLatin1(quality.defaultText)));
    r.ESPACE_ENTRE_CADRES = static_cast<float>(v.rowSpacing);
    r.ESPACETITRE = static_cast<float>(kTitleScale.toField(v.titlePosition));
    r.ESPACECOMMENTAIRE = static_cast<float>(kCommentScale.toField(v.commentPosition));
    r.DECALAGE_VERTICAL = static_cast<float>(kVerticalScale.toField(v.verticalCentring));
    r.DECALAGE_HORIZONTAL = static_cast<float>(kHorizontalScale.toField(v.horizontalCentring));
    r.PLANCHE = v.stock;
}

platform::FileWriteResult Appliquer_Changements(SettingsRecord& r, SettingsStore& store,
                                                const DialogValues& values, const QLocale& locale) {
    // The clamped values are kept because page entries are written from them, not from the record.
    const DialogValues v = withinControls(values);
    applyToRecord(r, v);

    for (const SettingsField& f : kSettingsFields) {
        // NumberText fields are never written here; an unlimited column count leaves its entry as
        // stored instead of saving the sentinel.
        if (f.form == TextForm::NumberText || (is(f, &R::NBCOLONNES) && !v.limitColumns))
            continue;
        QString text;
        if (f.form == TextForm::PageLength) // from the dialog's own figures, not the
                                            // single-precision centimetres of the record
            text = pageText(is(f, &R::HAUTEUR_PAGE) ? v.pageHeight : v.pageWidth);
        else
            text = entryText(r, f, locale);
        store.save(entryName(f), text);
    }
    // Only a layout on label stock names one.
    if (r.PLANCHE.isNone())
        store.remove(QString::fromLatin1(entries::kStock.key));
    else
        write(store, entries::kStock, r.PLANCHE.text());
    // The caller gets what writing the settings file gave.
    return store.sync();
}

} // namespace settings

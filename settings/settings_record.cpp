#include "settings/settings_record.h"

#include "settings/number_text.h"
#include "settings/store_entries.h"

#include <algorithm>
#include <cmath>

namespace settings {

namespace {

using R = SettingsRecord;

constexpr double kCmPerInch = 2.54;
constexpr double kMinPageCm = 0.5;
constexpr double kMaxPageCm = 800;

QString entryName(const SettingsField& f) {
    return QString::fromLatin1(f.entry);
}

bool is(const SettingsField& f, auto R::*member) {
    return f.field == FieldRef(member);
}

// Sets the field from its entry's text.
void readField(R& r, const SettingsField& f, const QString& text, const QLocale& locale) {
    switch (f.form) {
    case TextForm::Whole:
        r.*std::get<int R::*>(f.field) = nearestEven(leadingNumber(text));
        break;
    case TextForm::Percent:
    case TextForm::PageLength:
        r.*std::get<float R::*>(f.field) = static_cast<float>(leadingNumber(text) / 100);
        break;
    case TextForm::Real:
    case TextForm::Fraction:
        r.*std::get<float R::*>(f.field) = static_cast<float>(leadingNumber(text));
        break;
    case TextForm::AnySeparator:
        r.*std::get<float R::*>(f.field) = static_cast<float>(ConvertStringToDouble(text, locale));
        break;
    case TextForm::Boolean:
        r.*std::get<bool R::*>(f.field) = text == QLatin1String("1");
        break;
    case TextForm::FlagIfOne:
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
    store.save(newName, fractionText(2 * leadingNumber(old), locale).trimmed());
    store.remove(oldName);
    store.sync();
}

// What the dialog's controls would hold: each keeps its value within its range.
DialogValues withinControls(DialogValues v) {
    v.sizeIndex = std::clamp(v.sizeIndex, 0, 4);
    v.labelCount = std::clamp(v.labelCount, 1, 9999);
    v.columnCount = std::clamp(v.columnCount, 1, 8);
    v.frameWidthPercent = std::clamp(v.frameWidthPercent, 50, 250);
    v.frameHeightPercent = std::clamp(v.frameHeightPercent, 50, 200);
    const double unit = v.inches ? kCmPerInch : 1;
    const auto page = [&](double length) {
        if (std::isnan(length))
            length = 0;
        return std::clamp(length, kMinPageCm / unit, kMaxPageCm / unit);
    };
    v.pageHeight = page(v.pageHeight);
    v.pageWidth = page(v.pageWidth);
    v.rowSpacing = std::clamp(v.rowSpacing, 0, 120);
    v.titlePosition = std::clamp(v.titlePosition, 8, 40);
    v.commentPosition = std::clamp(v.commentPosition, 0, 45);
    v.verticalCentring = std::clamp(v.verticalCentring, -35, 35);
    v.horizontalCentring = std::clamp(v.horizontalCentring, -40, 40);
    return v;
}

// A page length in the shown unit as its entry's text: hundredths, nearest even.
QString pageText(double shownLength) {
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

QString entryText(const SettingsRecord& r, const SettingsField& f, const QLocale& locale) {
    switch (f.form) {
    case TextForm::Whole:
        return wholeText(r.*std::get<int R::*>(f.field));
    case TextForm::Percent:
        return wholeText(nearestEven(double(r.*std::get<float R::*>(f.field)) * 100));
    case TextForm::PageLength:
        return pageText(r.*std::get<float R::*>(f.field) / (r.INCHES ? kCmPerInch : 1));
    case TextForm::Real:
        return wholeText(nearestEven(r.*std::get<float R::*>(f.field)));
    case TextForm::Fraction:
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

    for (const SettingsField& f : kSettingsFields)
        readField(r, f, store.get(entryName(f), QString::fromLatin1(f.defaultText)), locale);

    const bool limited = r.LIMITERNBCOLONNES == QLatin1String("1");
    if (!limited)
        r.NBCOLONNES = kNoColumnLimit;
    if (r.INCHES) { // the page entries hold inches
        r.HAUTEUR_PAGE = static_cast<float>(r.HAUTEUR_PAGE * kCmPerInch);
        r.LARGEUR_PAGE = static_cast<float>(r.LARGEUR_PAGE * kCmPerInch);
    }
    if (r.IMPRIMANTE.isEmpty() || !printers.names.contains(r.IMPRIMANTE))
        r.IMPRIMANTE = printers.defaultName;

    for (const SettingsField& f : kSettingsFields) {
        if (limited || !is(f, &R::NBCOLONNES))
            limitField(r, f, locale);
    }

    StartupChoices choices;
    // The remembered symbology: "1" to "4", anything else EAN-13.
    choices.symbology = symbology::fromStoreDigit(read(store, entries::kSymbology))
                            .value_or(symbology::Symbology::Ean13);
    choices.theme = themeFromText(r.THEME_COULEUR);
    return choices;
}

void Appliquer_Changements(SettingsRecord& r, SettingsStore& store, const DialogValues& values,
                           const QLocale& locale) {
    const DialogValues v = withinControls(values);
    const double unit = v.inches ? kCmPerInch : 1;

    r.TAILLECODEBARRE = v.sizeIndex;
    r.NBCODE_BARRES = v.labelCount;
    r.LIMITERNBCOLONNES = QLatin1String(v.limitColumns ? "1" : "0");
    r.NBCOLONNES = v.limitColumns ? v.columnCount : kNoColumnLimit;
    r.CADRE_AUTOUR = QLatin1String(v.frame ? "1" : "0");
    r.COEFCADREX = static_cast<float>(v.frameWidthPercent / 100.0);
    r.COEFCADREY = static_cast<float>(v.frameHeightPercent / 100.0);
    r.FORMAT_PORTRAIT = v.portrait;
    r.INCHES = v.inches;
    r.HAUTEUR_PAGE = static_cast<float>(v.pageHeight * unit);
    r.LARGEUR_PAGE = static_cast<float>(v.pageWidth * unit);
    r.IMPRIMANTE = v.printer;
    const int quality = v.qualityIndex - 4;
    r.QUALITE_IMPRESSION = quality < -4 || quality > -2 ? -3 : quality;
    r.ESPACE_ENTRE_CADRES = static_cast<float>(v.rowSpacing);
    r.ESPACETITRE = static_cast<float>(v.titlePosition / 10.0);
    r.ESPACECOMMENTAIRE = static_cast<float>(32 - v.commentPosition);
    r.DECALAGE_VERTICAL = static_cast<float>(-2 * v.verticalCentring);
    r.DECALAGE_HORIZONTAL = static_cast<float>(2 * v.horizontalCentring);

    for (const SettingsField& f : kSettingsFields) {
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
    store.sync();
}

} // namespace settings

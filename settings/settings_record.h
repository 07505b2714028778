#pragma once
// The settings record: every layout and appearance setting that printing, preview, image
// export and the main window use, with the store entry, text form, start-up default and
// range of each field declared once in `kSettingsFields`. `Init_Reglages` loads the record
// from the store at start-up; `Appliquer_Changements` sets it from the settings dialog's
// values and writes the store. Both are free of widgets: the main window inherits the record
// so that its fields are public fields of the window under their own names.

#include "platform/printers.h"
#include "printing/stock_choice.h"
#include "settings/settings_store.h"
#include "symbology/symbology.h"

#include <QLocale>
#include <QString>

#include <array>
#include <variant>

namespace settings {

// NBCOLONNES when the number of columns is not limited.
inline constexpr int kNoColumnLimit = 99999;

struct SettingsRecord {
    int TAILLECODEBARRE = 2;         // barcode size class: 0 extra small to 4 extra large
    int NBCOLONNES = kNoColumnLimit; // largest number of label columns
    int NBCODE_BARRES = 12;          // labels to print
    float HAUTEUR_PAGE = 29.7f;      // page height, centimetres whatever INCHES says
    float LARGEUR_PAGE = 21.0f;      // page width, centimetres
    QString LIMITERNBCOLONNES = QStringLiteral("0"); // "1": NBCOLONNES limits the columns
    QString CADRE_AUTOUR = QStringLiteral("0");      // "1": a light frame around each label
    bool FORMAT_PORTRAIT = true;
    float COEFCADREX = 1.0f;                                  // label cell width factor
    float COEFCADREY = 1.0f;                                  // label cell height factor
    QString IMPRIMANTE;                                       // printer name
    QString COULEUR_CODE_BARRE = QStringLiteral("-16777216"); // ARGB text, see argbFromText
    QString COULEUR_TITRE = QStringLiteral("-16777216");
    QString COULEUR_COMMENTAIRE = QStringLiteral("-16777216");
    int QUALITE_IMPRESSION = -3;    // -4 high, -3 medium, -2 low
    float ESPACE_ENTRE_CADRES = 50; // extra row spacing, 1/100 inch (the row pitch grows by half)
    float ESPACETITRE = 1.3f;       // title band factor
    float ESPACECOMMENTAIRE = 1;    // comment offset, 1.3 × this in 1/100 inch below the barcode
    float DECALAGE_VERTICAL = 0;    // grid shift, 1/100 inch, positive downward
    float DECALAGE_HORIZONTAL = 0;  // grid shift, 1/100 inch, positive to the right
    QString FONT_TITRE = QStringLiteral("arial");
    QString FONT_COMMENTAIRE = QStringLiteral("arial");
    float FONT_SIZE_TITRE = 11;                  // points
    float FONT_SIZE_COMMENTAIRE = 11;            // points
    QString THEME_COULEUR = QStringLiteral("0"); // "1" green, "2" grey, anything else blue
    bool INCHES = false;                         // the settings dialog shows page sizes in inches
    // The label stock printed on: a product of the catalogue, the roll of labels the page
    // is one label of, a custom sheet, or none for the grid computed from the fields above.
    // Kept in its own store entry, outside backups.
    printing::StockChoice PLANCHE;

    friend bool operator==(const SettingsRecord&, const SettingsRecord&) = default;
};

// How a field's value is written as text in its entry and read back.
enum class TextForm {
    Whole,          // int: leading-number rule, nearest even; written as a whole number
    Percent,        // float factor: entry / 100; written as the percentage
    PageLength,     // float centimetres: entry / 100, times 2.54 when INCHES (the entry is
                    // in the dialog's unit); written as the length in that unit × 100
    Real,           // float: leading-number rule; written as a whole number
    AnySeparator,   // float: ConvertStringToDouble, so a decimal comma or point written by
                    // any locale reads back as written; written in the locale's format
    Boolean,        // bool: true when the text is exactly "1"; written "1" or "0"
    FlagIfOne,      // "1" when the text is exactly "1", else "0"
    FlagUnlessZero, // "0" when the text is exactly "0", else "1"
    Text,           // text as stored
    NumberText,     // text: the leading number, written back as text. Owned by the theme
                    // menu, so the apply step never writes it
};

// What the start-up load does with a value it read.
enum class Limit {
    None,     // kept as stored
    Clamp,    // clamped into [lo, hi]
    Positive, // the default unless above 0, then clamped into [lo, hi]
};

using FieldRef = std::variant<int SettingsRecord::*, float SettingsRecord::*,
                              bool SettingsRecord::*, QString SettingsRecord::*>;

struct SettingsField {
    FieldRef field;
    const char* entry;
    TextForm form;
    const char* defaultText; // start-up default when the entry is missing
    Limit limit = Limit::None;
    double lo = 0; // range, in the record's unit
    double hi = 0;
};

namespace detail {
using R = SettingsRecord;
constexpr bool isRealForm(TextForm f) {
    return f == TextForm::Percent || f == TextForm::PageLength || f == TextForm::Real ||
           f == TextForm::AnySeparator;
}
constexpr bool isTextForm(TextForm f) {
    return f == TextForm::FlagIfOne || f == TextForm::FlagUnlessZero || f == TextForm::Text ||
           f == TextForm::NumberText;
}
// A form that does not fit the field's type fails to compile (throw in a constant expression).
constexpr SettingsField whole(int R::*f, const char* entry, const char* def,
                              Limit limit = Limit::None, double lo = 0, double hi = 0) {
    return {f, entry, TextForm::Whole, def, limit, lo, hi};
}
constexpr SettingsField real(float R::*f, const char* entry, TextForm form, const char* def,
                             Limit limit, double lo = 0, double hi = 0) {
    return isRealForm(form) ? SettingsField{f, entry, form, def, limit, lo, hi}
                            : throw "not a form of a real field";
}
constexpr SettingsField boolean(bool R::*f, const char* entry, const char* def) {
    return {f, entry, TextForm::Boolean, def};
}
constexpr SettingsField text(QString R::*f, const char* entry, TextForm form, const char* def) {
    return isTextForm(form) ? SettingsField{f, entry, form, def}
                            : throw "not a form of a text field";
}
} // namespace detail

// The record, field by field in its declared order. Ranges are those the settings dialog
// lets the user set; the load clamps stored values into them.
inline constexpr std::array kSettingsFields = {
    // clang-format off
    detail::whole(&detail::R::TAILLECODEBARRE, "TCB", "2", Limit::Clamp, 0, 4),
    detail::whole(&detail::R::NBCOLONNES, "NBM", "2", Limit::Clamp, 1, 8), // read only when limited
    detail::whole(&detail::R::NBCODE_BARRES, "NBCB", "12", Limit::Clamp, 1, 9999),
    detail::real(&detail::R::HAUTEUR_PAGE, "HPA", TextForm::PageLength, "2970", Limit::Clamp, 0.5, 800),
    detail::real(&detail::R::LARGEUR_PAGE, "LPA", TextForm::PageLength, "2100", Limit::Clamp, 0.5, 800),
    detail::text(&detail::R::LIMITERNBCOLONNES, "LIM", TextForm::FlagUnlessZero, "0"),
    detail::text(&detail::R::CADRE_AUTOUR, "CAU", TextForm::FlagIfOne, "0"),
    detail::boolean(&detail::R::FORMAT_PORTRAIT, "ORI", "1"),
    detail::real(&detail::R::COEFCADREX, "CAX", TextForm::Percent, "100", Limit::Clamp, 0.5, 2.5),
    detail::real(&detail::R::COEFCADREY, "CAY", TextForm::Percent, "100", Limit::Clamp, 0.5, 2.0),
    detail::text(&detail::R::IMPRIMANTE, "IM", TextForm::Text, ""), // "": the default printer
    detail::text(&detail::R::COULEUR_CODE_BARRE, "COUC", TextForm::Text, "-16777216"),
    detail::text(&detail::R::COULEUR_TITRE, "COUT", TextForm::Text, "-16777216"),
    detail::text(&detail::R::COULEUR_COMMENTAIRE, "COUM", TextForm::Text, "-16777216"),
    // A quality the dialog cannot show is kept: printing passes it on as the printer's
    // resolution, and the dialog's next apply replaces it.
    detail::whole(&detail::R::QUALITE_IMPRESSION, "QI", "-3", Limit::None, -4, -2),
    detail::real(&detail::R::ESPACE_ENTRE_CADRES, "ESPV-NEW", TextForm::AnySeparator, "50", Limit::Clamp, 0, 120),
    detail::real(&detail::R::ESPACETITRE, "ESPT", TextForm::AnySeparator, "1.3", Limit::Clamp, 0.8, 4.0),
    detail::real(&detail::R::ESPACECOMMENTAIRE, "ESPC", TextForm::Real, "1", Limit::Clamp, -13, 32),
    detail::real(&detail::R::DECALAGE_VERTICAL, "DCV", TextForm::Real, "0", Limit::Clamp, -70, 70),
    detail::real(&detail::R::DECALAGE_HORIZONTAL, "DCH", TextForm::Real, "0", Limit::Clamp, -80, 80),
    detail::text(&detail::R::FONT_TITRE, "FONTT", TextForm::Text, "arial"),
    detail::text(&detail::R::FONT_COMMENTAIRE, "FONTC", TextForm::Text, "arial"),
    // Point sizes the font chooser offers.
    detail::real(&detail::R::FONT_SIZE_TITRE, "FONTST", TextForm::AnySeparator, "11", Limit::Positive, 1, 400),
    detail::real(&detail::R::FONT_SIZE_COMMENTAIRE, "FONTSC", TextForm::AnySeparator, "11", Limit::Positive, 1, 400),
    detail::text(&detail::R::THEME_COULEUR, "THC", TextForm::NumberText, "0"),
    detail::boolean(&detail::R::INCHES, "INCH", "0"),
    // clang-format on
};

// The row of a field in kSettingsFields.
template <typename T> constexpr const SettingsField& fieldOf(T SettingsRecord::*member) {
    for (const SettingsField& f : kSettingsFields) {
        if (f.field == FieldRef(member))
            return f;
    }
    throw "not a field of the record";
}

// The main window's colour themes, as THEME_COULEUR names them: "1" green, "2" grey,
// anything else blue.
enum class Theme { Blue = 0, Green = 1, Gray = 2 };
Theme themeFromText(const QString& text);
QString themeText(Theme t);

// What the main window does at start-up besides holding the record.
struct StartupChoices {
    symbology::Symbology symbology = symbology::Symbology::Ean13; // the remembered one
    Theme theme = Theme::Blue;
};

// Loads every field from the store, stored values outside the dialog's ranges clamped into
// them. Migrates the earlier row-spacing entry. An empty printer name becomes the default
// printer's name; a printer chosen by name stays, installed or not, so that printing can
// say that it is gone.
StartupChoices Init_Reglages(SettingsRecord& record, SettingsStore& store,
                             const platform::Printers& printers, const QLocale& locale = QLocale());

// The values the settings dialog shows, in its controls' units.
struct DialogValues {
    int sizeIndex = 2;            // barcode size, 0 to 4
    int labelCount = 12;          // 1 to 9999
    bool limitColumns = false;    // "Limit to" ticked
    int columnCount = 2;          // 1 to 8, used when limited
    bool frame = false;           // frame around each label
    int frameWidthPercent = 100;  // 50 to 250
    int frameHeightPercent = 100; // 50 to 200
    bool portrait = true;
    double pageHeight = 29.7; // in the shown unit
    double pageWidth = 21.0;
    bool inches = false;        // the unit shown
    QString printer;            // may be empty
    int qualityIndex = 1;       // 0 best, 1 normal, 2 draft, -1 nothing chosen
    int rowSpacing = 50;        // slider 0 to 120
    int titlePosition = 13;     // slider 8 to 40
    int commentPosition = 32;   // slider 0 to 45
    int verticalCentring = 0;   // slider -35 to 35
    int horizontalCentring = 0; // slider -40 to 40
    // The label stock (PLANCHE); none for the computed grid.
    printing::StockChoice stock;

    friend bool operator==(const DialogValues&, const DialogValues&) = default;
};

// Sets the record's layout fields from the dialog's values, as the apply step does, without
// writing the store. Values outside the controls' ranges are clamped first.
void applyToRecord(SettingsRecord& record, const DialogValues& values);

// Sets the record's layout fields from the dialog's values and writes the entry of every
// field but the theme: "NBM" only when the columns are limited. Colours and fonts are
// written as the record holds them. Values outside the controls' ranges are clamped first.
// Fails, with the system's reason, when the store could not be written.
platform::FileWriteResult Appliquer_Changements(SettingsRecord& record, SettingsStore& store,
                                                const DialogValues& values,
                                                const QLocale& locale = QLocale());

// A field's entry text read as a number by the field's own rule (the leading number, or
// either separator; percentages and page lengths divided by 100).
double readNumber(const SettingsField& field, const QString& text,
                  const QLocale& locale = QLocale());

// The text a field's entry is written with.
QString entryText(const SettingsRecord& record, const SettingsField& field,
                  const QLocale& locale = QLocale());

// Writes one field's entry as the apply step would.
template <typename T>
void saveField(SettingsStore& store, const SettingsRecord& record, T SettingsRecord::*member,
               const QLocale& locale = QLocale()) {
    const SettingsField& f = fieldOf(member);
    store.save(QString::fromLatin1(f.entry), entryText(record, f, locale));
}

} // namespace settings

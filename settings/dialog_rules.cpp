/*
 * Works out what the settings dialog's controls show, without touching any widget. Store entries
 * are read by each field's own rule, scaled into slider units, rounded half to even and clamped
 * into ranges taken from the field table. loadStep fills a DialogState from the store and the
 * record. switchUnit and restoreFactorySettings rewrite a state in place. previewWithStandIns
 * drives the main window through CodeEntryLink and puts back its code and lines once the preview
 * closes. Page lengths are kept at spinner precision, so converting between units comes back to
 * the same value.
 */
#include "settings/dialog_rules.h"

#include "settings/number_text.h"
#include "settings/settings_store.h"
#include "settings/store_entries.h"

#include <algorithm>
#include <cmath>

namespace settings {

namespace {

using R = SettingsRecord;

// The dialog shows the comment slider at 32 (an offset of 0) for a missing entry, where
// start-up reads an offset of 1.
constexpr const char* kDialogCommentDefault = "0";

// The roll's default label, and the page height above which it applies, in centimetres.
constexpr double kRollLabelWidthCm = 7.5;
constexpr double kRollLabelHeightCm = 3;
constexpr double kRollPageAboveCm = 10;

// An A4 page typed in inches (8.27 × 11.69) comes back to centimetres as this.
constexpr double kA4FromInchesWidth = 21.0058;
constexpr double kA4FromInchesHeight = 29.6926;

// The field's entry text, or `fallback` when the entry is missing.
template <typename T>
QString entry(const SettingsStore& store, T R::*member, const char* fallback = nullptr) {
    // The fallback replaces the field's default text only when one is given; the store returns
    // that text for a missing entry.
    const SettingsField& f = fieldOf(member);
    return store.get(QString::fromLatin1(f.entry),
                     QString::fromLatin1(fallback ? fallback : f.defaultText));
}

// The field's entry read as a number by the field's own rule.
template <typename T>
double number(const SettingsStore& store, T R::*member, const QLocale& locale,
              const char* fallback = nullptr) {
    // The entry, or the fallback, is parsed by the field's own number rule rather than by one
    // fixed parser.
    return readNumber(fieldOf(member), entry(store, member, fallback), locale);
}

// Rounds half to even before clamping, so 12.5 becomes 12, and a value past either end becomes
// that end.
int clampTo(const ControlRange& r, double v) {
    return std::clamp(nearestEven(v), r.lo, r.hi);
}

// std::clamp would return NaN unchanged, so NaN becomes 0 first and is then held within the range;
// an infinity becomes the nearer end.
double clampTo(const LengthRange& r, double v) {
    if (std::isnan(v))
        v = 0;
    return std::clamp(v, r.lo, r.hi);
}

// The page and roll values of a dialog at factory settings or with an empty store.
double defaultPageCm(float R::*member) {
    // The default text holds centimetres times 100, as the page entries do, so a text of 2100
    // gives 21 cm.
    return leadingNumber(QString::fromLatin1(fieldOf(member).defaultText)) / 100;
}

} // namespace

// The page height field's limits serve both width and height. In inches each end is divided by
// 2.54 and cut to spinner precision, so it equals what the spinner holds.
LengthRange pageLimits(bool inches) {
    const SettingsField& page = fieldOf(&R::HAUTEUR_PAGE);
    if (!inches)
        return {page.lo, page.hi};
    return {spinnerPrecision(page.lo / kCmPerInch), spinnerPrecision(page.hi / kCmPerInch)};
}

// Printing 15 significant digits and parsing them back drops the binary noise a division leaves.
// Infinities and NaN are returned unchanged.
double spinnerPrecision(double value) {
    if (!std::isfinite(value))
        return value;
    return QString::number(value, 'g', 15).toDouble();
}

double inUnit(double cm, bool inches) {
    return inches ? spinnerPrecision(cm / kCmPerInch) : cm;
}

// Reads the field's default text by its own rule, then rounds it half to even.
int defaultColumns() {
    const SettingsField& f = fieldOf(&R::NBCOLONNES);
    return nearestEven(readNumber(f, QString::fromLatin1(f.defaultText)));
}

// Any index outside the three captions, including the -1 that stands for no selection, gives empty
// text.
QString qualityCaption(int index) {
    if (index < 0 || index >= int(kQualityCaptions.size()))
        return {};
    return QString::fromLatin1(kQualityCaptions[index]);
}

// The result starts as a copy of `shown`, so any control this step leaves alone keeps what the
// dialog holds.
LoadOutcome loadStep(const SettingsStore& store, const SettingsRecord& record,
                     const DialogState& shown, const QStringList& printers, bool listPrinters,
                     const QLocale& locale) {
    LoadOutcome out;
    out.state = shown;
    DialogValues& v = out.state.values;

    v.sizeIndex = clampTo(controls::kSize, number(store, &R::TAILLECODEBARRE, locale));
    v.labelCount = clampTo(controls::kLabelCount, number(store, &R::NBCODE_BARRES, locale));
    // The roll's count follows the label count read here; its size follows the page size further
    // down.
    out.state.roll.count = v.labelCount;

    // Any stored text other than "0", including empty text, ticks the box, and the column spinner
    // is enabled with it.
    v.limitColumns = entry(store, &R::LIMITERNBCOLONNES) != QLatin1String("0");
    out.state.columnsEnabled = v.limitColumns;
    v.columnCount = clampTo(controls::kColumns, number(store, &R::NBCOLONNES, locale));

    v.frame = entry(store, &R::CADRE_AUTOUR) != QLatin1String("0");
    // The percentage as stored, not the record's factor.
    v.frameWidthPercent =
        clampTo(controls::kFrameWidth, leadingNumber(entry(store, &R::COEFCADREX)));
    v.frameHeightPercent =
        clampTo(controls::kFrameHeight, leadingNumber(entry(store, &R::COEFCADREY)));
    // Only exactly "1" means portrait, unlike the flags above, where anything but "0" counts as
    // set.
    v.portrait = entry(store, &R::FORMAT_PORTRAIT) == QLatin1String("1");

    // The page entries hold the unit shown, times 100.
    v.inches = record.INCHES;
    // The unit comes from the record, not the store, and the limits follow it; an entry of 2970
    // shown in centimetres gives 29.7.
    const LengthRange limits = pageLimits(v.inches);
    v.pageWidth = clampTo(limits, leadingNumber(entry(store, &R::LARGEUR_PAGE)) / 100);
    v.pageHeight = clampTo(limits, leadingNumber(entry(store, &R::HAUTEUR_PAGE)) / 100);
    out.state.roll.width = v.pageWidth;
    out.state.roll.height = v.pageHeight;
    // This runs after the roll takes the page size, so a tall page then replaces that size with
    // the default label.
    ReduireEtiquette(out.state.roll, v.pageHeight, v.inches);

    // A record quality is shifted by 4 to give a list index. An index of -1 (a record value of -5)
    // is let through as no selection. Any other index outside the list sets qualityRejected and
    // keeps the index shown.
    const int quality = nearestEven(kQualityScale.toSlider(record.QUALITE_IMPRESSION));
    if (quality == -1 || controls::kQuality.contains(quality))
        v.qualityIndex = quality;
    else
        out.qualityRejected = true;

    // The match is case-sensitive and exact; a printer that is no longer listed empties the
    // choice.
    if (listPrinters)
        v.printer = printers.contains(record.IMPRIMANTE) ? record.IMPRIMANTE : QString();

    v.rowSpacing = clampTo(controls::kRowSpacing, number(store, &R::ESPACE_ENTRE_CADRES, locale));
    // A title position outside the slider keeps the shown value instead of being clamped.
    const int title = nearestEven(kTitleScale.toSlider(number(store, &R::ESPACETITRE, locale)));
    if (controls::kTitlePosition.contains(title))
        v.titlePosition = title;
    // The slider is 32 minus the stored offset, so a stored 30 puts the slider at 2.
    v.commentPosition = clampTo(controls::kCommentPosition,
                                kCommentScale.toSlider(number(store, &R::ESPACECOMMENTAIRE, locale,
                                                              kDialogCommentDefault)));
    // Stored offsets are rounded half to even before scaling, so a stored 4.5 becomes 4, which
    // puts the vertical slider at -2 and the horizontal slider at 2.
    v.verticalCentring =
        clampTo(controls::kVerticalCentring,
                kVerticalScale.toSlider(nearestEven(number(store, &R::DECALAGE_VERTICAL, locale))));
    v.horizontalCentring = clampTo(
        controls::kHorizontalCentring,
        kHorizontalScale.toSlider(nearestEven(number(store, &R::DECALAGE_HORIZONTAL, locale))));
    // The stock choice comes from its own store entry, not through the record's field table.
    v.stock = printing::StockChoice::fromText(read(store, entries::kStock));
    return out;
}

// In inches the 10 cm threshold is divided by 2.54. A 3.9-inch page keeps the roll's label size,
// while a 4-inch page takes 7.5 × 3 cm converted to inches.
void ReduireEtiquette(RollLabel& roll, double pageHeight, bool inches) {
    if (pageHeight > kRollPageAboveCm / (inches ? kCmPerInch : 1)) {
        roll.width = inUnit(kRollLabelWidthCm, inches);
        roll.height = inUnit(kRollLabelHeightCm, inches);
    }
}

// Switching to the unit already shown returns at once, so lengths are never converted twice.
void switchUnit(DialogState& state, bool toInches) {
    DialogValues& v = state.values;
    if (v.inches == toInches)
        return;
    const LengthRange limits = pageLimits(toInches);
    // Each length is converted, cut to spinner precision and clamped to the new unit's limits, so
    // a length beyond them shrinks to the nearest limit.
    const auto convert = [&](double& length) {
        length =
            clampTo(limits, spinnerPrecision(toInches ? length / kCmPerInch : length * kCmPerInch));
    };
    convert(v.pageWidth);
    convert(v.pageHeight);
    convert(state.roll.width);
    convert(state.roll.height);
    // An exact comparison works here because both lengths have just passed through
    // spinnerPrecision; any other size keeps its converted value.
    if (!toInches && v.pageWidth == kA4FromInchesWidth && v.pageHeight == kA4FromInchesHeight) {
        v.pageWidth = defaultPageCm(&R::LARGEUR_PAGE);
        v.pageHeight = defaultPageCm(&R::HAUTEUR_PAGE);
    }
    v.inches = toInches;
}

void restoreFactorySettings(DialogState& state, SettingsRecord& record) {
    // The defaults are those of an empty store.
    const QLocale c = QLocale::c();
    // Default texts are read with the C locale, so the user's locale cannot change how they parse.
    const auto byDefault = [&](auto R::*member, const char* fallback = nullptr) {
        const SettingsField& f = fieldOf(member);
        return readNumber(f, QString::fromLatin1(fallback ? fallback : f.defaultText), c);
    };
    DialogValues& v = state.values;
    v.limitColumns = false;
    state.columnsEnabled = false;
    v.columnCount = defaultColumns();
    v.frame = false;
    // The factors are stored as fractions, so they are multiplied by 100 into percentages before
    // rounding.
    v.frameWidthPercent = nearestEven(byDefault(&R::COEFCADREX) * 100);
    v.frameHeightPercent = nearestEven(byDefault(&R::COEFCADREY) * 100);
    v.portrait = true;
    // The page keeps the unit shown: the default centimetres are converted when inches are shown.
    v.pageWidth = inUnit(defaultPageCm(&R::LARGEUR_PAGE), v.inches);
    v.pageHeight = inUnit(defaultPageCm(&R::HAUTEUR_PAGE), v.inches);
    v.rowSpacing = nearestEven(byDefault(&R::ESPACE_ENTRE_CADRES));
    v.titlePosition = nearestEven(kTitleScale.toSlider(byDefault(&R::ESPACETITRE)));
    // The comment default is the dialog's offset of 0, not the store's default, which matches what
    // loadStep shows for a missing entry.
    v.commentPosition = nearestEven(
        kCommentScale.toSlider(byDefault(&R::ESPACECOMMENTAIRE, kDialogCommentDefault)));
    v.verticalCentring = nearestEven(kVerticalScale.toSlider(byDefault(&R::DECALAGE_VERTICAL)));
    v.horizontalCentring =
        nearestEven(kHorizontalScale.toSlider(byDefault(&R::DECALAGE_HORIZONTAL)));
    // An empty stock choice drops any label sheet that was chosen.
    v.stock = {};
    // The three colours and both font names go back to their default texts, and the two font sizes
    // are parsed from theirs; the record's other fields stay as they are.
    for (auto member : {&R::COULEUR_CODE_BARRE, &R::COULEUR_TITRE, &R::COULEUR_COMMENTAIRE,
                        &R::FONT_TITRE, &R::FONT_COMMENTAIRE})
        record.*member = QString::fromLatin1(fieldOf(member).defaultText);
    record.FONT_SIZE_TITRE = float(byDefault(&R::FONT_SIZE_TITRE));
    record.FONT_SIZE_COMMENTAIRE = float(byDefault(&R::FONT_SIZE_COMMENTAIRE));
}

namespace {

// Rounds of "random code" before Preview gives up looking for a code shorter than this. A
// random GS1 code is a GTIN, of one length: the first one does.
constexpr int kPreviewCodeBelow = 15;
constexpr int kRandomCodeTries = 100;

} // namespace

void previewWithStandIns(CodeEntryLink& link) {
    const QString code = link.code();
    const QString title = link.title();
    const QString comment = link.comment();
    bool generated = false;
    if (!link.barcodeShown()) {
        // The last code made is the one previewed, even when every try stayed at 15 characters or
        // more.
        for (int i = 0; i < kRandomCodeTries; ++i) {
            link.pressRandomCode();
            if (link.code().size() < kPreviewCodeBelow || symbology::takesGs1(link.symbology()))
                break;
        }
        generated = true;
    }
    const bool noTitle = link.titleEmpty();
    const bool noComment = link.commentEmpty();
    if (noTitle)
        link.setTitle(QStringLiteral("Title"));
    if (noComment)
        link.setComment(QStringLiteral("Comment"));
    link.showPrintPreview();
    // The code is set back as typing would set it; a barcode made only for the preview is then
    // cleared, so the area is empty again.
    link.setCode(code);
    if (generated)
        link.clearBarcode();
    if (noTitle)
        link.setTitle(title);
    if (noComment)
        link.setComment(comment);
}

} // namespace settings

#pragma once
// The settings dialog's rules that need no widgets: the ranges of its controls (taken from
// the record's field table), what its load step shows, the unit switch, the factory
// settings. The dialog reads its controls into a DialogState, calls these, and shows the
// state again; quillmark-cli runs the same functions without a window.

#include "settings/code_entry_link.h"
#include "settings/settings_record.h"

#include <QLocale>
#include <QStringList>

#include <array>

class SettingsStore;

namespace settings {

// Whole-number range of a control.
struct ControlRange {
    int lo = 0;
    int hi = 0;
    constexpr bool contains(double v) const { return v >= lo && v <= hi; }
};

// How a slider maps to its record field: field = offset + slider × num / den.
struct SliderScale {
    int num = 1;
    int den = 1;
    int offset = 0;
    constexpr double toField(int slider) const { return offset + double(slider) * num / den; }
    constexpr double toSlider(double field) const { return (field - offset) * den / num; }
};

inline constexpr SliderScale kTitleScale{1, 10, 0};     // ESPACETITRE = slider / 10
inline constexpr SliderScale kCommentScale{-1, 1, 32};  // ESPACECOMMENTAIRE = 32 - slider
inline constexpr SliderScale kVerticalScale{-2, 1, 0};  // DECALAGE_VERTICAL = -2 × slider
inline constexpr SliderScale kHorizontalScale{2, 1, 0}; // DECALAGE_HORIZONTAL = 2 × slider
inline constexpr SliderScale kPercentScale{1, 100, 0};  // COEFCADREX/Y = percent / 100
inline constexpr SliderScale kQualityScale{1, 1, -4};   // QUALITE_IMPRESSION = index - 4

namespace detail {
constexpr int roundedInt(double v) {
    return static_cast<int>(v < 0 ? v - 0.5 : v + 0.5);
}
constexpr ControlRange rangeOf(const SettingsField& f, SliderScale s = {}) {
    const int a = roundedInt(s.toSlider(f.lo));
    const int b = roundedInt(s.toSlider(f.hi));
    return a < b ? ControlRange{a, b} : ControlRange{b, a};
}
} // namespace detail

// The controls' ranges, in their own units.
namespace controls {
inline constexpr ControlRange kSize = detail::rangeOf(fieldOf(&SettingsRecord::TAILLECODEBARRE));
inline constexpr ControlRange kLabelCount =
    detail::rangeOf(fieldOf(&SettingsRecord::NBCODE_BARRES));
inline constexpr ControlRange kColumns = detail::rangeOf(fieldOf(&SettingsRecord::NBCOLONNES));
inline constexpr ControlRange kFrameWidth =
    detail::rangeOf(fieldOf(&SettingsRecord::COEFCADREX), kPercentScale);
inline constexpr ControlRange kFrameHeight =
    detail::rangeOf(fieldOf(&SettingsRecord::COEFCADREY), kPercentScale);
inline constexpr ControlRange kRowSpacing =
    detail::rangeOf(fieldOf(&SettingsRecord::ESPACE_ENTRE_CADRES));
inline constexpr ControlRange kTitlePosition =
    detail::rangeOf(fieldOf(&SettingsRecord::ESPACETITRE), kTitleScale);
inline constexpr ControlRange kCommentPosition =
    detail::rangeOf(fieldOf(&SettingsRecord::ESPACECOMMENTAIRE), kCommentScale);
inline constexpr ControlRange kVerticalCentring =
    detail::rangeOf(fieldOf(&SettingsRecord::DECALAGE_VERTICAL), kVerticalScale);
inline constexpr ControlRange kHorizontalCentring =
    detail::rangeOf(fieldOf(&SettingsRecord::DECALAGE_HORIZONTAL), kHorizontalScale);
inline constexpr ControlRange kQuality =
    detail::rangeOf(fieldOf(&SettingsRecord::QUALITE_IMPRESSION), kQualityScale);
} // namespace controls

// Centimetres per inch.
inline constexpr double kCmPerInch = 2.54;

// Limits of the page-size spinners (and the roll's label size) in the unit shown.
struct LengthRange {
    double lo = 0;
    double hi = 0;
    bool contains(double v) const { return v >= lo && v <= hi; }
};
LengthRange pageLimits(bool inches);

// A length as the dialog's spinners carry it: 15 significant digits, so 21 cm in inches
// is 8.26771653543307 and back again exactly 21.
double spinnerPrecision(double value);
// A length in centimetres in the unit shown, at spinner precision.
double inUnit(double cm, bool inches);

// The captions of the barcode size and print quality lists, by index.
inline constexpr std::array<const char*, 5> kSizeCaptions = {"Extra small", "Small", "Medium",
                                                             "Large", "Extra large"};
inline constexpr std::array<const char*, 3> kQualityCaptions = {"Best", "Normal", "Draft"};

// The roll of labels' own values on the "Label Sheets" tab, in the unit shown.
struct RollLabel {
    double width = 7.5;
    double height = 3;
    int count = 12;
    friend bool operator==(const RollLabel&, const RollLabel&) = default;
};

// Everything the dialog's controls hold besides the record's colours and fonts.
struct DialogState {
    DialogValues values;
    bool columnsEnabled = false; // the column spinner, enabled while "Limit to" is ticked
    RollLabel roll;
};

struct LoadOutcome {
    DialogState state;
    // The stored quality is one the list cannot show: "Incorrect resolution value", and
    // the list keeps its selection.
    bool qualityRejected = false;
};

// What the load step shows, from the store and the record. Values a control cannot take
// are clamped into its range, except a title position outside the slider and a quality
// the list cannot show, which keep what `shown` holds. The printer is chosen among
// `printers` (exactly `IMPRIMANTE`, else none) when `listPrinters`; otherwise it stays as
// `shown` has it, as the dialog's list is filled only once. The roll takes the page size
// and the label count, then its default label size (ReduireEtiquette).
LoadOutcome loadStep(const SettingsStore& store, const SettingsRecord& record,
                     const DialogState& shown, const QStringList& printers, bool listPrinters,
                     const QLocale& locale = QLocale());

// The roll's default label size: 7.5 × 3 cm (in the unit shown) when the page is taller
// than 10 cm.
void ReduireEtiquette(RollLabel& roll, double pageHeight, bool inches);

// Switches the unit shown: page and roll lengths converted, held within the new unit's
// limits; an A4 page entered in inches (21.0058 × 29.6926 cm) comes back as 21 × 29.7.
void switchUnit(DialogState& state, bool toInches);

// "Restore factory settings": the layout controls, colours and fonts back to the defaults;
// barcode size, label count, printer, quality, unit and the roll stay.
void restoreFactorySettings(DialogState& state, SettingsRecord& record);

// "Preview": the main window's print preview with stand-ins for what it lacks (a short
// random code when no barcode is shown, "Title" and "Comment" for empty lines), after which
// the window's code, barcode and lines are as they were.
void previewWithStandIns(CodeEntryLink& link);

// The column count the spinner starts at when "Limit to" is ticked.
int defaultColumns();

// The quality caption shown for a list index, "" for none.
QString qualityCaption(int index);

} // namespace settings

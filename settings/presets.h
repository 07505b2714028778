#pragma once
// Label sheet presets and paper formats: the ready-made sheets of adhesive labels a user
// picks instead of tuning the layout by hand. One table of data; applying a preset sets
// the settings dialog's values (or, without the dialog, a settings record), and the last
// choice is remembered in the store so that the dialog can mark it again.

#include "printing/label_stock.h"
#include "printing/stock_choice.h"
#include "settings/dialog_rules.h"

#include <QLocale>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

class SettingsStore;

namespace settings {

enum class PaperFormatId { A4, A5, UsLetter, Roll };

struct PaperFormat {
    PaperFormatId id;
    const char* code;    // remembered in the store
    const char* caption; // of its selector on the "Label Sheets" tab
    double widthCm;      // page size; 0 for the roll, whose page is one label
    double heightCm;
    double widthInch; // the two-decimal inch sizes, not exact conversions
    double heightInch;
    bool portrait; // orientation of its presets
};

// In the order of their selectors.
inline constexpr std::array<PaperFormat, 4> kPaperFormats = {{
    // clang-format off
    {PaperFormatId::A4, "A4", "A4", 21, 29.7, 8.27, 11.69, true},
    {PaperFormatId::A5, "A5", "A5", 14.8, 21, 5.83, 8.27, false},
    {PaperFormatId::UsLetter, "US", "US Letter", 21.59, 27.94, 8.5, 11, true},
    {PaperFormatId::Roll, "ROL", "Roll of labels (1 column)", 0, 0, 0, 0, true},
    // clang-format on
}};

// A preset in the units of the dialog's controls. Every preset also turns the frame off
// and the column limit on.
struct Preset {
    const char* code; // remembered in the store
    PaperFormatId format;
    const char* caption;
    int sizeIndex;
    int frameWidthPercent;
    int frameHeightPercent;
    int verticalCentring;
    int horizontalCentring;
    int labelCount; // 0: the roll's own count
    int rowSpacing;
    int titlePosition;
    int commentPosition;
    int columns;
    const char* stock; // the stock the preset is for, as the settings file keeps it: its
                       // product's id in the label stock catalogue, or "roll"
};

// In the order the dialog shows them.
inline constexpr std::array<Preset, 13> kPresets = {{
    // clang-format off
    // code   format                   caption                                       size  w%  h%  vert horiz labels spacing title comment cols
    {"2x6",  PaperFormatId::A4,       "12 labels (2 columns x 6 rows) A4",            3, 100, 100,  11,  -5,  12,  78, 13, 32, 2, "zweckform-4781"},
    {"2x7",  PaperFormatId::A4,       "14 labels (2 columns x 7 rows) A4",            2, 100, 100,   5,  -6,  14,  96, 13, 32, 2, "avery-l7163"},
    {"3x7",  PaperFormatId::A4,       "21 labels (3 columns x 7 rows) A4",            2,  70, 100,   5,  -4,  21,  96, 13, 32, 3, "avery-l7160"},
    {"3x8",  PaperFormatId::A4,       "24 labels (3 columns x 8 rows) A4",            2,  70, 100,  14,  -4,  24,  60, 13, 32, 3, "zweckform-3474"},
    {"3x9",  PaperFormatId::A4,       "27 labels (3 columns x 9 rows) A4",            2,  75, 100,  20,  -4,  27,  30, 13, 32, 3, "herma-4098"},
    {"4x9",  PaperFormatId::A4,       "36 labels (4 columns x 9 rows) A4",            1,  76, 100,  13,  -3,  36,  40, 13, 32, 4, "rayfilm-0234"},
    {"5x13", PaperFormatId::A4,       "65 labels (5 columns x 13 rows) A4",           0,  80,  65,  14,  -7,  65,  67, 10, 33, 5, "avery-l7651"},
    {"3x4",  PaperFormatId::A5,       "12 labels (3 columns x 4 rows) A5",            2,  70, 100,   4,  -5,  12,  60, 12, 32, 3, "generic-a5-3x4"},
    {"5x10", PaperFormatId::UsLetter, "50 labels (5 columns x 10 rows) US letter",    0,  80,  90,   3,   0,  50,  61, 10, 34, 5, "onlinelabels-ol975"},
    {"3x10", PaperFormatId::UsLetter, "30 labels (3 columns x 10 rows) US letter",    1,  80,  90,   5,   0,  30,  24, 10, 32, 3, "avery-5160"},
    {"4x8",  PaperFormatId::UsLetter, "32 labels (4 columns x 8 rows) US letter",     2,  50, 100,   2,  -4,  32,  32, 13, 32, 4, "onlinelabels-ol1905"},
    {"2x5",  PaperFormatId::UsLetter, "10 labels (2 columns x 5 rows) US letter",     3, 100, 100,  -5,   6,  10, 120, 13, 32, 2, "avery-5163"},
    {"ROU",  PaperFormatId::Roll,     "Roll of labels (1 column)",                    2, 100, 100,   0,   0,   0,  50, 13, 32, 1, "roll"},
    // clang-format on
}};

const PaperFormat& paperFormat(PaperFormatId id);
// The format or preset of a code ("A4", "3x7"), or null.
const PaperFormat* paperFormatByCode(QStringView code);
const Preset* presetByCode(QStringView code);
// The roll's one preset.
const Preset& rollPreset();
// The caption a preset is offered with: its own, and the product it is made for.
QString presetCaption(const Preset& preset);
// The label stock a preset is made for.
printing::StockChoice presetStock(const Preset& preset);

// Sets the dialog's values as "Apply settings" does for `format` and, when given, one of
// its presets: the page size in the unit shown, then the preset's values. The roll's page
// is one label of the roll, and its preset always applies.
void applyFormat(DialogState& state, PaperFormatId format, const Preset* preset);

// Remembers the applied format and preset ("FRMT", and "PLA" when a preset applied).
void rememberChoice(SettingsStore& store, PaperFormatId format, const Preset* preset);

// The stored choice, as the dialog marks it when it loads.
struct StoredChoice {
    bool selectRoll = false;        // the roll's selector is chosen
    const Preset* marked = nullptr; // the preset selected within its format's group
};
StoredChoice readBackChoice(const SettingsStore& store);

// The dialog's values for a record, as its controls would show them.
DialogValues dialogValues(const SettingsRecord& record);

// Puts the dialog's values, or a record, on label stock `stock`, kept as `choice` (the
// catalogue's product, or a custom sheet): the page is the stock's paper, laid as the stock
// lies.
void applyStock(DialogValues& values, const printing::LabelStock& stock,
                const printing::StockChoice& choice);
void applyStock(SettingsRecord& record, const printing::LabelStock& stock,
                const printing::StockChoice& choice);

// The preset whose layout `values` hold (page, barcode size, frame, spacings, centring and
// columns as applying it sets them), or null.
const Preset* presetOfLayout(const DialogValues& values);

// The custom sheets the user kept, and keeping them.
std::vector<printing::LabelStock> customStock(const SettingsStore& store);
void keepCustomStock(SettingsStore& store, const std::vector<printing::LabelStock>& sheets);

// Applies a preset straight to a record, without the dialog: the page size and the
// preset's fields. `roll` is the roll's label (in inches when the record's INCHES says so)
// and count, used by the roll's preset only.
void applyPreset(SettingsRecord& record, const Preset& preset, const RollLabel& roll = {});

// The record as the settings dialog leaves it when it is shown over `store` and `loaded`
// (the record start-up loaded), "Apply settings" is pressed with `preset`, and the dialog
// is closed; the store is not written. `roll`, when given, is the roll's label size in
// centimetres and its count, in place of those the dialog would show.
SettingsRecord recordWithPreset(const SettingsStore& store, const SettingsRecord& loaded,
                                const Preset& preset, const QStringList& printers,
                                const std::optional<RollLabel>& roll = std::nullopt,
                                const QLocale& locale = QLocale());

} // namespace settings

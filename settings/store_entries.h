#pragma once
// The catalogue of the settings store: every entry the program reads or writes that is not
// a field of the settings record (those are the rows of kSettingsFields), with its default
// and, for numbers, its range. Code names an entry by its row here, never by its text, so
// each key is spelled exactly once in the program. Adding an entry means adding a row.

#include "platform/product.h"
#include "symbology/gs1.h"

#include <QString>
#include <QStringList>

class SettingsStore;

namespace settings {

// Where a folder entry's default lies.
enum class DefaultFolder {
    None,     // the default is the text itself
    UserData, // the program's data folder in the user's local application data + "/" + text
    Pictures, // the user's Pictures folder (the home folder when there is none)
    Documents // the user's Documents folder (the home folder when there is none)
};

struct StoreEntry {
    const char* key;
    const char* defaultText = "";
    DefaultFolder folder = DefaultFolder::None;
    int lo = 0; // range of whole-number entries (lo == hi: no range)
    int hi = 0;
};

namespace entries {
// clang-format off
// The main window: remembered symbology ("1" to "8"), title and comment.
inline constexpr StoreEntry kSymbology{"TYC", "2"};
inline constexpr StoreEntry kTitle{"TIT"};
inline constexpr StoreEntry kComment{"COM"};
// Barcode documents: the last folder.
inline constexpr StoreEntry kDocumentFolder{"CHEX", "Examples", DefaultFolder::UserData};
// Image export: last folder, format and resolution.
inline constexpr StoreEntry kImageFolder{"CHIM", "", DefaultFolder::Pictures};
inline constexpr StoreEntry kImageFormat{"FIM", "png"};
inline constexpr StoreEntry kImageDpi{"RESI", "96", DefaultFolder::None, 50, 800};
// Label sheet presets: the last paper format and preset applied.
inline constexpr StoreEntry kPaperFormat{"FRMT"};
inline constexpr StoreEntry kPreset{"PLA"};
// Label stock: the product printed on (the record's PLANCHE), and the custom sheets the
// user kept (a JSON array of products).
inline constexpr StoreEntry kStock{"STK"};
inline constexpr StoreEntry kCustomStock{"STKC"};
// A sheet partly used: the first free label and the stock it was chosen for ("N ID"; no ID
// for the computed grid), offered again for the next print on that stock.
inline constexpr StoreEntry kFirstLabel{"FLAB"};
// Every label's outline drawn on preview and print ("1"), to check a layout on plain paper.
inline constexpr StoreEntry kOutlines{"OUTL", "0"};
// How the content of labels on stock is turned: "auto" (by 90 degrees when the symbol fits
// only turned), "0", "90", "180" or "270" degrees clockwise.
inline constexpr StoreEntry kContentTurn{"TURN", "auto"};
// The resolution of the printer PDF files are made for, in dots per inch, "0" for any: every
// module and bar then lies on that printer's dots.
inline constexpr StoreEntry kPdfDpi{"PDPI", "0", DefaultFolder::None, 0, 2400};
// Settings backup files: the last folder.
inline constexpr StoreEntry kBackupFolder{"CHRE", "", DefaultFolder::Documents};
// Data sheet files and imported workbooks: the last folders.
inline constexpr StoreEntry kSheetFolder{"CHTB", "DataSheet", DefaultFolder::UserData};
inline constexpr StoreEntry kImportFolder{"CHFE", "DataSheet", DefaultFolder::UserData};
// The earlier form of the row spacing (half of today's value), migrated at start-up.
inline constexpr StoreEntry kOldRowSpacing{"ESPV"};
// Update check: the site releases are fetched from (https: only; the maker's site when
// missing), the public key that replaces the built-in one (32 bytes in base64), and a PEM
// file of certificate authorities trusted besides the system's.
inline constexpr StoreEntry kUpdateUrl{"UPDATE_URL", product::kSite};
inline constexpr StoreEntry kUpdateKey{"UPDATE_KEY"};
inline constexpr StoreEntry kUpdateCa{"UPDATE_CA"};
// The domain a GS1 Digital Link QR Code points to (the settings dialog's Printing tab).
inline constexpr StoreEntry kLinkDomain{"DLDOM", symbology::gs1::kDefaultLinkDomain};
// clang-format on
} // namespace entries

// Printer calibration: one entry a printer, "CAL_" and its name, holding "DX DY SX SY" (the
// offsets in millimetres and the scales the printer's pages are corrected by).
QString calibrationKey(const QString& printer);

// The code history: slots "1" (most recent) to "100".
inline constexpr int kHistorySlots = 100;
QString historyKey(int slot);

// Every row above, for listings and checks.
const QList<const StoreEntry*>& otherEntries();

// The entry's text, or its default when it is missing (a folder default resolved to the
// folder).
QString read(const SettingsStore& store, const StoreEntry& entry);
// A whole-number entry: its value clamped into its range; the default when it is missing
// or is not a whole number.
int readWhole(const SettingsStore& store, const StoreEntry& entry);
// The default alone.
QString defaultText(const StoreEntry& entry);

void write(SettingsStore& store, const StoreEntry& entry, const QString& text);

// The key of every entry the program may write: the record's fields, the rows above and
// the history slots (the calibrations of printers are named by the printers).
QStringList allKeys();

} // namespace settings

#pragma once
// The code series generator's rules: numbered codes for a new sheet, numbered (or fixed)
// titles and comments for the rows already there. Each code or text is the prefix, a
// number padded with zeros to the width of the From text, and the suffix.

#include "datasheet/row.h"

#include <QString>
#include <QStringView>

#include <vector>

namespace datasheet {

class DataSheet;

namespace series {

// Messages of the generator.
inline constexpr const char* kToBelowFrom = "Value 'To' must be greater than value 'From'";
inline constexpr const char* kCodesFirst = "Please generate the codes first";
inline constexpr const char* kDeleteAllRows = "Do you want to delete all rows? ";

// The window's text boxes and choices, as texts.
struct Inputs {
    QString type;   // the type list's text, "" when nothing is chosen
    QString copies; // the number of barcodes per row, in decimal digits
    QString prefix;
    QString from;
    QString to;
    QString suffix;
};

// Longest texts the boxes take, and the copies' range.
inline constexpr int kMaxAffixLength = 20;
inline constexpr int kMaxBoundLength = 9;
inline constexpr int kMinCopies = 1;
inline constexpr int kMaxCopies = 9999;

// The number a From or To text stands for: its leading number, to the nearest integer.
int boundNumber(QStringView text);

// Digits at the very start of the From text: "0005" gives 4, "12" gives 2, "" gives 0.
int numberWidth(QStringView from);

// `n` in decimal digits, with zeros in front up to `width` characters; never cut.
QString CompleteZerosAGauche(qint64 n, int width);

enum class Outcome {
    Generated,
    Nothing, // To is 0 or empty: Generate Codes does nothing and says nothing
    ToBelowFrom,
    NoRows,  // titles or comments asked for an empty sheet
    TooMany, // more codes than a sheet holds
};

// The message for an outcome, "" for Generated and Nothing.
QString message(Outcome outcome);

// Whether Generate Codes can make rows from `in`, before anything is asked or removed.
Outcome checkCodes(const Inputs& in);

// The rows Generate Codes makes from `in` (which checkCodes accepted): one per number from
// From to To, with the type, the code and the copies; title and comment hold no value.
std::vector<Row> codeRows(const Inputs& in);

// Generate Titles (`column` Titre) or Generate Comment (`column` Commentaire) on `sheet`.
Outcome numberRows(DataSheet& sheet, Column column, const Inputs& in);

} // namespace series
} // namespace datasheet

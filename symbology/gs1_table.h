#pragma once
// The table of GS1 application identifiers: each AI's data format, whether its length is
// predefined, and its part in a GS1 Digital Link. Used by the GS1 module alone.

#include <QStringView>

#include <array>
#include <cstdint>

namespace symbology::gs1::table {

// Which characters a part of an element's data may hold: digits, the 82 characters of GS1
// character set 82, or the 39 of character set 39.
enum class Set : std::uint8_t { N, X, Y };

// What a part's content must be besides its characters.
enum class Rule : std::uint8_t {
    None,
    CheckDigit, // the last digit is the GS1 modulo-10 check digit of the others
    Date,       // YYMMDD
    DateDay00,  // YYMMDD, where day 00 stands for the whole month
    DateHour,   // YYMMDDHH
    HourMinute, // HHMM
    MinSec      // MM or MMSS, or nothing
};

struct Part {
    Set set;
    std::uint8_t min;
    std::uint8_t max;
    Rule rule = Rule::None;
    bool optional = false; // a last part that may be left out
};

struct Ai {
    const char* first; // the AI, or the first of a run that shares one format ("3100")
    const char* last;  // the last of the run ("3105"); the same as `first` for one AI
    bool predefined;   // its length is predefined: no separator follows it
    const char* title;
    std::array<Part, 3> parts;
    int partCount;
    // A GS1 Digital Link primary key: its qualifiers in path order ("" for none); nullptr
    // for an AI that is no key.
    const char* linkQualifiers = nullptr;
};

// The row of `ai`, or none.
const Ai* find(QStringView ai);

// The length of the AI that starts `digits` when no AI of the table does: that of the
// table's AIs with the same first two digits, else two.
int unknownLength(QStringView digits);

} // namespace symbology::gs1::table

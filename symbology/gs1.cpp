/*
 * Reads GS1 data into a list of elements checked against the AI table. The data is typed either as
 * application identifiers in parentheses followed by their data, or as identifiers and data run
 * together with a separator ending each field. parse picks the form from the first non-space
 * character and fills one Data. Each element goes through take, which runs valueFault and
 * ruleFault and refuses a repeated identifier with other data. The first refusal sets the error
 * and stops the parse. linearData turns a valid result into the string a GS1-128 carries, and
 * readableLine and json format an element list for display.
 */
#include "symbology/gs1.h"

#include "symbology/gs1_table.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace symbology::gs1 {

namespace {

using namespace table;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// GS1 character set 82: the printable ASCII characters but space, "#", "$", "@", "[", "\",
// "]", "^", "`", "{", "|", "}" and "~".
bool inSet82(QChar c) {
    const char16_t u = c.unicode();
    // Below 0x21 drops space and controls; above 0x7a drops "{", "|", "}", "~" and everything
    // beyond ASCII, so the switch only has to remove the remaining excluded characters.
    if (u < 0x21 || u > 0x7a)
        return false;
    switch (u) {
    case '#':
    case '$':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '`':
        return false;
    default:
        return true;
    }
}

// GS1 character set 39: digits, capitals, "#", "-" and "/".
bool inSet39(QChar c) {
    return isDigit(c) || (c >= u'A' && c <= u'Z') || c == u'#' || c == u'-' || c == u'/';
}

// Maps the character set of a table part to its test; a value outside the three sets is refused.
bool inSet(Set set, QChar c) {
    switch (set) {
    case Set::N:
        return isDigit(c);
    case Set::X:
        return inSet82(c);
    case Set::Y:
        return inSet39(c);
    }
    return false;
}

QString named(QStringView ai) {
    // Writes an AI as messages and the readable line show it: "01" becomes "(01)".
    return QLatin1Char('(') + ai.toString() + QLatin1Char(')');
}

// A character as a message shows it: quoted, or by its code when it cannot be seen.
QString shown(QChar c) {
    if (c.unicode() == kSeparator)
        return QStringLiteral("the separator %1").arg(c);
    // Spaces, controls and unprintable characters are named by code point in four upper-case hex
    // digits: a tab gives "the character U+0009".
    if (c.unicode() <= 0x20 || c.unicode() == 0x7f || !c.isPrint())
        return QStringLiteral("the character U+%1")
            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return QStringLiteral("\"%1\"").arg(c);
}

int digitAt(QStringView s, qsizetype i) {
    // Gives a meaningful value only for a digit character.
    return s[i].unicode() - u'0';
}

// The GS1 modulo-10 check digit of `digits` (weights 3 and 1 from the right).
int checkDigit(QStringView digits) {
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i)
        sum += digitAt(digits, digits.size() - 1 - i) * (i % 2 == 0 ? 3 : 1);
    return (10 - sum % 10) % 10;
}

int twoDigits(QStringView s, qsizetype at) {
    return digitAt(s, at) * 10 + digitAt(s, at + 1);
}

// Why the digits `s` (YYMMDD) are no date, or "".
QString dateFault(QStringView s, bool day00) {
    const int yy = twoDigits(s, 0);
    const int mm = twoDigits(s, 2);
    const int dd = twoDigits(s, 4);
    if (mm < 1 || mm > 12)
        return QStringLiteral("there is no month %1").arg(s.mid(2, 2));
    // Day 00 is accepted only for Rule::DateDay00 parts.
    if (dd == 0)
        return day00 ? QString() : QStringLiteral("there is no day 00");
    // The century comes from a window around today's year; every year divisible by four in
    // it is a leap year (2000 was one).
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only month and day are checked; the year only decides February. Example: "240230" has yy 24,
    // divisible by four, so February allows 29 days and day 30 is refused.
    const int days = mm == 2 && yy % 4 != 0 ? 28 : kDays[mm - 1];
    if (dd > days)
        return QStringLiteral("month %1 has no day %2").arg(s.mid(2, 2), s.mid(4, 2));
    return {};
}

// Why the part `s` breaks `rule`, or "".
QString ruleFault(Rule rule, QStringView s) {
    switch (rule) {
    case Rule::None:
        return {};
    case Rule::CheckDigit: {
        // The last digit of the part is its check digit; only the digits before it are weighed.
        const int expected = checkDigit(s.chopped(1));
        const int got = digitAt(s, s.size() - 1);
        if (expected == got)
            return {};
        return QStringLiteral("the check digit should be %1, not %2").arg(expected).arg(got);
    }
    case Rule::Date:
    case Rule::DateDay00:
        if (const QString fault = dateFault(s, rule == Rule::DateDay00); !fault.isEmpty())
            return QStringLiteral("%1 is not a date (YYMMDD): %2").arg(s, fault);
        return {};
    case Rule::DateHour: {
        // The first six digits must be a date with a real day, and the two after them an hour from
        // 00 to 23.
        QString fault = dateFault(s.left(6), false);
        if (fault.isEmpty() && twoDigits(s, 6) > 23)
            fault = QStringLiteral("there is no hour %1").arg(s.mid(6, 2));
        if (!fault.isEmpty())
            return QStringLiteral("%1 is not a date and hour (YYMMDDHH): %2").arg(s, fault);
        return {};
    }
    case Rule::HourMinute:
        // An empty part has nothing to check and passes; with two digits only the hour is checked,
        // with four the minute too.
        if (s.isEmpty())
            return {};
        if (twoDigits(s, 0) > 23)
            return QStringLiteral("there is no hour %1").arg(s.left(2));
        if (s.size() == 4 && twoDigits(s, 2) > 59)
            return QStringLiteral("there is no minute %1").arg(s.mid(2, 2));
        return {};
    case Rule::MinSec:
        // Odd lengths are refused first so the two-digit reads below never run past the end.
        if (s.size() % 2 != 0)
            return QStringLiteral("the minutes and seconds after the hour take 2 or 4 digits, "
                                  "not %1")
                .arg(s.size());
        if (s.size() >= 2 && twoDigits(s, 0) > 59)
            return QStringLiteral("there is no minute %1").arg(s.left(2));
        if (s.size() == 4 && twoDigits(s, 2) > 59)
            return QStringLiteral("there is no second %1").arg(s.mid(2, 2));
        return {};
    }
    return {};
}

// Why `value` is no data of `row`, or "".
QString valueFault(const Ai& row, QStringView value) {
    int least = 0;
    int most = 0;
    bool digits = true;
    // least adds the minimum of each required part and most the maximum of every part; the
    // messages say digits only when all parts are numeric.
    for (int p = 0; p < row.partCount; ++p) {
        const Part& part = row.parts[size_t(p)];
        least += part.optional ? 0 : part.min;
        most += part.max;
        digits = digits && part.set == Set::N;
    }
    const QString unit = digits ? QStringLiteral("digits") : QStringLiteral("characters");
    const int length = int(value.size());
    if (length == 0)
        return QStringLiteral("the data is missing");
    // Equal bounds mean one fixed length, reported as such rather than as a range.
    if (least == most && length != least)
        return QStringLiteral("needs %1 %2, not %3").arg(least).arg(unit).arg(length);
    if (length < least)
        return QStringLiteral("needs at least %1 %2, not %3").arg(least).arg(unit).arg(length);
    if (length > most)
        return QStringLiteral("takes at most %1 %2, not %3").arg(most).arg(unit).arg(length);
    // Every part but the last has its length; the last takes the rest.
    qsizetype at = 0;
    for (int p = 0; p < row.partCount; ++p) {
        const Part& part = row.parts[size_t(p)];
        const qsizetype rest = value.size() - at;
        // Each part but the last takes up to its maximum of what is left; the last takes all the
        // rest, whose total length was bounded above.
        const qsizetype size = p + 1 == row.partCount ? rest : std::min<qsizetype>(part.max, rest);
        // An optional part with nothing left ends the check, so later parts are not examined.
        if (size == 0 && part.optional)
            break;
        // Example: parts of 6 to 6 and an optional last of 2 to 4 give least 6 and most 10; a
        // value of 7 passes the length checks, the first piece takes 6, the last gets 1, below its
        // minimum of 2, and is refused.
        if (size < part.min) {
            // Only an optional last part of a fixed length can be cut short here.
            return QStringLiteral("needs %1 or %2 %3, not %4")
                .arg(least)
                .arg(most)
                .arg(unit)
                .arg(length);
        }
        const QStringView piece = value.mid(at, size);
        for (const QChar c : piece) {
            if (inSet(part.set, c))
                continue;
            // The message for a refused character depends on the part's set: digits, set 39 or set
            // 82.
            if (part.set == Set::N)
                return QStringLiteral("%1 is not a digit").arg(shown(c));
            if (part.set == Set::Y)
                return QStringLiteral("%1 is not allowed here (digits, capitals, \"#\", \"-\" "
                                      "and \"/\" only)")
                    .arg(shown(c));
            return QStringLiteral("%1 is not allowed in GS1 data").arg(shown(c));
        }
        // Rules run only after every character of the piece is in its set, so a rule that reads
        // digits sees only allowed characters.
        if (const QString fault = ruleFault(part.rule, piece); !fault.isEmpty())
            return fault;
        at += size;
    }
    return {};
}

QString unknownAi(QStringView ai) {
    return QStringLiteral("%1: unknown application identifier").arg(named(ai));
}

// Checks `element` and appends it to `data`; false, with the data's error set, when it is
// refused.
bool take(Data& data, const Ai& row, const QString& ai, const QString& value) {
    // The value is checked before the duplicate test, so a bad value reports its own fault first.
    if (const QString fault = valueFault(row, value); !fault.isEmpty()) {
        data.error = named(ai) + QStringLiteral(": ") + fault;
        return false;
    }
    // An AI may appear again only with identical data, and such a repeat is still appended.
    for (const Element& e : data.elements) {
        if (e.ai == ai && e.value != value) {
            data.error = QStringLiteral("%1: given twice, with different data").arg(named(ai));
            return false;
        }
    }
    data.elements.push_back({ai, value});
    return true;
}

void parseBracketed(QStringView code, Data& data) {
    qsizetype i = 0;
    // Spaces before an identifier and after its closing parenthesis are skipped; spaces ending a
    // value are dropped below.
    const auto skipSpaces = [&] {
        while (i < code.size() && code[i] == u' ')
            ++i;
    };
    skipSpaces();
    while (i < code.size()) {
        if (code[i] != u'(') {
            data.error = QStringLiteral("%1 stands where an application identifier in "
                                        "parentheses should begin")
                             .arg(shown(code[i]));
            return;
        }
        const qsizetype close = code.indexOf(u')', i + 1);
        const qsizetype next = code.indexOf(u'(', i + 1);
        // A "(" before the next ")" means this identifier was never closed; the message shows the
        // text from here up to that "(" or the end.
        if (close < 0 || (next >= 0 && next < close)) {
            data.error = QStringLiteral("%1: the closing parenthesis is missing")
                             .arg(code.mid(i, (next < 0 ? code.size() : next) - i).trimmed());
            return;
        }
        const QString ai = code.mid(i + 1, close - i - 1).toString();
        // An identifier must be 2 to 4 digits and listed in the table.
        bool digits = ai.size() >= 2 && ai.size() <= 4;
        for (const QChar c : ai)
            digits = digits && isDigit(c);
        if (!digits) {
            data.error =
                QStringLiteral("%1: an application identifier is 2 to 4 digits").arg(named(ai));
            return;
        }
        const Ai* row = find(ai);
        if (!row) {
            data.error = unknownAi(ai);
            return;
        }
        // The value runs to the next "(" that is not written "\(".
        QString value;
        i = close + 1;
        skipSpaces();
        while (i < code.size() && code[i] != u'(') {
            // Example: "(10)AB\(C" gives the value "AB(C"; the backslash is dropped only before
            // "(", so any other backslash stays in the value.
            if (code[i] == u'\\' && i + 1 < code.size() && code[i + 1] == u'(')
                ++i;
            value += code[i];
            ++i;
        }
        while (value.endsWith(u' '))
            value.chop(1);
        if (!take(data, *row, ai, value))
            return;
    }
    // Input of nothing but spaces reaches here with no elements.
    if (data.elements.empty())
        data.error = QStringLiteral("there is no GS1 data");
}

void parseSeparated(QStringView code, Data& data) {
    qsizetype i = 0;
    while (i < code.size()) {
        // A separator can only end a value, so one here stands either at the start or right after
        // another separator.
        if (code[i].unicode() == kSeparator) {
            data.error =
                i == 0
                    ? QStringLiteral("the data starts with the separator %1: an "
                                     "application identifier comes first")
                          .arg(QChar(kSeparator))
                    : QStringLiteral("two separators %1 follow each other").arg(QChar(kSeparator));
            return;
        }
        // The table is free of prefixes: at most one of the AI's lengths matches.
        const Ai* row = nullptr;
        qsizetype length = 0;
        // Tries the first 2, 3 and 4 characters in turn, stopping at the first non-digit or the
        // first identifier the table knows.
        for (qsizetype n = 2; n <= 4 && !row && i + n <= code.size(); ++n) {
            bool digits = true;
            for (qsizetype k = i; k < i + n; ++k)
                digits = digits && isDigit(code[k]);
            if (!digits)
                break;
            row = find(code.mid(i, n));
            length = n;
        }
        if (!row) {
            // For the message, up to four leading digits are counted: fewer than two means the
            // text does not start like an identifier; otherwise the digits are cut to the count
            // table::unknownLength gives.
            qsizetype digits = 0;
            while (i + digits < code.size() && digits < 4 && isDigit(code[i + digits]))
                ++digits;
            if (digits < 2) {
                data.error =
                    QStringLiteral("%1 stands where an application identifier (digits) should "
                                   "begin; write each one in parentheses, or its digits first")
                        .arg(shown(code[i + digits]));
                return;
            }
            const QStringView digitsSeen = code.mid(i, digits);
            data.error = unknownAi(
                digitsSeen.left(std::min<qsizetype>(table::unknownLength(digitsSeen), digits)));
            return;
        }
        const QString ai = code.mid(i, length).toString();
        i += length;
        qsizetype end = code.indexOf(QChar(kSeparator), i);
        if (end < 0)
            end = code.size();
        // A predefined-length identifier needs no separator: its value stops after the first
        // part's maximum, and the next identifier may follow directly.
        if (row->predefined)
            end = std::min<qsizetype>(end, i + row->parts[0].max);
        const QString value = code.mid(i, end - i).toString();
        if (!take(data, *row, ai, value))
            return;
        i = end;
        // A separator ending the value is consumed; one as the very last character is refused
        // because no field follows it.
        if (i < code.size() && code[i].unicode() == kSeparator) {
            ++i;
            if (i == code.size()) {
                data.error =
                    QStringLiteral("the data ends with the separator %1").arg(QChar(kSeparator));
                return;
            }
        }
    }
    if (data.elements.empty())
        data.error = QStringLiteral("there is no GS1 data");
}

// A URI's path segment or query value: everything but the unreserved characters
// percent-encoded.

QString jsonText(const QString& text) {
    // Wraps text in double quotes with a backslash before each quote and backslash; every other
    // character is copied as it is.
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += c;
    }
    return out + u'"';
}

} // namespace

Data parse(QStringView code) {
    Data data;
    qsizetype start = 0;
    while (start < code.size() && code[start] == u' ')
        ++start;
    // The form is chosen by the first non-space character, "(" meaning bracketed; parseBracketed
    // skips the leading spaces itself, while the separated parser gets the code unchanged.
    data.bracketed = start < code.size() && code[start] == u'(';
    if (data.bracketed)
        parseBracketed(code, data);
    else
        parseSeparated(code, data);
    // On error the elements found so far are dropped, so callers see a full list or none.
    if (!data.ok())
        data.elements.clear();
    return data;
}

QString title(QStringView ai) {
    const Ai* row = find(ai);
    // Titles are stored as UTF-8; an unknown AI gives an empty title.
    return row ? QString::fromUtf8(row->title) : QString();
}

bool predefinedLength(QStringView ai) {
    const Ai* row = find(ai);
    return row && row->predefined;
}

QString barData(const std::vector<Element>& elements) {
    QString out;
    for (std::size_t k = 0; k < elements.size(); ++k) {
        // Each element is its AI digits followed by its value; a separator follows each element
        // whose AI length is not predefined, except the last, which the end of the data closes.
        out += elements[k].ai + elements[k].value;
        if (k + 1 < elements.size() && !predefinedLength(elements[k].ai))
            out += QChar(kSeparator);
    }
    return out;
}

LinearData linearData(QStringView code) {
    LinearData out;
    const Data data = parse(code);
    if (!data.ok()) {
        out.error = data.error;
        return out;
    }
    // Separated input is carried exactly as typed; bracketed input is rebuilt from its elements.
    // More than kMaxLinearData characters is refused with the data emptied.
    out.data = data.bracketed ? barData(data.elements) : code.toString();
    if (out.data.size() > kMaxLinearData) {
        out.error = QStringLiteral("A GS1-128 carries at most %1 characters of data; this data "
                                   "has %2")
                        .arg(kMaxLinearData)
                        .arg(out.data.size());
        out.data.clear();
    }
    return out;
}

QString readableLine(const std::vector<Element>& elements) {
    QStringList parts;
    // Each element shows as its AI in parentheses, a space and its value, with elements joined by
    // single spaces.
    for (const Element& e : elements)
        parts << named(e.ai) + QLatin1Char(' ') + e.value;
    return parts.join(QLatin1Char(' '));
}

QString json(const std::vector<Element>& elements) {
    QStringList items;
    for (const Element& e : elements)
        items << QStringLiteral("{\"ai\":%1,\"name\":%2,\"value\":%3}")
                     .arg(jsonText(e.ai), jsonText(title(e.ai)), jsonText(e.value));
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

} // namespace symbology::gs1

#include "symbology/gs1.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace symbology::gs1 {

namespace {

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

constexpr Part N(int n, Rule r = Rule::None) {
    return {Set::N, std::uint8_t(n), std::uint8_t(n), r};
}
constexpr Part Nv(int max, int min = 1) {
    return {Set::N, std::uint8_t(min), std::uint8_t(max)};
}
constexpr Part X(int n) {
    return {Set::X, std::uint8_t(n), std::uint8_t(n)};
}
constexpr Part Xv(int max, int min = 1) {
    return {Set::X, std::uint8_t(min), std::uint8_t(max)};
}
constexpr Part optional(Part p) {
    p.optional = true;
    return p;
}

constexpr Ai one(const char* ai, bool predefined, const char* title, Part p,
                 const char* link = nullptr) {
    return {ai, ai, predefined, title, {p, {}, {}}, 1, link};
}
constexpr Ai one(const char* ai, bool predefined, const char* title, Part p, Part q,
                 const char* link = nullptr) {
    return {ai, ai, predefined, title, {p, q, {}}, 2, link};
}
constexpr Ai run(const char* first, const char* last, bool predefined, const char* title, Part p) {
    return {first, last, predefined, title, {p, {}, {}}, 1, nullptr};
}
constexpr Ai run(const char* first, const char* last, bool predefined, const char* title, Part p,
                 Part q) {
    return {first, last, predefined, title, {p, q, {}}, 2, nullptr};
}

constexpr bool kFixed = true; // predefined length
constexpr bool kFree = false; // a separator follows unless it is last

// The application identifiers of the GS1 General Specifications (section 3.2, the AI
// table; the predefined lengths of figure 5.10.1-2; the Digital Link keys and qualifiers
// of the GS1 Digital Link standard), each with the format of its data: "N13 + X..17" is
// thirteen digits, then up to seventeen characters of set 82 or none ("[X..17]"). An AI range
// shares one format; the last digit of 310n to 369n and 390n to 395n places the decimal point.
// clang-format off
const Ai kAis[] = {
    one("00", kFixed, "SSCC", N(18, Rule::CheckDigit), ""),
    one("01", kFixed, "GTIN", N(14, Rule::CheckDigit), "22,10,21,235"),
    one("02", kFixed, "CONTENT", N(14, Rule::CheckDigit)),
    one("10", kFree, "BATCH/LOT", Xv(20)),
    one("11", kFixed, "PROD DATE", N(6, Rule::DateDay00)),
    one("12", kFixed, "DUE DATE", N(6, Rule::DateDay00)),
    one("13", kFixed, "PACK DATE", N(6, Rule::DateDay00)),
    one("15", kFixed, "BEST BEFORE or BEST BY", N(6, Rule::DateDay00)),
    one("16", kFixed, "SELL BY", N(6, Rule::DateDay00)),
    one("17", kFixed, "USE BY or EXPIRY", N(6, Rule::DateDay00)),
    one("20", kFixed, "VARIANT", N(2)),
    one("21", kFree, "SERIAL", Xv(20)),
    one("22", kFree, "CPV", Xv(20)),
    one("235", kFree, "TPX", Xv(28)),
    one("240", kFree, "ADDITIONAL ID", Xv(30)),
    one("241", kFree, "CUST. PART No.", Xv(30)),
    one("242", kFree, "MTO VARIANT", Nv(6)),
    one("243", kFree, "PCN", Xv(20)),
    one("250", kFree, "SECONDARY SERIAL", Xv(30)),
    one("251", kFree, "REF. TO SOURCE", Xv(30)),
    one("253", kFree, "GDTI", N(13, Rule::CheckDigit), optional(Xv(17)), ""),
    one("254", kFree, "GLN EXTENSION COMPONENT", Xv(20)),
    one("255", kFree, "GCN", N(13, Rule::CheckDigit), optional(Nv(12)), ""),
    one("30", kFree, "VAR. COUNT", Nv(8)),
    run("3100", "3105", kFixed, "NET WEIGHT (kg)", N(6)),
    run("3110", "3115", kFixed, "LENGTH (m)", N(6)),
    run("3120", "3125", kFixed, "WIDTH (m)", N(6)),
    run("3130", "3135", kFixed, "HEIGHT (m)", N(6)),
    run("3140", "3145", kFixed, "AREA (m²)", N(6)),
    run("3150", "3155", kFixed, "NET VOLUME (l)", N(6)),
    run("3160", "3165", kFixed, "NET VOLUME (m³)", N(6)),
    run("3200", "3205", kFixed, "NET WEIGHT (lb)", N(6)),
    run("3210", "3215", kFixed, "LENGTH (in)", N(6)),
    run("3220", "3225", kFixed, "LENGTH (ft)", N(6)),
    run("3230", "3235", kFixed, "LENGTH (yd)", N(6)),
    run("3240", "3245", kFixed, "WIDTH (in)", N(6)),
    run("3250", "3255", kFixed, "WIDTH (ft)", N(6)),
    run("3260", "3265", kFixed, "WIDTH (yd)", N(6)),
    run("3270", "3275", kFixed, "HEIGHT (in)", N(6)),
    run("3280", "3285", kFixed, "HEIGHT (ft)", N(6)),
    run("3290", "3295", kFixed, "HEIGHT (yd)", N(6)),
    run("3300", "3305", kFixed, "GROSS WEIGHT (kg)", N(6)),
    run("3310", "3315", kFixed, "LENGTH (m), log", N(6)),
    run("3320", "3325", kFixed, "WIDTH (m), log", N(6)),
    run("3330", "3335", kFixed, "HEIGHT (m), log", N(6)),
    run("3340", "3345", kFixed, "AREA (m²), log", N(6)),
    run("3350", "3355", kFixed, "VOLUME (l), log", N(6)),
    run("3360", "3365", kFixed, "VOLUME (m³), log", N(6)),
    run("3370", "3375", kFixed, "KG PER m²", N(6)),
    run("3400", "3405", kFixed, "GROSS WEIGHT (lb)", N(6)),
    run("3410", "3415", kFixed, "LENGTH (in), log", N(6)),
    run("3420", "3425", kFixed, "LENGTH (ft), log", N(6)),
    run("3430", "3435", kFixed, "LENGTH (yd), log", N(6)),
    run("3440", "3445", kFixed, "WIDTH (in), log", N(6)),
    run("3450", "3455", kFixed, "WIDTH (ft), log", N(6)),
    run("3460", "3465", kFixed, "WIDTH (yd), log", N(6)),
    run("3470", "3475", kFixed, "HEIGHT (in), log", N(6)),
    run("3480", "3485", kFixed, "HEIGHT (ft), log", N(6)),
    run("3490", "3495", kFixed, "HEIGHT (yd), log", N(6)),
    run("3500", "3505", kFixed, "AREA (in²)", N(6)),
    run("3510", "3515", kFixed, "AREA (ft²)", N(6)),
    run("3520", "3525", kFixed, "AREA (yd²)", N(6)),
    run("3530", "3535", kFixed, "AREA (in²), log", N(6)),
    run("3540", "3545", kFixed, "AREA (ft²), log", N(6)),
    run("3550", "3555", kFixed, "AREA (yd²), log", N(6)),
    run("3560", "3565", kFixed, "NET WEIGHT (t oz)", N(6)),
    run("3570", "3575", kFixed, "NET VOLUME (oz)", N(6)),
    run("3600", "3605", kFixed, "NET VOLUME (qt)", N(6)),
    run("3610", "3615", kFixed, "NET VOLUME (gal.)", N(6)),
    run("3620", "3625", kFixed, "VOLUME (qt), log", N(6)),
    run("3630", "3635", kFixed, "VOLUME (gal.), log", N(6)),
    run("3640", "3645", kFixed, "VOLUME (in³)", N(6)),
    run("3650", "3655", kFixed, "VOLUME (ft³)", N(6)),
    run("3660", "3665", kFixed, "VOLUME (yd³)", N(6)),
    run("3670", "3675", kFixed, "VOLUME (in³), log", N(6)),
    run("3680", "3685", kFixed, "VOLUME (ft³), log", N(6)),
    run("3690", "3695", kFixed, "VOLUME (yd³), log", N(6)),
    one("37", kFree, "COUNT", Nv(8)),
    run("3900", "3909", kFree, "AMOUNT", Nv(15)),
    run("3910", "3919", kFree, "AMOUNT", N(3), Nv(15)),
    run("3920", "3929", kFree, "PRICE", Nv(15)),
    run("3930", "3939", kFree, "PRICE", N(3), Nv(15)),
    run("3940", "3943", kFree, "PRCNT OFF", N(4)),
    run("3950", "3955", kFree, "PRICE/UoM", N(6)),
    one("400", kFree, "ORDER NUMBER", Xv(30)),
    one("401", kFree, "GINC", Xv(30), ""),
    one("402", kFree, "GSIN", N(17, Rule::CheckDigit), ""),
    one("403", kFree, "ROUTE", Xv(30)),
    one("410", kFixed, "SHIP TO LOC", N(13, Rule::CheckDigit)),
    one("411", kFixed, "BILL TO", N(13, Rule::CheckDigit)),
    one("412", kFixed, "PURCHASE FROM", N(13, Rule::CheckDigit)),
    one("413", kFixed, "SHIP FOR LOC", N(13, Rule::CheckDigit)),
    one("414", kFixed, "LOC No.", N(13, Rule::CheckDigit), "254,7040"),
    one("415", kFixed, "PAY TO", N(13, Rule::CheckDigit), "8020"),
    one("416", kFixed, "PROD/SERV LOC", N(13, Rule::CheckDigit)),
    one("417", kFixed, "PARTY", N(13, Rule::CheckDigit), "7040"),
    one("420", kFree, "SHIP TO POST", Xv(20)),
    one("421", kFree, "SHIP TO POST", N(3), Xv(9)),
    one("422", kFree, "ORIGIN", N(3)),
    one("423", kFree, "COUNTRY - INITIAL PROCESS", Nv(15, 3)),
    one("424", kFree, "COUNTRY - PROCESS", N(3)),
    one("425", kFree, "COUNTRY - DISASSEMBLY", Nv(15, 3)),
    one("426", kFree, "COUNTRY - FULL PROCESS", N(3)),
    one("427", kFree, "ORIGIN SUBDIVISION", Xv(3)),
    one("4300", kFree, "SHIP TO COMP", Xv(35)),
    one("4301", kFree, "SHIP TO NAME", Xv(35)),
    one("4302", kFree, "SHIP TO ADD1", Xv(70)),
    one("4303", kFree, "SHIP TO ADD2", Xv(70)),
    one("4304", kFree, "SHIP TO SUB", Xv(70)),
    one("4305", kFree, "SHIP TO LOC", Xv(70)),
    one("4306", kFree, "SHIP TO REG", Xv(70)),
    one("4307", kFree, "SHIP TO COUNTRY", X(2)),
    one("4308", kFree, "SHIP TO PHONE", Xv(30)),
    one("4309", kFree, "SHIP TO GEO", N(20)),
    one("4310", kFree, "RTN TO COMP", Xv(35)),
    one("4311", kFree, "RTN TO NAME", Xv(35)),
    one("4312", kFree, "RTN TO ADD1", Xv(70)),
    one("4313", kFree, "RTN TO ADD2", Xv(70)),
    one("4314", kFree, "RTN TO SUB", Xv(70)),
    one("4315", kFree, "RTN TO LOC", Xv(70)),
    one("4316", kFree, "RTN TO REG", Xv(70)),
    one("4317", kFree, "RTN TO COUNTRY", X(2)),
    one("4318", kFree, "RTN TO POST", Xv(20)),
    one("4319", kFree, "RTN TO PHONE", Xv(30)),
    one("4320", kFree, "SRV DESCRIPTION", Xv(35)),
    one("4321", kFree, "DANGEROUS GOODS", N(1)),
    one("4322", kFree, "AUTH TO LEAVE", N(1)),
    one("4323", kFree, "SIG REQUIRED", N(1)),
    one("4324", kFree, "NOT BEF DEL DT", N(6, Rule::DateDay00), N(4, Rule::HourMinute)),
    one("4325", kFree, "NOT AFT DEL DT", N(6, Rule::DateDay00), N(4, Rule::HourMinute)),
    one("4326", kFree, "REL DATE", N(6, Rule::Date)),
    one("4330", kFree, "MAX TEMP F.", N(6), optional(X(1))),
    one("4331", kFree, "MAX TEMP C.", N(6), optional(X(1))),
    one("4332", kFree, "MIN TEMP F.", N(6), optional(X(1))),
    one("4333", kFree, "MIN TEMP C.", N(6), optional(X(1))),
    one("7001", kFree, "NSN", N(13)),
    one("7002", kFree, "MEAT CUT", Xv(30)),
    one("7003", kFree, "EXPIRY TIME", N(6, Rule::Date), N(4, Rule::HourMinute)),
    one("7004", kFree, "ACTIVE POTENCY", Nv(4)),
    one("7005", kFree, "CATCH AREA", Xv(12)),
    one("7006", kFree, "FIRST FREEZE DATE", N(6, Rule::Date)),
    one("7007", kFree, "HARVEST DATE", N(6, Rule::Date), optional(N(6, Rule::Date))),
    one("7008", kFree, "AQUATIC SPECIES", Xv(3)),
    one("7009", kFree, "FISHING GEAR TYPE", Xv(10)),
    one("7010", kFree, "PROD METHOD", Xv(2)),
    one("7011", kFree, "TEST BY DATE", N(6, Rule::Date), optional(N(4, Rule::HourMinute))),
    one("7020", kFree, "REFURB LOT", Xv(20)),
    one("7021", kFree, "FUNC STAT", Xv(20)),
    one("7022", kFree, "REV STAT", Xv(20)),
    one("7023", kFree, "GIAI - ASSEMBLY", Xv(30)),
    run("7030", "7039", kFree, "PROCESSOR #", N(3), Xv(27)),
    one("7040", kFree, "UIC+EXT", N(1), X(3)),
    one("710", kFree, "NHRN PZN", Xv(20)),
    one("711", kFree, "NHRN CIP", Xv(20)),
    one("712", kFree, "NHRN CN", Xv(20)),
    one("713", kFree, "NHRN DRN", Xv(20)),
    one("714", kFree, "NHRN AIM", Xv(20)),
    one("715", kFree, "NHRN NDC", Xv(20)),
    run("7230", "7239", kFree, "CERT #", X(2), Xv(28)),
    one("7240", kFree, "PROTOCOL", Xv(20)),
    one("7241", kFree, "AIDC MEDIA TYPE", N(2)),
    one("7242", kFree, "VCN", Xv(25)),
    one("8001", kFree, "DIMENSIONS", N(14)),
    one("8002", kFree, "CMT No.", Xv(20)),
    one("8003", kFree, "GRAI", N(14, Rule::CheckDigit), optional(Xv(16)), ""),
    one("8004", kFree, "GIAI", Xv(30), "7040"),
    one("8005", kFree, "PRICE PER UNIT", N(6)),
    one("8006", kFree, "ITIP", N(14, Rule::CheckDigit), N(4), "22,10,21"),
    one("8007", kFree, "IBAN", Xv(34)),
    one("8008", kFree, "PROD TIME", N(8, Rule::DateHour), optional({Set::N, 1, 4, Rule::MinSec})),
    one("8009", kFree, "OPTSEN", Xv(50)),
    one("8010", kFree, "CPID", {Set::Y, 1, 30}, "8011"),
    one("8011", kFree, "CPID SERIAL", Nv(12)),
    one("8012", kFree, "VERSION", Xv(20)),
    one("8013", kFree, "GMN", Xv(25), ""),
    one("8017", kFree, "GSRN - PROVIDER", N(18, Rule::CheckDigit), "8019"),
    one("8018", kFree, "GSRN - RECIPIENT", N(18, Rule::CheckDigit), "8019"),
    one("8019", kFree, "SRIN", Nv(10)),
    one("8020", kFree, "REF No.", Xv(25)),
    one("8026", kFree, "ITIP CONTENT", N(14, Rule::CheckDigit), N(4)),
    one("8110", kFree, "COUPON", Xv(70)),
    one("8111", kFree, "POINTS", N(4)),
    one("8112", kFree, "PAPERLESS COUPON", Xv(70)),
    one("8200", kFree, "PRODUCT URL", Xv(70)),
    one("90", kFree, "INTERNAL", Xv(30)),
    run("91", "99", kFree, "INTERNAL", Xv(90)),
};
// clang-format on

// The row of `ai`, or none.
const Ai* find(QStringView ai) {
    for (const Ai& row : kAis) {
        const QLatin1String first(row.first);
        if (ai.size() == first.size() && ai.compare(first) >= 0 &&
            ai.compare(QLatin1String(row.last)) <= 0)
            return &row;
    }
    return nullptr;
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// GS1 character set 82: the printable ASCII characters but space, "#", "$", "@", "[", "\",
// "]", "^", "`", "{", "|", "}" and "~".
bool inSet82(QChar c) {
    const char16_t u = c.unicode();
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
    return QLatin1Char('(') + ai.toString() + QLatin1Char(')');
}

// A character as a message shows it: quoted, or by its code when it cannot be seen.
QString shown(QChar c) {
    if (c.unicode() == kSeparator)
        return QStringLiteral("the separator %1").arg(c);
    if (c.unicode() <= 0x20 || c.unicode() == 0x7f || !c.isPrint())
        return QStringLiteral("the character U+%1")
            .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
    return QStringLiteral("\"%1\"").arg(c);
}

int digitAt(QStringView s, qsizetype i) {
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
    if (dd == 0)
        return day00 ? QString() : QStringLiteral("there is no day 00");
    // The century comes from a window around today's year; every year divisible by four in
    // it is a leap year (2000 was one).
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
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
        QString fault = dateFault(s.left(6), false);
        if (fault.isEmpty() && twoDigits(s, 6) > 23)
            fault = QStringLiteral("there is no hour %1").arg(s.mid(6, 2));
        if (!fault.isEmpty())
            return QStringLiteral("%1 is not a date and hour (YYMMDDHH): %2").arg(s, fault);
        return {};
    }
    case Rule::HourMinute:
        if (s.isEmpty())
            return {};
        if (twoDigits(s, 0) > 23)
            return QStringLiteral("there is no hour %1").arg(s.left(2));
        if (s.size() == 4 && twoDigits(s, 2) > 59)
            return QStringLiteral("there is no minute %1").arg(s.mid(2, 2));
        return {};
    case Rule::MinSec:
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
        const qsizetype size = p + 1 == row.partCount ? rest : std::min<qsizetype>(part.max, rest);
        if (size == 0 && part.optional)
            break;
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
            if (part.set == Set::N)
                return QStringLiteral("%1 is not a digit").arg(shown(c));
            if (part.set == Set::Y)
                return QStringLiteral("%1 is not allowed here (digits, capitals, \"#\", \"-\" "
                                      "and \"/\" only)")
                    .arg(shown(c));
            return QStringLiteral("%1 is not allowed in GS1 data").arg(shown(c));
        }
        if (const QString fault = ruleFault(part.rule, piece); !fault.isEmpty())
            return fault;
        at += size;
    }
    return {};
}

// The length of the AI that starts `digits` when no AI of the table does: that of the
// table's AIs with the same first two digits, else two.
int unknownAiLength(QStringView digits) {
    if (digits.size() >= 2) {
        for (const Ai& row : kAis) {
            if (QLatin1String(row.first).left(2) == digits.left(2))
                return int(qstrlen(row.first));
        }
    }
    return 2;
}

QString unknownAi(QStringView ai) {
    return QStringLiteral("%1: unknown application identifier").arg(named(ai));
}

// Checks `element` and appends it to `data`; false, with the data's error set, when it is
// refused.
bool take(Data& data, const Ai& row, const QString& ai, const QString& value) {
    if (const QString fault = valueFault(row, value); !fault.isEmpty()) {
        data.error = named(ai) + QStringLiteral(": ") + fault;
        return false;
    }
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
        if (close < 0 || (next >= 0 && next < close)) {
            data.error = QStringLiteral("%1: the closing parenthesis is missing")
                             .arg(code.mid(i, (next < 0 ? code.size() : next) - i).trimmed());
            return;
        }
        const QString ai = code.mid(i + 1, close - i - 1).toString();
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
    if (data.elements.empty())
        data.error = QStringLiteral("there is no GS1 data");
}

void parseSeparated(QStringView code, Data& data) {
    qsizetype i = 0;
    while (i < code.size()) {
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
                digitsSeen.left(std::min<qsizetype>(unknownAiLength(digitsSeen), digits)));
            return;
        }
        const QString ai = code.mid(i, length).toString();
        i += length;
        qsizetype end = code.indexOf(QChar(kSeparator), i);
        if (end < 0)
            end = code.size();
        if (row->predefined)
            end = std::min<qsizetype>(end, i + row->parts[0].max);
        const QString value = code.mid(i, end - i).toString();
        if (!take(data, *row, ai, value))
            return;
        i = end;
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
QString percentEncoded(const QString& value) {
    return QString::fromLatin1(value.toUtf8().toPercentEncoding());
}

QString jsonText(const QString& text) {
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
    data.bracketed = start < code.size() && code[start] == u'(';
    if (data.bracketed)
        parseBracketed(code, data);
    else
        parseSeparated(code, data);
    if (!data.ok())
        data.elements.clear();
    return data;
}

QString title(QStringView ai) {
    const Ai* row = find(ai);
    return row ? QString::fromUtf8(row->title) : QString();
}

bool predefinedLength(QStringView ai) {
    const Ai* row = find(ai);
    return row && row->predefined;
}

QString barData(const std::vector<Element>& elements) {
    QString out;
    for (std::size_t k = 0; k < elements.size(); ++k) {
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

Link digitalLink(const std::vector<Element>& elements, QStringView domain) {
    Link link;
    if (const QString wrong = linkDomainRefusal(domain); !wrong.isEmpty()) {
        link.error = wrong;
        return link;
    }
    // The first element that is a primary key leads the path.
    const Element* key = nullptr;
    const Ai* keyRow = nullptr;
    for (const Element& e : elements) {
        const Ai* row = find(e.ai);
        if (row && row->linkQualifiers) {
            key = &e;
            keyRow = row;
            break;
        }
    }
    if (!key) {
        link.error = QStringLiteral("A GS1 Digital Link needs a primary key, such as (01) GTIN, "
                                    "(00) SSCC or (414) GLN");
        return link;
    }
    link.keyValue = key->value;
    link.uri = linkDomain(domain) + QLatin1Char('/') + key->ai + QLatin1Char('/') +
               percentEncoded(key->value);
    std::vector<const Element*> inPath{key};
    const QStringList qualifiers =
        QString::fromLatin1(keyRow->linkQualifiers).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& q : qualifiers) {
        for (const Element& e : elements) {
            if (e.ai == q) {
                link.uri += QLatin1Char('/') + e.ai + QLatin1Char('/') + percentEncoded(e.value);
                inPath.push_back(&e);
            }
        }
    }
    QStringList query;
    for (const Element& e : elements) {
        if (std::find(inPath.begin(), inPath.end(), &e) == inPath.end())
            query << e.ai + QLatin1Char('=') + percentEncoded(e.value);
    }
    if (!query.isEmpty())
        link.uri += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return link;
}

QString linkDomain(QStringView text) {
    QString domain = text.trimmed().toString();
    while (domain.endsWith(QLatin1Char('/')))
        domain.chop(1);
    return domain.isEmpty() ? QString::fromLatin1(kDefaultLinkDomain) : domain;
}

QString linkDomainRefusal(QStringView text) {
    const QString domain = linkDomain(text);
    const qsizetype scheme = domain.startsWith(QLatin1String("https://"))  ? 8
                             : domain.startsWith(QLatin1String("http://")) ? 7
                                                                           : 0;
    bool clean = scheme > 0 && domain.size() > scheme && domain[scheme] != u'/';
    for (const QChar c : domain)
        clean = clean && c.unicode() > 0x20 && c.unicode() < 0x7f && c != u'?' && c != u'#';
    if (clean)
        return {};
    return QStringLiteral("The Digital Link domain must be a web address such as %1, not \"%2\"")
        .arg(QLatin1String(kDefaultLinkDomain), text.trimmed());
}

} // namespace symbology::gs1

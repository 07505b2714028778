/*
 * Holds the table of application identifiers as constant rows. Each row is built by small helpers
 * that fill in its format parts, its predefined-length flag and its Digital Link role. N, Nv, X
 * and Xv give a part's character set and its least and greatest length; one and run make a row for
 * a single AI or for a run of AIs sharing one format, with one or two parts. find looks an AI up
 * against each row's first and last AI, and unknownLength gives a length for digits that start no
 * AI in the table. Both only read the table, which lives as long as the program, so the row
 * pointers find returns stay valid.
 */
#include "symbology/gs1_table.h"

#include <QByteArray>
#include <QLatin1String>

namespace symbology::gs1::table {

namespace {

// A part of exactly n digits, so min and max are both n, with an optional content rule. For
// example, N(18, Rule::CheckDigit) is eighteen digits whose last is the check digit. Lengths are
// kept as bytes, so n must stay at 255 or below.
constexpr Part N(int n, Rule r = Rule::None) {
    return {Set::N, std::uint8_t(n), std::uint8_t(n), r};
}
// A part of min to max digits, with the greatest length given first. min defaults to one, so Nv(8)
// takes one to eight digits and Nv(15, 3) takes three to fifteen. No content rule applies to it.
constexpr Part Nv(int max, int min = 1) {
    return {Set::N, std::uint8_t(min), std::uint8_t(max)};
}
// A part of exactly n characters of set 82, as in the X(2) of (4307). No helper makes a set-39
// part, so (8010) writes its Part in braces: one to thirty characters of set 39.
constexpr Part X(int n) {
    return {Set::X, std::uint8_t(n), std::uint8_t(n)};
}
// A part of min to max characters of set 82, with the greatest length first: Xv(20) takes one to
// twenty characters, and Xv(3) takes one to three.
constexpr Part Xv(int max, int min = 1) {
    return {Set::X, std::uint8_t(min), std::uint8_t(max)};
}
// Marks a part as one that may be left out. In this table it is only ever the last part of a row.
// For example, (253) has thirteen check-digit digits that may stand alone or be followed by up to
// seventeen characters.
constexpr Part optional(Part p) {
    p.optional = true;
    return p;
}

// A row for one AI, so first and last are the same string. Unused part slots stay
// value-initialised, and partCount tells readers how many parts count. link is the Digital Link
// role: nullptr (the default) for an AI that is no key, "" for a key without qualifiers, or the
// qualifiers' AIs in path order, separated by commas, as "22,10,21,235" for (01).
constexpr Ai one(const char* ai, bool predefined, const char* title, Part p,
                 const char* link = nullptr) {
    return {ai, ai, predefined, title, {p, {}, {}}, 1, link};
}
// The same with two parts, read in order. For example, (4324) is six date digits, day 00 allowed,
// followed by four digits of hour and minute.
constexpr Ai one(const char* ai, bool predefined, const char* title, Part p, Part q,
                 const char* link = nullptr) {
    return {ai, ai, predefined, title, {p, q, {}}, 2, link};
}
// A row for a run of AIs from first to last that share one format. Neither run overload takes a
// link argument, so a run is never a Digital Link key.
constexpr Ai run(const char* first, const char* last, bool predefined, const char* title, Part p) {
    return {first, last, predefined, title, {p, {}, {}}, 1, nullptr};
}
// A run whose data has two parts, as (3910) to (3919): exactly three digits, then one to fifteen
// more.
constexpr Ai run(const char* first, const char* last, bool predefined, const char* title, Part p,
                 Part q) {
    return {first, last, predefined, title, {p, q, {}}, 2, nullptr};
}

// Passed as each row's predefined flag. Every run from (3100) to (3695) is fixed, and every run
// from (3900) on is free, as are the single AIs from (10) onward, apart from the date AIs 11 to
// 17, (20) and (410) to (417).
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

} // namespace

// A linear scan that returns the first row whose first AI has the same length as ai and that lies
// between first and last when compared as text. Digit strings of equal length order as their
// numbers do, so "3103" falls in 3100 to 3105 and gives NET WEIGHT (kg). "3106" lies past that run
// and before 3110, so it gives nullptr. The length test keeps "010" from matching the row of "01".
const Ai* find(QStringView ai) {
    for (const Ai& row : kAis) {
        const QLatin1String first(row.first);
        // The lower bound is checked first, then the upper; for a single AI both bounds are the
        // same string, so only an exact match passes.
        if (ai.size() == first.size() && ai.compare(first) >= 0 &&
            ai.compare(QLatin1String(row.last)) <= 0)
            return &row;
    }
    // No row matched: an unknown AI, one between runs, or an AI of a length no row near it has.
    return nullptr;
}

// The length of the AI that starts `digits` when no AI of the table does: that of the
// table's AIs with the same first two digits, else two.
int unknownLength(QStringView digits) {
    // Takes the length of the first row, in table order, whose first AI starts with the same two
    // characters. So "43" meets (4300) first and gives 4, and "23" meets (235) and gives 3. Only a
    // run's first AI is compared.
    if (digits.size() >= 2) {
        for (const Ai& row : kAis) {
            // Every first AI in the table has at least two digits, so left(2) always yields two
            // characters to compare.
            if (QLatin1String(row.first).left(2) == digits.left(2))
                return int(qstrlen(row.first));
        }
    }
    // Fewer than two characters, or a start no row shares, such as "05", falls back to two.
    return 2;
}

} // namespace symbology::gs1::table

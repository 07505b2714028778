/*
 * Turns a command's raw arguments into a filled QCommandLineParser and then into typed values.
 * parseArguments gives the parser the command's options and, when parsing fails, hands over to
 * reasonFor, which walks the arguments again to word the first fault in the commands' own terms
 * and falls back to the parser's text. typedCode builds on readMatrixOptions to read --type, the
 * two-dimensional options and the single positional code. readMatrixOptions takes the Digital Link
 * domain from the stored settings when --domain is absent. alternatives and symbologyNames build
 * the wording of help and errors, and numberOption reads a bounded whole number.
 */
#include "cli/arguments.h"

#include "settings/settings_store.h"
#include "settings/store_entries.h"
#include "symbology/gs1.h"

#include <optional>

namespace cli {

namespace {

// Whether the option `name` takes a value; nothing when the command has no such option.
std::optional<bool> takesValue(const Command& command, const QString& name) {
    // A name matches any of an option's names. An option takes a value exactly when it has a value
    // name: valueOption gives one and flagOption does not.
    for (const QCommandLineOption& o : command.options) {
        if (o.names().contains(name))
            return !o.valueName().isEmpty();
    }
    return std::nullopt;
}

// The first argument that the parser could not read, and why, in the commands' own words:
// the parser's texts are written for its own help screen. Walks the arguments by the
// parser's rules.
QString reasonFor(const QCommandLineParser& parser, const Command& command,
                  const QStringList& args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Everything after "--" is positional, so it can never be an unknown option.
        if (arg == QLatin1String("--"))
            break;
        // Positional arguments and a lone "-" are not options, so they are skipped.
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() == 1)
            continue;
        // The part before the first '=' is the option as typed; for example "--ecc=H" gives
        // "--ecc" and the name "ecc". A single dash drops one character, so "-o" gives "o", which
        // matches the long-option reading set in parseArguments.
        const QString typed = arg.section(QLatin1Char('='), 0, 0);
        const QString name = typed.mid(typed.startsWith(QLatin1String("--")) ? 2 : 1);
        const std::optional<bool> withValue = takesValue(command, name);
        if (!withValue)
            return QStringLiteral("unknown option %1").arg(typed);
        // The typed part is shorter than the whole argument only when an '=' was present, that is,
        // when a value was joined to the option.
        if (typed.size() < arg.size()) {
            if (!*withValue)
                return QStringLiteral("%1 takes no value").arg(typed);
        } else if (*withValue) {
            if (i + 1 == args.size())
                return QStringLiteral("%1 needs a value").arg(typed);
            // The next argument is that option's value, whatever it looks like, so it is stepped
            // over rather than checked as an option.
            ++i;
        }
    }
    // The walk found nothing it models, so the parser's own wording is used.
    return parser.errorText();
}

} // namespace

QString parseArguments(QCommandLineParser& parser, const Command& command,
                       const QStringList& args) {
    // "-o" is an option of its own, not a run of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addOptions(command.options);
    // The parser expects the program's name first, so the command's name stands in that place
    // ahead of the arguments.
    if (parser.parse(QStringList{QString::fromLatin1(command.name)} + args))
        return {};
    return reasonFor(parser, command, args);
}

TypedCode typedCode(const QCommandLineParser& args) {
    TypedCode t;
    // fromName gives nothing for an unknown or absent --type, and the error then lists every
    // accepted name.
    const auto s = symbology::fromName(args.value(QStringLiteral("type")));
    if (!s) {
        t.error = QStringLiteral("--type must be %1").arg(symbologyNames());
        return t;
    }
    t.symbology = *s;
    // The matrix options are checked against this one symbology before the code, so an option that
    // does not apply is reported first.
    t.error = readMatrixOptions(args, t.symbology, t.matrix);
    if (!t.error.isEmpty())
        return t;
    const QStringList positional = args.positionalArguments();
    if (positional.isEmpty()) {
        t.error = QStringLiteral("no code given");
    } else if (positional.size() > 1) {
        t.error = QStringLiteral("more than one code given");
    } else {
        t.code = positional.first();
    }
    return t;
}

QList<QCommandLineOption> matrixOptions() {
    return {valueOption("ecc", "LEVEL"), flagOption("rectangular"), valueOption("domain", "URL")};
}

QString readMatrixOptions(const QCommandLineParser& args, std::optional<symbology::Symbology> s,
                          symbology::MatrixOptions& options) {
    using symbology::Symbology;
    // Reset first, so values from an earlier call or an earlier row never carry over.
    options = {};
    // Asked only when given: a command without these options has none set.
    const QStringList given = args.optionNames();
    if (given.contains(QStringLiteral("ecc"))) {
        // When `s` is empty, as for the rows of a data sheet, nothing is refused here.
        if (s && *s != Symbology::QrCode && *s != Symbology::Gs1DigitalLink)
            return QStringLiteral("--ecc applies to QR Code and GS1 Digital Link only");
        static constexpr struct {
            const char* name;
            symbology::QrEcc level;
        } kLevels[] = {{"L", symbology::QrEcc::L},
                       {"M", symbology::QrEcc::M},
                       {"Q", symbology::QrEcc::Q},
                       {"H", symbology::QrEcc::H}};
        const QString typed = args.value(QStringLiteral("ecc"));
        bool known = false;
        // The match ignores case, so "h" selects H. The four names differ, so at most one of them
        // matches.
        for (const auto& level : kLevels) {
            if (typed.compare(QLatin1String(level.name), Qt::CaseInsensitive) == 0) {
                options.ecc = level.level;
                known = true;
            }
        }
        if (!known)
            return QStringLiteral("--ecc must be L, M, Q or H");
    }
    if (given.contains(QStringLiteral("rectangular"))) {
        if (s && *s != Symbology::DataMatrix && *s != Symbology::Gs1DataMatrix)
            return QStringLiteral("--rectangular applies to Data Matrix and GS1 DataMatrix only");
        options.rectangular = true;
    }
    // The Digital Link's domain: the one given, else the one the settings dialog keeps.
    if (given.contains(QStringLiteral("domain"))) {
        if (s && *s != Symbology::Gs1DigitalLink)
            return QStringLiteral("--domain applies to GS1 Digital Link only");
        const QString domain = args.value(QStringLiteral("domain"));
        if (const QString wrong = symbology::gs1::linkDomainRefusal(domain); !wrong.isEmpty())
            return wrong;
        options.linkDomain = domain;
    } else if (!s || *s == Symbology::Gs1DigitalLink) {
        // When --domain is absent and the symbology is the Digital Link or not fixed, the domain
        // comes from a default SettingsStore through the kLinkDomain entry.
        options.linkDomain = settings::read(SettingsStore(), settings::entries::kLinkDomain);
    }
    return {};
}

QString alternatives(const QStringList& names) {
    // With no names the result is "", and with one name it is that name. For example,
    // {"a","b","c"} gives "a, b or c".
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") +
           names.last();
}

QString symbologyNames() {
    QStringList names;
    for (const symbology::Descriptor& d : symbology::all())
        names << QString::fromLatin1(d.cliName);
    return alternatives(names);
}

int numberOption(const QCommandLineParser& args, const char* name, int lo, int hi, int fallback,
                 QString& error) {
    const QString option = QString::fromLatin1(name);
    // An absent option returns `fallback` and leaves `error` untouched.
    if (!args.isSet(option))
        return fallback;
    bool ok = false;
    const int n = args.value(option).toInt(&ok);
    if (ok && n >= lo && n <= hi)
        return n;
    error = QStringLiteral("--%1 must be a number from %2 to %3").arg(option).arg(lo).arg(hi);
    // Because `lo` is at least 1, the 0 returned here can never be a value that passed the range
    // check.
    return 0;
}

} // namespace cli

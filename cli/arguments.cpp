#include "cli/arguments.h"

namespace cli {

Arguments parseArguments(const QStringList& args, std::initializer_list<OptionSpec> known) {
    Arguments a;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--")) {
            a.positional += args.mid(i + 1);
            break;
        }
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() == 1) {
            a.positional << arg;
            continue;
        }
        const OptionSpec* found = nullptr;
        for (const OptionSpec& o : known) {
            if (arg == QLatin1String(o.name))
                found = &o;
        }
        if (!found) {
            a.error = QStringLiteral("unknown option %1").arg(arg);
            return a;
        }
        if (!found->takesValue) {
            a.flags.insert(arg);
        } else if (i + 1 < args.size()) {
            a.values.insert(arg, args[++i]);
        } else {
            a.error = QStringLiteral("%1 needs a value").arg(arg);
            return a;
        }
    }
    return a;
}

TypedCode typedCode(const Arguments& a) {
    TypedCode t;
    const auto s = symbology::fromName(a.value("--type"));
    if (!s) {
        t.error = QStringLiteral("--type must be ean13, ean8, ean128 or code128");
        return t;
    }
    t.symbology = *s;
    if (a.positional.isEmpty()) {
        t.error = QStringLiteral("no code given");
    } else if (a.positional.size() > 1) {
        t.error = QStringLiteral("more than one code given");
    } else {
        t.code = a.positional.first();
    }
    return t;
}

} // namespace cli

#include "cli/commands.h"

#include "symbology/encoders.h"

#include <functional>

namespace cli {

namespace {

struct Command {
    const char* name;
    std::function<int(const QStringList&, QTextStream&, QTextStream&)> run;
};

const Command kCommands[] = {
    {"encode", encodeCommand},
};

// Symbology names accepted by --type.
enum class Type { Ean13, Ean8, Ean128, Code128, Unknown };

Type parseType(const QString& s) {
    const QString t = s.toLower();
    if (t == QLatin1String("ean13"))
        return Type::Ean13;
    if (t == QLatin1String("ean8"))
        return Type::Ean8;
    if (t == QLatin1String("ean128"))
        return Type::Ean128;
    if (t == QLatin1String("code128"))
        return Type::Code128;
    return Type::Unknown;
}

} // namespace

QString usage() {
    return QStringLiteral(
        "Usage: quillmark-cli COMMAND [OPTIONS]\n"
        "\n"
        "Commands:\n"
        "  encode --type ean13|ean8|ean128|code128 [--codes | --check] CODE\n"
        "      Prints the glyph string that the barcode font draws as the symbol of CODE\n"
        "      (UTF-8, one line). EAN codes are typed without their check digit: 12 digits\n"
        "      for EAN-13, 7 for EAN-8.\n"
        "      --codes   print the glyph string's character codes, separated by spaces\n"
        "      --check   print only the check digit (EAN-13 and EAN-8)\n"
        "\n"
        "  help, --help, -h\n"
        "      Prints this text.\n"
        "\n"
        "A refused code or a wrong argument prints a one-line reason on standard error and\n"
        "exits with status 1.\n");
}

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) {
        err << usage();
        return 1;
    }
    const QString name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        out << usage();
        return 0;
    }
    for (const Command& c : kCommands) {
        if (name == QLatin1String(c.name))
            return c.run(args.mid(1), out, err);
    }
    err << "unknown command: " << name << " (see quillmark-cli --help)\n";
    return 1;
}

int encodeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    Type type = Type::Unknown;
    bool haveType = false, codes = false, check = false, haveCode = false;
    QString code;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--type")) {
            if (++i >= args.size()) {
                err << "encode: --type needs a value\n";
                return 1;
            }
            type = parseType(args[i]);
            haveType = true;
        } else if (a == QLatin1String("--codes")) {
            codes = true;
        } else if (a == QLatin1String("--check")) {
            check = true;
        } else if (a == QLatin1String("--")) {
            // Everything after "--" is the code, even when it starts with a dash.
            if (i + 1 < args.size()) {
                code = args[i + 1];
                haveCode = true;
            }
            break;
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "encode: unknown option " << a << "\n";
            return 1;
        } else if (!haveCode) {
            code = a;
            haveCode = true;
        } else {
            err << "encode: more than one code given\n";
            return 1;
        }
    }
    if (!haveType || type == Type::Unknown) {
        err << "encode: --type must be ean13, ean8, ean128 or code128\n";
        return 1;
    }
    if (!haveCode) {
        err << "encode: no code given\n";
        return 1;
    }
    if (codes && check) {
        err << "encode: --codes and --check cannot be combined\n";
        return 1;
    }

    QString glyphs;
    QString checkDigit;
    switch (type) {
    case Type::Ean13:
        glyphs = symbology::EAN13(code);
        checkDigit = symbology::CleDeControleEAN13(code);
        if (glyphs.isEmpty()) {
            err << "EAN 13 needs exactly 12 digits (the check digit is calculated)\n";
            return 1;
        }
        break;
    case Type::Ean8:
        glyphs = symbology::EAN8(code);
        checkDigit = symbology::CleDeControleEAN8(code);
        if (glyphs.isEmpty()) {
            err << "EAN 8 needs exactly 7 digits (the check digit is calculated)\n";
            return 1;
        }
        break;
    case Type::Ean128:
    case Type::Code128:
        if (check) {
            err << "encode: --check applies to EAN-13 and EAN-8 only\n";
            return 1;
        }
        glyphs = type == Type::Ean128 ? symbology::EAN128(code) : symbology::Code128(code);
        if (glyphs.isEmpty()) {
            err << (code.isEmpty() ? "Code 128 cannot encode an empty code\n"
                                   : "the code holds a character that Code 128 cannot encode\n");
            return 1;
        }
        break;
    case Type::Unknown:
        return 1;
    }

    if (check) {
        out << checkDigit << "\n";
    } else if (codes) {
        QStringList numbers;
        for (QChar c : glyphs)
            numbers << QString::number(c.unicode());
        out << numbers.join(QLatin1Char(' ')) << "\n";
    } else {
        out << glyphs << "\n";
    }
    return 0;
}

} // namespace cli

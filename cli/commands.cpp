#include "cli/commands.h"

#include "cli/arguments.h"
#include "symbology/symbology.h"

namespace cli {

namespace {

// `text` on one line: line breaks and other control characters from the arguments are
// written as escapes, so a reason can neither break its line nor steer the terminal.
QString oneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n':
            line += QLatin1String("\\n");
            continue;
        case '\r':
            line += QLatin1String("\\r");
            continue;
        case '\t':
            line += QLatin1String("\\t");
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            line += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace

const QList<Command>& commands() {
    static const QList<Command> table = {
        encodeCommand(),
        printCommand(),
        layoutCommand(),
        imageCommand(),
        importCommand(),
        seriesCommand(),
        sheetCommand(),
        updateCommand(),
        settingsCommand(),
    };
    return table;
}

QCommandLineOption valueOption(const char* name, const char* valueName) {
    return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(valueName));
}

QCommandLineOption flagOption(const char* name) {
    return QCommandLineOption(QString::fromLatin1(name));
}

QString usage() {
    QString text = QStringLiteral(
        "Usage: quillmark-cli COMMAND [OPTIONS]\n"
        "\n"
        "TYPE is one of ean13, ean8, ean128, code128. EAN codes are typed without their check\n"
        "digit: 12 digits for EAN-13, 7 for EAN-8. Commands that lay out labels use the\n"
        "current user's Quillmark settings.\n"
        "\n"
        "Commands:\n");
    for (const Command& c : commands())
        text += QString::fromUtf8(c.help) + QLatin1Char('\n');
    text += QStringLiteral(
        "  help, --help, -h\n"
        "      Prints this text.\n"
        "\n"
        "A refused code or a wrong argument prints a one-line reason on standard error and\n"
        "exits with status 1.\n");
    return text;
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
    for (const Command& c : commands()) {
        if (name != QLatin1String(c.name))
            continue;
        QCommandLineParser parser;
        const QString wrong = parseArguments(parser, c, args.mid(1));
        if (!wrong.isEmpty())
            return fail(err, c.name, wrong);
        return c.run(parser, out, err);
    }
    err << "unknown command: " << oneLine(name) << " (see quillmark-cli --help)\n";
    return 1;
}

int fail(QTextStream& err, const char* command, const QString& reason) {
    err << command << ": " << oneLine(reason) << "\n";
    return 1;
}

QString refusalReason(symbology::Symbology s, const QString& code) {
    using symbology::Symbology;
    if (!symbology::encode(s, code).isEmpty())
        return {};
    switch (s) {
    case Symbology::Ean13:
        return QStringLiteral("EAN 13 needs exactly 12 digits (the check digit is calculated)");
    case Symbology::Ean8:
        return QStringLiteral("EAN 8 needs exactly 7 digits (the check digit is calculated)");
    case Symbology::Ean128:
    case Symbology::Code128:
        return code.isEmpty() ? QStringLiteral("Code 128 cannot encode an empty code")
                              : QStringLiteral("the code holds a character that Code 128 "
                                               "cannot encode");
    }
    return {};
}

} // namespace cli

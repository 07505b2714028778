// The table of every command, and the dispatcher over it.

#include "cli/arguments.h"
#include "cli/commands.h"

#include "platform/product.h"

namespace cli {

const QList<Command>& commands() {
    // A function-local static, so the table is built once, on first use. Its order is both the
    // order of --help and the order of the search in run.
    static const QList<Command> table = {
        encodeCommand(), printCommand(),    layoutCommand(),    imageCommand(),
        importCommand(), seriesCommand(),   sheetCommand(),     stockCommand(),
        updateCommand(), settingsCommand(), calibrateCommand(),
    };
    return table;
}

QString usage() {
    using symbology::Symbology;
    // The placeholders are filled from the symbology table, so the help text follows it.
    QString text =
        QStringLiteral(
            "Usage: quillmark-cli COMMAND [OPTIONS]\n"
            "\n"
            "TYPE is one of\n"
            "  %1.\n"
            "EAN codes are typed without their check digit: %2 digits for EAN-13, %3 for\n"
            "EAN-8. QR Code and Data Matrix take any text up to %4 characters. EAN-128,\n"
            "GS1 DataMatrix and GS1 Digital Link take GS1 data, checked AI by AI (see\n"
            "encode). Commands that lay out labels use the current user's Quillmark\n"
            "settings.\n"
            "\n"
            "Commands:\n")
            .arg(symbologyNames())
            .arg(symbology::describe(Symbology::Ean13).typedLength)
            .arg(symbology::describe(Symbology::Ean8).typedLength)
            .arg(symbology::kMaxMatrixText);
    for (const Command& c : commands())
        text += QString::fromUtf8(c.help) + QLatin1Char('\n');
    text += QStringLiteral(
        "  help, --help, -h\n"
        "      Prints this text.\n"
        "  --version, -v\n"
        "      Prints the version.\n"
        "\n"
        "A refused code or a wrong argument prints a one-line reason on standard error and\n"
        "exits with status 1.\n");
    return text;
}

int run(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty()) {
        // No command at all is a usage error: the help goes to standard error with status 1. By
        // contrast, asking for help prints to standard output with status 0.
        err << usage();
        return 1;
    }
    const QString name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        out << usage();
        return 0;
    }
    if (name == QLatin1String("--version") || name == QLatin1String("-v")) {
        out << "quillmark-cli " << product::kVersion << "\n";
        return 0;
    }
    // Names must match exactly. Everything after the command's name becomes its arguments.
    for (const Command& c : commands()) {
        if (name != QLatin1String(c.name))
            continue;
        return runCommand(c, args.mid(1), out, err);
    }
    // The name is passed through oneLine, so control characters typed in it cannot break the
    // message's line.
    err << "unknown command: " << oneLine(name) << " (see quillmark-cli --help)\n";
    return 1;
}

} // namespace cli

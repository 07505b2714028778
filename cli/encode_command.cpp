// quillmark-cli encode: the glyph string of a code, its character codes or its check digit.

#include "cli/arguments.h"
#include "cli/commands.h"

#include "symbology/symbology.h"

namespace cli {

namespace {

int encode(const QCommandLineParser& args, QTextStream& out, QTextStream& err) {
    const TypedCode t = typedCode(args);
    if (!t.error.isEmpty())
        return fail(err, "encode", t.error);
    const bool codes = args.isSet(QStringLiteral("codes"));
    const bool check = args.isSet(QStringLiteral("check"));
    if (codes && check)
        return fail(err, "encode", QStringLiteral("--codes and --check cannot be combined"));
    if (check && symbology::hasCaption(t.symbology))
        return fail(err, "encode", QStringLiteral("--check applies to EAN-13 and EAN-8 only"));
    const QString reason = refusalReason(t.symbology, t.code);
    if (!reason.isEmpty())
        return fail(err, "encode", reason);

    const QString glyphs = symbology::encode(t.symbology, t.code);
    if (check) {
        out << symbology::checkDigit(t.symbology, t.code) << "\n";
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

} // namespace

Command encodeCommand() {
    return {"encode",
            {valueOption("type", "TYPE"), flagOption("codes"), flagOption("check")},
            "  encode --type TYPE [--codes | --check] CODE\n"
            "      Prints the glyph string that the barcode font draws as the symbol of CODE\n"
            "      (UTF-8, one line).\n"
            "      --codes   print the glyph string's character codes, separated by spaces\n"
            "      --check   print only the check digit (EAN-13 and EAN-8)\n",
            encode};
}

} // namespace cli

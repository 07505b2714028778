// quillmark-cli encode: the glyph string of a code, its character codes or its check digit.

#include "cli/arguments.h"
#include "cli/commands.h"

#include "symbology/gs1.h"
#include "symbology/symbology.h"

namespace cli {

namespace {

// Turns the code typed on the command line into one of five outputs: the glyph string the barcode
// font draws, that string's character codes, an EAN check digit, the GS1 elements as JSON, or, for
// QR Code and Data Matrix symbologies, the grid of modules. encode first takes the type and code
// through typedCode, then checks the three output flags against each other and against the
// symbology, then asks refusalReason whether the code can be made at all, and only then writes one
// line or one grid to `out`. encodeCommand pairs encode with its options and --help text; the two
// share no state.
int encode(const QCommandLineParser& args, QTextStream& out, QTextStream& err) {
    const TypedCode t = typedCode(args);
    if (!t.error.isEmpty())
        return fail(err, "encode", t.error);
    // The three flags are mutually exclusive; summing them as ints counts how many were given, so
    // --codes with --gs1 gives 2 and is refused, while none given gives 0 and selects the plain
    // glyph string.
    const bool codes = args.isSet(QStringLiteral("codes"));
    const bool check = args.isSet(QStringLiteral("check"));
    const bool gs1 = args.isSet(QStringLiteral("gs1"));
    if (int(codes) + int(check) + int(gs1) > 1)
        return fail(err, "encode", QStringLiteral("--codes, --check and --gs1 cannot be combined"));
    if (gs1 && !symbology::takesGs1(t.symbology))
        return fail(err, "encode",
                    QStringLiteral("--gs1 applies to ean128, gs1datamatrix and digitallink only"));
    if (check && !symbology::isEan(t.symbology))
        return fail(err, "encode", QStringLiteral("--check applies to EAN-13 and EAN-8 only"));
    if (codes && symbology::isMatrix(t.symbology))
        return fail(err, "encode",
                    QStringLiteral("--codes applies to the linear codes only (a QR Code or Data "
                                   "Matrix has no glyphs)"));
    // Every flag is checked before the code itself, so a misplaced flag is reported even when the
    // code is also wrong; the matrix options are passed because a QR Code's error correction or a
    // rectangular Data Matrix can refuse a text the defaults accept.
    const QString reason = refusalReason(t.symbology, t.code, t.matrix);
    if (!reason.isEmpty())
        return fail(err, "encode", reason);
    if (gs1) {
        // Reached only once refusalReason has accepted the code, and before the matrix branch, so
        // a gs1datamatrix or digitallink code with --gs1 prints its JSON instead of its modules.
        out << symbology::gs1::json(symbology::gs1::parse(t.code).elements) << "\n";
        return 0;
    }
    if (symbology::isMatrix(t.symbology)) {
        // The modules row by row, 1 for dark; the quiet zone is not written.
        const auto m = symbology::matrixOf(t.symbology, t.code, t.matrix);
        for (int r = 0; r < m->rows; ++r) {
            // Each row starts as `columns` zeros and dark modules are set to '1'; a three-column
            // row whose middle module alone is dark prints "010".
            QString row(m->columns, QLatin1Char('0'));
            for (int c = 0; c < m->columns; ++c)
                if (m->at(r, c))
                    row[c] = QLatin1Char('1');
            out << row << "\n";
        }
        return 0;
    }

    const QString glyphs = symbology::encode(t.symbology, t.code);
    if (check) {
        out << symbology::checkDigit(t.symbology, t.code) << "\n";
    } else if (codes) {
        QStringList numbers;
        // Each QChar's UTF-16 value is printed in decimal, so glyphs "AB" print "65 66"; a
        // character outside the Basic Multilingual Plane would print as its two surrogate values.
        for (QChar c : glyphs)
            numbers << QString::number(c.unicode());
        out << numbers.join(QLatin1Char(' ')) << "\n";
    } else {
        out << glyphs << "\n";
    }
    return 0;
}

} // namespace

// The option list is the four options of encode followed by the shared QR Code and Data Matrix
// options; the help text and the function `encode` complete the Command.
Command encodeCommand() {
    return {
        "encode",
        QList<QCommandLineOption>{valueOption("type", "TYPE"), flagOption("codes"),
                                  flagOption("check"), flagOption("gs1")} +
            matrixOptions(),
        "  encode --type TYPE [--codes | --check | --gs1] [--ecc L|M|Q|H] [--rectangular]\n"
        "         [--domain URL] CODE\n"
        "      Prints the glyph string that the barcode font draws as the symbol of CODE\n"
        "      (UTF-8, one line); for qr, datamatrix, gs1datamatrix and digitallink the\n"
        "      symbol's modules instead, one line of 0 and 1 per row (1 dark), without\n"
        "      the quiet zone. qr and datamatrix take any text up to 1000 characters.\n"
        "      ean128, gs1datamatrix and digitallink take GS1 data, each application\n"
        "      identifier (AI) in parentheses, (01)09501101530003(17)251231(10)AB12, or\n"
        "      as digits with \u00cf after each field of no predefined length; every AI\n"
        "      is checked (length, characters, check digit, date) and a fault is named:\n"
        "      \"(01): the check digit should be 3, not 4\". digitallink encodes the GS1\n"
        "      Digital Link address of the data as a QR Code:\n"
        "      https://id.gs1.org/01/09501101530003/10/AB12?17=251231.\n"
        "      --codes        print the glyph string's character codes, separated by\n"
        "                     spaces\n"
        "      --check        print only the check digit (EAN-13 and EAN-8)\n"
        "      --gs1          print the GS1 data's AIs as JSON:\n"
        "                     [{\"ai\":\"01\",\"name\":\"GTIN\",\"value\":\"09501101530003\"}]\n"
        "      --ecc LEVEL    QR Code and Digital Link error correction: L (7 %), M (15 %,\n"
        "                     the default), Q (25 %) or H (30 %)\n"
        "      --rectangular  Data Matrix: a rectangular symbol where one holds the text\n"
        "      --domain URL   the Digital Link's domain (the settings' Digital Link\n"
        "                     domain when not given, https://id.gs1.org at first)\n",
        encode};
}

} // namespace cli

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
    if (check && !symbology::isEan(t.symbology))
        return fail(err, "encode", QStringLiteral("--check applies to EAN-13 and EAN-8 only"));
    if (codes && symbology::isMatrix(t.symbology))
        return fail(err, "encode",
                    QStringLiteral("--codes applies to the linear codes only (a QR Code or Data "
                                   "Matrix has no glyphs)"));
    const QString reason = refusalReason(t.symbology, t.code, t.matrix);
    if (!reason.isEmpty())
        return fail(err, "encode", reason);
    if (symbology::isMatrix(t.symbology)) {
        // The modules row by row, 1 for dark; the quiet zone is not written.
        const auto m = symbology::matrixOf(t.symbology, t.code, t.matrix);
        for (int r = 0; r < m->rows; ++r) {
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
            QList<QCommandLineOption>{valueOption("type", "TYPE"), flagOption("codes"),
                                      flagOption("check")} +
                matrixOptions(),
            "  encode --type TYPE [--codes | --check] [--ecc L|M|Q|H] [--rectangular] CODE\n"
            "      Prints the glyph string that the barcode font draws as the symbol of CODE\n"
            "      (UTF-8, one line); for qr, datamatrix and gs1datamatrix the symbol's\n"
            "      modules instead, one line of 0 and 1 per row (1 dark), without the quiet\n"
            "      zone. Their CODE is any text up to 1000 characters; gs1datamatrix takes\n"
            "      application identifiers in parentheses: (01)09501101530003(17)251231.\n"
            "      --codes        print the glyph string's character codes, separated by\n"
            "                     spaces\n"
            "      --check        print only the check digit (EAN-13 and EAN-8)\n"
            "      --ecc LEVEL    QR Code error correction: L (7 %), M (15 %, the default),\n"
            "                     Q (25 %) or H (30 %)\n"
            "      --rectangular  Data Matrix: a rectangular symbol where one holds the text\n",
            encode};
}

} // namespace cli

#include "cli/commands.h"

#include "cli/arguments.h"
#include "symbology/symbology.h"

namespace cli {

namespace {

struct Command {
    const char* name;
    int (*run)(const QStringList&, QTextStream&, QTextStream&);
};

const Command kCommands[] = {
    {"encode", encodeCommand},
    {"print", printCommand},
    {"layout", layoutCommand},
    {"image", imageCommand},
};

} // namespace

QString usage() {
    return QStringLiteral(
        "Usage: quillmark-cli COMMAND [OPTIONS]\n"
        "\n"
        "TYPE is one of ean13, ean8, ean128, code128. EAN codes are typed without their check\n"
        "digit: 12 digits for EAN-13, 7 for EAN-8. Commands that lay out labels use the\n"
        "current user's Quillmark settings.\n"
        "\n"
        "Commands:\n"
        "  encode --type TYPE [--codes | --check] CODE\n"
        "      Prints the glyph string that the barcode font draws as the symbol of CODE\n"
        "      (UTF-8, one line).\n"
        "      --codes   print the glyph string's character codes, separated by spaces\n"
        "      --check   print only the check digit (EAN-13 and EAN-8)\n"
        "\n"
        "  print --type TYPE [--title TEXT] [--comment TEXT] [--count N]\n"
        "        (--pdf FILE | --printer NAME) CODE\n"
        "      Prints a sheet of identical labels of CODE, as the main window prints it:\n"
        "      into a PDF file, or on the named printer. N defaults to the number of labels\n"
        "      in the settings (1 to 9999).\n"
        "\n"
        "  layout --type TYPE [--pdf] CODE\n"
        "      Prints the label grid of a page as one JSON object: columns, rows,\n"
        "      labels_per_page, label_width, h_gap, h_step, origin_y, v_step, barcode_pt,\n"
        "      line_height (lengths in print units, 1/100 inch), page_width_mm,\n"
        "      page_height_mm, hard_top_margin. The grid is that of the printer in the\n"
        "      settings, or of PDF output (no margins) with --pdf or when no printer is\n"
        "      installed.\n"
        "\n"
        "  image --type TYPE -o FILE [--format FORMAT] [--dpi N] CODE\n"
        "      Writes the image of CODE that the main window's image export writes, in the\n"
        "      barcode colour of the settings. FORMAT is png (the default), jpg, bmp, gif or\n"
        "      tiff; N is the resolution in dots per inch, 50 to 800 (96 by default).\n"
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

int fail(QTextStream& err, const char* command, const QString& reason) {
    err << command << ": " << reason << "\n";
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

int encodeCommand(const QStringList& args, QTextStream& out, QTextStream& err) {
    const Arguments a =
        parseArguments(args, {{"--type", true}, {"--codes", false}, {"--check", false}});
    if (!a.error.isEmpty())
        return fail(err, "encode", a.error);
    const TypedCode t = typedCode(a);
    if (!t.error.isEmpty())
        return fail(err, "encode", t.error);
    if (a.has("--codes") && a.has("--check"))
        return fail(err, "encode", QStringLiteral("--codes and --check cannot be combined"));
    if (a.has("--check") && symbology::hasCaption(t.symbology))
        return fail(err, "encode", QStringLiteral("--check applies to EAN-13 and EAN-8 only"));
    const QString reason = refusalReason(t.symbology, t.code);
    if (!reason.isEmpty())
        return fail(err, "encode", reason);

    const QString glyphs = symbology::encode(t.symbology, t.code);
    if (a.has("--check")) {
        out << symbology::checkDigit(t.symbology, t.code) << "\n";
    } else if (a.has("--codes")) {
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

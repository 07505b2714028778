#pragma once
// Reading a command's arguments: options with or without a value, then positional
// arguments; "--" ends the options. Options are written "--name" or, for one-letter names,
// "-o"; "--name=value" works too.

#include <QCommandLineParser>
#include <QStringList>

#include "cli/commands.h"
#include "symbology/symbology.h"

#include <optional>

namespace cli {

// Parses `args` (without the command's name) with `parser`, which learns the command's
// options first. Returns why the arguments are wrong, or "" when they were read.
QString parseArguments(QCommandLineParser& parser, const Command& command, const QStringList& args);

// The symbology of --type and the single code of the positional arguments, or a reason;
// for the two-dimensional codes also --ecc, --rectangular and --domain (matrixOptions).
struct TypedCode {
    symbology::Symbology symbology = symbology::Symbology::Ean13;
    QString code;
    QString error;
    symbology::MatrixOptions matrix;
};
TypedCode typedCode(const QCommandLineParser& args);

// The options of the two-dimensional codes: --ecc L|M|Q|H for QR Code and the Digital
// Link, --rectangular for Data Matrix, --domain URL for the Digital Link (without it, the
// domain of the settings). Every command that takes --type takes them.
QList<QCommandLineOption> matrixOptions();
// Reads them into `options`; "" or why they are wrong. Given the one symbology of a command
// (`s`), an option that does not apply to it is refused; the rows of a data sheet take each
// what applies to it.
QString readMatrixOptions(const QCommandLineParser& args, std::optional<symbology::Symbology> s,
                          symbology::MatrixOptions& options);

// "a, b, c or d".
QString alternatives(const QStringList& names);
// The names --type takes, from the symbology table: "ean8, ean13, ean128, code128, qr,
// datamatrix or gs1datamatrix".
QString symbologyNames();

// The whole number of option `name` when it lies from `lo` to `hi`, `fallback` when the
// option is not given; 0 with `error` set ("--NAME must be a number from LO to HI")
// otherwise. `lo` is at least 1.
int numberOption(const QCommandLineParser& args, const char* name, int lo, int hi, int fallback,
                 QString& error);

} // namespace cli

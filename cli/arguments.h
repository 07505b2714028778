#pragma once
// Reading a command's arguments: options with or without a value, then positional
// arguments; "--" ends the options. Options are written "--name" or, for one-letter names,
// "-o"; "--name=value" works too.

#include <QCommandLineParser>
#include <QStringList>

#include "cli/commands.h"
#include "symbology/symbology.h"

namespace cli {

// Parses `args` (without the command's name) with `parser`, which learns the command's
// options first. Returns why the arguments are wrong, or "" when they were read.
QString parseArguments(QCommandLineParser& parser, const Command& command, const QStringList& args);

// The symbology of --type and the single code of the positional arguments, or a reason.
struct TypedCode {
    symbology::Symbology symbology = symbology::Symbology::Ean13;
    QString code;
    QString error;
};
TypedCode typedCode(const QCommandLineParser& args);

// "a, b, c or d".
QString alternatives(const QStringList& names);
// The names --type takes, from the symbology table: "ean13, ean8, ean128 or code128".
QString symbologyNames();

// The whole number of option `name` when it lies from `lo` to `hi`, `fallback` when the
// option is not given; 0 with `error` set ("--NAME must be a number from LO to HI")
// otherwise. `lo` is at least 1.
int numberOption(const QCommandLineParser& args, const char* name, int lo, int hi, int fallback,
                 QString& error);

} // namespace cli

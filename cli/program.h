#pragma once
// What every quillmark-cli program does around its commands: Qt without windows, the
// barcode fonts registered, UTF-8 output, and the commands' one-line reasons alone on
// standard error.

#include <QStringList>
#include <QTextStream>

namespace cli {

using Dispatch = int (*)(const QStringList& args, QTextStream& out, QTextStream& err);

// Runs `dispatch` over the program's arguments (without the program's name) and returns the
// exit status.
int runProgram(int argc, char* argv[], Dispatch dispatch);

} // namespace cli

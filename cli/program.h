#pragma once
// What every quillmark-cli program does around its commands: Qt without windows, UTF-8
// output, and the commands' one-line reasons alone on standard error.

#include <QStringList>
#include <QTextStream>

#include <functional>

class QCoreApplication;

namespace cli {

using Dispatch = std::function<int(const QStringList& args, QTextStream& out, QTextStream& err)>;

// Runs `dispatch` over the program's arguments (without the program's name) and returns the
// exit status, with Qt's drawing and font system started and the barcode fonts registered.
int runProgram(int argc, char* argv[], const Dispatch& dispatch);

// The same with Qt's core alone: for commands that draw nothing through Qt.
int runCoreProgram(int argc, char* argv[], const Dispatch& dispatch);

// What both do once their application exists.
int runInApplication(QCoreApplication& app, const Dispatch& dispatch);

// What both do before it exists.
void prepareProcess();

} // namespace cli

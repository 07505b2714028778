#pragma once
// quillmark-cli: the headless companion of Quillmark. Each command is a declaration: its
// name, its options, its entry in --help and the function that runs it. The dispatcher
// gives each command a QCommandLineParser of its own and reports wrong arguments itself, so
// a command's function starts from arguments that are well formed. It writes its result to
// `out` and a one-line reason to `err`, and returns the exit code.

#include "symbology/symbology.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <QTextStream>

namespace cli {

struct Command {
    const char* name;
    QList<QCommandLineOption> options;
    // Its entry in --help as printed: the synopsis indented by two spaces, then the
    // description indented by six.
    const char* help;
    int (*run)(const QCommandLineParser& args, QTextStream& out, QTextStream& err);
};

// Every command, in the order of --help.
const QList<Command>& commands();

// The declarations, one per source file.
Command encodeCommand();
Command printCommand();
Command layoutCommand();
Command imageCommand();
Command importCommand();
Command settingsCommand();
Command seriesCommand();
Command sheetCommand();
Command stockCommand();
Command calibrateCommand();
Command updateCommand();

// An option that takes a value, named without its dashes ("type", "o"), and one that does not.
QCommandLineOption valueOption(const char* name, const char* valueName);
QCommandLineOption flagOption(const char* name);

// Runs the command that `args` names.
int run(const QStringList& args, QTextStream& out, QTextStream& err);

// Runs `command` with its arguments `args` (without its name).
int runCommand(const Command& command, const QStringList& args, QTextStream& out, QTextStream& err);

// `text` on one line: line breaks and other control characters from the arguments are
// written as escapes, so a reason can neither break its line nor steer the terminal.
QString oneLine(const QString& text);

QString usage();

// Why a symbology refuses `code`, or "" when it encodes it.
QString refusalReason(symbology::Symbology s, const QString& code,
                      const symbology::MatrixOptions& options = {});

// Writes "COMMAND: reason" as one line and returns the failure exit code.
int fail(QTextStream& err, const char* command, const QString& reason);

} // namespace cli

#pragma once
// quillmark-cli: the headless companion of Quillmark. Each command reads its arguments,
// writes its result to `out` and a one-line reason to `err`, and returns the exit code.

#include "symbology/symbology.h"

#include <QStringList>
#include <QTextStream>

namespace cli {

int run(const QStringList& args, QTextStream& out, QTextStream& err);

int encodeCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int printCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int layoutCommand(const QStringList& args, QTextStream& out, QTextStream& err);
int imageCommand(const QStringList& args, QTextStream& out, QTextStream& err);

QString usage();

// Why a symbology refuses `code`, or "" when it encodes it.
QString refusalReason(symbology::Symbology s, const QString& code);

// Writes "COMMAND: reason" as one line and returns the failure exit code.
int fail(QTextStream& err, const char* command, const QString& reason);

} // namespace cli

#pragma once
// quillmark-cli: the headless companion of Quillmark. Each command reads its arguments,
// writes its result to `out` and a one-line reason to `err`, and returns the exit code.

#include <QStringList>
#include <QTextStream>

namespace cli {

int run(const QStringList& args, QTextStream& out, QTextStream& err);

int encodeCommand(const QStringList& args, QTextStream& out, QTextStream& err);

QString usage();

} // namespace cli

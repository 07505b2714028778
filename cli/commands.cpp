/*
 * Helpers that every command shares: building options, writing text on one line, the step from
 * parsing to running, and reporting a failure. runCommand gives each run a parser of its own and
 * lets a command's function run only once parseArguments has accepted the arguments. fail writes
 * "COMMAND: reason" through oneLine and returns 1.
 */
#include "cli/commands.h"

#include "cli/arguments.h"
#include "symbology/symbology.h"

namespace cli {

QString oneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\n':
            line += QLatin1String("\\n");
            continue;
        case '\r':
            line += QLatin1String("\\r");
            continue;
        case '\t':
            line += QLatin1String("\\t");
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            line += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            line += c;
        }
    }
    return line;
}

QCommandLineOption valueOption(const char* name, const char* valueName) {
    return QCommandLineOption(QString::fromLatin1(name), QString(), QString::fromLatin1(valueName));
}

QCommandLineOption flagOption(const char* name) {
    return QCommandLineOption(QString::fromLatin1(name));
}

int runCommand(const Command& c, const QStringList& args, QTextStream& out, QTextStream& err) {
    // A fresh parser per run, so the options and values of one command never leak into another.
    QCommandLineParser parser;
    const QString wrong = parseArguments(parser, c, args);
    if (!wrong.isEmpty())
        return fail(err, c.name, wrong);
    return c.run(parser, out, err);
}

int fail(QTextStream& err, const char* command, const QString& reason) {
    err << command << ": " << oneLine(reason) << "\n";
    return 1;
}

QString refusalReason(symbology::Symbology s, const QString& code,
                      const symbology::MatrixOptions& options) {
    return symbology::refusal(s, code, options);
}

} // namespace cli

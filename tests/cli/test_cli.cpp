// quillmark-cli run as a separate process, as a script would run it.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

namespace {

struct Outcome {
    int exitCode;
    QString out;
    QString err;
};

Outcome runCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(QUILLMARK_CLI), args);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(Cli, Encode) {
    struct Row {
        QStringList args;
        int exitCode;
        QString out; // exact standard output when the command succeeds
    };
    const Row rows[] = {
        {{"encode", "--type", "ean13", "123456789012"}, 0, "1CDOFQR*ijabci+\n"},
        {{"encode", "--type", "ean13", "--check", "123456789012"}, 0, "8\n"},
        {{"encode", "--type", "ean8", "2313213"}, 0, ":CDBD*cbdj+\n"},
        {{"encode", "--type", "EAN8", "--check", "2313213"}, 0, "9\n"},
        {{"encode", "--type", "code128", "--codes", "A12345"}, 0, "209 65 49 204 55 77 96 211\n"},
        // EAN-128 takes GS1 data: a batch number (AI 10) here.
        {{"encode", "--type", "ean128", "--codes", "10123456"}, 0, "210 207 42 44 66 88 93 211\n"},
        {{"encode", "--type", "ean128", "0123456789"}, 1, {}},
        // Glyph characters 200 to 211 come out as UTF-8.
        {{"encode", "--type", "code128", "1234"}, 0, QString::fromUtf8("\u00d2,Br\u00d3\n")},
        {{"encode", "--type", "code128", "--", "-5"}, 0, QString::fromUtf8("\u00d1-5X\u00d3\n")},
        {{"encode", "--type=code128", "--", "-5"}, 0, QString::fromUtf8("\u00d1-5X\u00d3\n")},
        // Refusals.
        {{"encode", "--type", "ean13", "1234567890128"}, 1, {}},
        {{"encode", "--type", "ean8", "23132a3"}, 1, {}},
        {{"encode", "--type", "code128", QString::fromUtf8("caf\u00e9")}, 1, {}},
        {{"encode", "--type", "code128", ""}, 1, {}},
        {{"encode", "--type", "code128", "--check", "ABC"}, 1, {}},
        {{"encode", "--type", "upc", "123"}, 1, {}},
        {{"encode", "123456789012"}, 1, {}},
        {{"encode", "--type", "ean13"}, 1, {}},
        {{"frobnicate"}, 1, {}},
        {{}, 1, {}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const Outcome o = runCli(r.args);
        EXPECT_EQ(o.exitCode, r.exitCode) << o.err.toStdString();
        if (r.exitCode == 0) {
            EXPECT_EQ(o.out, r.out);
            EXPECT_TRUE(o.err.isEmpty());
        } else {
            EXPECT_TRUE(o.out.isEmpty());
            // One line saying why (usage text only when nothing at all was asked).
            EXPECT_TRUE(o.err.endsWith('\n'));
            if (!r.args.isEmpty()) {
                EXPECT_EQ(o.err.count('\n'), 1) << o.err.toStdString();
            }
        }
    }
}

// A wrong argument is named as it was typed, whatever else follows it.
TEST(Cli, ArgumentReasons) {
    const struct {
        QStringList args;
        const char* err;
    } rows[] = {
        {{"encode", "--type"}, "encode: --type needs a value\n"},
        {{"encode", "--bogus", "--type"}, "encode: unknown option --bogus\n"},
        {{"encode", "--type", "ean13", "--codes=1", "1"}, "encode: --codes takes no value\n"},
        {{"encode", "--type", "ean13", "-h", "1"}, "encode: unknown option -h\n"},
        {{"image", "--type", "ean13", "-ofile.png", "1"}, "image: unknown option -ofile.png\n"},
        {{"print", "--type", "code128", "--pdf", "", "ABC"},
         "print: give the PDF file with --pdf FILE\n"},
        // The main window's title and comment lines take 90 characters.
        {{"print", "--type", "code128", "--title", QString(91, 'T'), "--pdf", "x.pdf", "ABC"},
         "print: --title must be at most 90 characters\n"},
        {{"print", "--type", "code128", "--comment", QString(91, 'c'), "--pdf", "x.pdf", "ABC"},
         "print: --comment must be at most 90 characters\n"},
        // Control characters typed into an argument do not break the reason's line.
        {{"encode", "--bo\ngus\x1b[2J"}, "encode: unknown option --bo\\ngus\\u001b[2J\n"},
        {{"fr\r\tob\u2028"}, "unknown command: fr\\r\\tob\\u2028 (see quillmark-cli --help)\n"},
        // A value may look like an option.
        {{"encode", "--type", "--codes", "1"},
         "encode: --type must be ean8, ean13, ean128, code128, qr, datamatrix, gs1datamatrix or "
         "digitallink\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        const Outcome o = runCli(r.args);
        EXPECT_EQ(o.exitCode, 1);
        EXPECT_EQ(o.err, QString::fromUtf8(r.err));
        EXPECT_TRUE(o.out.isEmpty());
    }
}

// Both programs print their version, and quillmark its usage, with no display to open a
// window on (the window system is asked for all the same, so that a program reaching for it
// would abort).
TEST(Cli, VersionAndHelpWithoutADisplay) {
    const struct {
        const char* program;
        QStringList args;
        QString out; // what standard output starts with
    } rows[] = {
        {QUILLMARK_CLI, {"--version"}, "quillmark-cli " QUILLMARK_VERSION "\n"},
        {QUILLMARK_CLI, {"-v"}, "quillmark-cli " QUILLMARK_VERSION "\n"},
        {QUILLMARK_GUI, {"--version"}, "quillmark " QUILLMARK_VERSION "\n"},
        {QUILLMARK_GUI, {"-v"}, "quillmark " QUILLMARK_VERSION "\n"},
        {QUILLMARK_GUI, {"--help"}, "Usage: quillmark [FILE...]\n"},
        {QUILLMARK_GUI, {"-h"}, "Usage: quillmark [FILE...]\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.args.join(' ').toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        p.setProcessEnvironment(env);
        p.start(QString::fromUtf8(r.program), r.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(out.startsWith(r.out)) << out.toStdString();
        EXPECT_TRUE(p.readAllStandardError().isEmpty());
    }
    // The usage lists both.
    EXPECT_TRUE(runCli({"--help"}).out.contains("--version, -v"));
}

TEST(Cli, HelpDescribesEveryCommand) {
    const Outcome o = runCli({"--help"});
    EXPECT_EQ(o.exitCode, 0);
    for (const char* word : {"encode", "--type", "--codes", "--check"})
        EXPECT_TRUE(o.out.contains(QLatin1String(word))) << word;
}

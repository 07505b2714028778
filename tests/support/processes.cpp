/*
 * Runs external programs synchronously and collects what they leave behind: the CLI's exit code
 * and output, pdfinfo's page count, and pdftoppm's pages read back as 8-bit grey images.
 */
#include "support/processes.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

namespace testing_support {

CliOutcome runCli(const QString& cli, const QStringList& args, const QString& configHome) {
    QProcess p;
    if (!configHome.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", configHome);
        p.setProcessEnvironment(env);
    }
    p.start(cli, args);
    // Closing stdin makes a CLI that reads input see end of file instead of waiting out the
    // 60-second timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitCode(), p.readAllStandardOutput(), QString::fromUtf8(p.readAllStandardError())};
}

int pdfPages(const QString& pdf) {
    QProcess p;
    p.start("pdfinfo", {pdf});
    p.waitForFinished(30000);
    // A line "Pages:      3" gives 3; with no such line, as when pdfinfo cannot run or fails, the
    // answer is -1.
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

std::vector<QImage> pdfPageImages(const QString& pdf, const QString& workDir, int dpi, int first,
                                  int last, bool antialiased) {
    const QString prefix = QStringLiteral("pdfpage");
    QStringList args{"-r", QString::number(dpi), "-gray", "-png", "-f", QString::number(first)};
    if (!antialiased)
        args << "-aa"
             << "no"
             << "-aaVector"
             << "no";
    if (last > 0)
        args << "-l" << QString::number(last);
    QDir dir(workDir);
    // Pages left by an earlier call are removed first, or they would be read back with the new
    // ones.
    for (const QString& old : dir.entryList({prefix + "*.png"}, QDir::Files))
        dir.remove(old);
    QProcess p;
    p.start("pdftoppm", args << pdf << dir.filePath(prefix));
    p.waitForFinished(120000);
    std::vector<QImage> pages;
    for (const QString& f : dir.entryList({prefix + "*.png"}, QDir::Files, QDir::Name))
        pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_Grayscale8));
    return pages;
}

} // namespace testing_support

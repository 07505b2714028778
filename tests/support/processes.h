#pragma once
// Test helpers that run programs: quillmark-cli with a settings folder of the test's own,
// and poppler's tools to read PDF output back.

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

#include <vector>

namespace testing_support {

struct CliOutcome {
    int exitCode = -1; // -1 when it did not finish in time
    QByteArray out;
    QString err;
};

// Runs `cli` with `args`; with `configHome` set, the settings live in that folder.
CliOutcome runCli(const QString& cli, const QStringList& args, const QString& configHome = {});

// The number of pages of a PDF, or -1.
int pdfPages(const QString& pdf);

// Pages `first` to `last` (from 1; 0 for the last page) of a PDF as grayscale images at
// `dpi`, rasterised by pdftoppm in `workDir`; without anti-aliasing, every pixel black or
// white as a thermal printer's dots are.
std::vector<QImage> pdfPageImages(const QString& pdf, const QString& workDir, int dpi,
                                  int first = 1, int last = 0, bool antialiased = true);

} // namespace testing_support

// Spreadsheet import: a workbook of ROWS rows and five columns (made by LibreOffice from a
// CSV file), read by "Import from Excel"'s own reader RUNS times after one warm-up run,
// then by the LibreOffice route CALC_RUNS times. Prints its figures; never a test.
//
//   bench_import [ROWS] [RUNS] [CALC_RUNS]     (defaults: 10000, 20, 3)

#include "datasheet/import/spreadsheet_import.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace datasheet::import;

namespace {

// A CSV of `rows` products: type, a 13-digit article number, title, comment, count.
QByteArray productsCsv(int rows) {
    QByteArray csv = "Type,Code,Titre,Commentaire,Nombre\n";
    const char* types[] = {"EAN13", "EAN 8", "CODE128", "ean128"};
    for (int i = 0; i < rows; ++i) {
        csv += types[i % 4];
        csv += ',' + QByteArray::number(4006381000000LL + i) + ",Product " + QByteArray::number(i) +
               ",Shelf " + QByteArray::number(i % 97) + ',' + QByteArray::number(1 + i % 9) + '\n';
    }
    return csv;
}

// Converts `csv` to `format` with a headless LibreOffice; the new file's path or "".
QString convert(const QString& csv, const QString& format, const QString& dir) {
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty())
        return {};
    QTemporaryDir profile;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(office, {QStringLiteral("--headless"),
                     QStringLiteral("-env:UserInstallation=") +
                         QUrl::fromLocalFile(profile.path()).toString(),
                     QStringLiteral("--infilter=CSV:44,34,76,1,,1033,false,true"),
                     QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"), dir, csv});
    if (!p.waitForFinished(300000))
        return {};
    const QString out =
        dir + QLatin1Char('/') + QFileInfo(csv).completeBaseName() + QLatin1Char('.') + format;
    return QFile::exists(out) ? out : QString();
}

struct Figures {
    double min = 0;
    double median = 0;
    double cpuMedian = 0; // processor time of this process, which a busy machine does not inflate
};

// Milliseconds per import of `path` by `route` over `runs` runs, after `warmUp` runs that
// are not counted; false when an import did not give `rows` rows.
bool timeImports(const QString& path, Route route, int warmUp, int runs, int rows,
                 Figures& figures) {
    std::vector<double> ms;
    std::vector<double> cpu;
    for (int i = 0; i < warmUp + runs; ++i) {
        QElapsedTimer t;
        t.start();
        const std::clock_t c = std::clock();
        const ImportResult r = importWorkbook(path, route);
        const double elapsed = t.nsecsElapsed() / 1e6;
        const double cpuMs = 1000.0 * double(std::clock() - c) / CLOCKS_PER_SEC;
        if (r.outcome != ImportResult::Outcome::Imported || r.rows.size() != rows) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(r.message));
            return false;
        }
        if (i >= warmUp) {
            ms.push_back(elapsed);
            cpu.push_back(cpuMs);
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    figures.cpuMedian = cpu[cpu.size() / 2];
    figures.min = ms.front();
    figures.median = ms[ms.size() / 2];
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rows = args.value(1, QStringLiteral("10000")).toInt();
    const int runs = args.value(2, QStringLiteral("20")).toInt();
    const int calcRuns = args.value(3, QStringLiteral("3")).toInt();

    QTemporaryDir dir;
    QFile csv(dir.filePath(QStringLiteral("products.csv")));
    if (!csv.open(QIODevice::WriteOnly) || csv.write(productsCsv(rows)) < 0)
        return 1;
    csv.close();
    const QString xlsx = convert(csv.fileName(), QStringLiteral("xlsx"), dir.path());
    if (xlsx.isEmpty()) {
        std::fprintf(stderr, "LibreOffice could not make the workbook\n");
        return 1;
    }
    std::printf("workbook: %d rows x 5 columns, XLSX of %lld bytes\n", rows,
                static_cast<long long>(QFileInfo(xlsx).size()));

    Figures native;
    if (!timeImports(xlsx, Route::Excel, 1, runs, rows, native))
        return 1;
    std::printf("Import from Excel (native XLSX reader): median %.1f ms, min %.1f ms over %d "
                "runs, median processor time %.1f ms (goal: under 300 ms)\n",
                native.median, native.min, runs, native.cpuMedian);

    if (calcRuns <= 0)
        return 0;
    Figures calc;
    if (!timeImports(xlsx, Route::Calc, 0, calcRuns, rows, calc))
        return 1;
    std::printf("Import from Open-Office Calc (headless LibreOffice, started and ended each "
                "time): median %.0f ms, min %.0f ms over %d runs\n",
                calc.median, calc.min, calcRuns);
    return 0;
}

// Symbols sized to the label they land on: real products printed to PDF by quillmark-cli and
// read back as a laser printer prints them (300 dpi) and as a thermal printer does (203 dpi,
// no anti-aliasing, the PDF made with --dpi 203). Every label decodes, and its symbol's
// module and bars, measured on the raster, keep to the symbology's limits.

#include "support/cli_fixture.h"
#include "support/cups_pdf.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using testing_support::CliOutcome;

// A linear symbol as measured on a raster, in millimetres.
struct Measured {
    bool found = false;
    double moduleMm = 0;
    double barMm = 0;
    double inkWidthMm = 0;
    int modulePx = 0;
    bool wholeModules = true; // every bar and space a whole number of modules
};

bool dark(const QImage& image, int x, int y) {
    return qGray(image.pixel(x, y)) < 128;
}

// The row of `label` that crosses the most bars and its bars' widths: the module is the
// symbol's width over its `inkModules`; the bars' height is the dark run down a data bar
// through that row.
Measured measureBars(const QImage& label, double pxPerMm, int inkModules) {
    Measured m;
    int bestRow = -1, bestEdges = 0;
    for (int y = 0; y < label.height(); ++y) {
        int edges = 0;
        for (int x = 1; x < label.width(); ++x)
            edges += dark(label, x, y) != dark(label, x - 1, y);
        if (edges > bestEdges) {
            bestEdges = edges;
            bestRow = y;
        }
    }
    if (bestEdges < 20)
        return m;
    int leading = 0, trailing = 0;
    const std::vector<int> runs = testing_support::runLengths(label, bestRow, &leading, &trailing);
    int width = 0;
    for (int r : runs)
        width += r;
    m.found = true;
    m.modulePx = int(std::lround(double(width) / inkModules));
    for (int r : runs)
        m.wholeModules = m.wholeModules && m.modulePx > 0 && r % m.modulePx == 0;
    m.moduleMm = width / double(inkModules) / pxPerMm;
    m.inkWidthMm = width / pxPerMm;
    // A data bar a third of the way along (EAN guards reach lower than the data bars).
    int x = leading + width / 3;
    while (x < label.width() && !dark(label, x, bestRow))
        ++x;
    while (x + 1 < label.width() && dark(label, x + 1, bestRow))
        ++x; // its last column: clear of the next bar's anti-aliased edge
    int top = bestRow, bottom = bestRow;
    while (top > 0 && dark(label, x, top - 1))
        --top;
    while (bottom + 1 < label.height() && dark(label, x, bottom + 1))
        ++bottom;
    m.barMm = (bottom - top + 1) / pxPerMm;
    return m;
}

struct Case {
    const char* what;
    QStringList sheet; // --stock ID, or a roll
    const char* type;
    const char* code;
    const char* decoded;
    const char* title;
    const char* comment;
    bool thermal = true; // also on a 203 dpi printer's dots
};

class LabelSizing : public testing_support::CliTest {
protected:
    // A custom sheet of `columns` labels `w` x `h` mm in a row, 10 mm from the paper's
    // corner, 5 mm apart, as a stock file.
    QString customSheet(const char* name, double w, double h, int columns) {
        const QString path = home.filePath(QString::fromLatin1(name) + ".json");
        QFile json(path);
        EXPECT_TRUE(json.open(QIODevice::WriteOnly));
        json.write(QStringLiteral(R"({"id": "%1", "maker": "Test", "codes": ["%1"],
            "description": "Test labels", "paper": "custom", "paperWidthMm": %2,
            "paperHeightMm": %3, "labelWidthMm": %4, "labelHeightMm": %5, "cornerRadiusMm": 0,
            "columns": %6, "rows": 1, "leftMm": 10, "topMm": 10, "hPitchMm": %7,
            "vPitchMm": %5, "roll": false})")
                       .arg(QString::fromLatin1(name))
                       .arg(20 + columns * (w + 5))
                       .arg(20 + h)
                       .arg(w)
                       .arg(h)
                       .arg(columns)
                       .arg(w + 5)
                       .toUtf8());
        return path;
    }

    // The modules from a linear symbol's first bar to its last: 95 for EAN-13, 67 for EAN-8,
    // 11 a Code 128 character and 13 for the stop.
    int inkModulesOf(const char* type, const char* code) {
        if (QByteArray(type) == "ean13")
            return 95;
        if (QByteArray(type) == "ean8")
            return 67;
        const CliOutcome o = run({"encode", "--type", type, "--codes", code});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        return (int(o.out.trimmed().split(' ').size()) - 1) * 11 + 13;
    }

    // The labels of the first page of `args`' PDF file, as layout reports them, in mm.
    std::vector<QRectF> labelsOf(const QStringList& args) {
        const CliOutcome o = run(QStringList{"layout", "--pdf"} + args);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        std::vector<QRectF> labels;
        for (const QJsonValue& v : QJsonDocument::fromJson(o.out).object()["labels_mm"].toArray()) {
            const QJsonArray r = v.toArray();
            labels.emplace_back(r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble());
        }
        return labels;
    }
};

TEST_F(LabelSizing, EveryLabelScansWithSoundModulesAndBars) {
    const QStringList roll{"--preset", "ROU", "--roll", "5x2.5"};
    const std::vector<Case> cases = {
        {"Code 128 on 44.45 x 12.7", {"--stock", "avery-5167"}, "code128", "A123", "A123", "", ""},
        {"Code 128 on 46 x 11.1", {"--stock", "avery-l7656"}, "code128", "A123", "A123", "", ""},
        {"Code 128 with texts on the 50 x 25 roll", roll, "code128", "AB12345678", "AB12345678",
         "Shelf 12", "Aisle 4"},
        {"20 characters on 3x7 with texts",
         {"--stock", "avery-l7160"},
         "code128",
         "ABCDEFGHIJ0123456789",
         "ABCDEFGHIJ0123456789",
         "Title",
         "Comment"},
        {"EAN-13 on 3x7 with texts",
         {"--stock", "avery-l7160"},
         "ean13",
         "590123412345",
         "5901234123457",
         "Title",
         "Comment"},
        // At 203 dpi an EAN-13 needs modules of 3 dots (0.375 mm): too wide for 38.1 mm.
        {"EAN-13 on 5x13",
         {"--stock", "avery-l7651"},
         "ean13",
         "590123412345",
         "5901234123457",
         "",
         "",
         false},
        {"Code 128 on 5x13", {"--stock", "avery-l7651"}, "code128", "AB1234", "AB1234", "", ""},
        {"EAN-8 on the 50 x 25 roll", roll, "ean8", "9638507", "96385074", "", ""},
        {"EAN-128 on 3x7",
         {"--stock", "avery-l7160"},
         "ean128",
         "0109501101530003",
         "0109501101530003",
         "",
         ""},
    };
    for (const Case& c : cases) {
        for (const bool thermal : {false, true}) {
            if (thermal && !c.thermal)
                continue;
            const std::string what =
                std::string(c.what) + (thermal ? " at 203 dpi" : " at 300 dpi");
            SCOPED_TRACE(what);
            const std::vector<QRectF> labels =
                labelsOf(c.sheet + QStringList{"--type", c.type, c.code});
            const int inkModules = inkModulesOf(c.type, c.code);
            const QStringList sheetArgs =
                c.sheet + QStringList{"--type", c.type, "--title", c.title, "--comment", c.comment};
            ASSERT_FALSE(labels.empty());
            const QString pdf = home.filePath("sizing.pdf");
            QFile::remove(pdf);
            QStringList args = QStringList{"print"} + sheetArgs + QStringList{"--pdf", pdf};
            if (thermal)
                args << "--dpi"
                     << "203";
            const CliOutcome o =
                run(args + QStringList{"--count", QString::number(labels.size()), c.code});
            ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
            const int dpi = thermal ? 203 : 300;
            const double pxPerMm = dpi / 25.4;
            const auto pages =
                testing_support::pdfPageImages(pdf, home.path(), dpi, 1, 1, !thermal);
            ASSERT_EQ(pages.size(), 1u);
            for (const std::size_t i : {std::size_t(0), labels.size() - 1}) {
                const QRectF& mm = labels[i];
                const QImage label = pages.front().copy(
                    QRectF(mm.topLeft() * pxPerMm, mm.size() * pxPerMm).toAlignedRect());
                const auto d = testing_support::decode(label);
                EXPECT_TRUE(d.ok && d.text == c.decoded) << "label " << i << " reads " << d.text;
                const Measured m = measureBars(label, pxPerMm, inkModules);
                ASSERT_TRUE(m.found) << "label " << i;
                const double px = 1 / pxPerMm; // one pixel's error either way
                const bool ean =
                    QByteArray(c.type).startsWith("ean") && QByteArray(c.type) != "ean128";
                EXPECT_GE(m.moduleMm, (ean ? 0.264 : 0.25) - px) << "label " << i;
                if (ean) {
                    EXPECT_LE(m.moduleMm, 0.66 + px);
                    const double standard = (QByteArray(c.type) == "ean8" ? 18.23 : 22.85) / 0.33;
                    EXPECT_GE(m.barMm, 0.5 * standard * m.moduleMm - 2 * px)
                        << "bars of " << m.barMm << " mm for a module of " << m.moduleMm;
                } else {
                    EXPECT_GE(m.barMm, std::max(5.0, 0.15 * m.inkWidthMm) - 2 * px)
                        << "bars of " << m.barMm << " mm, " << m.inkWidthMm << " mm wide";
                }
                if (thermal) {
                    // The printer's dots: whole dots a module, at least two, and every bar
                    // and space whole modules.
                    EXPECT_TRUE(m.wholeModules) << "label " << i;
                    EXPECT_GE(m.modulePx, ean ? 3 : 2) << "label " << i;
                }
            }
        }
    }
}

// A tall, narrow label holds a long Code 128 only turned: the content turns by itself and
// scans; asked not to turn, the print is refused with the way out.
TEST_F(LabelSizing, ContentTurnsOnTallNarrowLabels) {
    const QString file = customSheet("narrow", 25, 100, 3);
    const QString code = "ABCDEFGHIJ0123456789";
    const QString pdf = home.filePath("turned.pdf");
    const CliOutcome o = run({"print", "--stock-file", file, "--type", "code128", "--title",
                              "Turned", "--count", "3", "--pdf", pdf, code});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const double pxPerMm = 300 / 25.4;
    const auto pages = testing_support::pdfPageImages(pdf, home.path(), 300, 1, 1);
    ASSERT_EQ(pages.size(), 1u);
    const QImage label = pages.front().copy(
        QRectF(QPointF(10, 10) * pxPerMm, QSizeF(25, 100) * pxPerMm).toAlignedRect());
    EXPECT_GT(label.height(), label.width());
    // The bars lie across the label: turned back, they read.
    const QImage upright = label.transformed(QTransform().rotate(-90));
    const auto d = testing_support::decode(upright);
    EXPECT_TRUE(d.ok && d.text == code.toStdString()) << d.text;
    const Measured m = measureBars(upright, pxPerMm, inkModulesOf("code128", code.toLatin1()));
    ASSERT_TRUE(m.found);
    EXPECT_GE(m.moduleMm, 0.25 - 1 / pxPerMm);
    EXPECT_GE(m.barMm, 5.0 - 2 / pxPerMm);

    const CliOutcome refused = run({"print", "--stock-file", file, "--type", "code128", "--rotate",
                                    "0", "--pdf", home.filePath("upright.pdf"), code});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("fits turned by 90 degrees")) << refused.err.toStdString();
    EXPECT_FALSE(QFile::exists(home.filePath("upright.pdf")));
}

// A refusal says what does not fit: the texts beside a matrix symbol that fits alone, a
// symbol too wide for its label.
TEST_F(LabelSizing, RefusalsNameWhatDoesNotFit) {
    const QString longText(60, QLatin1Char('W'));
    struct Refusal {
        QStringList args;
        const char* says;
    };
    const std::vector<Refusal> refusals = {
        {{"--stock-file", customSheet("small", 19, 12.7, 2), "--type", "qr", "--rotate", "0",
          "--title", longText, "--comment", longText, "ABC"},
         "the barcode fits, but not the title and comment"},
        {{"--stock", "avery-l7651", "--type", "code128", "--rotate", "0",
          "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCDEFGHIJKL"},
         "with its smallest module (0.250 mm) it needs"},
    };
    for (const Refusal& r : refusals) {
        const CliOutcome o = run(QStringList{"print", "--pdf", home.filePath("no.pdf")} + r.args);
        EXPECT_EQ(o.exitCode, 1) << r.says;
        EXPECT_TRUE(o.err.contains(r.says)) << o.err.toStdString();
        EXPECT_FALSE(QFile::exists(home.filePath("no.pdf")));
    }
}

} // namespace

namespace {

// A page 50 mm wide and 25 mm tall: 141.7 x 70.9 points.
const QRegularExpression kRollPage("Page size: +14[12](\\.\\d+)? x 7[01](\\.\\d+)? pts");

QString pdfInfo(const QString& pdf) {
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(30000);
    return QString::fromUtf8(info.readAllStandardOutput());
}

} // namespace

// A roll's label goes to the printer as the medium it is, wider than long when it is: CUPS
// records a 50 x 25 mm page, upright.
TEST_F(LabelSizing, RollMediumAsCupsRecordsIt) {
    const QString queue = qEnvironmentVariable("QUILLMARK_CUPS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_QUEUE is not set (test.sh starts CUPS and sets it)";
    const QString code = QStringLiteral("ROLL%1").arg(QCoreApplication::applicationPid());
    const CliOutcome o = run({"print", "--preset", "ROU", "--roll", "5x2.5", "--type", "code128",
                              "--count", "1", "--printer", queue, code});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QString pdf = testing_support::waitForCupsPdf(queue, "*" + code + "*.pdf");
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing";
    const QString info = pdfInfo(pdf);
    EXPECT_TRUE(info.contains(kRollPage)) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page rot: +0"))) << info.toStdString();
    QFile::remove(pdf);

    // A PDF file of the roll is the same medium.
    const QString file = home.filePath("roll.pdf");
    ASSERT_EQ(run({"print", "--preset", "ROU", "--roll", "5x2.5", "--type", "code128", "--count",
                   "1", "--pdf", file, code})
                  .exitCode,
              0);
    EXPECT_TRUE(pdfInfo(file).contains(kRollPage));
}

// Content that falls in a printer's unprintable margin is named before printing: the labels
// of an edge-to-edge sheet along the edges of a printer that cannot print the paper's first
// half inch (and a quarter inch at the sides), and the calibration page's rulers there.
TEST_F(LabelSizing, UnprintableMarginsAreNamed) {
    const QString queue = qEnvironmentVariable("QUILLMARK_CUPS_MARGINS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_MARGINS_QUEUE is not set (test.sh starts CUPS and sets it)";
    choosePrinter(queue);
    const CliOutcome layout =
        run({"layout", "--stock", "zweckform-3474", "--type", "ean13", "590123412345"});
    ASSERT_EQ(layout.exitCode, 0) << layout.err.toStdString();
    const QJsonArray warnings = QJsonDocument::fromJson(layout.out).object()["warnings"].toArray();
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].toString().startsWith("Labels 1, 2, 3, 4, 6, 7"))
        << warnings[0].toString().toStdString();
    EXPECT_TRUE(warnings[0].toString().contains("unprintable margin"));
    // On PDF output, which prints to the paper's edges, nothing is said.
    const CliOutcome pdf =
        run({"layout", "--pdf", "--stock", "zweckform-3474", "--type", "ean13", "590123412345"});
    EXPECT_TRUE(QJsonDocument::fromJson(pdf.out).object()["warnings"].toArray().isEmpty());

    const QString code = QStringLiteral("MARGIN%1").arg(QCoreApplication::applicationPid());
    const CliOutcome print = run({"print", "--stock", "zweckform-3474", "--type", "code128",
                                  "--count", "1", "--printer", queue, code});
    ASSERT_EQ(print.exitCode, 0) << print.err.toStdString();
    EXPECT_TRUE(print.err.startsWith("print: warning: Labels 1, 2, 3, 4, 6, 7"))
        << print.err.toStdString();
    QFile::remove(testing_support::waitForCupsPdf(queue, "*" + code + "*.pdf"));

    const CliOutcome calibrate =
        run({"calibrate", "--stock", "zweckform-3474", "--printer", queue});
    ASSERT_EQ(calibrate.exitCode, 0) << calibrate.err.toStdString();
    EXPECT_TRUE(calibrate.err.contains("calibrate: warning: The printer cannot print the first "
                                       "12.7 mm at the top of the paper and 6.3 mm at its left"))
        << calibrate.err.toStdString();
}

// Printer calibration: quillmark-cli calibrate turns how far the first and last labels
// printed from the real ones into an offset and a scale kept for the printer; jobs sent to
// that printer take them, a PDF file only with --calibration. Pages are rasterised and each
// label's ink centre measured.

#include "support/cli_fixture.h"
#include "support/cups_pdf.h"
#include "support/page_ink.h"
#include "support/processes.h"
#include "symbology/render.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>
#include <QTemporaryDir>
#include <QThread>

namespace {

using testing_support::CliOutcome;
using testing_support::kPxPerMm;

// The centre of the ink inside `mm` grown by 3 mm, in millimetres.
QPointF inkCentre(const QImage& page, const QRectF& mm) {
    const QRectF ink =
        testing_support::inkBounds(page, testing_support::pixelsOf(mm.adjusted(-3, -3, 3, 3)));
    if (ink.isEmpty())
        return {-1000, -1000};
    return ink.center();
}

// A 3 x 7 sheet on A4: its first and last label.
const QRectF kFirst(7.21, 15.15, 63.5, 38.1);
const QRectF kLast(7.21 + 2 * 66.04, 15.15 + 6 * 38.1, 63.5, 38.1);

class CliCalibration : public testing_support::CliTest {
protected:
    // The first page of a print of a full 3 x 7 sheet with `extra` options: a short Code 128
    // whose labels keep room enough around it that a label moved by a few millimetres is
    // still told from its neighbours.
    QImage printed(const QStringList& extra) {
        const QString pdf = home.filePath("cal.pdf");
        QFile::remove(pdf);
        const CliOutcome o = run(QStringList{"print", "--stock", "avery-l7160", "--count", "21",
                                             "--type", "code128", "--pdf", pdf, "CAL1"} +
                                 extra);
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        const auto pages =
            testing_support::pdfPageImages(pdf, home.path(), testing_support::kPageDpi, 1, 1);
        return pages.empty() ? QImage() : pages.front();
    }
};

// The printer that the figures describe: it puts the first and last labels' centres the
// figures away from where they were drawn, and every point between in proportion.
QPointF printerMoves(QPointF p, QPointF e1, QPointF e2) {
    const QPointF c1 = kFirst.center(), c2 = kLast.center();
    const double bx = ((c2.x() + e2.x()) - (c1.x() + e1.x())) / (c2.x() - c1.x());
    const double by = ((c2.y() + e2.y()) - (c1.y() + e1.y())) / (c2.y() - c1.y());
    return {c1.x() + e1.x() + bx * (p.x() - c1.x()), c1.y() + e1.y() + by * (p.y() - c1.y())};
}

} // namespace

// Round trip: the pages corrected by the stored figures, printed by the printer they were
// measured on, put the first and last labels back on the real labels' centres; a PDF file
// without --calibration does not move.
TEST_F(CliCalibration, FiguresBringTheLabelsBack) {
    const struct {
        QPointF first, last;
    } rows[] = {
        {{1.0, 2.0}, {1.5, 3.0}},   // offset and a printer that stretches
        {{-0.5, 0.8}, {-0.5, 0.8}}, // a feed offset alone
        {{0.4, -1.2}, {-0.6, -2.4}} // a printer that shrinks
    };
    for (const auto& r : rows) {
        const auto text = [](QPointF p) { return QStringLiteral("%1,%2").arg(p.x()).arg(p.y()); };
        const CliOutcome c = run({"calibrate", "--printer", "Office", "--stock", "avery-l7160",
                                  "--first", text(r.first), "--last", text(r.last)});
        ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
        const QImage page = printed({"--calibration", "Office"});
        ASSERT_FALSE(page.isNull());
        for (const QRectF& label : {kFirst, kLast}) {
            const QPointF back = printerMoves(inkCentre(page, label), r.first, r.last);
            EXPECT_NEAR(back.x(), label.center().x(), 0.3) << text(r.first).toStdString();
            EXPECT_NEAR(back.y(), label.center().y(), 0.3) << text(r.first).toStdString();
        }
    }
    const QImage plain = printed({});
    for (const QRectF& label : {kFirst, kLast}) {
        const QPointF centre = inkCentre(plain, label);
        EXPECT_NEAR(centre.x(), label.center().x(), 0.5);
        EXPECT_NEAR(centre.y(), label.center().y(), 0.5);
    }
}

// Figures beyond what a calibration corrects, and a calibration asked for a printer that
// has none, are refused; a printer's job takes its own calibration, never another's.
TEST_F(CliCalibration, Refusals) {
    const QString pdf = home.filePath("refused.pdf");
    const struct {
        QStringList args;
        const char* error;
    } rows[] = {
        {{"calibrate", "--printer", "Office", "--stock", "avery-l7160", "--first", "12,0", "--last",
          "12,0"},
         "calibrate: These figures ask for an offset of -12.0, 0.0 mm"},
        {{"calibrate", "--printer", "Office", "--stock", "avery-l7160", "--first", "0,0", "--last",
          "8,0"},
         "calibrate: These figures ask for"},
        {{"calibrate", "--printer", "Office", "--first", "1"}, "calibrate: give --first DX,DY"},
        {{"print", "--type", "ean13", "--calibration", "Nowhere", "--pdf", pdf, "590123412345"},
         "print: no calibration is stored for Nowhere"},
        {{"print", "--type", "ean13", "--calibration", "Office", "--printer", "Office",
          "590123412345"},
         "print: --calibration goes with --pdf"},
    };
    for (const auto& r : rows) {
        const CliOutcome o = run(r.args);
        EXPECT_EQ(o.exitCode, 1) << r.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.startsWith(QString::fromLatin1(r.error)))
            << r.args.join(' ').toStdString() << ": " << o.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

namespace {

// Where the dark line crossing the row (or column) through `at` lies between `from` and `to`
// millimetres along it, in millimetres; -1000 when none does.
double lineAt(const QImage& page, QPointF at, bool horizontal, double from, double to) {
    double sum = 0;
    int n = 0;
    for (int i = int(from * kPxPerMm); i <= int(to * kPxPerMm); ++i) {
        const int x = horizontal ? i : int(at.x() * kPxPerMm);
        const int y = horizontal ? int(at.y() * kPxPerMm) : i;
        if (x < 0 || y < 0 || x >= page.width() || y >= page.height())
            continue;
        if (page.constScanLine(y)[x] < 128) {
            sum += i + 0.5;
            ++n;
        }
    }
    return n ? sum / n / kPxPerMm : -1000;
}

// The centre of the cross drawn near `c`: where its arms cross rows and columns 2.5 mm off
// it, clear of the ring around the centre.
QPointF crossNear(const QImage& page, QPointF c) {
    return {lineAt(page, c + QPointF(0, 2.5), true, c.x() - 3, c.x() + 3),
            lineAt(page, c + QPointF(2.5, 0), false, c.y() - 3, c.y() + 3)};
}

} // namespace

// The calibration page outlines every label of the stock and crosses its centre; after
// figures are stored, the page corrected by them (as a check page) puts the crosses where
// the printer they describe takes them back to the real labels' centres.
TEST_F(CliCalibration, CalibrationPageMarksTheLabels) {
    const struct {
        const char* stock;
        QRectF first;
        QSizeF pitch;
        int columns, rows;
    } sheets[] = {
        {"avery-l7160", kFirst, {66.04, 38.1}, 3, 7},
        {"avery-5160", {4.7625, 12.7, 66.675, 25.4}, {69.85, 25.4}, 3, 10},
    };
    const QString pdf = home.filePath("page.pdf");
    for (const auto& sheet : sheets) {
        SCOPED_TRACE(sheet.stock);
        QFile::remove(pdf);
        const CliOutcome o = run({"calibrate", "--stock", sheet.stock, "--pdf", pdf});
        ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
        const auto pages =
            testing_support::pdfPageImages(pdf, home.path(), testing_support::kPageDpi, 1, 1);
        ASSERT_EQ(pages.size(), 1u);
        const QImage& page = pages.front();
        for (const QPoint cell : {QPoint(0, 0), QPoint(sheet.columns - 1, 0), QPoint(1, 2),
                                  QPoint(sheet.columns - 1, sheet.rows - 1)}) {
            const QRectF label = sheet.first.translated(cell.x() * sheet.pitch.width(),
                                                        cell.y() * sheet.pitch.height());
            const QPointF c = label.center();
            const QPointF cross = crossNear(page, c);
            EXPECT_NEAR(cross.x(), c.x(), 0.2);
            EXPECT_NEAR(cross.y(), c.y(), 0.2);
            const double d = 0.8;
            EXPECT_NEAR(lineAt(page, c, true, label.left() - d, label.left() + d), label.left(),
                        0.2);
            EXPECT_NEAR(lineAt(page, c, true, label.right() - d, label.right() + d), label.right(),
                        0.2);
            EXPECT_NEAR(lineAt(page, c, false, label.top() - d, label.top() + d), label.top(), 0.2);
            EXPECT_NEAR(lineAt(page, c, false, label.bottom() - d, label.bottom() + d),
                        label.bottom(), 0.2);
        }
    }

    // The round trip through the page: figures measured, the page checked with them.
    const QPointF e1(0.8, -1.1), e2(1.4, -0.3);
    ASSERT_EQ(run({"calibrate", "--printer", "Office", "--stock", "avery-l7160", "--first",
                   "0.8,-1.1", "--last", "1.4,-0.3"})
                  .exitCode,
              0);
    QFile::remove(pdf);
    ASSERT_EQ(run({"calibrate", "--stock", "avery-l7160", "--pdf", pdf, "--calibration", "Office"})
                  .exitCode,
              0);
    const auto pages =
        testing_support::pdfPageImages(pdf, home.path(), testing_support::kPageDpi, 1, 1);
    ASSERT_EQ(pages.size(), 1u);
    for (const QRectF& label : {kFirst, kLast}) {
        const QPointF c = label.center();
        const QPointF back = printerMoves(crossNear(pages.front(), c), e1, e2);
        EXPECT_NEAR(back.x(), c.x(), 0.2);
        EXPECT_NEAR(back.y(), c.y(), 0.2);
    }

    // What the page refuses.
    const struct {
        QStringList args;
        const char* error;
    } rows[] = {
        {{"calibrate", "--stock", "avery-l7160"}, "calibrate: give either --pdf FILE or --printer"},
        {{"calibrate", "--pdf", pdf, "--check"}, "calibrate: --check goes with --printer"},
        {{"calibrate", "--pdf", pdf, "--calibration", "Nowhere"},
         "calibrate: no calibration is stored for Nowhere"},
        {{"calibrate", "--printer", "Nowhere"}, "calibrate: no printer named Nowhere"},
        {{"calibrate", "--printer", "Office", "--pdf", pdf, "--first", "0,0", "--last", "0,0"},
         "calibrate: --pdf goes with the calibration page"},
    };
    for (const auto& r : rows) {
        const CliOutcome o = run(r.args);
        EXPECT_EQ(o.exitCode, 1) << r.args.join(' ').toStdString();
        EXPECT_TRUE(o.err.startsWith(QString::fromLatin1(r.error)))
            << r.args.join(' ').toStdString() << ": " << o.err.toStdString();
    }
}

// A job through a CUPS queue with a stored calibration lands where the figures say, on the
// PDF file cups-pdf writes.
TEST_F(CliCalibration, PrinterJobsTakeTheirCalibration) {
    const QString queue = qEnvironmentVariable("QUILLMARK_CUPS_QUEUE");
    if (queue.isEmpty())
        GTEST_SKIP() << "QUILLMARK_CUPS_QUEUE is not set (test.sh starts CUPS and sets it)";
    const QPointF e1(1.2, -0.8), e2(1.8, -0.2);
    ASSERT_EQ(run({"calibrate", "--printer", queue, "--stock", "avery-l7160", "--first", "1.2,-0.8",
                   "--last", "1.8,-0.2"})
                  .exitCode,
              0);
    const QString title = QStringLiteral("CALIB%1").arg(QCoreApplication::applicationPid());
    const CliOutcome o = run({"print", "--stock", "avery-l7160", "--count", "21", "--title", title,
                              "--type", "code128", "--printer", queue, "CALIB2"});
    ASSERT_EQ(o.exitCode, 0) << o.err.toStdString();
    const QString pdf = testing_support::waitForCupsPdf(queue, "*CALIB2*.pdf");
    ASSERT_FALSE(pdf.isEmpty()) << "cups-pdf wrote nothing";
    const auto pages =
        testing_support::pdfPageImages(pdf, home.path(), testing_support::kPageDpi, 1, 1);
    ASSERT_EQ(pages.size(), 1u);
    for (const QRectF& label : {kFirst, kLast}) {
        const QPointF back = printerMoves(inkCentre(pages.front(), label), e1, e2);
        EXPECT_NEAR(back.x(), label.center().x(), 0.3);
        EXPECT_NEAR(back.y(), label.center().y(), 0.3);
    }
    QFile::remove(pdf);
}

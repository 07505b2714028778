// The data sheet with 100,000 rows: saving and opening a .tab file in the data sheet window,
// sorting it, and scrolling its grid, each timed inside the program. Run it on a display
// (under Xvfb: xvfb-run -a build/bench/bench_datasheet).
//
//   bench_datasheet [rows]               measure (default 100000 rows)
//   bench_datasheet --screenshots DIR    save pictures of the data sheet window and of the
//                                        code series generator into DIR
//
// The settings and the data folder live in a temporary folder.

#include "app/main_window.h"
#include "datasheet/sheet_file.h"
#include "datasheet/ui/generer_serie.h"
#include "datasheet/ui/tableau.h"
#include "platform/app_folder.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "settings/settings_store.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

using datasheet::Column;
using datasheet::Row;

namespace {

// Rows of every type with a title, a comment and a count of 1 to 3.
std::vector<Row> mixedRows(int count) {
    static const char* types[] = {"EAN 13", "EAN 8", "CODE 128", "EAN 128"};
    std::mt19937 random(7);
    std::vector<Row> rows;
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Row r;
        const int t = i % 4;
        r[Column::Type] = QString::fromLatin1(types[t]);
        QString code = QString::number(100000000000LL + random() % 899999999999LL);
        if (t == 1)
            code = code.left(7);
        else if (t >= 2)
            code = QStringLiteral("QM-%1-%2").arg(i).arg(code.left(6));
        r[Column::Code] = code;
        r[Column::Titre] = QStringLiteral("Article %1").arg(i);
        r[Column::Commentaire] = QStringLiteral("Shelf %1, aisle %2").arg(i % 97).arg(i % 13);
        r[Column::Nombre] = QString::number(1 + i % 3);
        rows.push_back(std::move(r));
    }
    return rows;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

int measure(Form1& main, const QString& folder, int count) {
    Tableau& sheet = *main.FrmTableau;
    sheet.showSheet();
    QTest::qWaitForWindowExposed(&sheet);

    const std::vector<Row> rows = mixedRows(count);
    const QString path = folder + QStringLiteral("/bench.tab");
    QElapsedTimer t;
    t.start();
    const platform::FileWriteResult written = datasheet::writeSheetFile(path, rows);
    const double save = ms(t);
    if (!written) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(written.errorText));
        return 1;
    }
    std::printf("rows: %d, file: %.1f MB\n", count, QFileInfo(path).size() / 1e6);
    std::printf("save (rows to .tab file)          %8.1f ms\n", save);

    t.restart();
    const datasheet::SheetReadResult read = datasheet::readSheetFile(path);
    std::printf("read (.tab file to rows)          %8.1f ms\n", ms(t));
    if (int(read.rows.size()) != count)
        return 1;

    t.restart();
    sheet.OpenFileChrono(path);
    QApplication::processEvents();
    std::printf("open in the window (file to grid) %8.1f ms\n", ms(t));
    if (sheet.sheet().size() != count) {
        std::fprintf(stderr, "opened %d rows\n", sheet.sheet().size());
        return 1;
    }

    t.restart();
    sheet.sheet().sort(int(Column::Code), Qt::AscendingOrder);
    QApplication::processEvents();
    std::printf("sort by Code                      %8.1f ms\n", ms(t));

    // Scrolling: jumps anywhere in the sheet and steps of a page, each painted at once.
    QScrollBar* bar = sheet.DataGridViewCode->verticalScrollBar();
    std::mt19937 random(3);
    std::vector<double> frames;
    for (int i = 0; i < 300; ++i) {
        t.restart();
        if (i % 2)
            bar->setValue(int(random() % uint(bar->maximum() + 1)));
        else
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        sheet.DataGridViewCode->viewport()->repaint();
        frames.push_back(ms(t));
    }
    std::sort(frames.begin(), frames.end());
    std::printf("scroll and paint one frame        %8.2f ms median, %.2f ms slowest of %zu\n",
                frames[frames.size() / 2], frames.back(), frames.size());
    return 0;
}

int screenshots(Form1& main, const QString& dir) {
    main.show();
    Tableau& sheet = *main.FrmTableau;
    main.EditDataSheetToolStripMenuItem->trigger();
    QTest::qWaitForWindowExposed(&sheet);
    sheet.OpenFileChrono(platform::appFile(QStringLiteral("DataSheet/Sample.tab")));
    sheet.DataGridViewCode->setCurrentIndex(sheet.sheet().index(3, int(Column::Code)));
    QTest::qWait(300);
    sheet.grab().save(dir + QStringLiteral("/data-sheet.png"));

    // The generator as it shows over the sheet, with a series typed in.
    QTimer::singleShot(0, [&] {
        GenererSerie* g = sheet.generator();
        g->ComboType->setCurrentIndex(g->ComboType->findText(QStringLiteral("CODE 128")));
        g->NumericNombre->setValue(2);
        g->TxtPrefixe->setText(QStringLiteral("BIN-"));
        g->TxtDe->setText(QStringLiteral("0098"));
        g->TxtA->setText(QStringLiteral("102"));
        QTimer::singleShot(300, [g, dir] {
            g->grab().save(dir + QStringLiteral("/series-generator.png"));
            g->reject();
        });
    });
    sheet.ButtonGenerer_Click();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    SettingsStore store(home.filePath(QStringLiteral("gxname.conf")));
    platform::QtDialogs dialogs;
    platform::DesktopShell shell;
    Form1 main(store, dialogs, shell, platform::applicationFolder());

    const QStringList args = QApplication::arguments();
    if (args.size() > 2 && args[1] == QLatin1String("--screenshots"))
        return screenshots(main, args[2]);
    const int rows = args.size() > 1 ? args[1].toInt() : 100000;
    return measure(main, home.path(), rows > 0 ? rows : 100000);
}

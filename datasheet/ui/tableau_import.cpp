// The data sheet window's spreadsheet imports: "Import from Excel" reads the workbook (or
// CSV or TSV file) itself, "Import from Open-Office Calc" has a headless LibreOffice read
// it. Both replace every row with the first worksheet's, under the wait cursor; an import
// that takes more than a moment shows its progress and can be cancelled, which leaves the
// sheet as it was.

#include "datasheet/ui/tableau.h"

#include "platform/dialogs.h"
#include "platform/product.h"
#include "settings/store_entries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

using namespace datasheet::import;

namespace {

// How long an import runs before its progress shows.
constexpr int kProgressAfterMs = 400;

struct ImportDialog {
    const char* title;
    const char* filter;
};

const ImportDialog kExcelDialog = {
    "Import a series of barcodes from an Excel file",
    "Excel (*.XLS *.XLSX *.xls *.xlsx *.CSV *.TSV *.csv *.tsv);;All files (*)"};
const ImportDialog kCalcDialog = {
    "Import a series of barcodes from an Open-Office file",
    "Excel or OpenOffice calc file (*.XLS *.XLSX *.ODS *.xls *.xlsx *.ods);;All files (*)"};

// The wait cursor for as long as it lives.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void Tableau::Button_Import_Excel_Click() {
    importWorkbook(Route::Excel);
}

void Tableau::Button_ImportOpen_Office_Click() {
    importWorkbook(Route::Calc);
}

void Tableau::importWorkbook(Route route) {
    // The progress window keeps this window and the main window from starting a second
    // import; this guards the moment before it shows.
    if (m_importing)
        return;
    const ImportDialog& d = route == Route::Excel ? kExcelDialog : kCalcDialog;
    const QString path = m_dialogs.openFile(
        this, QLatin1String(d.title), settings::read(m_store, settings::entries::kImportFolder),
        QLatin1String(d.filter));
    if (path.isEmpty())
        return;
    m_importing = true;
    commitEdit();
    // Let the closed chooser disappear before the work starts.
    QCoreApplication::processEvents();
    std::optional<WaitCursor> waiting(std::in_place);
    settings::write(m_store, settings::entries::kImportFolder, QFileInfo(path).absolutePath());

    // The progress window lives for the import only: it is gone before any message shows
    // (a QProgressDialog left alive shows itself after a few seconds, over the message).
    auto progress = std::make_unique<QProgressDialog>(
        route == Route::Excel ? QStringLiteral("Reading the workbook...")
                              : QStringLiteral("LibreOffice is reading the workbook..."),
        QStringLiteral("Cancel"), 0, 0, this);
    progress->setObjectName(QStringLiteral("ImportProgress"));
    progress->setWindowTitle(QLatin1String(product::kMessageTitle));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    progress->setAutoClose(false);
    progress->setAutoReset(false);
    progress->hide();
    QElapsedTimer clock;
    clock.start();

    ImportOptions options;
    options.office = officeOptions;
    options.keepGoing = [&](int rowsRead) {
        // The office is never quick to start: its progress shows at once.
        if (progress->isHidden() && (route == Route::Calc || clock.elapsed() > kProgressAfterMs))
            progress->show();
        if (progress->isVisible()) {
            if (rowsRead > 0)
                progress->setLabelText(QStringLiteral("%1 rows read").arg(rowsRead));
            QCoreApplication::processEvents();
        }
        return !progress->wasCanceled();
    };
    const ImportResult result = datasheet::import::importWorkbook(path, route, options);
    progress.reset();
    if (result.outcome == ImportResult::Outcome::Imported) {
        m_sheet.replaceRows(std::vector<datasheet::Row>(result.rows.cbegin(), result.rows.cend()));
        m_sheet.markUnchanged();
    }
    waiting.reset();
    m_importing = false;

    for (const QString& text : result.messagesToShow())
        m_dialogs.message(this, QLatin1String(product::kMessageTitle), text,
                          platform::MessageIcon::Information);
}

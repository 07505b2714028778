// Workbooks of any bytes through the program's own import ("Import from Excel", read
// without an office suite): a damaged file is refused with a message, never a crash, a
// hang or unbounded memory. Built twice: fuzz_workbook takes the XLSX and ODS route (zip
// files), fuzz_xls_workbook the XLS route (compound files, read by FreeXL).

#include "datasheet/import/spreadsheet_import.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// The signature of a compound file, the container of XLS workbooks.
constexpr uint8_t kCompoundFile[8] = {0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const bool compound =
        size >= sizeof kCompoundFile && std::memcmp(data, kCompoundFile, sizeof kCompoundFile) == 0;
#ifdef QUILLMARK_FUZZ_XLS
    if (!compound)
        return 0;
#else
    if (compound)
        return 0;
#endif
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("workbook"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    using datasheet::import::ImportResult;
    // The program's own readers are fuzzed: no office is started for an XLS file they refuse.
    datasheet::import::ImportOptions options;
    options.office.program = QStringLiteral("/nonexistent/soffice");
    const ImportResult r =
        datasheet::import::importWorkbook(path, datasheet::import::Route::Excel, options);
    if (r.outcome == ImportResult::Outcome::Refused && r.message.isEmpty())
        std::abort();
    return 0;
}

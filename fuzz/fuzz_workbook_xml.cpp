// The XML readers of the import, reached directly: the input is one part of a valid
// workbook, wrapped in a zip that passes every check, so that mutations land in the XML
// rather than in the archive's checksums. The first byte picks the part (an XLSX
// worksheet, XLSX shared strings, or ODS content), the rest is its XML. Whatever the XML,
// the import refuses the file with a message or gives rows whose cells fit a cell; with a
// low memory limit (fuzz_workbook_xml.options) a part that asks for gigabytes is a crash.

#include "datasheet/import/spreadsheet_import.h"
#include "datasheet/row.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

const QByteArray kRelationships =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// An XLSX around `sheet` and `strings`: a workbook of one worksheet with its shared
// strings.
std::vector<std::pair<QString, QByteArray>> xlsx(const QByteArray& sheet,
                                                 const QByteArray& strings) {
    const QByteArray rel =
        "<Relationship Id=\"%1\" Type=\"" + kRelationships + "/%2\" Target=\"%3\"/>";
    const auto relationship = [&](const char* id, const char* type, const char* target) {
        return QString::fromUtf8(rel).arg(id, type, target).toUtf8();
    };
    return {
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             relationship("rId1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"" +
             kRelationships +
             "\"><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
             relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
             relationship("rId2", "sharedStrings", "sharedStrings.xml") + "</Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet},
        {"xl/sharedStrings.xml", strings},
    };
}

// The shared strings and the worksheet that the other part is read with.
const QByteArray kStrings =
    "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>Type</t></si>"
    "<si><t>Code</t></si><si><t>EAN13</t></si><si><t>590123412345</t></si></sst>";
const QByteArray kSheet =
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>"
    "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>2</v></c><c r=\"B2\" t=\"s\"><v>3</v></c></row>"
    "</sheetData></worksheet>";

bool writeZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& parts) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, bytes] : parts) {
        QuaZipFile part(&zip);
        // Stored, not deflated: the archive costs nothing next to the reading.
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name), nullptr, 0, 0, 0) ||
            part.write(bytes) != bytes.size())
            return false;
        part.close();
    }
    zip.close();
    return zip.getZipError() == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const QByteArray xml(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    std::vector<std::pair<QString, QByteArray>> parts;
    switch (data[0] % 3) {
    case 0:
        parts = xlsx(xml, kStrings);
        break;
    case 1:
        parts = xlsx(kSheet, xml);
        break;
    default:
        parts = {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                 {"content.xml", xml}};
        break;
    }
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("workbook"));
    QFile::remove(path);
    if (!writeZip(path, parts))
        std::abort();

    using datasheet::import::ImportResult;
    const ImportResult r = datasheet::import::importWorkbook(path, datasheet::import::Route::Excel);
    if (r.outcome == ImportResult::Outcome::Refused && r.message.isEmpty())
        std::abort();
    if (r.rows.size() > datasheet::kMaxRows)
        std::abort();
    for (const datasheet::Row& row : r.rows)
        for (const datasheet::Cell& cell : row.cells)
            if (cell && cell->size() > 32767)
                std::abort();
    return 0;
}

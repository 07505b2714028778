/*
 * Builds spreadsheet fixtures in two ways. convertCsvFiles writes CSV texts into a folder and has
 * a single headless soffice run convert all of them, using a profile folder that is thrown away
 * afterwards. writeXlsx writes the few XML parts of an XLSX package itself and passes them to
 * writeZip, which stores each named part in a new QuaZip archive. Each function reports success as
 * a bool, and none of them shares any state.
 */
#include "office_files.h"

#include <quazip.h>
#include <quazipfile.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace testing_support {

// Empty when soffice is not on PATH; convertCsvFiles then returns false before it writes anything.
QString officeProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

bool convertCsvFiles(const QString& dir, const QStringList& names, const QStringList& csvTexts,
                     const QString& format) {
    const QString office = officeProgram();
    // Unequal counts of names and texts are refused before any CSV file is written.
    if (office.isEmpty() || names.size() != csvTexts.size())
        return false;
    QStringList inputs;
    for (int i = 0; i < names.size(); ++i) {
        QFile csv(dir + QLatin1Char('/') + names[i] + QStringLiteral(".csv"));
        if (!csv.open(QIODevice::WriteOnly))
            return false;
        csv.write(csvTexts[i].toUtf8());
        inputs << csv.fileName();
    }
    // A profile of its own, so that parallel tests and a user's office do not meet.
    QTemporaryDir profile;
    QProcess office_;
    office_.setProcessChannelMode(QProcess::MergedChannels);
    // Comma, double quote, UTF-8, from line 1, standard cells, US English, quoted fields
    // not forced to text, dates and other special numbers recognised.
    office_.start(office, QStringList{QStringLiteral("--headless"),
                                      QStringLiteral("-env:UserInstallation=") +
                                          QUrl::fromLocalFile(profile.path()).toString(),
                                      QStringLiteral("--infilter=CSV:44,34,76,1,,1033,false,true"),
                                      QStringLiteral("--convert-to"), format,
                                      QStringLiteral("--outdir"), dir} +
                              inputs);
    // There is a two-minute limit. On timeout the process is killed and waited for, so the
    // QProcess is not destroyed while still running.
    if (!office_.waitForFinished(120000)) {
        office_.kill();
        office_.waitForFinished();
        return false;
    }
    // The exit code is not read. Success means only that every expected output exists: name "bins"
    // with format "xlsx" must give dir/bins.xlsx.
    for (const QString& name : names)
        if (!QFile::exists(dir + QLatin1Char('/') + name + QLatin1Char('.') + format))
            return false;
    return true;
}

bool writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& parts) {
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, data] : parts) {
        QuaZipFile part(&zip);
        // A part that cannot be opened, or whose bytes are not all written, ends the function with
        // false.
        if (!part.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) ||
            part.write(data) != data.size())
            return false;
        part.close();
    }
    zip.close();
    // Checked after close, so an error raised while closing the archive also counts as a failure.
    return zip.getZipError() == 0;
}

bool writeXlsx(const QString& path, const QList<QStringList>& rows) {
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<worksheet "
                       "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<sheetData>";
    for (int r = 0; r < rows.size(); ++r) {
        // Row numbers are 1-based, so rows[0] becomes r="1".
        sheet += "<row r=\"" + QByteArray::number(r + 1) + "\">";
        for (const QString& cell : rows[r]) {
            // A cell is a number only if it is non-empty and every character passes
            // QChar::isDigit. So "007" is stored as a value, "12a" as text, and "" as an empty
            // inline string.
            bool number = !cell.isEmpty();
            for (const QChar c : cell)
                number = number && c.isDigit();
            if (number)
                sheet += "<c><v>" + cell.toUtf8() + "</v></c>";
            else
                sheet += "<c t=\"inlineStr\"><is><t xml:space=\"preserve\">" +
                         cell.toHtmlEscaped().toUtf8() + "</t></is></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    const QByteArray relsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
    const QByteArray officeNs =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // The package links up by relationships: .rels points to the workbook, the workbook names
    // Sheet1 with r:id rId1, and the workbook's rels maps rId1 to worksheets/sheet1.xml.
    return writeZip(
        path,
        {{"[Content_Types].xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Types "
          "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
          "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
         {"_rels/.rels", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"" +
                             relsNs + "\"><Relationship Id=\"rId1\" Type=\"" + officeNs +
                             "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
         {"xl/workbook.xml",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<workbook "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
              officeNs +
              "\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
              "</workbook>"},
         {"xl/_rels/workbook.xml.rels",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Relationships xmlns=\"" + relsNs +
              "\"><Relationship Id=\"rId1\" Type=\"" + officeNs +
              "/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
         {"xl/worksheets/sheet1.xml", sheet}});
}

} // namespace testing_support

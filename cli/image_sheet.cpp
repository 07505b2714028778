// What the full program adds to quillmark-cli image: data sheets as the list of codes, and
// every image format.

#include "cli/commands.h"
#include "cli/image_command.h"

#include "datasheet/sheet_file.h"
#include "datasheet/sheet_print.h"
#include "printing/image_export.h"

namespace cli {

namespace {

// The rows of a data sheet, each with its own type; an EAN code that carries its check
// digit loses it, as when the sheet is printed.
QString sheetCodes(const QString& file, std::vector<BatchCode>& codes) {
    const datasheet::SheetReadResult read = datasheet::readSheetFile(file);
    if (read.failure != datasheet::SheetReadFailure::None)
        return read.message;
    int number = 0;
    for (const datasheet::Row& row : read.rows) {
        BatchCode c;
        c.where = QStringLiteral("row %1").arg(++number);
        const QString type = row[datasheet::Column::Type].value_or(QString());
        const std::optional<symbology::Symbology> s = symbology::fromSheetTag(type);
        if (!s) {
            c.refusal = QStringLiteral("the type \"%1\" is none of EAN 8, EAN 13, EAN 128 and "
                                       "CODE 128")
                            .arg(type);
        } else if (!row[datasheet::Column::Code]) {
            c.refusal = QStringLiteral("no code");
        } else {
            c.symbology = *s;
            c.code = datasheet::preparedCode(type, *row[datasheet::Column::Code]);
            c.refusal = refusalReason(c.symbology, c.code);
        }
        codes.push_back(std::move(c));
    }
    return {};
}

} // namespace

ImageSupport fullImageSupport() {
    ImageSupport s;
    s.sheetCodes = &sheetCodes;
    s.encode = &printing::encodeBarcodeImage;
    return s;
}

Command imageCommand() {
    return imageDeclaration([](const QCommandLineParser& a, QTextStream& out, QTextStream& err) {
        // The full program makes every image: nothing is handed on from here.
        return runImage(a, out, err, fullImageSupport()).value_or(1);
    });
}

} // namespace cli

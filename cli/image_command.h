#pragma once
// quillmark-cli image, shared by both programs: the light program writes PNG images of
// typed and listed codes itself, and hands everything else (data sheets, other formats, a
// line its font cannot take apart) to the full program, which runs it with what it adds.

#include "cli/commands.h"
#include "printing/barcode_raster.h"
#include "symbology/symbology.h"

#include <QString>

#include <optional>
#include <vector>

namespace cli {

// One code of a batch: where it comes from ("row 3", "line 3"), its symbology and code, or
// why it cannot be made.
struct BatchCode {
    QString where;
    symbology::Symbology symbology = symbology::Symbology::Ean13;
    QString code;
    QString refusal;
};

// What a program adds to the image command beyond PNG images of typed and listed codes:
// nothing in the light program, data sheets and every format in the full one.
struct ImageSupport {
    // Reads the rows of a data sheet; "" or why the file cannot be read.
    QString (*sheetCodes)(const QString& file, std::vector<BatchCode>& codes) = nullptr;
    // Encodes an image in any format.
    printing::ImageExportResult (*encode)(const printing::ImageExportInput& in,
                                          const QString& format, QByteArray& bytes) = nullptr;
};

// The full program's support, from image_sheet.cpp.
ImageSupport fullImageSupport();

// Runs the image command with what `support` adds: its exit status, or none, having written
// nothing, when the command asks for more than `support` makes (the light program then hands
// it to the full one).
std::optional<int> runImage(const QCommandLineParser& args, QTextStream& out, QTextStream& err,
                            const ImageSupport& support);

// The command's declaration (its options and --help entry), run by `run`.
Command imageDeclaration(int (*run)(const QCommandLineParser&, QTextStream&, QTextStream&));

} // namespace cli

#pragma once
// quillmark-cli image, shared by both programs: the light program writes PNG images of
// typed and listed codes itself, and hands everything else (data sheets, other formats, a
// line its font cannot take apart) to the full program, which installs what it needs here.

#include "printing/barcode_raster.h"
#include "symbology/symbology.h"

#include <QString>

#include <vector>

namespace cli {

// The exit status of a command that the light program hands to the full one.
inline constexpr int kHandOver = -2;

// One code of a batch: where it comes from ("row 3", "line 3"), its symbology and code, or
// why it cannot be made.
struct BatchCode {
    QString where;
    symbology::Symbology symbology = symbology::Symbology::Ean13;
    QString code;
    QString refusal;
};

// What the full program adds to the image command.
struct ImageSupport {
    // Reads the rows of a data sheet; "" or why the file cannot be read.
    QString (*sheetCodes)(const QString& file, std::vector<BatchCode>& codes) = nullptr;
    // Encodes an image in any format.
    printing::ImageExportResult (*encode)(const printing::ImageExportInput& in,
                                          const QString& format, QByteArray& bytes) = nullptr;
};
void setImageSupport(const ImageSupport& support);

// The full program's support, from image_sheet.cpp.
ImageSupport fullImageSupport();

} // namespace cli

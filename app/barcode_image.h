#pragma once
// The barcode the main window shows, as the image export needs it. Free of widgets: the
// export dialog gets it from the window's barcode display, the command line makes it from
// a typed code exactly as the window would show it.

#include "app/code_entry.h"
#include "printing/image_export.h"

#include <QColor>
#include <QSize>
#include <QString>

namespace barcode_image {

struct DisplayedBarcode {
    QString glyphs;       // the text of the barcode display
    QString fontFamily;   // its font family
    double pointSize = 0; // its point size
    QString typedCode;    // the code the barcode was made from
    code_entry::Symbology symbology = code_entry::Symbology::Ean13;
    QColor colour = Qt::black;                         // the barcode colour of the settings
    QSize displaySize = printing::kBarcodeDisplaySize; // screen pixels
};

// What the export draws at `dpi`: the glyphs after the blanks that keep an EAN symbol's
// left digit inside the image, in the display's font.
printing::ImageExportInput exportInput(const DisplayedBarcode& barcode, int dpi);

// The point size the barcode display uses for `glyphs`: for EAN the reference size,
// reduced when the fitting sample measured on a 96-dpi surface is taller than the
// display; for the Code 128 family the size for the glyph count.
int displayPointSize(code_entry::Symbology s, const QString& glyphs);

// The barcode the main window shows once `code` is made into a barcode; empty glyphs when
// the symbology refuses the code.
DisplayedBarcode displayedBarcode(code_entry::Symbology s, const QString& code,
                                  const QColor& colour);

// The file name the save chooser proposes: the typed code, with "/" (which would name a
// folder) replaced by "_".
QString proposedFileName(const QString& typedCode);

} // namespace barcode_image

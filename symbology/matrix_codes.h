#pragma once
// Two-dimensional symbols, encoded by libzint: QR Code, Data Matrix (ECC 200), GS1
// DataMatrix and the GS1 Digital Link QR Code, as a matrix of dark and light modules. Our
// linear encoders and fonts stay apart from these; a matrix is drawn module by module. GS1
// data is read and checked by our own table of application identifiers (gs1.h) before the
// library sees it.

#include <QString>

#include <vector>

namespace symbology {

enum class MatrixSymbology { QrCode, DataMatrix, Gs1DataMatrix, Gs1DigitalLink };

// QR Code's error correction: about 7, 15, 25 and 30 % of the symbol restored.
enum class QrEcc { L = 1, M = 2, Q = 3, H = 4 };

struct MatrixOptions {
    QrEcc ecc = QrEcc::M;     // QR Code and the Digital Link
    bool rectangular = false; // Data Matrix: a rectangular symbol where one fits
    QString linkDomain;       // the Digital Link's domain; "" for https://id.gs1.org

    bool operator==(const MatrixOptions&) const = default;
};

// The longest text a matrix symbol takes, in characters, in a document and on the
// command line.
inline constexpr int kMaxMatrixText = 1000;

// The quiet zone a symbology needs on each side, in modules.
int quietModules(MatrixSymbology s);

// A symbol's modules, row after row; or why there is none.
struct ModuleMatrix {
    int rows = 0;
    int columns = 0;
    std::vector<bool> dark; // rows x columns
    QString error;          // "" when encoded

    bool isNull() const { return rows <= 0 || columns <= 0; }
    bool at(int row, int column) const { return dark[std::size_t(row * columns + column)]; }
};

// The symbol of `text`, or the reason it cannot be made: empty, too long, or data the
// symbology refuses. QR Code and Data Matrix take any text (as UTF-8); GS1 DataMatrix and
// the Digital Link take GS1 data in either form gs1::parse reads,
// "(01)09501101530003(17)251231"; the Digital Link encodes the address of that data under
// `options.linkDomain`.
ModuleMatrix encodeMatrix(MatrixSymbology s, const QString& text,
                          const MatrixOptions& options = {});

// What the symbology is called in messages: "QR Code", "Data Matrix", "GS1 DataMatrix",
// "GS1 Digital Link".
QString matrixName(MatrixSymbology s);

} // namespace symbology

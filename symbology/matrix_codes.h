#pragma once
// Two-dimensional symbols, encoded by libzint: QR Code, Data Matrix (ECC 200) and GS1
// DataMatrix, as a matrix of dark and light modules. Our linear encoders and fonts stay
// apart from these; a matrix is drawn module by module.

#include <QString>

#include <vector>

namespace symbology {

enum class MatrixSymbology { QrCode, DataMatrix, Gs1DataMatrix };

// QR Code's error correction: about 7, 15, 25 and 30 % of the symbol restored.
enum class QrEcc { L = 1, M = 2, Q = 3, H = 4 };

struct MatrixOptions {
    QrEcc ecc = QrEcc::M;     // QR Code
    bool rectangular = false; // Data Matrix: a rectangular symbol where one fits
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

// The symbol of `text` (UTF-8 text; for GS1 DataMatrix application identifiers in
// parentheses, "(01)09501101530003(17)251231", checked by the library), or the reason it
// cannot be made: empty, too long, or data the symbology refuses.
ModuleMatrix encodeMatrix(MatrixSymbology s, const QString& text,
                          const MatrixOptions& options = {});

// What the symbology is called in messages: "QR Code", "Data Matrix", "GS1 DataMatrix".
QString matrixName(MatrixSymbology s);

} // namespace symbology

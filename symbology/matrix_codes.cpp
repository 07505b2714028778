/*
 * Turns text into a libzint symbol and then into a ModuleMatrix of dark and light cells.
 * encodeMatrix first refuses empty or overlong text. It then reads GS1 data through gs1::parse and
 * rewrites it either as the library's square-bracketed element strings or as a Digital Link
 * address. Next it sets the library's symbology and options and, for a rectangular Data Matrix,
 * tries the rectangle sizes before the automatic one. Finally it copies the packed rows into the
 * matrix. SymbolDeleter frees the library's symbol on every return path.
 */
#include "symbology/matrix_codes.h"

#include "symbology/gs1.h"

#include <zint.h>

#include <memory>

namespace symbology {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// The library's own words for a refusal, without its "Error 123: " number.
QString libraryReason(const char* errtxt) {
    // Strips the leading part only when the text starts with "Error " and holds a ": "; any other
    // message comes back whole.
    QString text = QString::fromUtf8(errtxt);
    const qsizetype colon = text.indexOf(QLatin1String(": "));
    if (text.startsWith(QLatin1String("Error ")) && colon > 0)
        text = text.mid(colon + 2);
    return text;
}

// GS1 data as the library reads it: each AI in square brackets, which no GS1 data holds.
QString squareBracketed(const std::vector<gs1::Element>& elements) {
    // (01)09501101530003(17)251231 becomes "[01]09501101530003[17]251231". The brackets mark where
    // each field ends, so no separator is written, whether or not a length is predefined.
    QString out;
    for (const gs1::Element& e : elements)
        out += QLatin1Char('[') + e.ai + QLatin1Char(']') + e.value;
    return out;
}

} // namespace

// Four modules for both QR-based symbologies, and one for both Data Matrix ones.
int quietModules(MatrixSymbology s) {
    return s == MatrixSymbology::QrCode || s == MatrixSymbology::Gs1DigitalLink ? 4 : 1;
}

QString matrixName(MatrixSymbology s) {
    switch (s) {
    case MatrixSymbology::QrCode:
        return QStringLiteral("QR Code");
    case MatrixSymbology::DataMatrix:
        return QStringLiteral("Data Matrix");
    case MatrixSymbology::Gs1DataMatrix:
        return QStringLiteral("GS1 DataMatrix");
    case MatrixSymbology::Gs1DigitalLink:
        return QStringLiteral("GS1 Digital Link");
    }
    return {};
}

ModuleMatrix encodeMatrix(MatrixSymbology s, const QString& text, const MatrixOptions& options) {
    ModuleMatrix out;
    if (text.isEmpty()) {
        out.error = QStringLiteral("A %1 needs a text to encode.").arg(matrixName(s));
        return out;
    }
    // size() counts UTF-16 units, so a character outside the basic plane counts as two toward
    // kMaxMatrixText.
    if (text.size() > kMaxMatrixText) {
        out.error = QStringLiteral("A %1 takes at most %2 characters; this text has %3.")
                        .arg(matrixName(s))
                        .arg(kMaxMatrixText)
                        .arg(text.size());
        return out;
    }
    const std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        out.error = QStringLiteral("Not enough memory to encode the %1.").arg(matrixName(s));
        return out;
    }
    // GS1 data is checked here, by our table, so that a refusal names the AI and its fault;
    // the library then takes it unchecked.
    QString encoded = text;
    // Plain QR Code and Data Matrix pass the text on unchanged; only the two GS1 symbologies
    // rewrite it.
    if (s == MatrixSymbology::Gs1DataMatrix || s == MatrixSymbology::Gs1DigitalLink) {
        const gs1::Data data = gs1::parse(text);
        if (!data.ok()) {
            out.error = data.error;
            return out;
        }
        if (s == MatrixSymbology::Gs1DataMatrix) {
            encoded = squareBracketed(data.elements);
        } else {
            const gs1::Link link = gs1::digitalLink(data.elements, options.linkDomain);
            if (!link.error.isEmpty()) {
                out.error = link.error;
                return out;
            }
            encoded = link.uri;
        }
    }
    switch (s) {
    case MatrixSymbology::QrCode:
    case MatrixSymbology::Gs1DigitalLink:
        symbol->symbology = BARCODE_QRCODE;
        // QrEcc's values 1 to 4 are passed through as the library's error correction level.
        symbol->option_1 = int(options.ecc);
        symbol->input_mode = UNICODE_MODE;
        break;
    case MatrixSymbology::DataMatrix:
        symbol->symbology = BARCODE_DATAMATRIX;
        symbol->input_mode = UNICODE_MODE;
        symbol->option_3 = DM_SQUARE;
        break;
    case MatrixSymbology::Gs1DataMatrix:
        symbol->symbology = BARCODE_DATAMATRIX;
        symbol->input_mode = GS1_MODE | GS1NOCHECK_MODE;
        symbol->option_3 = DM_SQUARE;
        break;
    }
    const QByteArray utf8 = encoded.toUtf8();
    const auto encode = [&] {
        return ZBarcode_Encode(symbol.get(),
                               reinterpret_cast<const unsigned char*>(utf8.constData()),
                               int(utf8.size()));
    };
    // Starting at ZINT_ERROR_TOO_LONG makes the single encode below run both when no rectangle was
    // tried and when every rectangle was too small.
    int result = ZINT_ERROR_TOO_LONG;
    if ((s == MatrixSymbology::DataMatrix || s == MatrixSymbology::Gs1DataMatrix) &&
        options.rectangular) {
        // The rectangles of ECC 200, smallest first (8 x 18 to 16 x 48); a text none holds
        // takes the smallest square.
        for (int size = 25; size <= 30 && result == ZINT_ERROR_TOO_LONG; ++size) {
            // Each attempt first clears the previous attempt's output. The loop stops at the first
            // result other than too long, including a warning or another error, and that result
            // stands.
            ZBarcode_Clear(symbol.get());
            symbol->option_2 = size;
            result = encode();
        }
        if (result == ZINT_ERROR_TOO_LONG) {
            ZBarcode_Clear(symbol.get());
            // Returns to automatic sizing, so the fallback encode chooses its own size, still
            // limited to squares by DM_SQUARE.
            symbol->option_2 = 0;
        }
    }
    if (result == ZINT_ERROR_TOO_LONG)
        result = encode();
    // Results below ZINT_ERROR are warnings, and the symbol they come with is kept.
    if (result >= ZINT_ERROR) {
        if (result == ZINT_ERROR_TOO_LONG)
            out.error = QStringLiteral("The text is too long for a %1.").arg(matrixName(s));
        else
            out.error = QStringLiteral("The %1 cannot encode this text: %2")
                            .arg(matrixName(s), libraryReason(symbol->errtxt));
        return out;
    }
    out.rows = symbol->rows;
    out.columns = symbol->width;
    // Reads each library row as eight columns to a byte, lowest bit first. For example, column 10
    // is bit 2 of byte 1.
    out.dark.resize(std::size_t(out.rows) * std::size_t(out.columns));
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c)
            out.dark[std::size_t(r * out.columns + c)] =
                (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    return out;
}

} // namespace symbology

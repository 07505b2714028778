// Every encoder against a reader of its own glyph strings: what an encoder accepts must
// read back as the code typed (with the right check digit; GS1 data as its element
// strings), and what it refuses must hold a character its symbology cannot carry (or GS1
// data the table of AIs refuses). A matrix symbology must either make a whole symbol
// of the text or say why not.

#include "fuzz/glyph_reader.h"
#include "symbology/gs1.h"
#include "symbology/symbology.h"

#include <cstdint>
#include <cstdlib>

using symbology::Symbology;

namespace {

bool allDigits(const QString& s) {
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Whether the symbology can carry every character of `code` (judged by Windows-1252
// codes: the accepted ones are all ASCII or Latin-1 here).
bool carries(Symbology s, const QString& code) {
    switch (s) {
    case Symbology::Ean13:
        return code.size() == 12 && allDigits(code);
    case Symbology::Ean8:
        return code.size() == 7 && allDigits(code);
    case Symbology::Ean128:
        // GS1 data the table of AIs accepts, as gs1::parse judges it.
        return symbology::gs1::linearData(code).error.isEmpty();
    case Symbology::Code128:
        if (code.isEmpty())
            return false;
        for (QChar c : code) {
            const char16_t u = c.unicode();
            if (!((u >= 32 && u <= 126) || u == 203))
                return false;
        }
        return true;
    default:
        return false;
    }
}

void require(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t control = data[0];
    const auto bytes = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    // Latin-1 reaches characters 203 and 207 in one byte; UTF-8 reaches the rest.
    const QString code =
        (control & 4) ? QString::fromUtf8(bytes, length) : QString::fromLatin1(bytes, length);

    for (const auto& row : symbology::all()) {
        const Symbology s = row.symbology;
        if (row.matrix) {
            const auto m = symbology::matrixOf(s, code);
            require(m->isNull() != m->error.isEmpty());
            require(m->isNull() || m->dark.size() == std::size_t(m->rows * m->columns));
            require(symbology::encode(s, code) == (m->isNull() ? QString() : code));
            continue;
        }
        const QString glyphs = symbology::encode(s, code);
        require(glyphs.isEmpty() != carries(s, code));
        if (glyphs.isEmpty())
            continue;
        switch (s) {
        case Symbology::Ean13:
        case Symbology::Ean8: {
            const auto read =
                s == Symbology::Ean13 ? fuzzing::readEan13(glyphs) : fuzzing::readEan8(glyphs);
            require(read.has_value());
            require(read->chopped(1) == code);
            const int check = fuzzing::gs1CheckDigit(code);
            require(read->back().unicode() == '0' + check);
            require(symbology::checkDigit(s, code) == QString::number(check));
            break;
        }
        case Symbology::Code128:
        case Symbology::Ean128: {
            const auto read = fuzzing::readCode128(glyphs, s == Symbology::Ean128);
            require(read.has_value());
            // GS1 data in parentheses is carried as its element strings.
            require(*read ==
                    (s == Symbology::Ean128 ? symbology::gs1::linearData(code).data : code));
            break;
        }
        default:
            break;
        }
    }
    return 0;
}

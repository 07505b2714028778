#include "symbology/cp1252.h"

namespace symbology {

namespace {

// Codes 0x80 to 0x9F of Windows-1252 (Microsoft's published mapping table, cp1252.txt).
// The five codes the code page leaves undefined map to the C1 control of the same number,
// as Windows itself converts them.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

int cp1252Code(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == u)
            return 0x80 + i;
    }
    return -1;
}

char16_t cp1252ToUnicode(unsigned char code) {
    if (code >= 0x80 && code <= 0x9F)
        return kHighControls[code - 0x80];
    return code;
}

bool toCp1252(QStringView text, QByteArray& out) {
    out.resize(text.size());
    char* p = out.data();
    for (QChar ch : text) {
        const int c = cp1252Code(ch.unicode());
        if (c < 0)
            return false;
        *p++ = static_cast<char>(c);
    }
    return true;
}

QString fromCp1252(const QByteArray& bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* p = s.data();
    for (char b : bytes)
        *p++ = QChar(cp1252ToUnicode(static_cast<unsigned char>(b)));
    return s;
}

} // namespace symbology

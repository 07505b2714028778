#include "symbology/encoders.h"

#include <vector>

namespace symbology {

namespace {

using namespace glyph128;

// Per-call scratch space. Short codes (the entry field allows 48 characters) stay on the
// stack; longer ones, which only documents and data sheets can bring, go to the heap.
template <typename T> class Scratch {
public:
    explicit Scratch(qsizetype n) {
        if (n > kSmall) {
            m_large.resize(n);
            m_data = m_large.data();
        }
    }
    T& operator[](qsizetype i) { return m_data[i]; }
    T operator[](qsizetype i) const { return m_data[i]; }

private:
    static constexpr qsizetype kSmall = 128;
    T m_small[kSmall];
    std::vector<T> m_large;
    T* m_data = m_small;
};

inline bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The greedy set B / set C encoder shared by Code 128 and EAN-128. With `ean` the code
// is preceded by FNC1, character 207 is accepted, and an FNC1 counts as a digit when
// deciding whether a run of digits is long enough to enter set C.
QString encode(QStringView input, bool ean) {
    const qsizetype n = input.size() + (ean ? 1 : 0);
    if (n == 0)
        return {};

    // c: the codes to encode; run[i]: how many characters from i on count as digits.
    // Every accepted character (32 to 126, 203, 207) has the same code in Unicode and in
    // Windows-1252, so the Unicode value is judged directly.
    Scratch<char16_t> c(n);
    Scratch<int> run(n + 1);
    const char16_t* src = reinterpret_cast<const char16_t*>(input.data());
    const qsizetype offset = ean ? 1 : 0;
    int digits = 0; // kept in a register: the array is only written
    run[n] = 0;
    for (qsizetype j = n - 1; j >= offset; --j) {
        const char16_t u = src[j - offset];
        const bool accepted = (u >= 32 && u <= 126) || u == 203 || (ean && u == Fnc1);
        if (!accepted)
            return {};
        c[j] = u;
        digits = (isDigit(u) || (ean && u == Fnc1)) ? digits + 1 : 0;
        run[j] = digits;
    }
    if (ean) {
        c[0] = Fnc1;
        run[0] = digits + 1;
    }

    // Start, at most two glyphs per input character (a set switch and the character),
    // check and stop.
    QString out(2 * n + 3, Qt::Uninitialized);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* p = begin;

    // The check sum weighs each glyph by its position (the start glyph by 1 as well); it
    // is kept in 64 bits and reduced once, which gives the same result as reducing after
    // every term and cannot overflow for any length a string can have.
    quint64 sum = 0;
    quint64 weight = 1;
    auto put = [&](char16_t glyph, int value) {
        *p++ = glyph;
        sum += weight * quint64(value);
        weight = quint64(p - begin);
    };

    bool setC = false;
    qsizetype i = 0;
    while (i < n) {
        if (!setC) {
            // Four digits suffice at the start or when exactly four characters remain;
            // elsewhere a switch to set C pays off only for six.
            const qsizetype r = (i == 0 || i + 4 == n) ? 4 : 6;
            if (run[i] >= r) {
                if (i == 0)
                    put(StartC, value(StartC));
                else
                    put(CodeC, value(CodeC));
                setC = true;
            } else if (i == 0) {
                put(StartB, value(StartB));
            }
        }
        if (setC) {
            if (ean && c[i] == Fnc1) {
                put(Fnc1, value(Fnc1));
                i += 1;
                continue;
            }
            if (i + 1 < n && isDigit(c[i]) && isDigit(c[i + 1])) {
                const int pair = (c[i] - u'0') * 10 + (c[i + 1] - u'0');
                put(character(pair), pair);
                i += 2;
                continue;
            }
            put(CodeB, value(CodeB));
            setC = false;
        }
        put(c[i], value(c[i]));
        i += 1;
    }

    *p++ = character(int(sum % 103));
    *p++ = Stop;

    out.truncate(p - begin);
    return out;
}

} // namespace

QString Code128(QStringView code) { return encode(code, false); }

QString EAN128(QStringView code) { return encode(code, true); }

} // namespace symbology

#include "symbology/encoders.h"

#include "symbology/gs1.h"

#include <algorithm>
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

inline bool isDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The greedy set B / set C encoder shared by Code 128 and EAN-128. With `Ean` the code
// is preceded by FNC1, character 207 is accepted, and an FNC1 counts as a digit when
// deciding whether a run of digits is long enough to enter set C.
//
// Every accepted character (32 to 126, 203, 207) has the same code in Unicode and in
// Windows-1252, so characters are judged by their Unicode value directly.
template <bool Ean> QString encode(QStringView input) {
    const qsizetype n = input.size() + (Ean ? 1 : 0);
    if (n == 0)
        return {};

    // c: the characters to encode, FNC1 first for EAN-128.
    const char16_t* c = reinterpret_cast<const char16_t*>(input.data());
    Scratch<char16_t> withFnc1(Ean ? n : 0);
    if constexpr (Ean) {
        withFnc1[0] = Fnc1;
        std::copy(c, c + input.size(), &withFnc1[1]);
        c = &withFnc1[0];
    }
    auto countsAsDigit = [](char16_t ch) { return isDigit(ch) || (Ean && ch == Fnc1); };
    auto accepted = [](char16_t ch) {
        return (ch >= 32 && ch <= 126) || ch == 203 || (Ean && ch == Fnc1);
    };

    // Start, at most two glyphs per input character (a set switch and the character),
    // check and stop; built on the stack and copied once into a string of the right size.
    Scratch<char16_t> out(2 * n + 3);
    char16_t* const begin = &out[0];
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

    // True when the r characters from i all count as digits.
    auto digitRun = [&](qsizetype i, qsizetype r) {
        if (i + r > n)
            return false;
        for (qsizetype j = i; j < i + r; ++j) {
            if (!countsAsDigit(c[j]))
                return false;
        }
        return true;
    };

    // At the start four digits are enough to begin in set C.
    qsizetype i = 0;
    bool setC = digitRun(0, 4);
    put(setC ? StartC : StartB, setC ? value(StartC) : value(StartB));
    // Right after START B or CODE B the character at i goes out in set B untested.
    bool testRun = false;
    while (i < n) {
        if (setC) {
            if (Ean && c[i] == Fnc1) {
                put(Fnc1, value(Fnc1));
                i += 1;
            } else if (i + 1 < n && isDigit(c[i]) && isDigit(c[i + 1])) {
                const int pair = (c[i] - u'0') * 10 + (c[i + 1] - u'0');
                put(character(pair), pair);
                i += 2;
            } else {
                put(CodeB, value(CodeB));
                setC = false;
                testRun = false;
            }
            continue;
        }
        const char16_t ch = c[i];
        // Elsewhere a switch to set C pays off for six digits, or for four when exactly
        // four characters remain. Only a digit can begin such a run.
        if (testRun && countsAsDigit(ch) && digitRun(i, i + 4 == n ? 4 : 6)) {
            put(CodeC, value(CodeC));
            setC = true;
            continue;
        }
        if (ch >= 32 && ch <= 126)
            put(ch, ch - 32); // the common case: a set B character stands for itself
        else if (accepted(ch))
            put(ch, value(ch));
        else
            return {};
        i += 1;
        testRun = true;
    }

    *p++ = character(int(sum % 103));
    *p++ = Stop;
    return QString(reinterpret_cast<const QChar*>(begin), p - begin);
}

} // namespace

QString Code128(QStringView code) {
    return encode<false>(code);
}

QString EAN128(QStringView code) {
    return encode<true>(code);
}

QString GS1_128(QStringView code) {
    const gs1::LinearData linear = gs1::linearData(code);
    return linear.error.isEmpty() ? EAN128(linear.data) : QString();
}

} // namespace symbology

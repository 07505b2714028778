// Encodes 1,000,000 codes per symbology and prints codes per second, next to libzint's
// encoder (create, encode, delete) on the same codes when it is available.
//
//   bench_encoders [count]

#include "symbology/encoders.h"

#include <QString>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#ifdef HAVE_ZINT
#include <zint.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// `count` random codes of `length` characters, back to back in one buffer so that both
// encoders read their input from memory laid out the same way.
std::string makeCodes(int count, int length, bool digitsOnly, unsigned seed) {
    std::mt19937 rng(seed);
    std::string codes(std::size_t(count) * length, '0');
    for (char& ch : codes)
        ch = digitsOnly || rng() % 3 == 0 ? char('0' + rng() % 10) : char('A' + rng() % 26);
    return codes;
}

template <typename F> double ratePerSecond(int count, F&& f) {
    const auto t0 = Clock::now();
    f();
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    return count / seconds;
}

struct Case {
    const char* name;
    int length;
    bool digits;
    QString (*encode)(QStringView);
    int zintSymbology;
};

} // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 1000000;
#ifdef HAVE_ZINT
    const Case cases[] = {
        {"EAN-13", 12, true, symbology::EAN13, BARCODE_EANX},
        {"EAN-8", 7, true, symbology::EAN8, BARCODE_EANX},
        {"Code 128", 16, false, symbology::Code128, BARCODE_CODE128},
        {"EAN-128", 16, true, symbology::EAN128, BARCODE_GS1_128},
    };
#else
    const Case cases[] = {
        {"EAN-13", 12, true, symbology::EAN13, 0},
        {"EAN-8", 7, true, symbology::EAN8, 0},
        {"Code 128", 16, false, symbology::Code128, 0},
        {"EAN-128", 16, true, symbology::EAN128, 0},
    };
#endif
    std::printf("%-9s %16s %16s %8s\n", "symbology", "quillmark/s", "libzint/s", "ratio");
    for (const Case& c : cases) {
        const std::string codes = makeCodes(count, c.length, c.digits, 42);
        const QString inputs = QString::fromLatin1(codes.data(), qsizetype(codes.size()));
        const QStringView all(inputs);

        std::size_t sink = 0;
        const double ours = ratePerSecond(count, [&] {
            for (int i = 0; i < count; ++i)
                sink += c.encode(all.mid(qsizetype(i) * c.length, c.length)).size();
        });

        double theirs = 0;
#ifdef HAVE_ZINT
        // GS1-128 in zint wants bracketed application identifiers: give it AI 10 (batch)
        // followed by the first 14 of the same digits, a comparable amount of data.
        std::string zintCodes;
        int zintLength = c.length;
        if (c.zintSymbology == BARCODE_GS1_128) {
            zintLength = 4 + 14;
            for (int i = 0; i < count; ++i)
                zintCodes += "[10]" + codes.substr(std::size_t(i) * c.length, 14);
        } else {
            zintCodes = codes;
        }
        const auto* zdata = reinterpret_cast<const unsigned char*>(zintCodes.data());
        theirs = ratePerSecond(count, [&] {
            for (int i = 0; i < count; ++i) {
                zint_symbol* sym = ZBarcode_Create();
                sym->symbology = c.zintSymbology;
                if (c.zintSymbology == BARCODE_GS1_128)
                    sym->input_mode = GS1_MODE;
                ZBarcode_Encode(sym, zdata + std::size_t(i) * zintLength, zintLength);
                sink += sym->width;
                ZBarcode_Delete(sym);
            }
        });
#endif
        std::printf("%-9s %16.0f %16.0f %8.1f\n", c.name, ours, theirs,
                    theirs > 0 ? ours / theirs : 0.0);
        if (sink == 42)
            std::puts("");
    }
    return 0;
}

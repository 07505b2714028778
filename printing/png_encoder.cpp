#include "printing/png_encoder.h"

#include <zlib.h>

#include <array>
#include <cstring>

namespace printing {

namespace {

void appendBigEndian(QByteArray& out, std::uint32_t value) {
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray& out, const char type[4], const QByteArray& data) {
    appendBigEndian(out, std::uint32_t(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(out.constData() + start), uInt(out.size() - start));
    appendBigEndian(out, std::uint32_t(crc));
}

// Bits of a deflate stream, first bit in the lowest place of each byte.
class BitWriter {
public:
    // Writes after the `out.size()` bytes already there; `out` ends at the last byte
    // written once flushed.
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out), m_size(out.size()) {}

    [[gnu::always_inline]] void put(std::uint32_t bits, int count) {
        m_bits |= std::uint64_t(bits) << m_count;
        m_count += count;
        if (m_count >= 32) {
            if (m_size + 4 > m_out.size())
                m_out.resize(m_out.size() * 2 + 64);
            const std::uint32_t word = std::uint32_t(m_bits);
            for (int i = 0; i < 4; ++i)
                m_out[m_size + std::size_t(i)] = std::uint8_t(word >> (8 * i));
            m_size += 4;
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    // A Huffman code, whose first bit is its highest.
    void putCode(std::uint32_t code, int length) { put(reversedBits(code, length), length); }

    static constexpr std::uint32_t reversedBits(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i)
            reversed |= ((code >> i) & 1u) << (length - 1 - i);
        return reversed;
    }
    void flush() {
        m_out.resize(m_size);
        for (; m_count > 0; m_count -= 8) {
            m_out.push_back(std::uint8_t(m_bits & 0xff));
            m_bits >>= 8;
        }
        m_size = m_out.size();
        m_bits = 0;
        m_count = 0;
    }

private:
    std::vector<std::uint8_t>& m_out;
    std::size_t m_size; // bytes written
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// The zlib checksum, with runs of zeros added at once.
class Adler32 {
public:
    void add(const std::uint8_t* bytes, std::size_t n) {
        m_value = adler32(m_value, bytes, uInt(n));
    }
    void addZeros(std::size_t n) {
        std::uint64_t a = m_value & 0xffff, b = m_value >> 16;
        b = (b + (n % 65521) * a) % 65521; // each zero adds a to b
        m_value = uLong((b << 16) | a);
    }
    std::uint32_t value() const { return std::uint32_t(m_value); }

private:
    uLong m_value = adler32(0, nullptr, 0);
};

// A deflate block with the fixed codes: literals, and runs of one byte as copies of the byte
// before. Barcode rows are long runs of white and of ink, and a row "up" filtered against
// an equal row above is a run of zeros, so this is nearly as small as a full compressor and
// costs little more than a look at each byte.
class RunDeflater {
public:
    explicit RunDeflater(BitWriter& bits) : m_bits(bits) {
        m_bits.put(1, 1); // the last block
        m_bits.put(1, 2); // fixed codes
    }

    void bytes(const std::uint8_t* data, std::size_t n) {
        for (std::size_t i = 0; i < n;) {
            const std::size_t run = runLength(data + i, n - i);
            repeat(data[i], run);
            i += run;
        }
    }

    // How many of the `n` bytes at `data` equal the first, eight at a time.
    static std::size_t runLength(const std::uint8_t* data, std::size_t n) {
        const std::uint64_t pattern = 0x0101010101010101ull * data[0];
        std::size_t run = 1;
        while (run + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, data + run, 8);
            if (const std::uint64_t differs = word ^ pattern)
                return run + std::size_t(__builtin_ctzll(differs) / 8);
            run += 8;
        }
        while (run < n && data[run] == data[0])
            ++run;
        return run;
    }

    // `n` times `byte`.
    void repeat(std::uint8_t byte, std::size_t n) {
        if (m_previous != byte && n > 0) {
            literal(byte);
            --n;
        }
        while (n >= 3) {
            std::size_t length = std::min<std::size_t>(n, 258);
            if (n - length > 0 && n - length < 3)
                length = n - 3; // leaves a copy of at least 3
            copyOfPrevious(int(length));
            n -= length;
        }
        while (n-- > 0)
            literal(byte);
    }

    // A copy of the `length` bytes (at least 3) that start `distance` bytes back (1 to
    // 32768), the copy running on over what it writes; `last` is the last byte copied.
    void copy(std::size_t length, int distance, std::uint8_t last) {
        while (length >= 3) {
            std::size_t part = std::min<std::size_t>(length, 258);
            if (length - part > 0 && length - part < 3)
                part = length - 3;
            copyPart(int(part), distance);
            length -= part;
        }
        m_previous = last;
    }

    void finish() {
        m_bits.putCode(0, 7); // end of block: 256
        m_bits.flush();
    }

private:
    void literal(std::uint8_t byte) {
        struct Code {
            std::uint32_t bits;
            int length;
        };
        // The fixed codes of the literals, bits already in writing order.
        static constexpr std::array<Code, 256> codes = [] {
            std::array<Code, 256> c{};
            for (std::uint32_t b = 0; b < 256; ++b)
                c[b] = b < 144 ? Code{BitWriter::reversedBits(0x30u + b, 8), 8}
                               : Code{BitWriter::reversedBits(0x190u + (b - 144u), 9), 9};
            return c;
        }();
        m_bits.put(codes[byte].bits, codes[byte].length);
        m_previous = byte;
    }

    void copyOfPrevious(int length) { copyPart(length, 1); }

    // A copy of `length` (3 to 258) bytes from `distance` bytes back.
    void copyPart(int length, int distance) {
        static constexpr int kBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                          15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                          67, 83, 99, 115, 131, 163, 195, 227, 258};
        static constexpr int kExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        // The fixed codes of the length symbols 257 to 285 and of the distance codes, bits
        // already in writing order.
        static constexpr std::array<std::uint32_t, 29> lengthCodes = [] {
            std::array<std::uint32_t, 29> c{};
            for (std::uint32_t i = 0; i < 29; ++i)
                c[i] = i + 257 < 280 ? BitWriter::reversedBits(i + 1, 7)
                                     : BitWriter::reversedBits(0xc0u + (i + 257 - 280), 8);
            return c;
        }();
        static constexpr std::array<std::uint32_t, 30> distanceCodes = [] {
            std::array<std::uint32_t, 30> c{};
            for (std::uint32_t i = 0; i < 30; ++i)
                c[i] = BitWriter::reversedBits(i, 5);
            return c;
        }();
        // The length symbol of each length from 3 to 258.
        static constexpr std::array<std::uint8_t, 259> lengthSymbol = [] {
            std::array<std::uint8_t, 259> c{};
            int code = 0;
            for (int length = 3; length <= 258; ++length) {
                while (code < 28 && kBase[code + 1] <= length)
                    ++code;
                c[std::size_t(length)] = std::uint8_t(code);
            }
            return c;
        }();
        const int code = lengthSymbol[std::size_t(length)];
        m_bits.put(lengthCodes[code], code + 257 < 280 ? 7 : 8);
        m_bits.put(std::uint32_t(length - kBase[code]), kExtra[code]);
        static constexpr int kDistance[30] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        // Distances 1 to 4 have a code each; above, two codes for each power of two.
        int d = distance - 1;
        if (distance > 4) {
            const int x = distance - 1;
            const int top = 31 - __builtin_clz(unsigned(x));
            d = 2 * top + ((x >> (top - 1)) & 1);
        }
        m_bits.put(distanceCodes[d], 5);
        m_bits.put(std::uint32_t(distance - kDistance[d]), d < 4 ? 0 : d / 2 - 1);
    }

    BitWriter& m_bits;
    int m_previous = -1;
};

// The zlib stream of the rows, each "up" filtered (its difference from the row above), so
// that the rows of vertical bars become zeros.
QByteArray compressedRows(const PngImage& image) {
    const std::size_t stride = std::size_t(image.bytesPerRow());
    std::vector<std::uint8_t> stream;
    stream.reserve(stride * 8 + 64);
    stream.push_back(0x78); // deflate, 32 KiB window
    stream.push_back(0x01); // no dictionary, fastest
    BitWriter bits(stream);
    RunDeflater deflater(bits);
    Adler32 check;
    std::vector<std::uint8_t> filtered(stride + 1);
    // Rows equal to the row above filter to the same bytes: after the first, each is a copy
    // of the filtered row before it, and a run of them one long copy.
    const bool rowCopies = stride + 1 <= 32768;
    bool zeroRowBefore = false;
    std::size_t copiedRows = 0;
    auto copyRows = [&] {
        if (copiedRows * (stride + 1) >= 3) {
            deflater.copy(copiedRows * (stride + 1), int(stride + 1), 0);
        } else {
            for (; copiedRows > 0; --copiedRows) {
                deflater.repeat(2, 1);
                deflater.repeat(0, stride);
            }
        }
        copiedRows = 0;
    };
    const std::uint8_t* lookup = image.lookup;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.data() + std::size_t(y) * stride;
        const std::uint8_t* above = y > 0 ? row - stride : nullptr;
        if (above && std::memcmp(row, above, stride) == 0) {
            const std::uint8_t up = 2;
            check.add(&up, 1);
            check.addZeros(stride);
            if (zeroRowBefore && rowCopies) {
                ++copiedRows;
            } else {
                deflater.repeat(up, 1);
                deflater.repeat(0, stride);
                zeroRowBefore = true;
            }
            continue;
        }
        copyRows();
        zeroRowBefore = false;
        if (above) {
            // Only the part between the first and the last byte that changed is not zeros.
            std::size_t first = 0, end = stride;
            while (first < stride && row[first] == above[first])
                ++first;
            while (end > first && row[end - 1] == above[end - 1])
                --end;
            const std::uint8_t up = 2;
            check.add(&up, 1);
            deflater.repeat(up, 1);
            check.addZeros(first);
            deflater.repeat(0, first);
            if (image.inverted) {
                for (std::size_t x = first; x < end; ++x)
                    filtered[x] = std::uint8_t(above[x] - row[x]);
            } else if (lookup) {
                for (std::size_t x = first; x < end; ++x)
                    filtered[x] = std::uint8_t(lookup[row[x]] - lookup[above[x]]);
            } else {
                for (std::size_t x = first; x < end; ++x)
                    filtered[x] = std::uint8_t(row[x] - above[x]);
            }
            check.add(filtered.data() + first, end - first);
            deflater.bytes(filtered.data() + first, end - first);
            check.addZeros(stride - end);
            deflater.repeat(0, stride - end);
            continue;
        }
        filtered[0] = 0; // the first row: no filter
        for (std::size_t x = 0; x < stride; ++x)
            filtered[x + 1] = image.inverted ? std::uint8_t(255 - row[x])
                              : lookup       ? lookup[row[x]]
                                             : row[x];
        check.add(filtered.data(), filtered.size());
        deflater.bytes(filtered.data(), filtered.size());
    }
    copyRows();
    deflater.finish();
    QByteArray out(reinterpret_cast<const char*>(stream.data()), qsizetype(stream.size()));
    appendBigEndian(out, check.value());
    return out;
}

} // namespace

QByteArray encodePng(const PngImage& image) {
    if (image.width <= 0 || image.height <= 0 ||
        (!image.source &&
         image.rows.size() != std::size_t(image.bytesPerRow()) * std::size_t(image.height)))
        return {};
    const QByteArray data = compressedRows(image);
    if (data.isEmpty())
        return {};

    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, std::uint32_t(image.width));
    appendBigEndian(header, std::uint32_t(image.height));
    const bool palette = image.pixels != PngImage::Pixels::Grey8;
    header.append(char(image.pixels == PngImage::Pixels::Palette1 ? 1 : 8)); // bit depth
    header.append(char(palette ? 3 : 0)); // colour type: palette or grey
    header.append(3, '\0');               // deflate, adaptive filters, no interlace
    appendChunk(out, "IHDR", header);
    if (palette) {
        QByteArray entries;
        for (const std::uint32_t c : image.palette) {
            const char rgb[3] = {char(c >> 16), char(c >> 8), char(c)};
            entries.append(rgb, 3);
        }
        appendChunk(out, "PLTE", entries);
    }
    if (image.dotsPerMetre > 0) {
        QByteArray phys;
        appendBigEndian(phys, std::uint32_t(image.dotsPerMetre));
        appendBigEndian(phys, std::uint32_t(image.dotsPerMetre));
        phys.append(char(1)); // metres
        appendChunk(out, "pHYs", phys);
    }
    appendChunk(out, "IDAT", data);
    appendChunk(out, "IEND", {});
    return out;
}

} // namespace printing

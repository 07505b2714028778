#pragma once
// Rows written out in tests: R("EAN 13", "590123412345", N, N, "3"), N for no value, and
// rows printed readably when an expectation fails.

#include "datasheet/row.h"

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace datasheet {

inline void PrintTo(const Row& row, std::ostream* os) {
    *os << "{";
    for (int c = 0; c < kColumnCount; ++c) {
        *os << (c ? ", " : "");
        if (row[c])
            *os << '"' << row[c]->toStdString() << '"';
        else
            *os << "N";
    }
    *os << "}";
}

} // namespace datasheet

namespace testing_rows {

inline constexpr std::nullopt_t N = std::nullopt;

inline datasheet::Row R(datasheet::Cell type, datasheet::Cell code, datasheet::Cell title = N,
                        datasheet::Cell comment = N, datasheet::Cell number = N) {
    return datasheet::Row{{type, code, title, comment, number}};
}

} // namespace testing_rows

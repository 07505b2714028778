#pragma once
// One row of a data sheet: five cells in a fixed column order. A cell either holds no
// value at all (never filled since its row was made) or a text, which may be empty; files
// and the hand-over to the main window tell the two apart.

#include <QString>

#include <array>
#include <optional>

namespace datasheet {

enum class Column { Type = 0, Code = 1, Titre = 2, Commentaire = 3, Nombre = 4 };

inline constexpr int kColumnCount = 5;

// The most rows a sheet takes from a file, an import or a generated series: far more than
// a shop labels in one go, and little enough that the program never runs out of memory.
inline constexpr int kMaxRows = 1'000'000;

// Column names, by which files, imports, the generator and printing address a cell.
inline constexpr std::array<const char*, kColumnCount> kColumnNames = {"Type", "Code", "Titre",
                                                                       "Commentaire", "Nombre"};

// Header texts the grid shows.
inline constexpr std::array<const char*, kColumnCount> kHeaderTexts = {"Type", "Code", "Title",
                                                                       "Comment", "Number"};

using Cell = std::optional<QString>;

struct Row {
    std::array<Cell, kColumnCount> cells;
    // The Type text a spreadsheet import read when it named no barcode type (the Type cell
    // then holds no value). Only shown, so that such a row does not pass for one with an
    // empty type; it goes when a type is chosen, and is neither saved nor compared.
    QString typeRead;

    Cell& operator[](Column c) { return cells[static_cast<int>(c)]; }
    const Cell& operator[](Column c) const { return cells[static_cast<int>(c)]; }
    Cell& operator[](int position) { return cells[position]; }
    const Cell& operator[](int position) const { return cells[position]; }

    friend bool operator==(const Row& a, const Row& b) { return a.cells == b.cells; }
};

} // namespace datasheet

// The data sheet model: rows, cells without a value, removal, sorting and the row count.

#include "datasheet/data_sheet.h"

#include "rows.h"

#include <gtest/gtest.h>

#include <QPersistentModelIndex>
#include <QSignalSpy>

using namespace datasheet;
using namespace testing_rows;

namespace {

QStringList codes(const DataSheet& s) {
    QStringList out;
    for (const Row& r : s.rows())
        out << r[Column::Code].value_or("<none>");
    return out;
}

} // namespace

TEST(DataSheet, CellsTellNoValueFromEmptyText) {
    DataSheet s;
    s.appendRow();
    const QModelIndex code = s.index(0, int(Column::Code));
    EXPECT_FALSE(s.data(code).isValid());
    EXPECT_TRUE(s.setData(code, QString()));
    ASSERT_TRUE(s.cell(0, Column::Code).has_value());
    EXPECT_EQ(*s.cell(0, Column::Code), "");
    EXPECT_TRUE(s.data(code).isValid());

    EXPECT_EQ(s.headerData(2, Qt::Horizontal).toString(), "Title");
    EXPECT_FALSE(s.headerData(0, Qt::Vertical).isValid());
    EXPECT_EQ(columnNamed(u"Commentaire"), Column::Commentaire);
    EXPECT_EQ(columnNamed(u"nombre", Qt::CaseInsensitive), Column::Nombre);
    EXPECT_FALSE(columnNamed(u"nombre").has_value());
}

// The row counter hears of every addition and removal, and of nothing else.
TEST(DataSheet, RowCountChanges) {
    DataSheet s;
    QSignalSpy counts(&s, &DataSheet::rowCountChanged);
    s.clear(); // already empty
    s.replaceRows({});
    EXPECT_EQ(counts.size(), 0);

    s.appendRow(R("EAN 13", "1"));
    s.insertRow(0, R("EAN 8", "0"));
    s.setCell(1, Column::Titre, QString("t"));
    s.sort(1, Qt::DescendingOrder);
    s.replaceRows({R("A", "a"), R("B", "b"), R("C", "c")});
    s.removeRows({2, 0, 2});
    s.clear();
    QList<int> seen;
    for (const QList<QVariant>& args : counts)
        seen << args.at(0).toInt();
    EXPECT_EQ(seen, (QList<int>{1, 2, 3, 1, 0}));
}

TEST(DataSheet, RemovesScatteredRows) {
    for (int n : {10, 1000}) { // few runs of rows, and more runs than are removed one by one
        SCOPED_TRACE(n);
        DataSheet s;
        std::vector<Row> rows;
        for (int i = 0; i < n; ++i)
            rows.push_back(R("CODE 128", QString::number(i)));
        s.replaceRows(rows);
        std::vector<int> odd;
        for (int i = n - 1; i >= 0; --i) {
            if (i % 2)
                odd.push_back(i);
        }
        odd.push_back(n + 5); // outside the sheet: ignored
        s.removeRows(odd);
        ASSERT_EQ(s.size(), n / 2);
        for (int i = 0; i < s.size(); ++i)
            EXPECT_EQ(*s.cell(i, Column::Code), QString::number(2 * i));
    }
}

// Sorting by a column's text, up then down, without regard to case; equal texts keep their
// order, no value sorts as an empty text, and a held place follows its row.
TEST(DataSheet, SortsByColumnText) {
    DataSheet s;
    s.replaceRows({R("b", "1"), R(N, "2"), R("a", "3"), R("B", "4"), R("b", "5"), R("", "6")});
    const QPersistentModelIndex held = s.index(2, 0);
    s.sort(int(Column::Type), Qt::AscendingOrder);
    EXPECT_EQ(codes(s), (QStringList{"2", "6", "3", "1", "4", "5"}));
    EXPECT_EQ(held.row(), 2);
    s.sort(int(Column::Type), Qt::DescendingOrder);
    EXPECT_EQ(codes(s), (QStringList{"1", "4", "5", "3", "2", "6"}));
    EXPECT_EQ(held.row(), 3);
    EXPECT_EQ(s.data(held).toString(), "a");
}

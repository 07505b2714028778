/*
 * A table model of data sheet rows, each row a fixed set of optional text cells across
 * kColumnCount columns plus the Type text an import read. Cell edits enter through setData,
 * setCell and editRows, which emit dataChanged. insertRow, removeRows, clear, replaceRows and sort
 * change the rows inside the matching begin/end, reset or layout signals, and the constructor
 * turns each of those signals into the m_changed flag. rowCountChanged follows each change of the
 * row set, rowsReplaced follows clear and replaceRows, and a Type that names no barcode type is
 * shown dark red, italic and with a tooltip.
 */
#include "datasheet/data_sheet.h"

#include "symbology/symbology.h"

#include <QColor>
#include <QFont>

#include <algorithm>
#include <numeric>

namespace datasheet {

namespace {

// Above this many separate runs of removed rows the grid is told once to start afresh,
// rather than once per run.
constexpr size_t kMaxRemovalRuns = 64;

} // namespace

// Compares against kColumnNames in order and returns the first match; with Qt::CaseInsensitive,
// "code" finds the same column as "Code".
std::optional<Column> columnNamed(QStringView name, Qt::CaseSensitivity cs) {
    for (int c = 0; c < kColumnCount; ++c) {
        if (name.compare(QLatin1String(kColumnNames[size_t(c)]), cs) == 0)
            return Column(c);
    }
    return std::nullopt;
}

QString columnName(Column c) {
    return QString::fromLatin1(kColumnNames[size_t(c)]);
}

// sort ends in layoutChanged, while clear and replaceRows end in modelReset, so each kind of
// change sets the flag.
DataSheet::DataSheet(QObject* parent) : QAbstractTableModel(parent) {
    // Every change of rows, whoever makes it, goes through one of these.
    const auto change = [this] { m_changed = true; };
    connect(this, &QAbstractItemModel::dataChanged, this, change);
    connect(this, &QAbstractItemModel::rowsInserted, this, change);
    connect(this, &QAbstractItemModel::rowsRemoved, this, change);
    connect(this, &QAbstractItemModel::modelReset, this, change);
    connect(this, &QAbstractItemModel::layoutChanged, this, change);
}

// A flat table: a valid parent has no children, so views see no tree below the rows.
int DataSheet::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : size();
}

int DataSheet::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

// The invalid-type marker is worked out once for every role. In other columns it is empty; in a
// Type cell with text, it is that text only when fromSheetTag rejects it; in an absent Type cell,
// it is typeRead. A cell "EAN 13" is not marked, a cell "UPC" is marked, and an absent cell with
// typeRead "UPC" shows and marks "UPC".
QVariant DataSheet::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const Row& row = m_rows[size_t(index.row())];
    const Cell& c = row[index.column()];
    if (role == Qt::EditRole)
        return c ? QVariant(*c) : QVariant();
    // A Type that names no barcode type: the text read, marked.
    const bool typeCell = index.column() == int(Column::Type);
    const QString unknownType = !typeCell ? QString()
                                : c       ? (symbology::fromSheetTag(*c) ? QString() : *c)
                                          : row.typeRead;
    switch (role) {
    case Qt::DisplayRole:
        if (typeCell && !c && !row.typeRead.isEmpty())
            return row.typeRead;
        return c ? QVariant(*c) : QVariant();
    case Qt::ForegroundRole:
        return unknownType.isEmpty() ? QVariant() : QVariant(QColor(0x8b, 0x00, 0x00));
    case Qt::FontRole:
        if (unknownType.isEmpty())
            return {};
        {
            QFont italic;
            italic.setItalic(true);
            return italic;
        }
    case Qt::ToolTipRole:
        if (unknownType.isEmpty())
            return {};
        // A Type cell with text still prints labels, without bars; a row holding only the imported
        // text has no type and prints no label.
        return c ? QStringLiteral("\u201c%1\u201d is not a barcode type: this row's labels "
                                  "print without bars. Choose EAN 8, EAN 13, EAN 128 or "
                                  "CODE 128.")
                       .arg(unknownType)
                 : QStringLiteral("\u201c%1\u201d, read by the import, is not a barcode "
                                  "type: the row has no type and prints no label. Choose EAN 8, "
                                  "EAN 13, EAN 128 or CODE 128.")
                       .arg(unknownType);
    default:
        return {};
    }
}

// Any edit stores text, so an empty edit leaves an empty cell, not an absent one. Unchanged text
// returns true without a signal, and editing Type drops typeRead.
bool DataSheet::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    Row& row = m_rows[size_t(index.row())];
    Cell& c = row[index.column()];
    const QString text = value.toString();
    if (c && *c == text)
        return true;
    c = text;
    if (index.column() == int(Column::Type))
        row.typeRead.clear();
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags DataSheet::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant DataSheet::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal && section >= 0 && section < kColumnCount)
        return QString::fromLatin1(kHeaderTexts[size_t(section)]);
    return {};
}

// An absent cell sorts as an empty string. stable_sort keeps rows with equal keys in their old
// order in both directions, because descending swaps the arguments instead of reversing the
// result.
void DataSheet::sort(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumnCount || m_rows.size() < 2)
        return;
    // Texts compare without regard to case; folding each once beats folding at every
    // comparison.
    std::vector<QString> keys;
    keys.reserve(m_rows.size());
    for (const Row& r : m_rows)
        keys.push_back(r[column].value_or(QString()).toCaseFolded());
    std::vector<size_t> sequence(m_rows.size());
    std::iota(sequence.begin(), sequence.end(), size_t(0));
    if (order == Qt::AscendingOrder) {
        std::stable_sort(sequence.begin(), sequence.end(),
                         [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    } else {
        std::stable_sort(sequence.begin(), sequence.end(),
                         [&](size_t a, size_t b) { return keys[b] < keys[a]; });
    }

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // newPlace maps each old row to its new one: sequence {2,0,1} gives newPlace[2]=0, [0]=1 and
    // [1]=2. Persistent indexes are moved through this map.
    std::vector<size_t> newPlace(m_rows.size());
    for (size_t i = 0; i < sequence.size(); ++i)
        newPlace[sequence[i]] = i;
    std::vector<Row> sorted;
    sorted.reserve(m_rows.size());
    for (size_t from : sequence)
        sorted.push_back(std::move(m_rows[from]));
    m_rows = std::move(sorted);
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.append(index(int(newPlace[size_t(i.row())]), i.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Unlike setData, typeRead is dropped only when the new Type has a value, so clearing the cell
// makes typeRead shown again.
void DataSheet::setCell(int row, Column column, Cell value) {
    Cell& c = m_rows[size_t(row)][column];
    if (c == value)
        return;
    c = std::move(value);
    if (column == Column::Type && c)
        m_rows[size_t(row)].typeRead.clear();
    const QModelIndex i = index(row, int(column));
    emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

int DataSheet::appendRow(Row row) {
    insertRow(size(), std::move(row));
    return size() - 1;
}

// rowCountChanged comes after endInsertRows, so its listeners see the row already in place.
void DataSheet::insertRow(int position, Row row) {
    beginInsertRows({}, position, position);
    m_rows.insert(m_rows.begin() + position, std::move(row));
    endInsertRows();
    emit rowCountChanged(size());
}

// Indices are sorted, deduplicated and cut to the valid range first: {5,3,4,9,3} on 6 rows gives
// {3,4,5}, one run from 3 to 5.
void DataSheet::removeRows(std::vector<int> indices) {
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    indices.erase(std::remove_if(indices.begin(), indices.end(),
                                 [this](int i) { return i < 0 || i >= size(); }),
                  indices.end());
    if (indices.empty())
        return;

    // Runs of consecutive rows, last first, so earlier indices stay valid.
    std::vector<std::pair<int, int>> runs;
    for (int i : indices) {
        if (!runs.empty() && runs.back().second + 1 == i)
            runs.back().second = i;
        else
            runs.emplace_back(i, i);
    }
    // With many scattered runs, the kept rows are moved down in place in their order, inside a
    // single reset.
    if (runs.size() > kMaxRemovalRuns) {
        beginResetModel();
        std::vector<bool> gone(m_rows.size(), false);
        for (int i : indices)
            gone[size_t(i)] = true;
        size_t kept = 0;
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (!gone[i])
                m_rows[kept++] = std::move(m_rows[i]);
        }
        m_rows.resize(kept);
        endResetModel();
    } else {
        for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
            beginRemoveRows({}, run->first, run->second);
            m_rows.erase(m_rows.begin() + run->first, m_rows.begin() + run->second + 1);
            endRemoveRows();
        }
    }
    emit rowCountChanged(size());
}

// An empty sheet returns at once, with no reset, rowCountChanged or rowsReplaced.
void DataSheet::clear() {
    if (m_rows.empty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
    emit rowCountChanged(0);
    emit rowsReplaced();
}

// rowCountChanged is skipped only when both the old and new rows are empty; rowsReplaced is always
// emitted.
void DataSheet::replaceRows(std::vector<Row> rows) {
    const bool counted = !m_rows.empty() || !rows.empty();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (counted)
        emit rowCountChanged(size());
    emit rowsReplaced();
}

// The range is clamped to the rows: first -3 and last 100 on 10 rows edit rows 0 to 9. One
// dataChanged then covers every column of the edited rows.
void DataSheet::editRows(int first, int last, const std::function<void(Row&)>& edit) {
    first = std::max(first, 0);
    last = std::min(last, size() - 1);
    if (first > last)
        return;
    for (int i = first; i <= last; ++i)
        edit(m_rows[size_t(i)]);
    emit dataChanged(index(first, 0), index(last, kColumnCount - 1),
                     {Qt::DisplayRole, Qt::EditRole});
}

} // namespace datasheet

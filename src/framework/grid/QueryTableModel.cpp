/*
 * Shows a query's fetched rows to Qt views while keeping its own count of the rows already
 * announced to them. refresh() sets that count anew under a model reset, and fetchMore() raises it
 * as the view asks for more; cell values are read from the query on request. The query is held by
 * a QPointer, so once it is destroyed data() returns nothing and setData() refuses.
 */
#include "QueryTableModel.h"

#include "Query.h"

namespace mc {

QueryTableModel::QueryTableModel(Query *query, QObject *parent)
    : QAbstractTableModel(parent)
    , m_query(query)
{
    refresh();
}

void QueryTableModel::refresh()
{
    beginResetModel();
    const bool active = m_query && m_query->isActive();
    // A closed or destroyed query counts as an empty table.
    m_rows = active ? m_query->fetchedRowCount() : 0;
    m_columns = active ? m_query->fieldCount() : 0;
    endResetModel();
}

int QueryTableModel::rowCount(const QModelIndex &parent) const
{
    // Cells have no children, so a valid parent must answer 0, or a tree view would nest the table
    // in each cell.
    return parent.isValid() ? 0 : m_rows;
}

int QueryTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant QueryTableModel::data(const QModelIndex &index, int role) const
{
    // The bound is the announced count, since the query may already hold rows the view has not
    // been told of.
    if (!index.isValid() || !m_query || !m_query->isActive() || index.row() >= m_rows)
        return QVariant();
    const FieldValue field = m_query->fieldAt(index.row(), index.column());
    switch (role) {
    case Qt::DisplayRole:
        return field.asString();
    case Qt::EditRole:
        return field.value();
    case Qt::TextAlignmentRole:
        return field.dataType() == DataType::Float || field.dataType() == DataType::Integer
            ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant QueryTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || !m_query || section >= m_columns)
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_query->fieldName(section);
}

Qt::ItemFlags QueryTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_editable.contains(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool QueryTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !m_editable.contains(index.column()) || !m_query)
        return false;
    m_query->setValueAt(index.row(), index.column(), value);
    emit dataChanged(index, index, { Qt::DisplayRole, Qt::EditRole });
    return true;
}

bool QueryTableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !m_fetching && m_query && m_query->isActive() && !m_query->isFullyFetched();
}

void QueryTableModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    m_fetching = true;
    m_query->fetchMore(m_batch);
    const int available = m_query->fetchedRowCount();
    // Announces what the query really holds, not a full batch: with 256 rows shown and 300
    // available, rows 256 to 299 are inserted. Nothing new means no announcement, as
    // beginInsertRows() needs a non-empty range.
    if (available > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, available - 1);
        m_rows = available;
        endInsertRows();
    }
    m_fetching = false;
}

} // namespace mc

#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>

#include "Query.h"

namespace mc {

// A table model over a query's rows for grids. Rows appear as the query fetches them; the view
// asks for more as the user scrolls (canFetchMore/fetchMore), so a long result is never read all
// at once. Editable columns write into the query's cached edits, never to the database.
class QueryTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryTableModel(Query *query, QObject *parent = nullptr);

    Query *query() const { return m_query; }
    // Rows fetched per request of the view.
    void setFetchBatch(int rows) { m_batch = rows; }
    // Columns the user may edit (cached edits only).
    void setEditableColumns(const QSet<int> &columns) { m_editable = columns; }
    // Call after the query was opened, closed or re-sorted.
    void refresh();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    QPointer<Query> m_query;
    QSet<int> m_editable;
    int m_rows = 0;
    int m_columns = 0;
    int m_batch = 256;
    bool m_fetching = false; // views may ask again while rows are being announced
};

} // namespace mc

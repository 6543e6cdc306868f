#pragma once

#include <QIdentityProxyModel>
#include <QStringList>

namespace mc {

// The rows of the inconsistency query as the list shows them: the grid's columns by field name,
// with their captions and widths, and the footer's row count "Total:" with thousands grouping.
// Columns of the query that the grid does not show keep their place in the model; the view
// hides them and puts the shown ones in order (see columnOrder()).
class InconsistenciaGridModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    struct Column {
        QString name; // the column's component name
        QString field;
        QString caption;
        int width; // pixels; 0 leaves the grid's default
    };
    static const QList<Column> &columns();

    using QIdentityProxyModel::QIdentityProxyModel;

    // The model column of each shown grid column, in grid order; -1 for a field the query lacks.
    QList<int> columnOrder() const;
    // The footer summary under "Empresa": the count of rows, as "Total:" then the count grouped
    // by thousands with the library's separator.
    static QString footerText(qint64 count);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString fieldOf(int section) const;
};

} // namespace mc

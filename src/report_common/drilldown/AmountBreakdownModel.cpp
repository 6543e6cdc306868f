#include "AmountBreakdownModel.h"

namespace mc {

AmountBreakdownModel::AmountBreakdownModel(AmountBreakdown breakdown, QObject *parent)
    : QAbstractTableModel(parent)
    , m_breakdown(std::move(breakdown))
{
}

int AmountBreakdownModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_breakdown.rows().size());
}

int AmountBreakdownModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_breakdown.columns().size());
}

QVariant AmountBreakdownModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return QVariant();
    const auto kind = m_breakdown.columns()[std::size_t(index.column())].kind;
    switch (role) {
    case Qt::DisplayRole:
        return m_breakdown.displayText(index.row(), index.column());
    case sortRole: {
        const QVariant &value = m_breakdown.rows()[std::size_t(index.row())].at(index.column());
        // A line without an amount on this side sorts as zero, with the smallest.
        if (value.isNull() && kind == AmountBreakdown::ColumnKind::Amount)
            return QVariant::fromValue<qint64>(0);
        // Entry numbers in numeric order, those that are not plain numbers after them by text:
        // one key of one type, because the sorting cannot order a number against a text.
        if (kind == AmountBreakdown::ColumnKind::Reference)
            return value.typeId() == QMetaType::LongLong
                ? QStringLiteral("0%1").arg(value.toLongLong(), 19, 10, QLatin1Char('0'))
                : QStringLiteral("1") + value.toString();
        return value;
    }
    case Qt::TextAlignmentRole:
        return kind == AmountBreakdown::ColumnKind::Amount || kind == AmountBreakdown::ColumnKind::Number
                || kind == AmountBreakdown::ColumnKind::Reference
            ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}

QVariant AmountBreakdownModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_breakdown.columns()[std::size_t(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace mc

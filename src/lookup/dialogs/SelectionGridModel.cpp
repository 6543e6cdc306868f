/*
 * Shows a source model's rows with column 0 as a check box while multi-selection is on,
 * translating between Qt's check state and the number kept in the source's edit value.
 */
#include "SelectionGridModel.h"

namespace mc {

SelectionGridModel::SelectionGridModel(QObject *parent)
    : QIdentityProxyModel(parent)
{
}

void SelectionGridModel::setMultipleSelection(bool on)
{
    if (m_multi == on)
        return;
    // A change of mode alters the flags, header and roles of column 0 at once, so views must
    // reread the whole model.
    beginResetModel();
    m_multi = on;
    endResetModel();
}

QVariant SelectionGridModel::data(const QModelIndex &index, int role) const
{
    if (!isCheckColumn(index))
        return QIdentityProxyModel::data(index, role);
    switch (role) {
    case Qt::CheckStateRole:
        return QIdentityProxyModel::data(index, Qt::EditRole).toInt() == 1 ? Qt::Checked : Qt::Unchecked;
    case Qt::EditRole:
        return QIdentityProxyModel::data(index, role);
    // Without display text, the cell shows the box alone, with no 1 or 0 beside it.
    default:
        return QVariant();
    }
}

bool SelectionGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (isCheckColumn(index) && role == Qt::CheckStateRole) {
        // Qt::Checked is 2, so the state cannot be stored as it comes: 2 is written as 1, anything
        // else as 0.
        const bool ticked = value.toInt() == Qt::Checked;
        return QIdentityProxyModel::setData(index, ticked ? 1 : 0, Qt::EditRole);
    }
    return QIdentityProxyModel::setData(index, value, role);
}

Qt::ItemFlags SelectionGridModel::flags(const QModelIndex &index) const
{
    if (isCheckColumn(index))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
    // The flag is stripped even when the source allows editing; setData() still forwards a write
    // made in code.
    return QIdentityProxyModel::flags(index) & ~Qt::ItemIsEditable;
}

QVariant SelectionGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (m_multi && section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QString();
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace mc

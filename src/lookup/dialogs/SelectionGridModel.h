#pragma once

#include <QIdentityProxyModel>

namespace mc {

// The multi-selection dialog's view of its query's rows: in multi-selection mode column 0 (SEL)
// is a check-box column with an empty title, ticked for the value 1; ticking writes 1 or 0 into
// the query's cached edits through the source model. In single-selection mode the rows pass
// through unchanged.
class SelectionGridModel : public QIdentityProxyModel {
    Q_OBJECT
public:
    explicit SelectionGridModel(QObject *parent = nullptr);

    void setMultipleSelection(bool on);
    bool multipleSelection() const { return m_multi; }
    bool isCheckColumn(const QModelIndex &index) const
    {
        return m_multi && index.isValid() && index.column() == 0;
    }

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    bool m_multi = false;
};

} // namespace mc

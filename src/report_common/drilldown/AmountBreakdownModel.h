#pragma once

#include "AmountBreakdown.h"

#include <QAbstractTableModel>

namespace mc {

// The lines of an amount's breakdown for a grid: texts as the window shows them, the raw values
// (dates, numbers, amounts) under sortRole so that sorting orders dates and amounts by value.
class AmountBreakdownModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int sortRole = Qt::UserRole;

    explicit AmountBreakdownModel(AmountBreakdown breakdown, QObject *parent = nullptr);

    const AmountBreakdown &breakdown() const { return m_breakdown; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    AmountBreakdown m_breakdown;
};

} // namespace mc

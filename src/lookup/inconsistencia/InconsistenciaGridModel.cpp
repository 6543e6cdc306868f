/*
 * Relabels and selects the columns of a query's model for a grid, matching them by field name
 * without regard to case. The static column table drives both the captions and the column order,
 * and the source model's own headers supply the field names to match against.
 */
#include "InconsistenciaGridModel.h"

#include "FormatSettings.h"

namespace mc {

const QList<InconsistenciaGridModel::Column> &InconsistenciaGridModel::columns()
{
    static const QList<Column> list = {
        { QStringLiteral("cxGrid1DBTableView1CODIGO_EMPRESA"), QStringLiteral("CODIGO_EMPRESA"),
            QStringLiteral("Empresa"), 76 },
        { QStringLiteral("cxGrid1DBTableView1DATA"), QStringLiteral("DATA"), QStringLiteral("Data"), 74 },
        { QStringLiteral("cxGrid1DBTableView1CHAVE"), QStringLiteral("CHAVE"), QStringLiteral("Chave"), 69 },
        { QStringLiteral("cxGrid1DBTableView1ESPECIE"), QStringLiteral("ESPECIE"), QStringLiteral("Espécie"),
            126 },
        { QStringLiteral("cxGrid1DBTableView1DOCUMENTO"), QStringLiteral("DOCUMENTO"),
            QStringLiteral("Documento"), 146 },
        { QStringLiteral("cxGrid1DBTableView1DESCRICAO"), QStringLiteral("DESCRICAO"),
            QStringLiteral("Descrição"), 0 },
    };
    return list;
}

QString InconsistenciaGridModel::fieldOf(int section) const
{
    // Asks the source model and not this one: headerData() here answers with captions and itself
    // calls fieldOf(), so going through it would recurse.
    return sourceModel() ? sourceModel()->headerData(section, Qt::Horizontal).toString() : QString();
}

QList<int> InconsistenciaGridModel::columnOrder() const
{
    QList<int> order;
    for (const Column &column : columns()) {
        int found = -1;
        for (int section = 0; section < columnCount() && found < 0; ++section) {
            if (fieldOf(section).compare(column.field, Qt::CaseInsensitive) == 0)
                found = section;
        }
        // A missing field still adds its -1, so that position i here always matches entry i of
        // columns().
        order << found;
    }
    return order;
}

QString InconsistenciaGridModel::footerText(qint64 count)
{
    const QString digits = QString::number(count < 0 ? -count : count);
    QString grouped;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: for 1234567,
        // before the digit at i = 1 (6 left) and at i = 4 (3 left), giving 1, 234 and 567. The
        // test i > 0 keeps 123 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += FormatSettings::instance().thousandSeparator();
        grouped += digits.at(i);
    }
    return QStringLiteral("Total:") + (count < 0 ? QStringLiteral("-") : QString()) + grouped;
}

QVariant InconsistenciaGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        const QString field = fieldOf(section);
        for (const Column &column : columns()) {
            if (column.field.compare(field, Qt::CaseInsensitive) != 0)
                continue;
            if (role == Qt::DisplayRole)
                return column.caption;
            if (role == Qt::TextAlignmentRole)
                return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        }
    }
    // Vertical headers, other roles and fields outside the table keep what the source gives.
    return QIdentityProxyModel::headerData(section, orientation, role);
}

} // namespace mc

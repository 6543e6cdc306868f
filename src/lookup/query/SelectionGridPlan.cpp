/*
 * Works out from a query's field names which fields go on the grid, which one is the active flag
 * and which names can be searched; all of it happens in the constructor, and a list that breaks
 * the layout's rules throws.
 */
#include "SelectionGridPlan.h"

#include "Error.h"

namespace mc {

SelectionGridPlan::SelectionGridPlan(
    const QStringList &fieldNames, const QString &activeFieldName, bool multipleSelection)
{
    const int count = int(fieldNames.size());
    const int offset = multipleSelection ? 0 : 1;
    if (count + offset > gridColumns)
        throw Error(QStringLiteral("A consulta tem %1 colunas; a pesquisa mostra no máximo %2.")
                        .arg(count)
                        .arg(gridColumns - offset));
    for (int i = 0; i < count; ++i) {
        const QString upper = fieldNames.at(i).toUpper();
        if (!activeFieldName.isEmpty() && upper == activeFieldName)
            m_activeField = i;
    }
    if (multipleSelection && (count == 0 || fieldNames.first().toUpper() != QLatin1String("SEL")))
        throw Error(QStringLiteral("A primeira coluna da consulta deve ser SEL."));
    if (multipleSelection)
        m_selField = 0;

    const int entries = count - (m_activeField >= 0 ? 1 : 0);
    // Visibility goes by grid column: SEL, three data fields and a final active flag give entries
    // 4 and shownUpTo 3, so columns 0 to 3 show and the flag's column 4 stays hidden.
    const int shownUpTo = qMin((multipleSelection ? entries : entries + 1) - 1, lastDataColumn);
    for (int i = 0; i < count; ++i) {
        const int column = i + offset;
        m_visible << ((multipleSelection && column == 0) || (column >= 1 && column <= shownUpTo));
        if (i != m_activeField && i != m_selField)
            m_searchColumns << fieldNames.at(i);
    }
    m_fitToContents = entries > 3;
}

} // namespace mc

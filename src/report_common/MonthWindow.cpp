#include "MonthWindow.h"

#include "Error.h"
#include "Query.h"

namespace mc {

QString MonthWindow::baseDateText(int month, int year)
{
    return QStringLiteral("01/%1/%2").arg(month).arg(year);
}

MonthWindow MonthWindow::ending(int month, int year)
{
    if (!QDate(year, month, 1).isValid())
        throw Error(QStringLiteral("Mês ou ano inválido."));
    // The base date reaches the database as text in the statement itself; it is built here from
    // two numbers, so it holds nothing but digits and slashes.
    auto labels = Query::forStatement(QStringLiteral("report_common/MonthLabels"));
    labels->setSqlText(labels->sqlText().replace(QStringLiteral("{{DATA_BASE}}"), baseDateText(month, year)));
    labels->open();
    if (labels->eof())
        throw Error(QStringLiteral("O banco de dados não calculou o período do relatório."));
    MonthWindow window;
    window.start = labels->fieldByName(QStringLiteral("data_inicial")).asDate();
    window.end = labels->fieldByName(QStringLiteral("data_final")).asDate();
    window.baseMonthName = labels->fieldByName(QStringLiteral("mes")).asString();
    for (int k = 11; k >= 1; --k)
        window.months << labels->fieldByName(QStringLiteral("mes%1").arg(k)).asString();
    window.months << labels->fieldByName(QStringLiteral("mesatual")).asString();
    return window;
}

} // namespace mc

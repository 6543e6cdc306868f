/*
 * Works out the first and last day of a run of months and the months' abbreviations. between needs
 * only date arithmetic; ending builds on it and then replaces the abbreviations with the names the
 * database returns.
 */
#include "MonthWindow.h"

#include "Error.h"
#include "Query.h"

namespace mc {

QString MonthWindow::baseDateText(int month, int year)
{
    return QStringLiteral("01/%1/%2").arg(month).arg(year);
}

MonthWindow MonthWindow::between(const QDate &firstMonth, const QDate &lastMonth)
{
    static const char *const abbreviations[12]
        = { "JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ" };
    if (!firstMonth.isValid() || !lastMonth.isValid())
        throw Error(QStringLiteral("Mês ou ano inválido."));
    MonthWindow window;
    window.start = QDate(firstMonth.year(), firstMonth.month(), 1);
    // Both dates are moved to day 1 before they are compared, so 20 March to 5 March of the same
    // year is a valid period of one month.
    const QDate last(lastMonth.year(), lastMonth.month(), 1);
    if (last < window.start)
        throw Error(QStringLiteral("O mês final vem antes do mês inicial."));
    // One month on and one day back finds the month's length: 1 February 2024 becomes 1 March,
    // then 29 February.
    window.end = last.addMonths(1).addDays(-1);
    for (QDate month = window.start; month <= last; month = month.addMonths(1))
        window.months << QString::fromLatin1(abbreviations[month.month() - 1]);
    return window;
}

MonthWindow MonthWindow::ending(int month, int year)
{
    const QDate base(year, month, 1);
    if (!base.isValid())
        throw Error(QStringLiteral("Mês ou ano inválido."));
    // Eleven months back plus the base month make twelve: June 2024 starts the window at 1 July
    // 2023.
    MonthWindow window = between(base.addMonths(-11), base);
    // The base date reaches the database as text in the statement itself; it is built here from
    // two numbers, so it holds nothing but digits and slashes.
    auto labels = Query::forStatement(QStringLiteral("report_common/MonthLabels"));
    labels->setSqlText(labels->sqlText().replace(QStringLiteral("{{DATA_BASE}}"), baseDateText(month, year)));
    labels->open();
    if (labels->eof())
        throw Error(QStringLiteral("O banco de dados não calculou o período do relatório."));
    window.baseMonthName = labels->fieldByName(QStringLiteral("mes")).asString();
    window.months.clear();
    // The numbered columns count back from the base month, so mes11 is read first to keep the list
    // oldest first, and mesatual closes it.
    for (int k = 11; k >= 1; --k)
        window.months << labels->fieldByName(QStringLiteral("mes%1").arg(k)).asString();
    window.months << labels->fieldByName(QStringLiteral("mesatual")).asString();
    return window;
}

} // namespace mc

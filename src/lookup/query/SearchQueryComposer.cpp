/*
 * Composes the SQL text of a lookup search: the caller's statement wrapped as a subquery with
 * marker lines after it, the filter line and the sort line. filterLine() joins the column side and
 * the value side, giving both the same case mode, and quoting comes last, once trimming, case
 * mapping and wildcards are done. The functions keep no state; they take text and return text.
 */
#include "SearchQueryComposer.h"

#include "Error.h"

namespace mc {

namespace {

bool isBlankOrControl(QChar c)
{
    // Covers the space and the control characters below it, such as tab and line break; a no-break
    // space (0xA0) is kept.
    return c.unicode() <= 0x20;
}

} // namespace

QStringList SearchQueryComposer::operatorsContendoFirst()
{
    // The three words are matched literally in predicate(), and the symbols go into the SQL as
    // they stand, so a changed entry needs a change there too.
    return { QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
        QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
        QStringLiteral(">="), QStringLiteral("<>") };
}

QStringList SearchQueryComposer::operatorsIniciadoFirst()
{
    // These are the same nine entries as in the other list; only the order of the first three
    // differs.
    return { QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
        QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
        QStringLiteral(">="), QStringLiteral("<>") };
}

QStringList SearchQueryComposer::wrappedLayoutA(const QString &sql, const QString &orderField)
{
    // Both markers are added even with no filter or sort yet, because SearchLineEditor places its
    // lines by them.
    QStringList lines { QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), whereMarker(),
        orderByMarker() };
    const QString order = trimmed(orderField);
    // A blank order field leaves the marker as the last line, since ORDER BY without a column
    // would not run.
    if (!order.isEmpty())
        lines << sortLine(order);
    return lines;
}

QStringList SearchQueryComposer::wrappedLayoutB(const QString &sql)
{
    // Here the subquery is given the alias T, and no initial sort is taken.
    return { QStringLiteral("SELECT T.*  FROM ("), sql, QStringLiteral(") T "), whereMarker(),
        orderByMarker() };
}

QString SearchQueryComposer::trimmed(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    // Text made only of blanks leaves begin equal to end, and the result is empty.
    return text.mid(begin, end - begin);
}

QString SearchQueryComposer::asciiUpper(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        // Only a to z change, whatever the locale; accented letters stay, so "ação" becomes
        // "AçãO".
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

QString SearchQueryComposer::asciiLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() - 'A' + 'a');
    }
    return result;
}

QString SearchQueryComposer::quotedIdentifier(const QString &name)
{
    QString inner = name;
    // A quote inside the name is doubled so that it does not end the identifier: a"b becomes
    // "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString SearchQueryComposer::quotedLiteral(const QString &text)
{
    QString inner = text;
    // A NUL ends the statement's text at the databases' C interfaces: the literal would never close.
    inner.remove(QChar(0));
    // The same doubling for literals: D'Ouro becomes 'D''Ouro'.
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

QString SearchQueryComposer::predicate(const QString &operatorText, const QString &value, SqlDialect dialect)
{
    const QString v = trimmed(value);
    // The wildcards are added after trimming and inside the literal, so "Contendo" with " ab "
    // gives LIKE '%ab%'. An empty value gives LIKE '%%', which matches any text that is not null.
    if (operatorText == QLatin1String("Contendo"))
        return QStringLiteral("LIKE ") + quotedLiteral(QLatin1Char('%') + v + QLatin1Char('%'))
            + QLatin1Char(' ');
    if (operatorText == QLatin1String("Iniciado"))
        return QStringLiteral("LIKE ") + quotedLiteral(v + QLatin1Char('%')) + QLatin1Char(' ');
    if (operatorText == QLatin1String("Finalizado"))
        return QStringLiteral("LIKE ") + quotedLiteral(QLatin1Char('%') + v) + QLatin1Char(' ');
    // Oracle treats '' as NULL by itself. Writing NULL for the other dialects gives the same
    // result: a comparison with NULL is never true, so no row matches.
    if (v.isEmpty() && dialect != SqlDialect::Oracle)
        return operatorText + QStringLiteral(" NULL ");
    // The value is quoted even when it looks like a number; 10 with ">=" gives >= '10'.
    return operatorText + QLatin1Char(' ') + quotedLiteral(v) + QLatin1Char(' ');
}

QString SearchQueryComposer::columnExpression(CaseMode mode, const QString &field)
{
    switch (mode) {
    case CaseMode::Upper:
        // The function wraps the quoted column name, and caseMappedValue() must change the typed
        // text in the same way, or the two sides would not meet.
        return QStringLiteral("Upper(") + quotedIdentifier(field) + QLatin1Char(')');
    case CaseMode::Lower:
        return QStringLiteral("Lower(") + quotedIdentifier(field) + QLatin1Char(')');
    case CaseMode::Exact:
        break;
    }
    return quotedIdentifier(field);
}

QString SearchQueryComposer::caseMappedValue(CaseMode mode, const QString &typed)
{
    switch (mode) {
    case CaseMode::Upper:
        return asciiUpper(typed);
    case CaseMode::Lower:
        return asciiLower(typed);
    case CaseMode::Exact:
        break;
    }
    return typed;
}

QString SearchQueryComposer::filterLine(CaseMode mode, const QString &field, const QString &operatorText,
    const QString &typed, SqlDialect dialect)
{
    // Upper mode, field NOME, "Iniciado" and "ana" give WHERE Upper("NOME") LIKE 'ANA%'. The
    // operator is inserted unquoted, so it must be an entry of the operator lists.
    return QStringLiteral("WHERE ") + columnExpression(mode, field) + QLatin1Char(' ')
        + predicate(operatorText, caseMappedValue(mode, typed), dialect);
}

QString SearchQueryComposer::sortLine(const QString &field)
{
    // A quoted name is matched with its exact case in databases such as Oracle, so field must be
    // spelled as the column is. Without a direction, SQL sorts ascending.
    return QStringLiteral("ORDER BY ") + quotedIdentifier(field);
}

QString SearchQueryComposer::activeStateClause(
    const QString &activeFieldName, bool wantActive, bool wantInactive)
{
    // Both states together mean no restriction, so nothing is added. The other clauses begin with
    // AND and can therefore only follow an existing condition.
    if (wantActive && wantInactive)
        return QString();
    if (wantActive)
        return QStringLiteral(" AND ") + activeFieldName + QStringLiteral(" = 1 ");
    if (wantInactive)
        return QStringLiteral(" AND ") + activeFieldName + QStringLiteral(" = 0 ");
    // With neither state chosen no row could match, so the user is asked to pick one instead of
    // getting an empty list.
    throw Error(QStringLiteral("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
}

} // namespace mc

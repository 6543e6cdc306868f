#include "ToggleSortComposer.h"

#include "SearchQueryComposer.h"

namespace mc {

namespace {

const QLatin1String lineBreak("\n");

// Lower-cases character by character so that positions in the copy are positions in the original.
QString lowerKeepingPositions(const QString &text)
{
    QString result = text;
    for (QChar &c : result)
        c = c.toLower();
    return result;
}

// The text from position from (0-based) to the end, less the final line break.
QString tailLessLineBreak(const QString &s, qsizetype from)
{
    const qsizetype length = s.size() - from - lineBreak.size();
    return length > 0 ? s.mid(from, length) : QString();
}

} // namespace

QString ToggleSortComposer::statementText(const QStringList &lines)
{
    QString s;
    for (const QString &line : lines)
        s += line + lineBreak;
    return s;
}

QString ToggleSortComposer::compose(const QString &s, const QString &field)
{
    const QString lower = lowerKeepingPositions(s);
    const qsizetype w = lower.indexOf(QLatin1String("where"));
    // An "order by" before the first "where" belongs to a sub-select: the statement's own order
    // can only follow its condition, and cutting there would drop the condition.
    const qsizetype o = lower.indexOf(QLatin1String("order by"), qMax<qsizetype>(w, 0));

    QString base = s;
    QString condition;
    QString order;
    if (w >= 0 && o >= 0) {
        base = s.left(w);
        const qsizetype length = o - w - 6;
        condition = length > 0 ? s.mid(w + 6, length) : QString();
        order = tailLessLineBreak(s, o + 9);
    } else if (w >= 0) {
        base = s.left(w);
        condition = tailLessLineBreak(s, w + 6);
    } else if (o >= 0) {
        base = s.left(o);
        order = tailLessLineBreak(s, o + 9);
    }

    QString n = base;
    if (!condition.isEmpty())
        n += QStringLiteral(" where ") + SearchQueryComposer::trimmed(condition);
    const QString q = SearchQueryComposer::quotedIdentifier(field);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = s.contains(QStringLiteral(" order by ") + q + ascending)
        ? QStringLiteral(" DESC /* ORDER DESC */")
        : ascending;
    if (order != q)
        n += QStringLiteral(" order by ") + q + direction;
    return n;
}

} // namespace mc

#include "PasswordMask.h"

#include <QRegularExpression>

namespace mc {

namespace {

const QString kMask = QStringLiteral("***");

// The user part of every "scheme://user:password@host". libpq reads the user part up to an '@' or
// a '/', so a '?' or '#' before the '@' still belongs to it; URL readers take the authority's last
// '@'. The mask covers both: from the first ':' to the last '@' before the first '/'.
QString withoutUserPasswords(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("[A-Za-z][A-Za-z0-9+.-]*://"));
    QString result;
    qsizetype from = 0;
    for (auto it = scheme.globalMatch(text); it.hasNext();) {
        const auto match = it.next();
        if (match.capturedStart() < from)
            continue;
        const qsizetype start = match.capturedEnd();
        qsizetype end = start;
        while (end < text.size() && text.at(end) != QLatin1Char('/'))
            ++end;
        const qsizetype at = text.lastIndexOf(QLatin1Char('@'), end - 1);
        const qsizetype colon = at >= start ? text.indexOf(QLatin1Char(':'), start) : -1;
        if (colon < 0 || colon > at)
            continue;
        result += QStringView(text).mid(from, colon + 1 - from);
        result += kMask;
        from = at;
    }
    return result + text.mid(from);
}

} // namespace

QString PasswordMask::hidden(const QString &text)
{
    // "password=" as a query option, or "password=" and "PWD=" as a connection string's keys,
    // whatever their case; the value runs to the next separator.
    static const QRegularExpression option(
        QStringLiteral("((?:password|pwd)\\s*=\\s*)[^&;#\\s]*"), QRegularExpression::CaseInsensitiveOption);
    QString result = withoutUserPasswords(text);
    result.replace(option, QStringLiteral("\\1") + kMask);
    return result;
}

} // namespace mc

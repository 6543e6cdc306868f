/*
 * Scans SQL text character by character, either to replace named parameters with '?' or to cut a
 * script into statements. Both scans copy quoted text whole, so a colon or semicolon inside it has
 * no effect. Only the splitting scan knows comments.
 */
#include "SqlParameterParser.h"

namespace mc {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$') || c == QLatin1Char('#');
}

} // namespace

SqlParameterParser::Result SqlParameterParser::parse(const QString &text)
{
    // For "A = :X OR B = :x" the text becomes "A = ? OR B = ?", occurrences holds X and x, and
    // names holds only X.
    Result result;
    result.executableText.reserve(text.size());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Quoted text runs to the matching quote; a doubled quote stays inside.
            qsizetype end = i + 1;
            while (end < n) {
                if (text.at(end) == c) {
                    // In 'it''s' the second and third quotes are stepped over as a pair, so the
                    // run ends at the last one.
                    if (end + 1 < n && text.at(end + 1) == c) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                ++end;
            }
            // Takes in the closing quote; without one, end is already n and the clamp keeps the
            // run within the text.
            end = qMin(end + 1, n);
            result.executableText += QStringView(text).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == QLatin1Char(':')) {
            // Both colons are consumed at once, so the name after them is not read as a parameter:
            // "::B" gives ":B".
            if (i + 1 < n && text.at(i + 1) == QLatin1Char(':')) {
                result.executableText += QLatin1Char(':');
                i += 2;
                continue;
            }
            qsizetype end = i + 1;
            while (end < n && isNameChar(text.at(end)))
                ++end;
            // A colon with no name after it, as in ":=", falls through and is copied as it stands.
            if (end > i + 1) {
                const QString name = text.mid(i + 1, end - i - 1);
                result.executableText += QLatin1Char('?');
                result.occurrences << name;
                bool known = false;
                for (const QString &existing : std::as_const(result.names))
                    known = known || existing.compare(name, Qt::CaseInsensitive) == 0;
                if (!known)
                    result.names << name;
                i = end;
                continue;
            }
        }
        result.executableText += c;
        ++i;
    }
    return result;
}

QStringList SqlParameterParser::splitStatements(const QString &text)
{
    QStringList statements;
    QString current;
    // Set by quoted text too; a piece for which it is still false at its end is dropped.
    bool hasCode = false; // comments and blanks alone are not a statement
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Moves i as well as copying; the clamp allows callers to pass a position past the end, as an
    // unclosed quote does.
    auto copyUntil = [&](qsizetype end) {
        end = qMin(end, n);
        current += QStringView(text).mid(i, end - i);
        i = end;
    };
    auto finish = [&] {
        if (hasCode)
            statements << current;
        current.clear();
        hasCode = false;
    };
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote needs no case here: 'it''s' is copied as two runs that touch, with
            // nothing between them to split at.
            qsizetype end = i + 1;
            while (end < n && text.at(end) != c)
                ++end;
            hasCode = true;
            copyUntil(end + 1);
        } else if (text.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = text.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(end < 0 ? n : end + 2);
        } else if (text.mid(i, 2) == QLatin1String("--")) {
            // The line break is left for the next pass, which copies it as a blank.
            const qsizetype end = text.indexOf(QLatin1Char('\n'), i);
            copyUntil(end < 0 ? n : end);
        } else if (c == QLatin1Char(';')) {
            finish();
            ++i;
        } else {
            hasCode = hasCode || !c.isSpace();
            current += c;
            ++i;
        }
    }
    // The last statement may end without a semicolon.
    finish();
    return statements;
}

} // namespace mc

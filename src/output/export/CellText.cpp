/*
 * Scans text for characters an output cell can't carry and rewrites it unit by unit. The scan lets
 * a caller skip the copy for ordinary text.
 */
#include "CellText.h"

#include <algorithm>

namespace mc {

namespace {

bool isEscaped(QChar c)
{
    // NUL counts here too, so the scan reports it, although mended() drops it before reaching the
    // escape.
    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n');
}

// U+FFFE and U+FFFF are no characters: XML forbids them, and a workbook holding one does not open.
bool isNonCharacter(QChar c)
{
    return c.unicode() >= 0xFFFE;
}

} // namespace

bool CellText::needsMending(QStringView text)
{
    // A valid surrogate pair also answers true, though mended() then copies it unchanged.
    return std::any_of(text.cbegin(), text.cend(),
        [](QChar c) { return c.isSurrogate() || isNonCharacter(c) || isEscaped(c); });
}

QString CellText::mended(QStringView text)
{
    QString clean;
    clean.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c.isNull())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            clean.append(c);
            clean.append(text.at(++i));
        } else if (c.isSurrogate() || isNonCharacter(c)) {
            clean.append(QChar::ReplacementCharacter);
        } else if (isEscaped(c)) {
            // A carriage return gives "D", padded to four digits as "_x000D_".
            const QString code = QString::number(c.unicode(), 16).toUpper();
            clean.append(QStringLiteral("_x%1_").arg(code, 4, QLatin1Char('0')));
        } else {
            clean.append(c);
        }
    }
    return clean;
}

} // namespace mc

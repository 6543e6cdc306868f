/*
 * Searches a report by folding both the wanted text and each text primitive to a plain form, then
 * looking for one inside the other. fold also records where each folded character came from, which
 * lets find turn a hit back into a range of the original text and matchArea turn that range into a
 * rectangle. The matches are stored in reading order with a current index, which next and previous
 * move and statusText reports. The index is -1 exactly when there are no matches, and the stepping
 * methods rely on that.
 */
#include "DocumentSearch.h"

#include "TextMeasurer.h"

#include <QChar>
#include <QHash>

#include <algorithm>

namespace mc {

namespace {

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The folded form of one character outside ASCII; reports repeat the same few accented letters,
// so each is worked out once per thread.
const QString &foldedCharacter(char32_t c)
{
    thread_local QHash<char32_t, QString> cache;
    auto found = cache.find(c);
    if (found != cache.end())
        return *found;
    // Decomposition splits "ã" into "a" and a tilde, which the loop drops. It can also lengthen
    // the text: the single character "ﬁ" becomes "fi".
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString kept;
    for (const char32_t part : decomposed.toUcs4()) {
        if (!isMark(part))
            kept.append(QString::fromUcs4(&part, 1));
    }
    return *cache.insert(c, kept.toCaseFolded());
}

// Lines of a page in reading order: text primitives sorted top to bottom, those whose tops lie
// within half a line of the first of a line taken as one line and sorted left to right.
std::vector<std::size_t> readingOrder(const ReportPage &page)
{
    std::vector<std::size_t> texts;
    for (std::size_t i = 0; i < page.items().size(); ++i) {
        if (page.items()[i].kind == PrimitiveKind::Text)
            texts.push_back(i);
    }
    const auto &items = page.items();
    std::stable_sort(
        texts.begin(), texts.end(), [&](std::size_t a, std::size_t b) { return items[a].y < items[b].y; });
    auto lineStart = texts.begin();
    while (lineStart != texts.end()) {
        const ReportPrimitive &first = items[*lineStart];
        // The limit comes from the first text of the line and does not drift: with top 10 and
        // height 4, a text at 11.5 joins the line and one at 12 starts the next.
        const float limit = first.y + first.h / 2;
        auto lineEnd
            = std::find_if(lineStart, texts.end(), [&](std::size_t i) { return items[i].y >= limit; });
        // A first text of zero height reaches its own limit; without this step the loop would
        // never advance.
        if (lineEnd == lineStart)
            ++lineEnd;
        std::stable_sort(
            lineStart, lineEnd, [&](std::size_t a, std::size_t b) { return items[a].x < items[b].x; });
        lineStart = lineEnd;
    }
    return texts;
}

// Where characters [start, start + length) of a text primitive are drawn, as the painter places
// the whole text in its box by the style's alignment; cut at the box.
QRectF matchArea(const ReportDocument &document, const ReportPrimitive &item, QStringView text, int start,
    int length, TextMeasurer &measurer)
{
    const TextStyle &style = document.textStyle(item.style);
    const double whole = measurer.advance(text, style).value();
    // Right-aligned or centred text wider than its box starts left of it, which is why the result
    // is intersected with the box. Example: in a box at 10 and 50 wide, right-aligned text 30 wide
    // starts at 40.
    double left = item.x;
    if (style.alignment == HorizontalAlignment::Right)
        left = item.x + item.w - whole;
    else if (style.alignment == HorizontalAlignment::Centre)
        left = item.x + (item.w - whole) / 2;
    const double before = measurer.advance(text.left(start), style).value();
    const double width = measurer.advance(text.mid(start, length), style).value();
    const double height = std::min<double>(item.h, measurer.lineHeight(style).value());
    return QRectF(left + before, item.y, width, height).intersected(item.rect());
}

} // namespace

// Keeps one origin entry for each UTF-16 unit of the result, so the two stay the same length and
// any index found in the folded text is valid in origin.
QString DocumentSearch::fold(QStringView text, std::vector<std::pair<int, int>> *origin)
{
    QString folded;
    folded.reserve(text.size());
    if (origin) {
        origin->clear();
        origin->reserve(text.size());
    }
    const auto size = static_cast<int>(text.size());
    for (int i = 0; i < size;) {
        const QChar unit = text[i];
        // ASCII has no marks to strip, so it is lowered directly and skips the cache.
        if (unit.unicode() < 0x80) {
            folded.append(
                QChar(unit.unicode() >= 'A' && unit.unicode() <= 'Z' ? unit.unicode() + 32 : unit.unicode()));
            if (origin)
                origin->emplace_back(i, i + 1);
            ++i;
            continue;
        }
        char32_t code = unit.unicode();
        int next = i + 1;
        // A surrogate pair is folded as one character, and its range covers both units.
        if (unit.isHighSurrogate() && next < size && text[next].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, text[next]);
            ++next;
        }
        const QString &part = foldedCharacter(code);
        folded.append(part);
        if (origin) {
            // When one character folds to several, each of them maps back to the whole character;
            // when it folds to nothing, no entry is added.
            for (qsizetype k = 0; k < part.size(); ++k)
                origin->emplace_back(i, next);
        }
        i = next;
    }
    return folded;
}

void DocumentSearch::find(const ReportDocument &document, const QString &text, int fromPage)
{
    // The old results go before the early return, so an empty search does not leave stale matches
    // behind.
    m_text = text;
    m_searched = true;
    m_matches.clear();
    m_current = -1;
    const QString wanted = fold(text);
    // Also taken when the text holds nothing but marks. An empty needle would match at every
    // position.
    if (wanted.isEmpty())
        return;

    TextMeasurer measurer;
    std::vector<std::pair<int, int>> origin;
    for (int pageIndex = 0; pageIndex < document.pageCount(); ++pageIndex) {
        const ReportPage &page = document.page(pageIndex);
        for (const std::size_t index : readingOrder(page)) {
            const ReportPrimitive &item = page.items()[index];
            const QStringView shown = page.text(item);
            const QString folded = fold(shown, &origin);
            // Continues after the end of each hit, so occurrences do not overlap: "aa" is found
            // twice in "aaaa".
            for (qsizetype at = folded.indexOf(wanted); at >= 0;
                 at = folded.indexOf(wanted, at + wanted.size())) {
                TextMatch match;
                match.page = pageIndex;
                match.item = index;
                // Translates folded positions back: "cao" in "Ação" is found at 1, the last folded
                // character ends at 4, so start is 1 and length 3.
                match.start = origin[at].first;
                match.length = origin[at + wanted.size() - 1].second - match.start;
                match.area = matchArea(document, item, shown, match.start, match.length, measurer);
                m_matches.push_back(match);
            }
        }
    }
    if (m_matches.empty())
        return;
    // Matches were added page by page, so the first one that passes is the nearest; with none left
    // the search wraps to the first match.
    const auto onOrAfter = std::find_if(m_matches.begin(), m_matches.end(),
        [fromPage](const TextMatch &match) { return match.page >= fromPage; });
    m_current = onOrAfter == m_matches.end() ? 0 : static_cast<int>(onOrAfter - m_matches.begin());
}

void DocumentSearch::clear()
{
    m_text.clear();
    m_searched = false;
    m_matches.clear();
    m_current = -1;
}

const TextMatch *DocumentSearch::currentMatch() const
{
    return m_current < 0 ? nullptr : &m_matches[static_cast<std::size_t>(m_current)];
}

void DocumentSearch::next()
{
    if (!m_matches.empty())
        m_current = (m_current + 1) % static_cast<int>(m_matches.size());
}

void DocumentSearch::previous()
{
    if (!m_matches.empty()) {
        const int count = static_cast<int>(m_matches.size());
        // Adding count first keeps the remainder from going negative when stepping back from 0.
        m_current = (m_current + count - 1) % count;
    }
}

QString DocumentSearch::statusText() const
{
    if (!m_searched || m_text.isEmpty())
        return QString();
    if (m_matches.empty())
        return QStringLiteral("Nenhuma ocorrência de \"%1\" no relatório").arg(m_text);
    // The index counts from 0, the text shown from 1.
    return QStringLiteral("%1 de %2").arg(m_current + 1).arg(m_matches.size());
}

} // namespace mc

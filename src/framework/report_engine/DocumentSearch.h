#pragma once

#include "ReportDocument.h"

#include <QRectF>
#include <QString>
#include <QStringView>

#include <vector>

namespace mc {

// One occurrence of a searched text in a generated report.
struct TextMatch {
    int page = 0; // from 0
    std::size_t item = 0; // the text primitive on that page
    int start = 0; // first matched character of the primitive's text
    int length = 0;
    QRectF area; // the matched characters on the page, in millimetres
};

// Searches the texts of a generated report without regard to case or accents ("sao" finds
// "São", "ACAO" finds "ação") and steps through the occurrences. Occurrences are in reading
// order: page by page, each page's lines from top to bottom and each line from left to right,
// several on one text from left to right. A text never continues into the next primitive, so an
// occurrence lies within one line of one element. Needs no window; the preview drives it.
class DocumentSearch {
public:
    // Finds every occurrence of text in document and makes current the first one on or after the
    // page fromPage (from 0), or the first of all when none lies there. An empty text finds
    // nothing.
    void find(const ReportDocument &document, const QString &text, int fromPage = 0);
    // Forgets the text and its occurrences.
    void clear();

    const QString &text() const { return m_text; }
    const std::vector<TextMatch> &matches() const { return m_matches; }
    // Index of the current occurrence, -1 when there is none.
    int current() const { return m_current; }
    const TextMatch *currentMatch() const;
    // Steps to the next or previous occurrence; past the last comes the first and the other way
    // round.
    void next();
    void previous();

    // "3 de 17" for the third of seventeen; a sentence saying nothing was found after a search
    // without result; empty before any search.
    QString statusText() const;

    // text in the form compared: compatibility decomposition without marks, case folded. When
    // origin is given it receives, for each character of the result, the range [begin, end) of
    // the characters of text it comes from.
    static QString fold(QStringView text, std::vector<std::pair<int, int>> *origin = nullptr);

private:
    QString m_text;
    bool m_searched = false;
    std::vector<TextMatch> m_matches;
    int m_current = -1;
};

} // namespace mc

#pragma once

#include "Millimetres.h"
#include "TextStyle.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>

#include <memory>

namespace mc {

// Measures and wraps text in layout units (see UnitConverter), so the result does not depend on
// the screen or the printer that will show it.
class TextMeasurer {
public:
    Millimetres lineHeight(const TextStyle &style);
    Millimetres advance(QStringView text, const TextStyle &style);
    // Lines of text that fit width, broken at word boundaries (inside a word only when the word
    // alone is wider). Line breaks of the text are kept, empty lines included; trailing blanks of
    // a wrapped line are dropped.
    QStringList wrap(const QString &text, const TextStyle &style, Millimetres width);

private:
    const QFontMetricsF &metrics(const TextStyle &style);

    QHash<TextStyle, std::shared_ptr<QFontMetricsF>> m_metrics;
};

} // namespace mc

/*
 * Measures text with fonts set in layout units, returning millimetres, and splits it into lines.
 * Metrics are built on the first use of a style and kept as long as the measurer.
 */
#include "TextMeasurer.h"

#include "UnitConverter.h"

#include <QTextLayout>

namespace mc {

const QFontMetricsF &TextMeasurer::metrics(const TextStyle &style)
{
    auto &slot = m_metrics[style];
    // The metrics live on the heap, so a returned reference stays valid when the hash grows.
    if (!slot)
        slot = std::make_shared<QFontMetricsF>(style.layoutFont());
    return *slot;
}

Millimetres TextMeasurer::lineHeight(const TextStyle &style)
{
    return UnitConverter::fromLayoutUnits(metrics(style).lineSpacing());
}

Millimetres TextMeasurer::advance(QStringView text, const TextStyle &style)
{
    return UnitConverter::fromLayoutUnits(metrics(style).horizontalAdvance(text.toString()));
}

QStringList TextMeasurer::wrap(const QString &text, const TextStyle &style, Millimetres width)
{
    const QFont font = style.layoutFont();
    const double lineWidth = UnitConverter::toLayoutUnits(width);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QStringList lines;
    QString normalised = text;
    // The pair must go first: replacing single carriage returns before it would turn each pair
    // into two breaks and add an empty line.
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const auto paragraphs = QStringView(normalised).split(QLatin1Char('\n'));
    for (QStringView paragraph : paragraphs) {
        // An empty text is one empty paragraph, so it gives one empty line.
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        const QString paragraphText = paragraph.toString();
        QTextLayout layout(paragraphText, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            QStringView piece = QStringView(paragraphText).mid(line.textStart(), line.textLength());
            // A line of blanks alone becomes an empty string but keeps its place.
            while (!piece.isEmpty() && piece.back().isSpace())
                piece.chop(1);
            lines.append(piece.toString());
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace mc

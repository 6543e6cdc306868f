/*
 * Shows a caption and as much of a path as fits. Each resize shortens the text again from the full
 * m_path, never from the text shown.
 */
#include "PathLabel.h"

#include <QResizeEvent>

namespace mc {

namespace {

// Widest the label asks to be, in average characters: about a start window's width.
constexpr int kWidestCharacters = 60;
// Narrowest it lets the window become.
constexpr int kNarrowestCharacters = 24;

} // namespace

PathLabel::PathLabel(const QString &caption, const QString &path, QWidget *parent)
    : QLabel(parent)
    , m_caption(caption)
    , m_path(path)
{
    setToolTip(path);
    setTextFormat(Qt::PlainText);
    elide();
}

QSize PathLabel::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    // Measured on the full path, not the elided text, so a shortened label still asks for its full
    // width, up to 60 average characters: 420 pixels at 7 each.
    const int full = metrics.horizontalAdvance(m_caption + m_path) + 2 * margin() + 2;
    return { std::min(full, metrics.averageCharWidth() * kWidestCharacters), QLabel::sizeHint().height() };
}

QSize PathLabel::minimumSizeHint() const
{
    return { fontMetrics().averageCharWidth() * kNarrowestCharacters, QLabel::minimumSizeHint().height() };
}

void PathLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void PathLabel::elide()
{
    const QFontMetrics metrics = fontMetrics();
    // The caption is never cut; negative room counts as 0.
    const int room = contentsRect().width() - metrics.horizontalAdvance(m_caption);
    setText(m_caption + metrics.elidedText(m_path, Qt::ElideMiddle, std::max(room, 0)));
}

} // namespace mc

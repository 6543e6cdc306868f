#include "NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

using namespace mc;

namespace {

// QLineEdit keeps this many pixels between its contents rectangle and the text on each side.
constexpr int kHorizontalMargin = 2;

constexpr char16_t kBackspace = 8;
constexpr char16_t kCopy = 3;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;
constexpr char16_t kCtrlBackspace = 127;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The characters a key types, as a character-based edit box sees them: Ctrl+letter is the
// control code of the letter, Backspace is 8, Enter 13, Esc 27. Keys that type nothing (arrows,
// Delete, Home, function keys, Alt combinations) give an empty text.
QString typedCharacters(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers & (Qt::AltModifier | Qt::MetaModifier))
        return {};
    const int key = event.key();
    if (modifiers & Qt::ControlModifier) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z)
            return QString(QChar(char16_t(key - Qt::Key_A + 1)));
        if (key == Qt::Key_Backspace)
            return QString(QChar(kCtrlBackspace));
        return {};
    }
    switch (key) {
    case Qt::Key_Backspace:
        return QString(QChar(kBackspace));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Delete:
        return {};
    default:
        break;
    }
    QString text = event.text();
    text.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; });
    return text;
}

bool isDialogKey(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter || event.key() == Qt::Key_Escape;
}

} // namespace

TNumEdit::TNumEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Every way text enters the box goes through the key rules or the limited paste.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_rangeHintShown && inRange())
            clearRangeHint();
    });
}

void TNumEdit::setRangeHint(const QString &hint, QLabel *label)
{
    clearRangeHint();
    m_rangeHint = hint;
    m_rangeHintLabel = label;
    if (label)
        label->hide();
}

void TNumEdit::showRangeHint()
{
    if (m_rangeHint.isEmpty())
        return;
    m_rangeHintShown = true;
    setToolTip(m_rangeHint);
    if (m_rangeHintLabel) {
        m_rangeHintLabel->setText(m_rangeHint);
        m_rangeHintLabel->show();
    }
}

void TNumEdit::clearRangeHint()
{
    if (!m_rangeHintShown)
        return;
    m_rangeHintShown = false;
    setToolTip(QString());
    if (m_rangeHintLabel && m_rangeHintLabel->text() == m_rangeHint) {
        m_rangeHintLabel->hide();
        m_rangeHintLabel->clear();
    }
}

void TNumEdit::setDecimals(int decimals)
{
    const double current = value();
    m_decimals = std::clamp(decimals, 0, 255);
    setText(m_format.fixed(current, m_decimals));
    if (hasFocus())
        selectAll();
    update();
}

void TNumEdit::setShowSeparator(bool show)
{
    if (show == m_showSeparator)
        return;
    m_showSeparator = show;
    update();
}

double TNumEdit::value() const
{
    return m_format.read(text());
}

void TNumEdit::setValue(double value)
{
    setText(m_format.fixed(value, m_decimals));
    if (hasFocus())
        selectAll();
    update();
}

bool TNumEdit::inRange() const
{
    if (m_minValue == 0 && m_maxValue == 0)
        return true;
    const double current = value();
    return m_minValue <= current && current <= m_maxValue;
}

void TNumEdit::setNumberFormat(const NumberFormat &format)
{
    const double current = value();
    m_format = format;
    if (!text().isEmpty())
        setText(m_format.fixed(current, m_decimals));
    update();
}

QString TNumEdit::paintedText() const
{
    return m_showSeparator ? m_format.number(value(), m_decimals) : m_format.fixed(value(), m_decimals);
}

void TNumEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QString characters = typedCharacters(*event);
    if (characters.isEmpty()) {
        if (event->matches(QKeySequence::Paste)) {
            pasteFrom(QClipboard::Clipboard);
            event->accept();
        } else {
            QLineEdit::keyPressEvent(event);
        }
        return;
    }
    for (const QChar c : characters) {
        if (typeCharacter(c) == KeyStep::Rejected)
            beep();
    }
    // Enter and Esc still reach the form, so a dialog's default and cancel buttons work.
    event->setAccepted(!isDialogKey(*event));
}

TNumEdit::KeyStep TNumEdit::typeCharacter(QChar key)
{
    if (m_onKeyPress) {
        m_onKeyPress(*this, key);
        if (key.isNull())
            return KeyStep::Done;
    }
    const QChar separator = m_format.decimalSeparator();
    if (key == QLatin1Char(',') || key == QLatin1Char('.'))
        key = separator;
    const QChar minus = QLatin1Char('-');
    const char16_t code = key.unicode();
    const bool accepted = isAsciiDigit(key) || key == separator || key == minus || code == kBackspace
        || code == kCopy || code == kPaste || code == kCut;
    if (!accepted)
        return KeyStep::Rejected;
    // Nothing may be typed in front of the minus sign.
    if (value() < 0 && caret() == 0 && !hasSelectedText() && key != minus)
        return KeyStep::Rejected;
    if (key == separator && m_decimals == 0)
        return KeyStep::Rejected;

    KeyStep step = KeyStep::Continue;
    if (key == minus && !wholeTextSelected())
        step = applyMinus();
    else if (key == separator)
        step = applyDecimalSeparator();
    // Copy and cut add nothing, so the decimal limit leaves them alone (it would drop a digit).
    if (step == KeyStep::Continue && code != kCopy && code != kCut)
        step = applyDecimalLimit(key);
    if (step != KeyStep::Continue)
        return step;

    switch (code) {
    case kBackspace:
        backspace();
        break;
    case kCopy:
        copy();
        break;
    case kPaste:
        pasteFrom(QClipboard::Clipboard);
        break;
    case kCut:
        cut();
        break;
    default:
        insertTyped(QString(key));
        break;
    }
    return KeyStep::Done;
}

// "-" with less than the whole text selected toggles the sign and keeps the caret on its digit.
TNumEdit::KeyStep TNumEdit::applyMinus()
{
    const QString before = text();
    const double current = value();
    QString after = before;
    if (current > 0)
        after.prepend(QLatin1Char('-'));
    else if (current < 0)
        after.remove(0, 1);
    // A sign that does not fit would push a digit out of the box: refuse it instead.
    if (after.size() > before.size() && !fits(after))
        return KeyStep::Rejected;
    rewriteText(after, caret() + int(after.size() - before.size()));
    return KeyStep::Done;
}

// A separator already in the text is jumped to instead of typed twice; a new one may leave at
// most Decimals digits after it, so the excess at the end is cut first.
TNumEdit::KeyStep TNumEdit::applyDecimalSeparator()
{
    const QString current = text();
    const qsizetype existing = current.indexOf(m_format.decimalSeparator());
    if (wholeTextSelected())
        return KeyStep::Continue;
    if (existing >= 0) {
        setCursorPosition(int(existing + 1));
        return KeyStep::Done;
    }
    const int position = caret();
    if (position + m_decimals < current.size())
        rewriteText(current.left(position + m_decimals), position);
    return KeyStep::Continue;
}

// With the caret in a full decimal part, a key first makes room by dropping the last digit; at
// the end of a full decimal part only Backspace is taken.
TNumEdit::KeyStep TNumEdit::applyDecimalLimit(QChar key)
{
    const QString current = text();
    const int separatorPosition = int(current.indexOf(m_format.decimalSeparator())) + 1;
    const int length = int(current.size());
    const int position = caret();
    if (separatorPosition <= 0 || position < separatorPosition || length - separatorPosition < m_decimals
        || hasSelectedText())
        return KeyStep::Continue;
    if (position < length) {
        rewriteText(current.left(length - 1), position);
        return KeyStep::Continue;
    }
    return key.unicode() == kBackspace ? KeyStep::Continue : KeyStep::Rejected;
}

// Typing stops, without a beep, when the text would pass MaxLength or the visible width.
void TNumEdit::insertTyped(const QString &typed)
{
    QString after = text();
    after.replace(caret(), selectionLength(), typed);
    if (fits(after))
        insert(typed);
}

// Pastes as much of the clipboard's text as fits (by MaxLength and by the visible width).
void TNumEdit::pasteFrom(QClipboard::Mode mode)
{
    if (isReadOnly())
        return;
    QString pasted = QGuiApplication::clipboard()->text(mode);
    const QString current = text();
    const int start = caret();
    const int selected = selectionLength();
    const auto result = [&](const QString &part) { return QString(current).replace(start, selected, part); };
    if (m_maxLength > 0)
        pasted.truncate(std::max<qsizetype>(0, m_maxLength - (current.size() - selected)));
    while (!pasted.isEmpty() && !fits(result(pasted)))
        pasted.chop(1);
    if (!pasted.isEmpty() || selected > 0)
        insert(pasted);
}

bool TNumEdit::fits(const QString &candidate) const
{
    if (m_maxLength > 0 && candidate.size() > m_maxLength)
        return false;
    return fontMetrics().horizontalAdvance(candidate) < lineRect().width();
}

// The rectangle QLineEdit lays its text out in.
QRect TNumEdit::lineRect() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents
        = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    return contents.adjusted(kHorizontalMargin, 0, -kHorizontalMargin, 0);
}

int TNumEdit::caret() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

bool TNumEdit::wholeTextSelected() const
{
    return selectionLength() == text().size();
}

void TNumEdit::rewriteText(const QString &newText, int caretPosition)
{
    setText(newText);
    setCursorPosition(std::clamp(caretPosition, 0, int(newText.size())));
}

void TNumEdit::beep()
{
    if (m_beep)
        m_beep();
    else
        QApplication::beep();
}

void TNumEdit::focusInEvent(QFocusEvent *event)
{
    // Coming back after window activation, a pop-up or an out-of-range exit: the editing goes on.
    const bool resume = m_entered;
    if (!resume)
        setText(m_format.fixed(value(), m_decimals));
    QLineEdit::focusInEvent(event);
    if (resume)
        return;
    m_entered = true;
    m_selectAllOnPress = event->reason() == Qt::MouseFocusReason;
    emit entered();
    selectAll();
}

void TNumEdit::focusOutEvent(QFocusEvent *event)
{
    const Qt::FocusReason reason = event->reason();
    QLineEdit::focusOutEvent(event);
    update();
    if (!m_entered || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    if (inRange()) {
        m_entered = false;
        clearRangeHint();
        emit exited();
        return;
    }
    const bool canHoldFocus = isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
    if (!canHoldFocus) {
        m_entered = false;
        return;
    }
    const QPointer<TNumEdit> self(this);
    if (m_onOutOfRange)
        m_onOutOfRange(*this);
    else
        beep();
    if (!self)
        return;
    showRangeHint();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TNumEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click that brings the focus selects everything; a click in the focused box places the caret.
    if (m_selectAllOnPress && event->button() == Qt::LeftButton)
        selectAll();
    m_selectAllOnPress = false;
}

void TNumEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && !isReadOnly()
        && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        setCursorPosition(cursorPositionAt(event->position().toPoint()));
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard menu's paste would bypass MaxLength and the visible width: reroute it.
    for (QAction *action : menu->actions()) {
        if (action->text().section(QLatin1Char('\t'), 0, 0) == QLineEdit::tr("&Paste")) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, [this] { pasteFrom(QClipboard::Clipboard); });
        }
    }
    menu->popup(event->globalPos());
}

void TNumEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    if (!painter.isActive())
        return;
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QString shown = paintedText();
    const QRect area
        = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    const int width = fontMetrics().horizontalAdvance(shown);
    const int areaRight = area.left() + area.width(); // first column past the area
    const Qt::Alignment horizontal
        = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    int left = area.left() + kHorizontalMargin;
    if (horizontal & Qt::AlignRight)
        left = areaRight - width - kHorizontalMargin - 1;
    else if (horizontal & Qt::AlignHCenter)
        left = (area.left() + areaRight - width) / 2;

    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
        : isActiveWindow()                          ? QPalette::Active
                                                    : QPalette::Inactive;
    painter.setClipRect(area);
    painter.setPen(palette().color(group, QPalette::Text));
    painter.setFont(font());
    painter.drawText(QRect(left, area.top(), width + 1, area.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

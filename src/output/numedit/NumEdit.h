#pragma once

#include "NumberFormat.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPointer>
#include <functional>

class QLabel;

// Single-line box in which the user enters a number.
//
// While it has the focus, its key rules keep the text a plain number: digits, at most one decimal
// separator with at most Decimals digits after it, an optional leading minus sign. Without the
// focus it paints the value formatted (with thousands separators when ShowSeparator is set) in
// its alignment. On leaving, an optional range is checked and the focus is held until the value
// is in range.
//
// The value is never stored: it is read from the text every time (NumberFormat::read), so an
// empty text is 0. Separators come from numberFormat(), Brazilian Portuguese unless set.
//
// Events: onKeyPress sees every typed character before the key rules and may change or cancel it;
// entered() is emitted after the text has been rewritten for editing; exited() only when the box
// is left with its value in range; onOutOfRange, when set, replaces the beep on an out-of-range
// exit. A range hint, when set, says why the box is not left (beside the beep): in a label of the
// form and as the box's tooltip, until the value is back in range. Keys that type no character (arrows, Home,
// End, Delete, Page Up/Down) are the plain line edit's; a form that wants them first installs an event
// filter.
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ value WRITE setValue)
    Q_PROPERTY(int maxLength READ maxLength WRITE setMaxLength)

public:
    // Sender, and the typed character: change it, or set it to QChar() to cancel the key. Control
    // characters stand for Backspace (8), Ctrl+C (3), Ctrl+V (22), Ctrl+X (24), Enter (13), Esc (27).
    using KeyPressHandler = std::function<void(TNumEdit &sender, QChar &key)>;
    using OutOfRangeHandler = std::function<void(TNumEdit &sender)>;

    explicit TNumEdit(QWidget *parent = nullptr);

    // 0..255 digits after the decimal separator; setting it rewrites the text with the new count.
    int decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    // Both 0 (the initial state) means no range.
    double maxValue() const { return m_maxValue; }
    void setMaxValue(double value) { m_maxValue = value; }
    double minValue() const { return m_minValue; }
    void setMinValue(double value) { m_minValue = value; }
    bool showSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool show);
    double value() const;
    // Writes the value in fixed format; selects all when the box has the focus.
    void setValue(double value);
    // Characters the user may type or paste; 0 means no limit. Text written by the program (the
    // value, the formatted text on entry) is never cut by it. Hides QLineEdit's own limit, which
    // would cut such text.
    int maxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = std::max(length, 0); }
    bool inRange() const;

    const mc::NumberFormat &numberFormat() const { return m_format; }
    void setNumberFormat(const mc::NumberFormat &format);
    // The text the box paints without the focus.
    QString paintedText() const;

    void setOnKeyPress(KeyPressHandler handler) { m_onKeyPress = std::move(handler); }
    void setOnOutOfRange(OutOfRangeHandler handler) { m_onOutOfRange = std::move(handler); }
    // Every rejected key and an out-of-range exit without a handler sound this; the default is
    // QApplication::beep().
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }
    // "Mês inválido: ...": shown in label (not owned; may be shared by several boxes, each clearing
    // only its own text) and as the tooltip on an out-of-range exit; both clear once the value is
    // in range again. The label is hidden until then.
    void setRangeHint(const QString &hint, QLabel *label);
    bool isRangeHintShown() const { return m_rangeHintShown; }

signals:
    void entered();
    void exited();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Outcome of one step of the key rules: go on with the next step, the key has been dealt with,
    // or the key is refused (beep).
    enum class KeyStep { Continue, Done, Rejected };

    KeyStep typeCharacter(QChar key);
    KeyStep applyMinus();
    KeyStep applyDecimalSeparator();
    KeyStep applyDecimalLimit(QChar key);
    void insertTyped(const QString &text);
    void pasteFrom(QClipboard::Mode mode);
    bool fits(const QString &text) const;
    QRect lineRect() const;
    int caret() const;
    bool wholeTextSelected() const;
    void rewriteText(const QString &text, int caretPosition);
    void beep();
    void showRangeHint();
    void clearRangeHint();

    int m_decimals = 2;
    double m_maxValue = 0;
    double m_minValue = 0;
    bool m_showSeparator = true;
    int m_maxLength = 0;
    mc::NumberFormat m_format = mc::NumberFormat::brazilian();
    KeyPressHandler m_onKeyPress;
    OutOfRangeHandler m_onOutOfRange;
    std::function<void()> m_beep;
    QString m_rangeHint;
    QPointer<QLabel> m_rangeHintLabel;
    bool m_rangeHintShown = false;
    // Set between a real focus gain and the matching loss, so that window activation and pop-ups
    // (which take the focus only for a moment) neither rewrite the text nor check the range.
    bool m_entered = false;
    bool m_selectAllOnPress = false;
};

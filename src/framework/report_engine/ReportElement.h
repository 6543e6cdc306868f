#pragma once

#include "Millimetres.h"

#include <QRectF>
#include <QString>

#include <functional>

namespace mc {

enum class ElementKind : quint8 { Label, DataText, Memo, Line, Shape, Image, CheckBox, SystemVariable };

// Something placed in a band. Position and size are relative to the band's top left corner.
// The object name (e.g. "ppLabel9") lets code find the element to change it between runs or in
// a before-print hook, which runs every time the element is about to print.
class ReportElement {
public:
    using BeforePrint = std::function<void(ReportElement &)>;

    explicit ReportElement(QString name)
        : m_name(std::move(name))
    {
    }
    virtual ~ReportElement() = default;
    ReportElement(const ReportElement &) = delete;
    ReportElement &operator=(const ReportElement &) = delete;

    virtual ElementKind kind() const = 0;
    const QString &name() const { return m_name; }

    Millimetres left() const { return m_left; }
    Millimetres top() const { return m_top; }
    Millimetres width() const { return m_width; }
    Millimetres height() const { return m_height; }
    void setLeft(Millimetres left) { m_left = left; }
    void setTop(Millimetres top) { m_top = top; }
    void setWidth(Millimetres width) { m_width = width; }
    void setHeight(Millimetres height) { m_height = height; }
    void setGeometry(Millimetres left, Millimetres top, Millimetres width, Millimetres height);
    // The frame in millimetres, relative to the band.
    QRectF frame() const;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }

    void setBeforePrint(BeforePrint hook) { m_beforePrint = std::move(hook); }
    const BeforePrint &beforePrint() const { return m_beforePrint; }

private:
    QString m_name;
    Millimetres m_left;
    Millimetres m_top;
    Millimetres m_width;
    Millimetres m_height;
    bool m_visible = true;
    BeforePrint m_beforePrint;
};

} // namespace mc

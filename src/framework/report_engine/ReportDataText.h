#pragma once

#include "ReportTextElement.h"

namespace mc {

// A field of a data pipeline, shown through a display format ("#,0.00;#,0.00"; empty: the
// value as it stands). A null field prints nothing.
class ReportDataText : public ReportTextElement {
public:
    using ReportTextElement::ReportTextElement;

    ElementKind kind() const override { return ElementKind::DataText; }
    const QString &pipeline() const { return m_pipeline; }
    const QString &field() const { return m_field; }
    void setDataField(const QString &pipeline, const QString &field)
    {
        m_pipeline = pipeline;
        m_field = field;
    }
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }

private:
    QString m_pipeline;
    QString m_field;
    QString m_displayFormat;
};

} // namespace mc

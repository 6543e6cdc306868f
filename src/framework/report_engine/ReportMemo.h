#pragma once

#include "ReportTextElement.h"

namespace mc {

// A text of many lines: either a field of a data pipeline or a fixed text. It wraps at word
// boundaries, keeps empty lines and, when stretching, grows downwards past its frame (and its
// band, and the page: the rest continues on the next page).
class ReportMemo : public ReportTextElement {
public:
    explicit ReportMemo(QString name)
        : ReportTextElement(std::move(name))
    {
        setWordWrap(true);
    }

    ElementKind kind() const override { return ElementKind::Memo; }
    // Bound to a field when both are set; otherwise the fixed text prints.
    const QString &pipeline() const { return m_pipeline; }
    const QString &field() const { return m_field; }
    void setDataField(const QString &pipeline, const QString &field)
    {
        m_pipeline = pipeline;
        m_field = field;
    }
    bool isDataBound() const { return !m_field.isEmpty(); }
    const QString &text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    bool stretches() const { return m_stretch; }
    void setStretches(bool stretch) { m_stretch = stretch; }

private:
    QString m_pipeline;
    QString m_field;
    QString m_text;
    bool m_stretch = true;
};

} // namespace mc

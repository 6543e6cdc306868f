#pragma once

#include "ReportTextElement.h"

namespace mc {

// A fixed text; code may change its caption at any time before or during a run.
class ReportLabel : public ReportTextElement {
public:
    using ReportTextElement::ReportTextElement;

    ElementKind kind() const override { return ElementKind::Label; }
    const QString &caption() const { return m_caption; }
    void setCaption(const QString &caption) { m_caption = caption; }

private:
    QString m_caption;
};

} // namespace mc

#pragma once

#include "ReportTextElement.h"

namespace mc {

enum class SystemVariableKind : quint8 {
    PageNumber, // "7"
    PageDescription, // "Página 7"
    PageNOfM, // "Página 7 de 12"
    PrintDate, // the date of the run, "dd/mm/yyyy" unless a format is set
    PrintTime, // the time of the run, "hh:nn" unless a format is set
    PrintDateTime, // the date and time of the run in the format set ("dd/mm/yyyy hh:nn")
};

// A value the engine knows while it prints: page numbers and the moment of the run. The format
// uses d/dd, m/mm, yy/yyyy, h/hh, n/nn (minutes; "mm" right after an hour also means minutes),
// s/ss; anything else is copied.
class ReportSystemVariable : public ReportTextElement {
public:
    using ReportTextElement::ReportTextElement;

    ElementKind kind() const override { return ElementKind::SystemVariable; }
    SystemVariableKind variable() const { return m_variable; }
    void setVariable(SystemVariableKind variable) { m_variable = variable; }
    const QString &displayFormat() const { return m_format; }
    void setDisplayFormat(const QString &format) { m_format = format; }

private:
    SystemVariableKind m_variable = SystemVariableKind::PageNumber;
    QString m_format;
};

} // namespace mc

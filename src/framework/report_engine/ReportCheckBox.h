#pragma once

#include "ReportElement.h"

namespace mc {

// A black square box, ticked or empty, filling the square at the top left of its frame.
class ReportCheckBox : public ReportElement {
public:
    using ReportElement::ReportElement;

    ElementKind kind() const override { return ElementKind::CheckBox; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked) { m_checked = checked; }

private:
    bool m_checked = false;
};

} // namespace mc

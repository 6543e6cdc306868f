#pragma once

#include "CaseMode.h"
#include "SqlDialect.h"

#include <QString>
#include <QStringList>

class QBoxLayout;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace mc {

// The controls of a column search: the search box Word_Search, the search-column list ComboBox1,
// the operator list ComboBox2 and the case buttons "&Maiúsculas" (checked), "Mi&núsculas" and
// "&Idêntico". The widgets belong to the panel they are built in.
class FilterControls {
public:
    FilterControls(QWidget *panel, QBoxLayout *layout, const QStringList &operators);

    CaseMode caseMode() const;
    // The filter line for the current column, operator, case mode and typed text, in the dialect
    // of the query it goes into.
    QString filterLine(SqlDialect dialect) const;
    // Fills the search-column list; position is 1-based (out of range selects nothing).
    void setSearchColumns(const QStringList &names, int position);
    // 1-based position in the operator list (out of range selects nothing).
    void selectOperator(int position);

    QLineEdit *Word_Search;
    QComboBox *ComboBox1;
    QComboBox *ComboBox2;
    QRadioButton *RadioMaiuscula;
    QRadioButton *RadioMinuscula;
    QRadioButton *RadioIdentico;
};

} // namespace mc

#pragma once

#include "Query.h"
#include "ReportCompany.h"

#include <QObject>
#include <QStringList>
#include <optional>
#include <vector>

namespace mc {

// The company and branch choice every report window starts with, without the window: the
// companies the user may see and the one to preselect, the branch list a company gets, and the
// statement of the branch search. The runner and the demo host choose through it as a window would.
class CompanyChoice : public QObject {
    Q_OBJECT
public:
    // The branch list a company gets when it is chosen.
    struct Branches {
        QStringList codes;
        bool affiliated = false; // the list is fixed: the user may not edit it
    };

    explicit CompanyChoice(QObject *parent = nullptr);

    Query Q_Empresa;
    Query Q_Filial;

    // The companies the user may see, in the list's order.
    std::vector<ReportCompany> companies();
    // The company to preselect for the host's current company: its owner when it is a
    // non-affiliated branch company of another, else itself; nothing when neither exists.
    std::optional<qint64> preselectedCompany();
    Branches branchesOf(qint64 companyCode);
    // The search statement listing the branches a user may pick for the company.
    QString branchSearchStatement(qint64 companyCode);

private:
    void loadStatements();
};

} // namespace mc

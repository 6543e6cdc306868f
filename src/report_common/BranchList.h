#pragma once

#include <QList>
#include <QString>

class QObject;

namespace mc {

// The branch list a user types, one branch code per line (0 for the head office), turned into
// the branch identifiers the report queries read under key 1 of the keyed value list.
class BranchList {
public:
    // The branches a run resolved from the list.
    struct Resolved {
        // The header's caption: "<Todas>" when the list counts as many branches as the company
        // has active ones, a single branch's name, else the codes joined by " / ".
        QString caption;
        QList<qint64> ids; // the branch identifiers, in list order (0 for the head office)
    };

    // Writes the identifiers of the lines' branches of the head-office company under key 1 and
    // returns them with their caption (blank lines skipped). A line that is no active branch of
    // the company raises mc::UserError with the focus on control; the list then keeps the lines
    // before it.
    static Resolved write(const QString &text, qint64 companyCode, qint64 headOffice, QObject *control);

    // The company's active branches plus its head office.
    static int activeBranchCount(qint64 companyCode);
};

} // namespace mc

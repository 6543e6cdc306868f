#pragma once

#include "CompanyChoice.h"
#include "ReportCompany.h"

#include <QObject>

#include <vector>

class QComboBox;
class QPlainTextEdit;
class QToolButton;

namespace mc {

// The company and branch choice of a report window, wired to the form's own controls:
//  - fill() lists the companies the user may see and preselects the host's current one (or its
//    owner), loading its branches; the form calls it when it shows;
//  - typing in the company box filters the list by any part of the code or name, without regard
//    to case, and choosing from the filtered list is choosing the company; leaving the box with a
//    text that names no company of the list puts the chosen company's name back;
//  - choosing another company (closing the box's list, or leaving the box for another control of
//    the window) reloads the branch list; choosing the same one keeps a hand-edited list;
//  - F3 in the branch list clicks the search button, which offers the company's branches
//    (F_PesquisaGlobal5) and appends the one picked, unless the list has it already;
//  - an affiliated company's list is fixed: the list and the search button are disabled.
// The form owns the controls and the loaded company's code (0 for none); this object only
// reads and writes them. Handlers run guarded, as every event handler of the program does.
class CompanyBranchControls : public QObject {
    Q_OBJECT
public:
    CompanyBranchControls(QComboBox *companyBox, QPlainTextEdit *branchList, QToolButton *searchButton,
        qint64 &loadedCompany, QObject *parent = nullptr);

    // Fills the company box, preselects and loads the branches, then forgets the loaded
    // company so the next close-up loads them once more.
    void fill();
    // Reloads the branch list when the chosen company is not the one loaded.
    void closeUp();
    // The branch search: the focus goes to the branch list, a picked code is appended to it
    // (one already listed is not: the cursor goes to its line).
    void searchBranches();

    // The company chosen in the box; an empty one (code 0) when none is.
    ReportCompany chosenCompany() const;
    CompanyChoice &choice() { return m_choice; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The box's text is a company of the list: the one typed in full, else the one chosen.
    void settleTypedText();

    QComboBox *m_companyBox;
    QPlainTextEdit *m_branchList;
    QToolButton *m_searchButton;
    qint64 &m_loadedCompany;
    CompanyChoice m_choice;
    std::vector<ReportCompany> m_companies;
};

} // namespace mc

#pragma once

#include "Query.h"
#include "ReportOptions.h"

#include <QDate>
#include <memory>

namespace mc::test {

// Prepares and opens the report query of a layout the way the report run does: resolves the
// head-office company, turns the branch memo into key 1 of the keyed value list through Q_Id,
// asks the month-label query for the window, binds every parameter with the run's names, kinds
// and values, and opens the query with the before-open comment-block switch. Runs on "Data_Base".
class ReportQueryBinder {
public:
    explicit ReportQueryBinder(ReportOptions options)
        : m_options(std::move(options))
    {
    }

    // The opened Q_Relatorio or Q_RelatorioSaldo. Throws mc::Error when a branch line is not a
    // branch of the head-office company (the run stops there with its message) and
    // DatabaseError when a statement fails.
    std::unique_ptr<Query> open();

    // Known after open(): the window from the month-label query and the head-office company.
    QDate windowStart() const { return m_windowStart; }
    QDate windowEnd() const { return m_windowEnd; }
    int headOffice() const { return m_headOffice; }

    // The base date's text as the run writes it into the month-label query: "01/3/2024".
    static QString baseDateText(int month, int year);
    // The month-label query with its base-date placeholder filled in.
    static QStringList monthLabelLines(const QString &baseDateText);

private:
    void writeBranchList();
    void readWindow();
    void bindMovement(Query &query) const;
    void bindBalance(Query &query) const;

    ReportOptions m_options;
    int m_headOffice = 0;
    QDate m_windowStart;
    QDate m_windowEnd;
};

} // namespace mc::test

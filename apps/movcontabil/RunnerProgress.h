#pragma once

#include "ProgressControl.h"
#include "ReportProgress.h"
#include "StatementProgress.h"
#include "TerminalProgress.h"

#include <QElapsedTimer>
#include <QSqlDatabase>

#include <atomic>
#include <memory>

namespace mc {

class Report;

// The runner's progress on a terminal: the queries running, then the rows or pages written, on
// one line that is cleared before the result is printed. Quiet when the stream is no terminal.
// Whether or not it shows anything, it stops the run once stop is set (an interrupt), at the next
// tick of a statement, row or page, so the writers remove their temporary files.
class RunnerProgress : public ReportProgress {
public:
    RunnerProgress(FILE *stream, const std::atomic_bool &stop);

    // The report's queries run on connection from now until written() or clear(); the embedded
    // database ticks while a statement runs, a server shows the phase once.
    void querying(const QSqlDatabase &connection) override;
    // Rows written to a file described by what ("o CSV", "a planilha").
    ProgressControl rows(const QString &what) override;
    // Pages of report written to a PDF file.
    void pages(Report &report) override;
    // Clears the line; the queries tick no more.
    void clear();

private:
    bool stopped() const { return m_stop.load(std::memory_order_relaxed); }

    TerminalProgress m_terminal;
    const std::atomic_bool &m_stop;
    QElapsedTimer m_clock;
    std::unique_ptr<StatementProgress> m_statements;
};

} // namespace mc

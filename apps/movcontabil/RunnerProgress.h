#pragma once

#include "ProgressControl.h"
#include "StatementProgress.h"
#include "TerminalProgress.h"

#include <QElapsedTimer>
#include <QSqlDatabase>

#include <memory>

namespace mc {

class Report;

// The runner's progress on a terminal: the queries running, then the rows or pages written, on
// one line that is cleared before the result is printed. Quiet when the stream is no terminal.
class RunnerProgress {
public:
    explicit RunnerProgress(FILE *stream);

    // The report's queries run on connection from now until written() or clear(); the embedded
    // database ticks while a statement runs, a server shows the phase once.
    void querying(const QSqlDatabase &connection);
    // Rows written to a file described by what ("o CSV", "a planilha").
    ProgressControl rows(const QString &what);
    // Pages of report written to a PDF file.
    void pages(Report &report);
    // Clears the line; the queries tick no more.
    void clear();

private:
    TerminalProgress m_terminal;
    QElapsedTimer m_clock;
    std::unique_ptr<StatementProgress> m_statements;
};

} // namespace mc

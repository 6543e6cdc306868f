/*
 * Shows one phase at a time on the terminal line: querying() installs a statement watcher, and
 * rows(), pages() and clear() drop it first, while every phase obeys one stop flag, held by
 * reference, that must outlive the object.
 */
#include "RunnerProgress.h"

#include "Report.h"

#include <QObject>

namespace mc {

namespace {

const QString kQuerying = QStringLiteral("Consultando o banco de dados...");

} // namespace

RunnerProgress::RunnerProgress(FILE *stream, const std::atomic_bool &stop)
    : m_terminal(stream)
    , m_stop(stop)
{
}

void RunnerProgress::querying(const QSqlDatabase &connection)
{
    m_clock.start();
    if (m_terminal.isEnabled())
        m_terminal.show(kQuerying, true);
    m_statements = std::make_unique<StatementProgress>(connection, [this] {
        // Integer division gives whole seconds: 2999 ms shows as 2 s.
        if (m_terminal.isEnabled())
            m_terminal.show(kQuerying + QStringLiteral(" %1 s").arg(m_clock.elapsed() / 1000));
        return !stopped();
    });
}

ProgressControl RunnerProgress::rows(const QString &what)
{
    m_statements.reset();
    ProgressControl control;
    control.cancel = &m_stop;
    // The callback captures this, so the returned control must not outlive the object.
    if (m_terminal.isEnabled()) {
        // The first row of the phase shows at once, so the change of phase is always seen.
        control.progress = [this, what](qint64 done) {
            m_terminal.show(QStringLiteral("Gravando %1: linha %2").arg(what).arg(done), done == 1);
        };
    }
    return control;
}

void RunnerProgress::pages(Report &report)
{
    m_statements.reset();
    // Stop is tested before the terminal, so an interrupt cancels the report even when nothing is
    // shown.
    QObject::connect(&report, &Report::progress, &report, [this, &report](int done) {
        if (stopped())
            report.cancel();
        else if (m_terminal.isEnabled())
            m_terminal.show(QStringLiteral("Gerando o PDF: página %1").arg(done), done == 1);
    });
}

void RunnerProgress::clear()
{
    m_statements.reset();
    m_terminal.clear();
}

} // namespace mc

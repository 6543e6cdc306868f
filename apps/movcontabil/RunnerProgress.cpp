#include "RunnerProgress.h"

#include "Report.h"

#include <QObject>

namespace mc {

namespace {

const QString kQuerying = QStringLiteral("Consultando o banco de dados...");

} // namespace

RunnerProgress::RunnerProgress(FILE *stream)
    : m_terminal(stream)
{
}

void RunnerProgress::querying(const QSqlDatabase &connection)
{
    if (!m_terminal.isEnabled())
        return;
    m_clock.start();
    m_terminal.show(kQuerying, true);
    m_statements = std::make_unique<StatementProgress>(connection, [this] {
        m_terminal.show(kQuerying + QStringLiteral(" %1 s").arg(m_clock.elapsed() / 1000));
        return true;
    });
}

ProgressControl RunnerProgress::rows(const QString &what)
{
    m_statements.reset();
    ProgressControl control;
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
    if (m_terminal.isEnabled()) {
        QObject::connect(&report, &Report::progress, &report, [this](int done) {
            m_terminal.show(QStringLiteral("Gerando o PDF: página %1").arg(done), done == 1);
        });
    }
}

void RunnerProgress::clear()
{
    m_statements.reset();
    m_terminal.clear();
}

} // namespace mc

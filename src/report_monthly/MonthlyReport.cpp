#include "MonthlyReport.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "Statements.h"

namespace mc {

MonthlyReport::MonthlyReport()
    : m_movementRows(m_queries.Q_Relatorio)
    , m_balanceRows(m_queries.Q_RelatorioSaldo)
    , m_companyRow(m_queries.Q_Empresa, QueryRowSource::Rows::CurrentOnly)
    , m_run(m_queries, m_layouts)
{
    const QString company = QString::fromLatin1(MonthlyReportLayouts::kCompanyPipeline);
    m_layouts.ppRelatorio().setPipeline(
        QString::fromLatin1(MonthlyReportLayouts::kMovementPipeline), &m_movementRows);
    m_layouts.ppRelatorio().setPipeline(company, &m_companyRow);
    m_layouts.ppRelatorioSaldo().setPipeline(
        QString::fromLatin1(MonthlyReportLayouts::kBalancePipeline), &m_balanceRows);
    m_layouts.ppRelatorioSaldo().setPipeline(company, &m_companyRow);
    m_queries.setRollUpSource([this] { return m_lastOptions.todosNiveis; });
    m_layouts.setCheckMarksSource([this] {
        return HeaderCheckMarks { m_lastOptions.desconsiderarEncerramento, m_lastOptions.todosNiveis,
            m_lastOptions.naoRelacionarMesAtual, m_lastOptions.contasInativas };
    });
}

void MonthlyReport::openCompanies()
{
    if (m_queries.Q_Empresa.sql().isEmpty())
        m_queries.load();
    m_queries.Q_Empresa.close();
    m_queries.Q_Empresa.open();
}

std::optional<double> MonthlyReport::preselectedCompany()
{
    auto query = Query::forStatement(QStringLiteral("CompanyPreselection"));
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(DatabaseRoutines::currentCompany());
    query->open();
    if (query->eof())
        return std::nullopt;
    return query->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
}

bool MonthlyReport::selectCompany(double companyCode)
{
    Query &companies = m_queries.Q_Empresa;
    companies.fetchAll();
    for (int row = 0; row < companies.fetchedRowCount(); ++row) {
        if (companies.fieldAt(row, companies.fieldIndex(QStringLiteral("CODIGO_EMPRESA"))).asFloat()
            == companyCode) {
            companies.moveTo(row);
            return true;
        }
    }
    return false;
}

double MonthlyReport::selectedCompany() const
{
    const Query &companies = m_queries.Q_Empresa;
    return companies.isActive() && !companies.eof()
        ? companies.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat()
        : 0;
}

QString MonthlyReport::selectedCompanyText() const
{
    const Query &companies = m_queries.Q_Empresa;
    return companies.isActive() && !companies.eof()
        ? companies.fieldByName(QStringLiteral("EMPRESA")).asString()
        : QString();
}

MonthlyReport::Branches MonthlyReport::branchesOf(double companyCode)
{
    Query &branches = m_queries.Q_Filial;
    branches.close();
    branches.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(companyCode);
    branches.open();
    auto probe = Query::forStatement(QStringLiteral("AffiliationProbe"));
    probe->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(companyCode);
    probe->open();
    Branches result;
    result.affiliated = !probe->eof();
    for (branches.first(); !branches.eof(); branches.next()) {
        const qint64 code = branches.fieldByName(QStringLiteral("CODIGO_FILIAL")).asInteger();
        // An affiliated company reports its own branches only, never the head office.
        if (!result.affiliated || code > 0)
            result.codes << QString::number(code);
    }
    return result;
}

QString MonthlyReport::branchSearchStatement(double companyCode)
{
    // The company code is written into the text: a number, so it holds only digits and a sign.
    QString text = Statements::text(
        QStringLiteral("BranchSearch"), DatabaseRegistry::find(QStringLiteral("Data_Base")).dialect());
    return text.replace(QStringLiteral("{{CODIGO_EMPRESA}}"), QString::number(qint64(companyCode)));
}

Report &MonthlyReport::run(MonthlyReportOptions options)
{
    if (m_queries.Q_Relatorio.sql().isEmpty())
        m_queries.load();
    m_lastOptions = options;
    return m_run.execute(options);
}

} // namespace mc

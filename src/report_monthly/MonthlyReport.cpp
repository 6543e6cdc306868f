#include "MonthlyReport.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "Statements.h"

namespace mc {

MonthlyReport::MonthlyReport()
    : m_movementRows(m_queries.Q_Relatorio)
    , m_balanceRows(m_queries.Q_RelatorioSaldo)
    , m_run(m_queries, m_layouts)
{
    m_layouts.ppRelatorio().setPipeline(
        QString::fromLatin1(MonthlyReportLayouts::kMovementPipeline), &m_movementRows);
    m_layouts.ppRelatorioSaldo().setPipeline(
        QString::fromLatin1(MonthlyReportLayouts::kBalancePipeline), &m_balanceRows);
}

void MonthlyReport::loadStatements()
{
    if (m_queries.Q_Relatorio.sql().isEmpty())
        m_queries.load();
}

std::vector<ReportCompany> MonthlyReport::companies()
{
    loadStatements();
    Query &list = m_queries.Q_Empresa;
    list.close();
    list.open();
    std::vector<ReportCompany> result;
    for (; !list.eof(); list.next()) {
        result.push_back({ list.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat(),
            list.fieldByName(QStringLiteral("EMPRESA")).asString(),
            list.fieldByName(QStringLiteral("CGC")).asString(),
            list.fieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).asString() });
    }
    list.close();
    return result;
}

std::optional<double> MonthlyReport::preselectedCompany()
{
    auto query = Query::forStatement(QStringLiteral("report_monthly/CompanyPreselection"));
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(DatabaseRoutines::currentCompany());
    query->open();
    if (query->eof())
        return std::nullopt;
    return query->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asFloat();
}

MonthlyReport::Branches MonthlyReport::branchesOf(double companyCode)
{
    loadStatements();
    Query &branches = m_queries.Q_Filial;
    branches.close();
    branches.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(companyCode);
    branches.open();
    auto probe = Query::forStatement(QStringLiteral("report_monthly/AffiliationProbe"));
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
    QString text = Statements::text(QStringLiteral("report_monthly/BranchSearch"),
        DatabaseRegistry::find(QStringLiteral("Data_Base")).dialect());
    return text.replace(QStringLiteral("{{CODIGO_EMPRESA}}"), QString::number(qint64(companyCode)));
}

void MonthlyReport::setRowsReadOnce(bool once)
{
    m_queries.Q_Relatorio.setUnidirectional(once);
    m_queries.Q_RelatorioSaldo.setUnidirectional(once);
}

PreparedReport MonthlyReport::execute(const MonthlyReportOptions &options)
{
    loadStatements();
    return m_run.execute(options);
}

} // namespace mc

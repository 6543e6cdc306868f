/*
 * Reads companies and branches through two member queries whose statements are loaded on first
 * use, not in the constructor. companies and branchesOf both call loadStatements first, so either
 * may be called before the other. The preselection and the affiliation check run on queries of
 * their own. Q_Empresa is closed again after reading, while Q_Filial stays open when branchesOf
 * returns.
 */
#include "CompanyChoice.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "Statements.h"

namespace mc {

CompanyChoice::CompanyChoice(QObject *parent)
    : QObject(parent)
{
    Q_Empresa.setObjectName(QStringLiteral("Q_Empresa"));
    Q_Filial.setObjectName(QStringLiteral("Q_Filial"));
}

void CompanyChoice::loadStatements()
{
    // Testing Q_Empresa alone is enough because the loop below sets both statements together.
    if (!Q_Empresa.sql().isEmpty())
        return;
    // The object name given in the constructor is also the statement's name, so Q_Filial loads
    // "report_common/Q_Filial"; renaming one means renaming the other.
    for (Query *query : { &Q_Empresa, &Q_Filial })
        query->setStatement(QStringLiteral("report_common/") + query->objectName());
}

std::vector<ReportCompany> CompanyChoice::companies()
{
    loadStatements();
    Q_Empresa.close();
    Q_Empresa.open();
    std::vector<ReportCompany> result;
    for (; !Q_Empresa.eof(); Q_Empresa.next()) {
        result.push_back({ Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger(),
            Q_Empresa.fieldByName(QStringLiteral("EMPRESA")).asString(),
            Q_Empresa.fieldByName(QStringLiteral("CGC")).asString(),
            Q_Empresa.fieldByName(QStringLiteral("INSCRICAO_ESTADUAL")).asString() });
    }
    Q_Empresa.close();
    return result;
}

std::optional<qint64> CompanyChoice::preselectedCompany()
{
    auto query = Query::forStatement(QStringLiteral("report_common/CompanyPreselection"));
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(DatabaseRoutines::currentCompany());
    query->open();
    // Having no company to preselect is reported as nullopt, so callers need not treat some code
    // as special.
    if (query->eof())
        return std::nullopt;
    return query->fieldByName(QStringLiteral("CODIGO_EMPRESA")).asInteger();
}

CompanyChoice::Branches CompanyChoice::branchesOf(qint64 companyCode)
{
    loadStatements();
    Q_Filial.close();
    Q_Filial.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(companyCode);
    Q_Filial.open();
    auto probe = Query::forStatement(QStringLiteral("report_common/AffiliationProbe"));
    probe->paramByName(QStringLiteral("codigo_empresa")).setAsInteger(companyCode);
    probe->open();
    Branches result;
    // The existence of a row is the whole answer; no column of the probe is read.
    result.affiliated = !probe->eof();
    // With the codes 0, 1 and 2, an affiliated company gets "1" and "2", any other company all
    // three.
    for (Q_Filial.first(); !Q_Filial.eof(); Q_Filial.next()) {
        const qint64 code = Q_Filial.fieldByName(QStringLiteral("CODIGO_FILIAL")).asInteger();
        // An affiliated company reports its own branches only, never the head office.
        if (!result.affiliated || code > 0)
            result.codes << QString::number(code);
    }
    return result;
}

QString CompanyChoice::branchSearchStatement(qint64 companyCode)
{
    // The company code is written into the text: an integer, so it holds only digits and a sign.
    QString text = Statements::text(QStringLiteral("report_common/BranchSearch"),
        DatabaseRegistry::find(QStringLiteral("Data_Base")).dialect());
    return text.replace(QStringLiteral("{{CODIGO_EMPRESA}}"), QString::number(companyCode));
}

} // namespace mc

/*
 * Turns the user's options into an open query and a filled page header. The period and the
 * presence of branch text are checked before the branch list is written, so those mistakes leave
 * the statement and the layout untouched. After that the order is fixed: branch list, parameters,
 * opening, header. The prepared report refers to the caller's query and layout instead of copying
 * them, so the next run on the same objects changes what it shows.
 */
#include "TrialBalanceRun.h"

#include "BranchList.h"
#include "DatabaseRoutines.h"
#include "TrialBalanceLayout.h"
#include "TrialBalanceQueries.h"
#include "UserError.h"

namespace mc {

namespace {

// Pads the month to two digits: 3 and 2025 give "03/2025".
QString monthYear(int month, int year)
{
    return QStringLiteral("%1/%2").arg(month, 2, 10, QLatin1Char('0')).arg(year);
}

} // namespace

PreparedReport TrialBalanceRun::execute(const TrialBalanceOptions &options)
{
    // Validity comes before the comparison below, because month 0 or 13 yields an invalid QDate
    // that cannot be ordered meaningfully.
    if (!options.firstDay().isValid() || !options.lastDay().isValid())
        throw UserError(QStringLiteral("Mês ou ano inválido."), options.periodControl);
    // The end is the last day of its month, so a period of a single month passes: 01/03/2025 to
    // 31/03/2025.
    if (options.lastDay() < options.firstDay())
        throw UserError(QStringLiteral("O período termina antes de começar."), options.periodControl);
    const qint64 company = options.company.code;
    const qint64 headOffice = DatabaseRoutines::headOfficeCompany(company);
    if (options.branchText.isEmpty())
        throw UserError(QStringLiteral("É necessário informar a filial!"), options.branchControl);
    ReportHeader header;
    header.company = options.company;
    // Written before the rows are opened, so that the list belongs to this run. The resolved ids
    // also travel in the header, where the window's drill-down takes its copy.
    BranchList::Resolved branches
        = BranchList::write(options.branchText, company, headOffice, options.branchControl);
    header.branches = branches.caption;
    header.branchIds = std::move(branches.ids);

    bindParameters(options, headOffice);
    Query &rows = m_queries.openRows(options.allLevels);
    header.reference = reference(options);
    header.checkMarks = { options.ignoreClosingEntries, options.allLevels, options.inactiveAccounts };
    Report &report = m_layout.prepare(header);
    return PreparedReport { report, rows, std::move(header) };
}

QString TrialBalanceRun::reference(const TrialBalanceOptions &options)
{
    QString text = monthYear(options.fromMonth, options.fromYear) + QStringLiteral(" a ")
        + monthYear(options.toMonth, options.toYear);
    // The options heading appears only if at least one filter is on. The other choices show as
    // check marks and are left out here.
    if (options.filterClassification || options.limitLevel || options.hideWithoutMovement) {
        text += QStringLiteral("  - Opções : ");
        if (options.filterClassification)
            text += QStringLiteral("[Filtrar Classificação ") + options.classification
                + QStringLiteral("]   ");
        if (options.limitLevel)
            text += QStringLiteral("[Imprimir até o nível ") + QString::number(options.level)
                + QStringLiteral("]   ");
        if (options.hideWithoutMovement)
            text += QStringLiteral("[Ocultar contas sem saldo e sem movimento]   ");
    }
    return text;
}

void TrialBalanceRun::bindParameters(const TrialBalanceOptions &options, qint64 headOffice)
{
    Query &rows = m_queries.Q_Balancete;
    rows.close();
    rows.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(options.firstDay());
    rows.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(options.lastDay());
    rows.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(double(options.company.code));
    rows.paramByName(QStringLiteral("CODIGO_EMPRESA_MATRIZ")).setAsFloat(double(headOffice));
    rows.paramByName(QStringLiteral("DESC_ENCERRAMENTO_EXERCICIO"))
        .setAsFloat(options.ignoreClosingEntries ? 1 : 0);
    rows.paramByName(QStringLiteral("TODOS_NIVEIS")).setAsFloat(options.allLevels ? 1 : 0);
    // The type is set before the value so that the parameter keeps it when cleared; null stands
    // for no level limit.
    QueryParam &level = rows.paramByName(QStringLiteral("NIVEL"));
    level.setDataType(DataType::Float);
    if (options.limitLevel)
        level.setAsFloat(options.level);
    else
        level.clear();
    QueryParam &prefix = rows.paramByName(QStringLiteral("CLASSIFICACAO"));
    prefix.setDataType(DataType::String);
    // A ticked filter with an empty prefix is bound as null, the same as no filter.
    if (options.filterClassification && !options.classification.isEmpty())
        prefix.setAsString(options.classification);
    else
        prefix.clear();
    rows.paramByName(QStringLiteral("SEM_MOVIMENTO"))
        .setAsString(options.hideWithoutMovement ? QStringLiteral("S") : QStringLiteral("N"));
    // The value is inverted: 0 when inactive accounts are wanted, 1 when they are not.
    rows.paramByName(QStringLiteral("CONTA_INATIVA")).setAsInteger(options.inactiveAccounts ? 0 : 1);
}

} // namespace mc

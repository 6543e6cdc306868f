/*
 * Carries out one run of the monthly report, from the user's options to a page filled in and a
 * query open on its rows. The branches are resolved first, then the parameters are bound, the
 * query is opened, the header is completed and the layout is prepared from it. Queries and layouts
 * are shared between runs, so a new run closes the rows and rewrites the page that an earlier
 * result refers to.
 */
#include "MonthlyReportRun.h"

#include "BranchList.h"
#include "DatabaseRoutines.h"
#include "Error.h"
#include "MonthWindow.h"
#include "MonthlyReportLayouts.h"
#include "MonthlyReportQueries.h"
#include "UserError.h"

namespace mc {

PreparedReport MonthlyReportRun::execute(const MonthlyReportOptions &options)
{
    const qint64 company = options.company.code;
    const qint64 headOffice = DatabaseRoutines::headOfficeCompany(company);
    // Checked before the branch list is resolved; the error carries the control so that the focus
    // can go to it.
    if (options.branchText.isEmpty())
        throw UserError(QStringLiteral("É necessário informar a filial!"), options.branchControl);
    ReportHeader header;
    header.company = options.company;
    BranchList::Resolved branches
        = BranchList::write(options.branchText, company, headOffice, options.branchControl);
    header.branches = branches.caption;
    header.branchIds = std::move(branches.ids);

    // Both are closed, whichever layout is asked for, because bindParameters() sets the parameters
    // of both.
    m_queries.Q_Relatorio.close();
    m_queries.Q_RelatorioSaldo.close();
    const QDate baseDate(options.year, options.month, 1);
    // A month outside 1 to 12 gives an invalid date and stops the run before anything is bound.
    if (!baseDate.isValid())
        throw Error(QStringLiteral("Mês ou ano inválido."));
    bindParameters(options, headOffice, baseDate);

    const MonthWindow window = MonthWindow::ending(options.month, options.year);
    // Only the movement query takes the window's dates, and they must be bound before openReport()
    // opens it.
    m_queries.Q_Relatorio.paramByName(QStringLiteral("p_data_inicial")).setAsDate(window.start);
    m_queries.Q_Relatorio.paramByName(QStringLiteral("p_data_final")).setAsDate(window.end);
    header.months = window.months;
    Query &rows = m_queries.openReport(options.layout, options.allLevels);

    header.reference = reference(window.baseMonthName, options);
    header.checkMarks = { options.ignoreClosingEntries, options.allLevels, options.blankCurrentMonth,
        options.inactiveAccounts };
    // Has to be known before prepare(), which decides from it whether the warning shows and where
    // the headings stand.
    header.pendingReleaseDays = pendingReleases(company, baseDate);
    Report &report = m_layouts.prepare(options.layout, header);
    // The header is moved only here, after prepare() has read it. The rows are the open query
    // itself, not a copy of its data.
    return PreparedReport { report, rows, std::move(header) };
}

QString MonthlyReportRun::reference(const QString &baseMonthName, const MonthlyReportOptions &options)
{
    // With "Março", 2025, a level limit of 3 and no other option, the text is "Março de 2025  -
    // Opções : [Imprimir até o nível 3]" followed by three spaces. With none of the three options
    // set it ends at the year.
    QString text = baseMonthName + QStringLiteral(" de ") + QString::number(options.year);
    if (options.filterClassification || options.limitLevel || options.hideWithoutMovement) {
        text += QStringLiteral("  - Opções : ");
        if (options.filterClassification)
            text += QStringLiteral("[Filtrar Classificação ") + options.classification
                + QStringLiteral("]   ");
        if (options.limitLevel)
            text += QStringLiteral("[Imprimir até o nível ") + QString::number(options.level)
                + QStringLiteral("]   ");
        if (options.hideWithoutMovement)
            text += QStringLiteral("[Ocultar contas sem movimentação]   ");
    }
    return text;
}

void MonthlyReportRun::bindParameters(
    const MonthlyReportOptions &options, qint64 headOffice, const QDate &baseDate)
{
    // The two statements name most parameters differently, the balance one with a "P_" prefix; the
    // loops over both queries handle the names they share.
    Query &movement = m_queries.Q_Relatorio;
    Query &balance = m_queries.Q_RelatorioSaldo;
    movement.paramByName(QStringLiteral("data_final")).setAsDate(baseDate);
    movement.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(double(options.company.code));
    movement.paramByName(QStringLiteral("codigo_empresa_matriz")).setAsFloat(double(headOffice));
    balance.paramByName(QStringLiteral("P_data_final")).setAsDate(baseDate);
    balance.paramByName(QStringLiteral("P_codigo_empresa")).setAsFloat(double(options.company.code));
    balance.paramByName(QStringLiteral("P_codigo_empresa_matriz")).setAsFloat(double(headOffice));
    for (Query *query : { &movement, &balance })
        query->paramByName(QStringLiteral("DESC_ENCERRAMENTO_EXERCICIO"))
            .setAsFloat(options.ignoreClosingEntries ? 1 : 0);
    movement.paramByName(QStringLiteral("TODOS_NIVEIS")).setAsFloat(options.allLevels ? 1 : 0);
    balance.paramByName(QStringLiteral("P_TODOS_NIVEIS")).setAsFloat(options.allLevels ? 1 : 0);
    for (QueryParam *level :
        { &movement.paramByName(QStringLiteral("NIVEL")), &balance.paramByName(QStringLiteral("P_NIVEL")) }) {
        // The type is set first so that the parameter has one even when it is cleared. Null stands
        // for no limit, and clearing also removes the level of an earlier run; options.level is
        // then ignored.
        level->setDataType(DataType::Float);
        if (options.limitLevel)
            level->setAsFloat(options.level);
        else
            level->clear();
    }
    for (Query *query : { &movement, &balance }) {
        QueryParam &prefix = query->paramByName(QStringLiteral("classificacao"));
        prefix.setDataType(DataType::String);
        // Null again stands for no filter, so a prefix typed while the filter is off does not
        // reach the query.
        if (options.filterClassification)
            prefix.setAsString(options.classification);
        else
            prefix.clear();
    }
    const QString withoutMovement = options.hideWithoutMovement ? QStringLiteral("S") : QStringLiteral("N");
    movement.paramByName(QStringLiteral("SEM_MOVIMENTO")).setAsString(withoutMovement);
    balance.paramByName(QStringLiteral("P_SEM_MOVIMENTO")).setAsString(withoutMovement);
    movement.paramByName(QStringLiteral("NAO_RELACIONAR_MES_ATUAL"))
        .setAsFloat(options.blankCurrentMonth ? 1 : 0);
    balance.paramByName(QStringLiteral("P_NAO_RELACIONAR_MES_ATUAL"))
        .setAsFloat(options.blankCurrentMonth ? 1 : 0);
    // Runs opposite to the other flags: 0 when inactive accounts are wanted, 1 when they are not.
    for (Query *query : { &movement, &balance })
        query->paramByName(QStringLiteral("CONTA_INATIVA")).setAsInteger(options.inactiveAccounts ? 0 : 1);
}

QString MonthlyReportRun::pendingReleases(qint64 companyCode, const QDate &baseDate)
{
    Query &releases = m_queries.Q_Liberacao;
    releases.close();
    releases.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(QDateTime(baseDate, QTime(0, 0)));
    releases.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(double(companyCode));
    releases.open();
    const FieldValue days = releases.fieldByName(QStringLiteral("datas"));
    // Null must stay null here, since showWarning() hides the warning only for a null text.
    return days.isNull() ? QString() : days.asString();
}

} // namespace mc

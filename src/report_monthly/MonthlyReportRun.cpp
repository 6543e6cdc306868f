#include "MonthlyReportRun.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "Error.h"
#include "MonthlyReportLayouts.h"
#include "MonthlyReportQueries.h"
#include "ReportLabel.h"
#include "Statements.h"
#include "UserError.h"

#include <QRegularExpression>

namespace mc {

namespace {

void setCaption(Report &layout, const QString &element, const QString &caption)
{
    layout.layout().element<ReportLabel>(element).setCaption(caption);
}

// A branch line the branch query can compare with a code. Any other text would make the database
// fail on the conversion, with a message about a number instead of about the branch.
bool isBranchCode(const QString &line)
{
    bool ok = false;
    line.trimmed().toDouble(&ok);
    return ok;
}

UserError branchNotRegistered(const QString &line, QObject *control)
{
    return UserError(
        QStringLiteral("Filial (") + line + QStringLiteral(") não cadastrada para empresa informada!"),
        control);
}

} // namespace

QString MonthlyReportRun::baseDateText(int month, int year)
{
    return QStringLiteral("01/%1/%2").arg(month).arg(year);
}

Report &MonthlyReportRun::execute(const MonthlyReportOptions &options)
{
    const int activeBranches = branchCount(options.companyCode);
    const int headOffice = DatabaseRoutines::headOfficeCompany(options.companyCode);
    if (options.branchText.isEmpty())
        throw UserError(QStringLiteral("É necessário informar a filial!"), options.branchControl);
    fillBranchList(options, headOffice, activeBranches);

    m_queries.Q_Relatorio.close();
    m_queries.Q_RelatorioSaldo.close();
    Report &movement = m_layouts.ppRelatorio();
    Report &balance = m_layouts.ppRelatorioSaldo();
    setCaption(movement, QStringLiteral("ppLabel10"), m_branchCaption);
    setCaption(balance, QStringLiteral("ppLabel23s"), m_branchCaption);
    setCaption(movement, QStringLiteral("ppLabel9"), options.companyText);
    setCaption(balance, QStringLiteral("ppLabel29s"), options.companyText);

    const QDate baseDate(options.year, options.month, 1);
    if (!baseDate.isValid())
        throw Error(QStringLiteral("Mês ou ano inválido."));
    bindParameters(options, headOffice, baseDate);

    // The base date reaches the database as text in the statement itself; it is built here from
    // two numbers, so it holds nothing but digits and slashes.
    const QString dateText = baseDateText(options.month, options.year);
    auto labels = Query::forStatement(QStringLiteral("MonthLabels"));
    labels->setSqlText(labels->sqlText().replace(QStringLiteral("{{DATA_BASE}}"), dateText));
    labels->open();
    if (labels->eof())
        throw Error(QStringLiteral("O banco de dados não calculou o período do relatório."));
    m_reference = labels->fieldByName(QStringLiteral("mes")).asString() + QStringLiteral(" de ")
        + QString::number(options.year);
    QStringList months; // oldest first
    for (int k = 11; k >= 1; --k)
        months << labels->fieldByName(QStringLiteral("mes%1").arg(k)).asString();
    months << labels->fieldByName(QStringLiteral("mesatual")).asString();
    m_queries.Q_Relatorio.paramByName(QStringLiteral("p_data_inicial"))
        .setAsDate(labels->fieldByName(QStringLiteral("data_inicial")).asDate());
    m_queries.Q_Relatorio.paramByName(QStringLiteral("p_data_final"))
        .setAsDate(labels->fieldByName(QStringLiteral("data_final")).asDate());
    labels.reset();

    Report &chosen = options.layoutIndex == 0 ? movement : balance;
    MonthlyReportLayouts::setMonthHeadings(chosen, months);
    (options.layoutIndex == 0 ? m_queries.Q_Relatorio : m_queries.Q_RelatorioSaldo).open();

    if (options.filtrarClassificacao || options.imprimirAteNivel || options.ocultarSemMovimento) {
        m_reference += QStringLiteral("  - Opções : ");
        if (options.filtrarClassificacao)
            m_reference
                += QStringLiteral("[Filtrar Classificação ") + options.classificacao + QStringLiteral("]   ");
        if (options.imprimirAteNivel)
            m_reference += QStringLiteral("[Imprimir até o nível ") + QString::number(options.nivel)
                + QStringLiteral("]   ");
        if (options.ocultarSemMovimento)
            m_reference += QStringLiteral("[Ocultar contas sem movimentação]   ");
    }
    setCaption(movement, QStringLiteral("ppLabel19"), m_reference);
    setCaption(balance, QStringLiteral("ppLabel26s"), m_reference);

    m_layouts.arrangeHeaders(pendingReleases(options, baseDate));
    return chosen;
}

int MonthlyReportRun::branchCount(double companyCode)
{
    auto query = Query::forStatement(QStringLiteral("BranchCount"));
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(companyCode);
    query->open();
    return int(query->fieldByName(QStringLiteral("QTDE")).asInteger());
}

void MonthlyReportRun::fillBranchList(const MonthlyReportOptions &options, int headOffice, int activeBranches)
{
    DatabaseRoutines::clearKeyedList(1);
    m_branchCaption.clear();
    int count = 0;
    Query &id = m_queries.Q_Id;
    for (const QString &line : options.branchText.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        if (!isBranchCode(line))
            throw branchNotRegistered(line, options.branchControl);
        id.close();
        id.paramByName(QStringLiteral("codigo_filial")).setAsString(line);
        id.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(headOffice);
        id.open();
        if (id.eof())
            throw branchNotRegistered(line, options.branchControl);
        DatabaseRoutines::addIdentifierToKeyedList(
            1, id.fieldByName(QStringLiteral("Id_Filial")).asInteger());
        if (!m_branchCaption.isEmpty())
            m_branchCaption += QStringLiteral(" / ");
        m_branchCaption += line.trimmed();
        ++count;
    }
    if (count == activeBranches)
        m_branchCaption = QStringLiteral("<Todas>");
    if (count == 1)
        m_branchCaption = id.fieldByName(QStringLiteral("razao_filial")).asString();
}

void MonthlyReportRun::bindParameters(
    const MonthlyReportOptions &options, int headOffice, const QDate &baseDate)
{
    Query &movement = m_queries.Q_Relatorio;
    Query &balance = m_queries.Q_RelatorioSaldo;
    movement.paramByName(QStringLiteral("data_final")).setAsDate(baseDate);
    movement.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(options.companyCode);
    movement.paramByName(QStringLiteral("codigo_empresa_matriz")).setAsFloat(headOffice);
    balance.paramByName(QStringLiteral("P_data_final")).setAsDate(baseDate);
    balance.paramByName(QStringLiteral("P_codigo_empresa")).setAsFloat(options.companyCode);
    balance.paramByName(QStringLiteral("P_codigo_empresa_matriz")).setAsFloat(headOffice);
    for (Query *query : { &movement, &balance })
        query->paramByName(QStringLiteral("DESC_ENCERRAMENTO_EXERCICIO"))
            .setAsFloat(options.desconsiderarEncerramento ? 1 : 0);
    movement.paramByName(QStringLiteral("TODOS_NIVEIS")).setAsFloat(options.todosNiveis ? 1 : 0);
    balance.paramByName(QStringLiteral("P_TODOS_NIVEIS")).setAsFloat(options.todosNiveis ? 1 : 0);
    for (QueryParam *level :
        { &movement.paramByName(QStringLiteral("NIVEL")), &balance.paramByName(QStringLiteral("P_NIVEL")) }) {
        level->setDataType(DataType::Float);
        if (options.imprimirAteNivel)
            level->setAsFloat(options.nivel);
        else
            level->clear();
    }
    for (Query *query : { &movement, &balance }) {
        QueryParam &prefix = query->paramByName(QStringLiteral("classificacao"));
        prefix.setDataType(DataType::String);
        if (options.filtrarClassificacao)
            prefix.setAsString(options.classificacao);
        else
            prefix.clear();
    }
    const QString withoutMovement = options.ocultarSemMovimento ? QStringLiteral("S") : QStringLiteral("N");
    movement.paramByName(QStringLiteral("SEM_MOVIMENTO")).setAsString(withoutMovement);
    balance.paramByName(QStringLiteral("P_SEM_MOVIMENTO")).setAsString(withoutMovement);
    movement.paramByName(QStringLiteral("NAO_RELACIONAR_MES_ATUAL"))
        .setAsFloat(options.naoRelacionarMesAtual ? 1 : 0);
    balance.paramByName(QStringLiteral("P_NAO_RELACIONAR_MES_ATUAL"))
        .setAsFloat(options.naoRelacionarMesAtual ? 1 : 0);
    for (Query *query : { &movement, &balance })
        query->paramByName(QStringLiteral("CONTA_INATIVA")).setAsInteger(options.contasInativas ? 0 : 1);
}

QString MonthlyReportRun::pendingReleases(const MonthlyReportOptions &options, const QDate &baseDate)
{
    Query &releases = m_queries.Q_Liberacao;
    releases.close();
    releases.paramByName(QStringLiteral("DATA_INICIAL")).setAsDateTime(QDateTime(baseDate, QTime(0, 0)));
    releases.paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(options.companyCode);
    releases.open();
    const FieldValue days = releases.fieldByName(QStringLiteral("datas"));
    return days.isNull() ? QString() : days.asString();
}

} // namespace mc

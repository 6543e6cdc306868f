/*
 * Opens one of the two report queries directly, with the inputs that the run would give it. open()
 * looks up the head office first, because the branch lookup and both bind methods use it. It then
 * fills keyed list 1 with the branch ids and reads the window dates, which the movement query
 * takes as parameters. The roll-up blocks are switched in a hook that runs just before the query
 * opens, so the choice is made in the SQL text as well as in a parameter. Results of the early
 * steps stay in members, where the accessors can read them after open().
 */
#include "ReportQueryBinder.h"

#include "Database.h"
#include "DatabaseRegistry.h"
#include "DatabaseRoutines.h"
#include "Error.h"
#include "Statements.h"

namespace mc::test {

namespace {

SqlDialect dialect()
{
    return DatabaseRegistry::find(QStringLiteral("Data_Base")).dialect();
}

// Takes the text in the dialect of "Data_Base", so the same name can stand for different SQL on
// each database. The query comes back unopened and unbound.
std::unique_ptr<Query> statement(const QString &name)
{
    auto query = std::make_unique<Query>();
    query->setSql(Statements::lines(name, dialect()));
    return query;
}

// The before-open step of both report queries: every roll-up block off, then the chosen one on.
void switchRollUp(Query &query, bool todosNiveis)
{
    // Both blocks go off first because the stored text has both on; switching on the chosen one
    // alone would leave the two active together.
    switchCommentBlocks(query, { QStringLiteral("NIVEISTRUE"), QStringLiteral("NIVEISFALSE") }, false);
    switchCommentBlocks(
        query, { todosNiveis ? QStringLiteral("NIVEISTRUE") : QStringLiteral("NIVEISFALSE") }, true);
}

// Without a value the parameter is still given its kind before it is cleared, so the query
// receives a null declared as Float and not an untyped one.
void bindOptionalFloat(Query &query, const QString &name, const std::optional<int> &value)
{
    QueryParam &param = query.paramByName(name);
    if (value) {
        param.setAsFloat(*value);
    } else {
        param.setDataType(DataType::Float);
        param.clear();
    }
}

// Keeps no filter and an empty filter apart: an unset option ends as null, while a set but empty
// text stays a string. The string is assigned in both cases, so the kind is set before the value
// is cleared.
void bindClassification(Query &query, const std::optional<QString> &value)
{
    QueryParam &param = query.paramByName(QStringLiteral("classificacao"));
    param.setAsString(value.value_or(QString()));
    if (!value)
        param.clear();
}

// The first day of the base month, not its last: June 2024 gives 2024-06-01.
QDate baseDate(const ReportOptions &options)
{
    return QDate(options.year, options.month, 1);
}

} // namespace

QString ReportQueryBinder::baseDateText(int month, int year)
{
    return QStringLiteral("01/%1/%2").arg(month).arg(year);
}

// The date is written into the SQL text and not bound, so the replacement has to be done before
// the lines are given to a query.
QStringList ReportQueryBinder::monthLabelLines(const QString &baseDateText)
{
    QStringList lines = Statements::lines(QStringLiteral("MonthLabels"), dialect());
    for (QString &line : lines)
        line.replace(QStringLiteral("{{DATA_BASE}}"), baseDateText);
    return lines;
}

std::unique_ptr<Query> ReportQueryBinder::open()
{
    m_headOffice = DatabaseRoutines::headOfficeCompany(m_options.company);
    writeBranchList();
    readWindow();
    auto query = statement(
        m_options.balanceLayout ? QStringLiteral("Q_RelatorioSaldo") : QStringLiteral("Q_Relatorio"));
    if (m_options.balanceLayout)
        bindBalance(*query);
    else
        bindMovement(*query);
    // The hook keeps a copy of the flag and no pointer to the binder, since the returned query may
    // outlive the binder.
    const bool todosNiveis = m_options.todosNiveis;
    query->setBeforeOpen([todosNiveis](Query &q) { switchRollUp(q, todosNiveis); });
    query->open();
    return query;
}

// Empties key 1 before adding, so no branch of an earlier run stays in the list. Blank lines are
// skipped, and a memo of blank lines alone leaves the list empty. A line that finds no branch
// throws, with the ids of the lines before it already added.
void ReportQueryBinder::writeBranchList()
{
    DatabaseRoutines::clearKeyedList(1);
    auto qId = statement(QStringLiteral("Q_Id"));
    for (const QString &line : m_options.branchLines) {
        if (line.trimmed().isEmpty())
            continue;
        // One query serves all lines, so it is closed before its parameters change and opened
        // again for each line.
        qId->close();
        // The line is bound as typed, surrounding blanks included; trimming serves only to detect
        // blank lines.
        qId->paramByName(QStringLiteral("codigo_filial")).setAsString(line);
        qId->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(m_headOffice);
        qId->open();
        if (qId->eof())
            throw Error(QStringLiteral("Filial (%1) não cadastrada para empresa informada!").arg(line));
        DatabaseRoutines::addToKeyedList(
            1, QVariant(int(qId->fieldByName(QStringLiteral("Id_Filial")).asInteger())));
    }
}

// Reads both dates from the row the query stands on right after opening, so the month-label query
// has to return one.
void ReportQueryBinder::readWindow()
{
    Query labels;
    labels.setSql(monthLabelLines(baseDateText(m_options.month, m_options.year)));
    labels.open();
    m_windowStart = labels.fieldByName(QStringLiteral("data_inicial")).asDate();
    m_windowEnd = labels.fieldByName(QStringLiteral("data_final")).asDate();
}

void ReportQueryBinder::bindMovement(Query &query) const
{
    // data_final takes the first day of the base month, while p_data_final below takes the end of
    // the window: for June 2024, 1 June and 30 June.
    query.paramByName(QStringLiteral("data_final")).setAsDate(baseDate(m_options));
    query.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(m_options.company);
    query.paramByName(QStringLiteral("codigo_empresa_matriz")).setAsFloat(m_headOffice);
    query.paramByName(QStringLiteral("DESC_ENCERRAMENTO_EXERCICIO"))
        .setAsFloat(m_options.desconsiderarEncerramento ? 1 : 0);
    query.paramByName(QStringLiteral("TODOS_NIVEIS")).setAsFloat(m_options.todosNiveis ? 1 : 0);
    bindOptionalFloat(query, QStringLiteral("NIVEL"), m_options.nivel);
    bindClassification(query, m_options.classificacao);
    query.paramByName(QStringLiteral("SEM_MOVIMENTO"))
        .setAsString(m_options.ocultarSemMovimento ? QStringLiteral("S") : QStringLiteral("N"));
    query.paramByName(QStringLiteral("NAO_RELACIONAR_MES_ATUAL"))
        .setAsFloat(m_options.naoRelacionarMesAtual ? 1 : 0);
    // Runs opposite to the other flags: 0 when inactive accounts are wanted, 1 when they are not.
    query.paramByName(QStringLiteral("CONTA_INATIVA")).setAsInteger(m_options.contasInativas ? 0 : 1);
    query.paramByName(QStringLiteral("p_data_inicial")).setAsDate(m_windowStart);
    query.paramByName(QStringLiteral("p_data_final")).setAsDate(m_windowEnd);
}

// Most names carry a P_ prefix here, but the closing-entry flag, the classification and
// CONTA_INATIVA do not. No window dates are bound, and P_data_final is the first day of the base
// month, not the window's end.
void ReportQueryBinder::bindBalance(Query &query) const
{
    query.paramByName(QStringLiteral("P_data_final")).setAsDate(baseDate(m_options));
    query.paramByName(QStringLiteral("P_codigo_empresa")).setAsFloat(m_options.company);
    query.paramByName(QStringLiteral("P_codigo_empresa_matriz")).setAsFloat(m_headOffice);
    query.paramByName(QStringLiteral("DESC_ENCERRAMENTO_EXERCICIO"))
        .setAsFloat(m_options.desconsiderarEncerramento ? 1 : 0);
    query.paramByName(QStringLiteral("P_TODOS_NIVEIS")).setAsFloat(m_options.todosNiveis ? 1 : 0);
    bindOptionalFloat(query, QStringLiteral("P_NIVEL"), m_options.nivel);
    bindClassification(query, m_options.classificacao);
    query.paramByName(QStringLiteral("P_SEM_MOVIMENTO"))
        .setAsString(m_options.ocultarSemMovimento ? QStringLiteral("S") : QStringLiteral("N"));
    query.paramByName(QStringLiteral("P_NAO_RELACIONAR_MES_ATUAL"))
        .setAsFloat(m_options.naoRelacionarMesAtual ? 1 : 0);
    query.paramByName(QStringLiteral("CONTA_INATIVA")).setAsInteger(m_options.contasInativas ? 0 : 1);
}

} // namespace mc::test

/*
 * Resolves typed branch codes line by line with one reused query, adding each identifier to the
 * keyed list at once instead of collecting them first. The caption grows along the way and is
 * replaced at the end in two special cases, where the order of the checks decides the result.
 */
#include "BranchList.h"

#include "DatabaseRoutines.h"
#include "Query.h"
#include "UserError.h"

namespace mc {

namespace {

// A branch line the branch query can compare with a code. Any other text would make the database
// fail on the conversion, with a message about a number instead of about the branch.
bool isBranchCode(const QString &line)
{
    bool ok = false;
    // Only the success flag matters, the number is dropped: "12" passes, "12a" does not.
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

int BranchList::activeBranchCount(qint64 companyCode)
{
    auto query = Query::forStatement(QStringLiteral("report_common/BranchCount"));
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsInteger(companyCode);
    query->open();
    return int(query->fieldByName(QStringLiteral("QTDE")).asInteger());
}

BranchList::Resolved BranchList::write(
    const QString &text, qint64 companyCode, qint64 headOffice, QObject *control)
{
    // Counted before the list is cleared, so an error raised while counting leaves the earlier
    // list in place.
    const int activeBranches = activeBranchCount(companyCode);
    DatabaseRoutines::clearKeyedList(1);
    Resolved result;
    auto id = Query::forStatement(QStringLiteral("report_common/Q_Id"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        if (!isBranchCode(line))
            throw branchNotRegistered(line, control);
        id->close();
        id->paramByName(QStringLiteral("codigo_filial")).setAsString(line);
        // The branch is looked up under headOffice, while the count above was taken for
        // companyCode, so the two arguments must not be swapped.
        id->paramByName(QStringLiteral("codigo_empresa")).setAsInteger(headOffice);
        id->open();
        if (id->eof())
            throw branchNotRegistered(line, control);
        const qint64 branchId = id->fieldByName(QStringLiteral("Id_Filial")).asInteger();
        DatabaseRoutines::addIdentifierToKeyedList(1, branchId);
        result.ids << branchId;
        if (!result.caption.isEmpty())
            result.caption += QStringLiteral(" / ");
        result.caption += line.trimmed();
    }
    if (result.ids.size() == activeBranches)
        result.caption = QStringLiteral("<Todas>");
    // Checked after "<Todas>", so a company with one active branch shows that branch's name. With
    // a single identifier, id is still open on its row, because blank lines are skipped before the
    // query is touched.
    if (result.ids.size() == 1)
        result.caption = id->fieldByName(QStringLiteral("razao_filial")).asString();
    return result;
}

} // namespace mc

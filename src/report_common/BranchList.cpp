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
    query->paramByName(QStringLiteral("CODIGO_EMPRESA")).setAsFloat(double(companyCode));
    query->open();
    return int(query->fieldByName(QStringLiteral("QTDE")).asInteger());
}

QString BranchList::write(const QString &text, qint64 companyCode, int headOffice, QObject *control)
{
    const int activeBranches = activeBranchCount(companyCode);
    DatabaseRoutines::clearKeyedList(1);
    QString caption;
    int count = 0;
    auto id = Query::forStatement(QStringLiteral("report_common/Q_Id"));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty())
            continue;
        if (!isBranchCode(line))
            throw branchNotRegistered(line, control);
        id->close();
        id->paramByName(QStringLiteral("codigo_filial")).setAsString(line);
        id->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(headOffice);
        id->open();
        if (id->eof())
            throw branchNotRegistered(line, control);
        DatabaseRoutines::addIdentifierToKeyedList(
            1, id->fieldByName(QStringLiteral("Id_Filial")).asInteger());
        if (!caption.isEmpty())
            caption += QStringLiteral(" / ");
        caption += line.trimmed();
        ++count;
    }
    if (count == activeBranches)
        caption = QStringLiteral("<Todas>");
    if (count == 1)
        caption = id->fieldByName(QStringLiteral("razao_filial")).asString();
    return caption;
}

} // namespace mc

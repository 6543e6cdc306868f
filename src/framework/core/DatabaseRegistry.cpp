#include "DatabaseRegistry.h"

#include "Database.h"
#include "Error.h"

#include <QList>

namespace mc {

namespace {
QList<Database *> &databases()
{
    static QList<Database *> list;
    return list;
}
} // namespace

void DatabaseRegistry::add(Database *database)
{
    if (!databases().contains(database))
        databases().append(database);
}

void DatabaseRegistry::remove(Database *database)
{
    databases().removeAll(database);
}

Database *DatabaseRegistry::tryFind(const QString &databaseName)
{
    for (Database *database : std::as_const(databases())) {
        if (database->databaseName().compare(databaseName, Qt::CaseInsensitive) == 0)
            return database;
    }
    return nullptr;
}

Database &DatabaseRegistry::find(const QString &databaseName)
{
    if (Database *database = tryFind(databaseName))
        return *database;
    throw Error(QStringLiteral("Banco de dados \"%1\" não encontrado.").arg(databaseName));
}

} // namespace mc

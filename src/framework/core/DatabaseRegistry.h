#pragma once

#include <QString>

namespace mc {

class Database;

// Resolves database names, without regard to case, to the database components that own them.
class DatabaseRegistry {
public:
    static void add(Database *database);
    static void remove(Database *database);
    // Throws mc::Error when no component carries that name.
    static Database &find(const QString &databaseName);
    static Database *tryFind(const QString &databaseName);
};

} // namespace mc

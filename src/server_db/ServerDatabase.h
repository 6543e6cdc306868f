#pragma once

#include <QSqlDatabase>

namespace mc {

// The accounting schema and the database's packages on a PostgreSQL server (native driver or
// ODBC). Tables live in the schemas korva_fis and korva, each package in a schema of its own; the
// database's default search path makes the unqualified names of the postgresql dialect resolve.
class ServerDatabase {
public:
    // Creates what is missing of the schema and (re)creates every function, in one transaction;
    // the data of an installed database stays. The user needs the right to create schemas in the
    // database and to alter it. Throws DatabaseError.
    static void install(QSqlDatabase &db);

    // Prepares this connection's session: search path and TEMP tables (session rows, keyed value
    // list, inconsistencies). Throws DatabaseError, with a message that says how to create the
    // schema when the database has none.
    static void startSession(QSqlDatabase &db);

    // True when the database holds companies already.
    static bool isSeeded(QSqlDatabase &db);
};

} // namespace mc

#pragma once

#include "Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

// A real SQLite database for the search tests, reached as "Data_Base" like every query of the
// library. The connection behaves as the production server does where the searches depend on it:
// UPPER/LOWER fold accented letters, LIKE is case-sensitive, and a double-quoted name that is no
// column is an error instead of a string.
//
// Table UNIDADE: ID_FILIAL, CODIGO, RAZAO, CIDADE, ATIVO (1 active, 0 inactive), eight rows that the
// constructor lists.
class LookupDatabase {
public:
    LookupDatabase();
    ~LookupDatabase();

    // Runs a statement on the connection; returns the first column of every row.
    QStringList column(const QString &sql) const;
    void exec(const QString &sql) const;
    // A fingerprint of table UNIDADE's rows: any change to its data changes it.
    QString checksum() const;

    static QString connectionName() { return QStringLiteral("lookup-test"); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<mc::Database> m_database;
};

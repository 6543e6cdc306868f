#pragma once

#include "Database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace mc::test {

// A fresh embedded database in a temporary folder, with "Data_Base" attached to it. Tests add
// the few rows their case needs with exec().
class EmbeddedFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QSqlDatabase connection() const;
    // Runs a statement on the connection; fails the test with the driver's text on error.
    void exec(const QString &sql);
    // The first column of the first row of a select.
    QVariant scalar(const QString &sql);
    QString path() const { return m_dir.filePath(QStringLiteral("test.db")); }

    QTemporaryDir m_dir;
    QString m_connectionName;
    std::unique_ptr<Database> m_database;
};

} // namespace mc::test

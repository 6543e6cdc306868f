#pragma once

#include <QSqlDatabase>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>

// Real SQLite files in a temporary folder, each connection installed as the applications install
// it. Connections are closed and removed when the test ends.
class EmbeddedDbFixture : public ::testing::Test {
protected:
    void TearDown() override;

    QString path(const QString &fileName = QStringLiteral("teste.db")) const;
    // Opens (creating when missing) a file of the temporary folder and creates the database in it.
    QSqlDatabase open(const QString &fileName = QStringLiteral("teste.db"));
    // Opens without installing.
    QSqlDatabase openRaw(const QString &filePath);

    // Runs statements; fails the test with the driver's text and the statement on error.
    static void exec(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    // First column of the first row.
    static QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});
    // The error text of a statement that must fail; empty when it succeeded.
    static QString errorOf(QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

private:
    QTemporaryDir m_dir;
    QStringList m_connections;
};

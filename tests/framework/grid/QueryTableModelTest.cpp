/*
 * Fills a SQLite table with a thousand rows and reads it through a table model laid over an open
 * query. One test follows the rows as they are fetched batch by batch, the other checks which
 * columns accept an edit and that the edit stays in the query's cache. The fixture creates the
 * connection first and attaches the Database to it; teardown goes the other way round.
 */
#include "QueryTableModel.h"
#include "Database.h"
#include "Error.h"
#include "Query.h"

#include <QAbstractItemModelTester>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace mc;

namespace {

class QueryTableModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        {
            // The handle and the query on it live in this block, so neither is left holding the
            // connection when TearDown removes it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("g.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(
                q.exec(QStringLiteral("create table t (id integer, nome varchar(20), marcado integer)")));
            // Gives ids 1 to 1000 with names "Nome 1" to "Nome 1000" and marcado 0, so a row's
            // expected content follows from its number.
            ASSERT_TRUE(q.exec(QStringLiteral(
                "with recursive n(i) as (select 1 union all select i + 1 from n where i < 1000) "
                "insert into t select i, 'Nome ' || i, 0 from n")));
        }
        m_database = std::make_unique<Database>(QStringLiteral("Data_Base"));
        // The tests build Query objects without naming a connection, so this must be in place
        // before they open.
        m_database->attach(QStringLiteral("grid"));
    }
    void TearDown() override
    {
        // Goes before the connection it is attached to is removed.
        m_database.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("grid"));
    }
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_database;
};

TEST_F(QueryTableModelTest, RowsArriveInBatchesAsTheViewAsks)
{
    Query query;
    query.setSqlText(QStringLiteral("select id, nome, marcado from t order by id"));
    query.open();
    QueryTableModel model(&query);
    model.setFetchBatch(100);
    // Watches the model's signals and indexes during the fetches; in this mode it logs a broken
    // model rule as a warning and does not fail the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Measured, not assumed, because rows may already have been loaded by now.
    const int before = model.rowCount();
    EXPECT_LT(before, 1000);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("nome"));
    ASSERT_TRUE(model.canFetchMore({}));
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), before + 100);
    // Rows count from 0, so row 100 holds id 101. It exists once the batch has been added to at
    // least one earlier row.
    EXPECT_EQ(model.data(model.index(100, 1)).toString(), QStringLiteral("Nome 101"));
    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 1000);
}

TEST_F(QueryTableModelTest, OnlyEditableColumnsTakeCachedEdits)
{
    Query query;
    query.setSqlText(QStringLiteral("select id, nome, marcado from t order by id"));
    query.setCachedUpdates(true);
    query.open();
    QueryTableModel model(&query);
    // Columns count from 0: 2 is marcado, and 1, nome, stays read-only.
    model.setEditableColumns({ 2 });
    EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("x")));
    EXPECT_TRUE(model.setData(model.index(0, 2), 1));
    EXPECT_EQ(query.fieldAt(0, 2).asInteger(), 1);
    // Asks the table itself, past the model and the query: it still has no marked row, because the
    // edit is held as a cached update.
    QSqlQuery check(QSqlDatabase::database(QStringLiteral("grid")));
    ASSERT_TRUE(check.exec(QStringLiteral("select count(*) from t where marcado = 1")) && check.next());
    EXPECT_EQ(check.value(0).toInt(), 0);
}

} // namespace

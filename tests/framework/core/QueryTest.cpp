#include "Query.h"
#include "Database.h"
#include "DatabaseError.h"
#include "Error.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace mc;

namespace {

// Fails the statement when its argument reaches the given value: a fetch that breaks part-way.
void failAtThree(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_int(argv[0]) == 3)
        sqlite3_result_error(context, "disk I/O error", -1);
    else
        sqlite3_result_int(context, sqlite3_value_int(argv[0]));
}

class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        {
            QSqlDatabase db
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("query-test"));
            db.setDatabaseName(m_dir.filePath(QStringLiteral("t.db")));
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(QStringLiteral(
                "create table conta (id integer primary key, nome varchar(40), valor real, data date, "
                "momento datetime, foto blob)")));
            ASSERT_TRUE(q.exec(QStringLiteral(
                "insert into conta values (1,'Caixa',10.5,'2024-03-01','2024-03-01 10:20:30',x'0102'),"
                "(2,'Bancos',null,null,null,null),(3,'Clientes',-3,'2024-01-31',null,null),"
                "(4,'Estoques',0,'2023-12-31',null,null)")));
            sqlite3 *handle = *static_cast<sqlite3 *const *>(db.driver()->handle().constData());
            sqlite3_create_function_v2(
                handle, "fail_at_three", 1, SQLITE_UTF8, nullptr, failAtThree, nullptr, nullptr, nullptr);
        }
        m_database = std::make_unique<Database>(QStringLiteral("Data_Base"));
        m_database->attach(QStringLiteral("query-test"));
    }
    void TearDown() override
    {
        m_database.reset();
        QSqlDatabase::removeDatabase(QStringLiteral("query-test"));
    }

    qint64 count(const QString &sql)
    {
        QSqlQuery q(QSqlDatabase::database(QStringLiteral("query-test")));
        EXPECT_TRUE(q.exec(sql));
        EXPECT_TRUE(q.next());
        return q.value(0).toLongLong();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_database;
};

TEST_F(QueryTest, OneValueBindsEveryOccurrenceWhateverTheCase)
{
    Query query(nullptr, QStringLiteral("data_base"));
    query.setSql({ QStringLiteral("select nome from conta"), QStringLiteral("where id = :ID or id = :id + 2"),
        QStringLiteral("order by id") });
    ASSERT_EQ(query.params().size(), 1u);
    query.paramByName(QStringLiteral("Id")).setAsFloat(1);
    query.open();
    QStringList names;
    for (; !query.eof(); query.next())
        names << query.fieldByName(QStringLiteral("NOME")).asString();
    EXPECT_EQ(names, QStringList({ QStringLiteral("Caixa"), QStringLiteral("Clientes") }));
}

TEST_F(QueryTest, ChangingTheTextClosesAndKeepsSurvivingValues)
{
    Query query;
    query.setSqlText(QStringLiteral("select count(*) from conta where id >= :a and valor < :b"));
    query.paramByName(QStringLiteral("a")).setAsInteger(2);
    query.paramByName(QStringLiteral("b")).setAsFloat(100);
    query.open();
    EXPECT_TRUE(query.isActive());
    query.setSqlText(QStringLiteral("select count(*) n from conta where id >= :A and ::x = '::x'"));
    EXPECT_FALSE(query.isActive());
    ASSERT_EQ(query.params().size(), 1u);
    EXPECT_EQ(query.params().front().value().toLongLong(), 2);
    EXPECT_THROW(query.paramByName(QStringLiteral("b")), Error);
}

TEST_F(QueryTest, FieldsKeepTheirKindsAndNulls)
{
    for (const bool oneWay : { false, true }) {
        SCOPED_TRACE(oneWay ? "one-way read" : "buffered read");
        Query query;
        query.setUnidirectional(oneWay);
        query.setSqlText(QStringLiteral(
            "select id, nome, valor, data, momento, foto, id * 2 dobro from conta order by id"));
        query.open();
        EXPECT_EQ(query.fieldType(0), DataType::Integer);
        EXPECT_EQ(query.fieldType(1), DataType::String);
        EXPECT_EQ(query.fieldType(2), DataType::Float);
        EXPECT_EQ(query.fieldType(3), DataType::Date);
        EXPECT_EQ(query.fieldType(4), DataType::DateTime);
        EXPECT_EQ(query.fieldType(5), DataType::Blob);
        EXPECT_EQ(query.fieldType(6), DataType::Integer);
        EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("valor")).asFloat(), 10.5);
        EXPECT_EQ(query.fieldByName(QStringLiteral("data")).asDate(), QDate(2024, 3, 1));
        EXPECT_EQ(query.fieldByName(QStringLiteral("momento")).asDateTime(),
            QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30)));
        EXPECT_EQ(query.fieldByName(QStringLiteral("foto")).asBlob(), QByteArray("\x01\x02", 2));
        query.next();
        EXPECT_TRUE(query.fieldByName(QStringLiteral("valor")).isNull());
        EXPECT_EQ(query.fieldByName(QStringLiteral("valor")).asString(), QString());
        EXPECT_FALSE(query.fieldByName(QStringLiteral("data")).asDate().isValid());
        EXPECT_THROW(query.fieldByName(QStringLiteral("inexistente")), Error);
        query.next();
        EXPECT_DOUBLE_EQ(query.fieldByName(QStringLiteral("valor")).asFloat(), -3);
        EXPECT_EQ(query.fieldByName(QStringLiteral("data")).asDate(), QDate(2024, 1, 31));
    }
}

// A one-way read of the embedded database converts fields itself, past its first row; every value
// must come out as the driver gives it to a buffered read, kind and null included.
TEST_F(QueryTest, AOneWayReadGivesTheValuesOfABufferedRead)
{
    const QString sql = QStringLiteral(
        "select id, nome, valor, data, momento, foto, id * 2 dobro, id / 2.0 metade, null nada, "
        "'Ação ' || nome texto, zeroblob(0) vazio from conta order by id");
    Query buffered;
    buffered.setSqlText(sql);
    buffered.open();
    buffered.fetchAll();
    Query oneWay;
    oneWay.setUnidirectional(true);
    oneWay.setSqlText(sql);
    oneWay.open();
    int row = 0;
    for (; !oneWay.eof(); oneWay.next(), ++row) {
        ASSERT_LT(row, buffered.fetchedRowCount());
        for (int i = 0; i < oneWay.fieldCount(); ++i) {
            SCOPED_TRACE(QStringLiteral("row %1, %2").arg(row).arg(oneWay.fieldName(i)).toStdString());
            const QVariant expected = buffered.fieldAt(row, i).value();
            const QVariant actual = oneWay.field(i).value();
            EXPECT_EQ(actual.metaType(), expected.metaType());
            EXPECT_EQ(actual.isNull(), expected.isNull());
            EXPECT_EQ(actual, expected);
        }
    }
    EXPECT_EQ(row, 4);
    EXPECT_TRUE(oneWay.field(0).isNull()) << "past the last row of a one-way read";
}

TEST_F(QueryTest, DatesAndEmptyTextsBindAsTheEmbeddedDatabaseReadsThem)
{
    Query query;
    query.setSqlText(
        QStringLiteral("select count(*) from conta where data between :ini and :fim or nome = :nome"));
    query.paramByName(QStringLiteral("ini")).setAsDate(QDate(2024, 1, 1));
    query.paramByName(QStringLiteral("fim")).setAsDate(QDate(2024, 3, 1));
    query.paramByName(QStringLiteral("nome")).setAsString(QString());
    query.open();
    EXPECT_EQ(query.field(0).asInteger(), 2);
    query.close();
    query.setSqlText(QStringLiteral("select :vazio is null, :txt || 'x'"));
    query.paramByName(QStringLiteral("vazio")).setAsString(QString());
    query.paramByName(QStringLiteral("txt")).setAsString(QStringLiteral("a"));
    query.open();
    EXPECT_EQ(query.field(0).asInteger(), 1);
    EXPECT_EQ(query.field(1).asString(), QStringLiteral("ax"));
}

TEST_F(QueryTest, CachedEditsNeverReachTheDatabase)
{
    Query query;
    query.setSqlText(QStringLiteral("select id, nome from conta order by id"));
    query.open();
    EXPECT_THROW(query.setValueAt(0, 1, QStringLiteral("x")), Error);
    query.setCachedUpdates(true);
    query.setValueAt(0, 1, QStringLiteral("Alterado"));
    EXPECT_EQ(query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Alterado"));
    EXPECT_EQ(count(QStringLiteral("select count(*) from conta where nome = 'Alterado'")), 0);
    query.cancelUpdates();
    EXPECT_EQ(query.fieldByName(QStringLiteral("nome")).asString(), QStringLiteral("Caixa"));
}

TEST_F(QueryTest, RowsArriveAsTheCallerAsksForThem)
{
    Query query;
    query.setSqlText(QStringLiteral("select id from conta order by id"));
    query.open();
    EXPECT_EQ(query.fetchedRowCount(), 1);
    EXPECT_EQ(query.fetchMore(2), 2);
    EXPECT_EQ(query.fetchedRowCount(), 3);
    query.fetchAll();
    EXPECT_TRUE(query.isFullyFetched());
    EXPECT_EQ(query.fetchedRowCount(), 4);
    EXPECT_EQ(query.fieldAt(3, 0).asInteger(), 4);
    query.moveTo(2);
    EXPECT_EQ(query.field(0).asInteger(), 3);
}

TEST_F(QueryTest, UnidirectionalKeepsOnlyTheCurrentRow)
{
    Query query;
    query.setUnidirectional(true);
    query.setSqlText(QStringLiteral("select id from conta order by id"));
    query.open();
    qint64 sum = 0;
    for (; !query.eof(); query.next()) {
        sum += query.field(0).asInteger();
        EXPECT_LE(query.fetchedRowCount(), 1);
    }
    EXPECT_EQ(sum, 10);
    EXPECT_THROW(query.first(), Error);
}

TEST_F(QueryTest, AFetchThatFailsPartWayIsAnErrorNotTheEnd)
{
    for (const bool oneWay : { false, true }) {
        SCOPED_TRACE(oneWay ? "one-way read" : "buffered read");
        Query query;
        query.setUnidirectional(oneWay);
        query.setSqlText(QStringLiteral("select fail_at_three(id) from conta order by id"));
        query.open();
        query.next();
        try {
            query.next();
            FAIL() << "the broken fetch looked like the end of the data";
        } catch (const DatabaseError &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("disk I/O error"))) << error.what();
            EXPECT_TRUE(error.statement().contains(QStringLiteral("fail_at_three")));
        }
    }
}

TEST_F(QueryTest, ErrorsCarryTheServerMessageAndTheStatement)
{
    Query query;
    query.setSqlText(QStringLiteral("insert into conta (id, nome) values (1, 'Duplicada')"));
    try {
        query.execSql();
        FAIL() << "duplicate key accepted";
    } catch (const DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("UNIQUE"))) << error.what();
        EXPECT_EQ(error.statement(), query.sqlText());
    }
    Query unknown(nullptr, QStringLiteral("Outra_Base"));
    unknown.setSqlText(QStringLiteral("select 1"));
    EXPECT_THROW(unknown.open(), Error);
}

TEST_F(QueryTest, ClosingDataSetsReachesOpenQueries)
{
    Query a, b;
    a.setSqlText(QStringLiteral("select 1"));
    b.setSqlText(QStringLiteral("select 2"));
    a.open();
    b.open();
    m_database->closeDataSets();
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
}

TEST_F(QueryTest, DetachNeverClosesTheHostConnection)
{
    m_database->detach();
    EXPECT_TRUE(QSqlDatabase::database(QStringLiteral("query-test"), false).isOpen());
    Query query;
    query.setSqlText(QStringLiteral("select 1"));
    EXPECT_THROW(query.open(), Error);
}

} // namespace

namespace {
TEST_F(QueryTest, AScriptRunsEveryStatementOnTheEmbeddedDatabase)
{
    Query query;
    query.setSqlText(QStringLiteral("delete from conta where id = :a; delete from conta where id = :b;"));
    query.paramByName(QStringLiteral("a")).setAsInteger(1);
    query.paramByName(QStringLiteral("b")).setAsInteger(2);
    query.execSql();
    EXPECT_EQ(count(QStringLiteral("select count(*) from conta")), 2);
}
} // namespace

/*
 * Exercises what belongs to a single connection, such as the current company, session rows, value
 * lists and posting errors, and how a database file is created, installed, opened read-only or
 * refused. Isolation is shown by opening the same file twice and looking at one connection's work
 * from the other. Creating writes the schema into an empty file, while installing prepares a
 * connection to a file that already has it. Tests that compare file contents close their
 * connections before hashing.
 */
#include "DatabaseError.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedDatabaseFile.h"
#include "EmbeddedDbFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

namespace {

class SessionTest : public EmbeddedDbFixture { };

TEST_F(SessionTest, CurrentCompanyIsPrivateToTheConnection)
{
    QSqlDatabase first = open();
    // Both calls use the default file name, so these are two connections to one file, and creating
    // on it a second time leaves it usable.
    QSqlDatabase second = open();
    EXPECT_TRUE(scalar(first, QStringLiteral("SELECT GET_EMPRESA() EMPRESA FROM DUAL")).isNull());

    // The company is bound as a floating-point number here and as an integer on the next line;
    // both must read back as whole numbers.
    exec(first, QStringLiteral("SELECT SET_EMPRESA(?)"), { 7.0 });
    exec(second, QStringLiteral("SELECT SET_EMPRESA(?)"), { 3 });
    EXPECT_EQ(scalar(first, QStringLiteral("SELECT GET_EMPRESA()")).toLongLong(), 7);
    EXPECT_EQ(scalar(second, QStringLiteral("SELECT GET_EMPRESA()")).toLongLong(), 3);

    // Setting NULL returns the connection to the state it had before any company was chosen.
    exec(first, QStringLiteral("SELECT SET_EMPRESA(NULL)"));
    EXPECT_TRUE(scalar(first, QStringLiteral("SELECT GET_EMPRESA()")).isNull());
}

TEST_F(SessionTest, SessionRowsAndKeyedValuesAreSeenOnlyByTheirOwnConnection)
{
    QSqlDatabase first = open();
    QSqlDatabase second = open();
    exec(first,
        QStringLiteral(
            "INSERT INTO KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)"));
    exec(first, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 0), (1, 2)"));
    // The same key 1 is used on purpose in both connections: if the table were shared, each list
    // would contain 0, 2 and 5.
    exec(second, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 5)"));

    EXPECT_EQ(scalar(first, QStringLiteral("SELECT COUNT(*) FROM KORVA_SESSION")).toInt(), 1);
    EXPECT_EQ(scalar(second, QStringLiteral("SELECT COUNT(*) FROM KORVA_SESSION")).toInt(), 0);
    EXPECT_EQ(scalar(first, QStringLiteral("SELECT GROUP_CONCAT(NUMERO) FROM CLAUSULA_IN WHERE CHAVE = 1"))
                  .toString(),
        QStringLiteral("0,2"));
    EXPECT_EQ(scalar(second, QStringLiteral("SELECT GROUP_CONCAT(NUMERO) FROM CLAUSULA_IN WHERE CHAVE = 1"))
                  .toString(),
        QStringLiteral("5"));

    exec(first, QStringLiteral("DELETE FROM CLAUSULA_IN WHERE CHAVE = 1"));
    EXPECT_EQ(scalar(second, QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")).toInt(), 1);
}

TEST_F(SessionTest, KeyedValueListConvertsTextBoundToItsColumns)
{
    QSqlDatabase db = open();
    exec(db, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (?, ?)"),
        { 1, QStringLiteral("7") });
    // A month with one digit is accepted and stored padded, as 2024-03-01.
    exec(db, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, DATA) VALUES (?, ?)"),
        { 2, QStringLiteral("01/3/2024") });
    exec(db, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, DATA) VALUES (?, ?)"),
        { 2, QStringLiteral("15/03/2024 10:30:00") });
    // The value was bound as text, yet it has to match the number 7 in an IN list.
    EXPECT_EQ(scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN WHERE CHAVE = 1 AND 7 IN "
                                 "(SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 1)"))
                  .toInt(),
        1);
    // A date-time at midnight is stored as the date alone, 2024-04-01, whereas the 10:30 given
    // above keeps its time.
    exec(db, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, DATA) VALUES (?, ?)"),
        { 2, QDateTime(QDate(2024, 4, 1), QTime(0, 0)) });
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT GROUP_CONCAT(DATA, '|') FROM CLAUSULA_IN WHERE CHAVE = 2"))
                  .toString(),
        QStringLiteral("2024-03-01|2024-03-15 10:30:00|2024-04-01"));
    EXPECT_FALSE(errorOf(db, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, DATA) VALUES (2, '31/02/2024')"))
                     .isEmpty())
        << "an impossible date is refused, not stored";
}

TEST_F(SessionTest, PostingErrorIsRecordedListedAndCleared)
{
    // Set before the posting fails, because the recorded rows carry the server's date and are
    // searched by it below.
    mc::EmbeddedDatabase::setServerClock([] { return QDateTime(QDate(2024, 5, 20), QTime(9, 0)); });
    QSqlDatabase db = open();
    QSqlDatabase other = open();

    // Posting in a database without any data fails. The failure only stages its inconsistencies in
    // the connection; they become rows when GRAVA_INCONSISTENCIA is called.
    const QString error = errorOf(db, QStringLiteral("SELECT CONTABILIZAR_ONLINE(1)"));
    EXPECT_TRUE(error.contains(QStringLiteral("CTB_ONLINE"))) << error.toStdString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-20001"))) << error.toStdString();
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM INCONSISTENCIA_CONTABILIZACAO")).toInt(), 0)
        << "nothing is recorded before GRAVA_INCONSISTENCIA";

    // The function returns how many rows it wrote, which the query below confirms for company 1
    // and the fixed date.
    const int recorded = scalar(db, QStringLiteral("SELECT GRAVA_INCONSISTENCIA()")).toInt();
    EXPECT_GT(recorded, 0);
    EXPECT_EQ(
        scalar(db,
            QStringLiteral("SELECT COUNT(*) FROM INCONSISTENCIA_CONTABILIZACAO WHERE CODIGO_EMPRESA = 1 "
                           "AND DATA = '2024-05-20'"))
            .toInt(),
        recorded);
    EXPECT_GT(
        scalar(db, QStringLiteral("SELECT MAX(LENGTH(DESCRICAO_ERRO)) FROM INCONSISTENCIA_CONTABILIZACAO"))
            .toInt(),
        250)
        << "one description is longer than the list's 250-character column";
    EXPECT_EQ(scalar(other, QStringLiteral("SELECT COUNT(*) FROM INCONSISTENCIA_CONTABILIZACAO")).toInt(), 0);

    exec(db, QStringLiteral("SELECT GRAVA_INCONSISTENCIA()"));
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT COUNT(*) FROM INCONSISTENCIA_CONTABILIZACAO")).toInt(), recorded)
        << "recording again replaces the rows instead of adding them";

    // Two things are emptied: the staged inconsistencies by the function, the recorded rows by the
    // DELETE. Recording once more then returns 0, which shows that the staging itself was cleared.
    exec(db, QStringLiteral("SELECT ZERA_INCONSISTENCIA()"));
    exec(db, QStringLiteral("DELETE FROM INCONSISTENCIA_CONTABILIZACAO"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT GRAVA_INCONSISTENCIA()")).toInt(), 0)
        << "nothing staged any more";
}

TEST_F(SessionTest, MensagemErroThroughSql)
{
    QSqlDatabase db = open();
    // The application's own text is kept, without its code and without the line that tells where
    // the error arose.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT MENSAGEM_ERRO(?) mensagem FROM DUAL"),
                  { QStringLiteral("ORA-20005: Período contábil fechado.\nORA-06512: at line 1") })
                  .toString(),
        QStringLiteral("Período contábil fechado."));
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT MENSAGEM_ERRO(NULL)")).isNull());
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT SET_NLS_PARAMETERS()")).isNull())
        << "a procedure returns nothing";
}

TEST_F(SessionTest, ConnectionThatIsNotOpenIsADatabaseError)
{
    // SQLite creates a missing file but not a missing folder, so this open fails.
    QSqlDatabase db = openRaw(path(QStringLiteral("pasta-inexistente/teste.db")));
    EXPECT_FALSE(db.isOpen());
    EXPECT_THROW(mc::EmbeddedDatabase::install(db), mc::DatabaseError);
}

TEST_F(SessionTest, FileThatIsNotADatabaseIsADatabaseError)
{
    QFile text(path(QStringLiteral("texto.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    ASSERT_GT(
        text.write(
            QByteArray("Isto não é um banco de dados SQLite, apenas um texto qualquer.\n").repeated(40)),
        0);
    text.close();
    // Opening does not yet fail, because SQLite reads the file header only when the database is
    // first used; the error therefore comes from the install below.
    QSqlDatabase db = openRaw(text.fileName());
    try {
        mc::EmbeddedDatabase::install(db);
        FAIL() << "installed on a text file";
    } catch (const mc::DatabaseError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("not a database"))) << error.what();
    }
}

TEST_F(SessionTest, InstallingTwiceKeepsDataAndFunctions)
{
    QSqlDatabase db = open();
    exec(db, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um')"));
    exec(db, QStringLiteral("SELECT SET_EMPRESA(1)"));
    mc::EmbeddedDatabase::install(db);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 1);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT NIVEL('1.2')")).toInt(), 2);
    // Nothing was seeded in this test: the one company inserted above is enough for the database
    // to count as seeded.
    EXPECT_TRUE(mc::EmbeddedDatabase::isSeeded(db));
}

// Digest of the whole file, used to show that not a single byte changed. A file that cannot be
// opened gives an empty array.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A report session on a read-only connection: its own rows go to the TEMP tables, the functions
// work, the shared tables cannot be written and the file keeps every byte.
TEST_F(SessionTest, ReadOnlySessionWorksAndLeavesTheFileAsItWas)
{
    {
        QSqlDatabase db = open();
        exec(db, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um')"));
        // Closed before the hash is taken, so that the file is at rest and the later comparison
        // sees only what the read-only session does.
        db.close();
    }
    const QByteArray before = fileHash(path());
    const QString name = QStringLiteral("somente-leitura");
    {
        // The handle lives in its own block because removeDatabase expects no QSqlDatabase object
        // to be using the connection any more.
        QSqlDatabase db
            = mc::EmbeddedDatabaseFile::open(name, path(), mc::EmbeddedDatabaseFile::Access::ReadOnly);
        exec(db,
            QStringLiteral(
                "INSERT INTO KORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '2', 1)"));
        exec(db, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 0)"));
        exec(db, QStringLiteral("SELECT SET_EMPRESA(1)"));
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT GET_EMPRESA()")).toInt(), 1);
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM CLAUSULA_IN")).toInt(), 1);
        // The refusal comes from SQLite itself, whose message for a write on such a connection
        // contains this word.
        EXPECT_TRUE(errorOf(
            db, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'Dois')"))
                        .contains(QStringLiteral("readonly")));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    EXPECT_EQ(fileHash(path()), before);
}

TEST_F(SessionTest, RefusedFileLeavesTheConnectionNameFree)
{
    QFile text(path(QStringLiteral("texto.db")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("texto\n");
    text.close();
    const QString name = QStringLiteral("recusada");
    EXPECT_THROW(
        mc::EmbeddedDatabaseFile::open(name, text.fileName(), mc::EmbeddedDatabaseFile::Access::ReadWrite),
        mc::Error);
    // A failed open must take its connection out of Qt's registry again, so that the caller can
    // retry under the same name.
    EXPECT_FALSE(QSqlDatabase::contains(name));
}

// Creating is the one step that writes a schema, and only into an empty database: another
// program's database is refused untouched. New databases keep the rollback journal, which
// read-only media can read.
TEST_F(SessionTest, CreateWritesTheSchemaOnlyIntoAnEmptyDatabase)
{
    const QString foreign = path(QStringLiteral("alheio.db"));
    {
        QSqlDatabase db = openRaw(foreign);
        exec(db, QStringLiteral("CREATE TABLE NOTAS (ID INTEGER PRIMARY KEY)"));
    }
    const QByteArray before = fileHash(foreign);
    QSqlDatabase db = openRaw(foreign);
    try {
        mc::EmbeddedDatabase::create(db);
        ADD_FAILURE() << "created into another program's database";
    } catch (const mc::Error &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("não é um banco de dados deste sistema")))
            << error.what();
    }
    // The table made above is still the only object; an INTEGER PRIMARY KEY adds no index of its
    // own.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_schema")).toInt(), 1);
    db.close();
    EXPECT_EQ(fileHash(foreign), before);

    QSqlDatabase fresh = openRaw(path(QStringLiteral("novo.db")));
    EXPECT_THROW(mc::EmbeddedDatabase::install(fresh), mc::Error) << "installing never creates";
    mc::EmbeddedDatabase::create(fresh);
    EXPECT_EQ(scalar(fresh, QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    mc::EmbeddedDatabase::create(fresh); // a database of this system is left as it is
    // The table exists and is empty: creating brings the schema but no companies.
    EXPECT_EQ(scalar(fresh, QStringLiteral("SELECT COUNT(*) FROM EMPRESA")).toInt(), 0);
}

} // namespace

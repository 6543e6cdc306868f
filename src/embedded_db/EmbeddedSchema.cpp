/*
 * Creates the database's tables, view, indexes and TEMP objects as SQL scripts, and checks whether
 * an open database has them. The creation scripts say IF NOT EXISTS, so running them again leaves
 * existing objects and rows alone, and a changed table definition does not reach a table that is
 * already there; addMissingColumns does that for later columns. createTables must come before
 * addMissingColumns and createIndexes, which work on its tables. It also defines what
 * missingObjects expects, because that check runs the same script in a scratch database and
 * compares names.
 */
#include "EmbeddedSchema.h"

#include "DatabaseError.h"
#include "SqliteStatement.h"

#include <sqlite3.h>

namespace mc {

namespace {

// Names come back in upper case so that the comparison in missingObjects ignores how the file
// spells them, as SQLite itself does. Rowid order in the schema table is the order of creation in
// a freshly built database. Indexes and triggers are left out, so lacking one does not count as a
// missing object.
QStringList objectNames(sqlite3 *db)
{
    QStringList names;
    SqliteStatement select(
        db, "SELECT name FROM main.sqlite_schema WHERE type IN ('table', 'view') ORDER BY rowid");
    while (select.step())
        names << select.textAt(0).toUpper();
    return names;
}

} // namespace

// Dates are ISO text ('YYYY-MM-DD'), date-times 'YYYY-MM-DD HH:MM:SS'; amounts are REAL in
// currency units. ID_FILIAL 0 is the head office, which has no FILIAL row. Numeric columns refuse
// what their affinity cannot turn into a number ('12,50', 'abc'), which SQLite would otherwise keep
// as text and sums would read as 12 or 0; a whole number given as text ('12') is still converted.
void EmbeddedSchema::createTables(sqlite3 *db)
{
    // SALDO_CONTA.ID_FILIAL has no reference to FILIAL because 0, the head office, could not
    // satisfy one: FILIAL accepts only ids above 0. Its primary key allows one row per account,
    // branch and date, and WITHOUT ROWID stores the rows in that order, so the dates of one
    // account and branch lie together.
    SqliteStatement::execute(db, R"SQL(
CREATE TABLE IF NOT EXISTS EMPRESA (
    CODIGO_EMPRESA      INTEGER PRIMARY KEY,
    RAZAO_SOCIAL        TEXT NOT NULL,
    NOME_FANTASIA       TEXT,
    CGC                 TEXT,
    INSCRICAO_ESTADUAL  TEXT,
    LOGOTIPO            BLOB,
    UF                  TEXT
);
CREATE TABLE IF NOT EXISTS FILIAL (
    ID_FILIAL             INTEGER PRIMARY KEY CHECK (ID_FILIAL > 0),
    CODIGO_EMPRESA        INTEGER NOT NULL REFERENCES EMPRESA (CODIGO_EMPRESA)
                          CHECK (typeof(CODIGO_EMPRESA) = 'integer'),
    CODIGO_EMPRESA_FILIAL INTEGER NOT NULL REFERENCES EMPRESA (CODIGO_EMPRESA)
                          CHECK (typeof(CODIGO_EMPRESA_FILIAL) = 'integer'),
    CODIGO_FILIAL         INTEGER NOT NULL CHECK (typeof(CODIGO_FILIAL) = 'integer'),
    PADRAO                INTEGER NOT NULL DEFAULT 1 CHECK (typeof(PADRAO) = 'integer'),
    ATIVO                 INTEGER NOT NULL DEFAULT 1 CHECK (typeof(ATIVO) = 'integer'),
    COLIGADA              INTEGER NOT NULL DEFAULT 0 CHECK (typeof(COLIGADA) = 'integer')
);
CREATE TABLE IF NOT EXISTS EMPRESAS_PERMITIDAS (
    CODIGO_EMPRESA INTEGER PRIMARY KEY REFERENCES EMPRESA (CODIGO_EMPRESA)
);
CREATE TABLE IF NOT EXISTS CONTA_CONTABIL (
    CODIGO_CONTA_CONTABIL INTEGER PRIMARY KEY,
    CODIGO_EMPRESA        INTEGER NOT NULL REFERENCES EMPRESA (CODIGO_EMPRESA)
                          CHECK (typeof(CODIGO_EMPRESA) = 'integer'),
    CLASSIFICACAO         TEXT NOT NULL,
    CONTA                 INTEGER CHECK (typeof(CONTA) IN ('integer', 'null')),
    DESCRICAO             TEXT NOT NULL,
    ATIVA                 INTEGER NOT NULL DEFAULT 1 CHECK (typeof(ATIVA) = 'integer'),
    CODIGO_ECD            TEXT
);
CREATE TABLE IF NOT EXISTS LANCAMENTO_CONTABIL (
    ID_LANCAMENTO_CONTABIL INTEGER PRIMARY KEY,
    DATA                   DATE NOT NULL,
    CODIGO_EMPRESA         INTEGER NOT NULL REFERENCES EMPRESA (CODIGO_EMPRESA)
                           CHECK (typeof(CODIGO_EMPRESA) = 'integer'),
    ORIGEM                 INTEGER NOT NULL DEFAULT 1 CHECK (typeof(ORIGEM) = 'integer'),
    HISTORICO              TEXT,
    NUMERO                 TEXT
);
CREATE TABLE IF NOT EXISTS ITEM_LANCAMENTO_CONTABIL (
    ID_ITEM                INTEGER PRIMARY KEY,
    ID_LANCAMENTO_CONTABIL INTEGER NOT NULL REFERENCES LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL)
                           CHECK (typeof(ID_LANCAMENTO_CONTABIL) = 'integer'),
    CODIGO_CONTA_CONTABIL  INTEGER NOT NULL REFERENCES CONTA_CONTABIL (CODIGO_CONTA_CONTABIL)
                           CHECK (typeof(CODIGO_CONTA_CONTABIL) = 'integer'),
    TIPO                   TEXT NOT NULL CHECK (TIPO IN ('D', 'C')),
    VALOR                  REAL NOT NULL CHECK (typeof(VALOR) = 'real'),
    ID_FILIAL              INTEGER REFERENCES FILIAL (ID_FILIAL) CHECK (typeof(ID_FILIAL) IN ('integer', 'null'))
);
CREATE TABLE IF NOT EXISTS SALDO_CONTA (
    CODIGO_CONTA_CONTABIL INTEGER NOT NULL REFERENCES CONTA_CONTABIL (CODIGO_CONTA_CONTABIL)
                          CHECK (typeof(CODIGO_CONTA_CONTABIL) = 'integer'),
    ID_FILIAL             INTEGER NOT NULL DEFAULT 0 CHECK (typeof(ID_FILIAL) = 'integer'),
    DATA                  DATE NOT NULL,
    TOTAL_DEBITO          REAL NOT NULL DEFAULT 0 CHECK (typeof(TOTAL_DEBITO) = 'real'),
    TOTAL_CREDITO         REAL NOT NULL DEFAULT 0 CHECK (typeof(TOTAL_CREDITO) = 'real'),
    PRIMARY KEY (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS LIBERACAO_FECHAMENTO (
    CODIGO_EMPRESA INTEGER NOT NULL REFERENCES EMPRESA (CODIGO_EMPRESA) CHECK (typeof(CODIGO_EMPRESA) = 'integer'),
    DATA           DATE NOT NULL,
    REPROCESSADO   INTEGER NOT NULL DEFAULT 0 CHECK (typeof(REPROCESSADO) = 'integer'),
    PRIMARY KEY (CODIGO_EMPRESA, DATA)
);
CREATE VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY;
)SQL");
}

void EmbeddedSchema::addMissingColumns(sqlite3 *db)
{
    struct Column {
        const char *table;
        const char *name;
        const char *addition;
    };
    // A column listed here must also stand in createTables, or new databases would lack it until
    // this runs. These three are nullable without a default, so existing rows read NULL, and each
    // is the last column of its CREATE TABLE, so old and new tables have the same column order.
    const Column columns[] = {
        { "EMPRESA", "UF", "ALTER TABLE EMPRESA ADD COLUMN UF TEXT" },
        { "CONTA_CONTABIL", "CODIGO_ECD", "ALTER TABLE CONTA_CONTABIL ADD COLUMN CODIGO_ECD TEXT" },
        { "LANCAMENTO_CONTABIL", "NUMERO", "ALTER TABLE LANCAMENTO_CONTABIL ADD COLUMN NUMERO TEXT" },
    };
    for (const Column &column : columns) {
        SqliteStatement present(db, "SELECT EXISTS (SELECT 1 FROM pragma_table_info(?1) WHERE name = ?2)");
        present.bindText(1, QByteArray(column.table));
        present.bindText(2, QByteArray(column.name));
        // EXISTS yields one row holding 0 or 1; 0 means that the column is absent.
        if (present.step() && present.intAt(0) == 0)
            SqliteStatement::execute(db, column.addition);
    }
}

void EmbeddedSchema::createBookOpeningsTable(sqlite3 *db)
{
    // Kept out of createTables, because whatever is created there becomes required by
    // missingObjects. Whole cents avoid the rounding of REAL: a credit balance of 12.50 is stored
    // as -1250, and the typeof check refuses a fraction of a cent. DATA_ABERTURA is outside the
    // key, so an account has one opening per company and period whatever the opening day.
    SqliteStatement::execute(db, R"SQL(
CREATE TABLE IF NOT EXISTS SALDO_INICIAL_ECD (
    CODIGO_EMPRESA        INTEGER NOT NULL CHECK (typeof(CODIGO_EMPRESA) = 'integer'),
    DATA_INICIAL          DATE NOT NULL,
    DATA_FINAL            DATE NOT NULL,
    DATA_ABERTURA         DATE NOT NULL,
    CODIGO_CONTA_CONTABIL INTEGER NOT NULL CHECK (typeof(CODIGO_CONTA_CONTABIL) = 'integer'),
    SALDO_CENTAVOS        INTEGER NOT NULL CHECK (typeof(SALDO_CENTAVOS) = 'integer'),
    PRIMARY KEY (CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, CODIGO_CONTA_CONTABIL)
) WITHOUT ROWID;
)SQL");
}

void EmbeddedSchema::createIndexes(sqlite3 *db)
{
    // SQLite does not index the referencing side of a foreign key by itself; without the two item
    // indexes, deleting an account or an entry with foreign keys on would scan all items.
    // SALDO_CONTA_DATA serves searches by date alone, which the primary key cannot, as DATA comes
    // last in it.
    SqliteStatement::execute(db, R"SQL(
CREATE INDEX IF NOT EXISTS ITEM_LANCAMENTO_CONTA ON ITEM_LANCAMENTO_CONTABIL (CODIGO_CONTA_CONTABIL);
CREATE INDEX IF NOT EXISTS ITEM_LANCAMENTO_LANCAMENTO ON ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL);
CREATE INDEX IF NOT EXISTS LANCAMENTO_EMPRESA_DATA ON LANCAMENTO_CONTABIL (CODIGO_EMPRESA, DATA);
CREATE INDEX IF NOT EXISTS SALDO_CONTA_DATA ON SALDO_CONTA (DATA);
CREATE INDEX IF NOT EXISTS CONTA_EMPRESA_CLASSIFICACAO ON CONTA_CONTABIL (CODIGO_EMPRESA, CLASSIFICACAO);
CREATE INDEX IF NOT EXISTS FILIAL_EMPRESA ON FILIAL (CODIGO_EMPRESA);
CREATE INDEX IF NOT EXISTS FILIAL_EMPRESA_FILIAL ON FILIAL (CODIGO_EMPRESA_FILIAL);
)SQL");
}

// A date bound to CLAUSULA_IN as text (the session's 'dd/mm/yyyy [hh:mm:ss]', or Qt's ISO
// date-time) is stored in the database's own ISO form, so that it compares with the dates of the
// shared tables.
void EmbeddedSchema::createSessionTables(sqlite3 *db)
{
    // The trigger calls TO_DATE_DMY, which SQLite does not have built in, so that function must be
    // registered on the connection before rows are inserted into CLAUSULA_IN. A null or numeric
    // DATA is left as given. CHAVE is not unique: the rows sharing one value form a list, which
    // the index finds without reading the others.
    SqliteStatement::execute(db, R"SQL(
CREATE TEMP TABLE IF NOT EXISTS KORVA_SESSION (
    NAME    TEXT,
    C_VALUE TEXT,
    N_VALUE NUMERIC
);
CREATE TEMP TABLE IF NOT EXISTS CLAUSULA_IN (
    CHAVE    INTEGER NOT NULL,
    NUMERO   NUMERIC,
    DATA     DATETIME,
    CARACTER TEXT
);
CREATE INDEX IF NOT EXISTS temp.CLAUSULA_IN_CHAVE ON CLAUSULA_IN (CHAVE);
CREATE TEMP TRIGGER IF NOT EXISTS CLAUSULA_IN_DATA_ISO AFTER INSERT ON CLAUSULA_IN
    WHEN typeof(NEW.DATA) = 'text'
BEGIN
    UPDATE CLAUSULA_IN SET DATA = TO_DATE_DMY(NEW.DATA) WHERE rowid = NEW.rowid;
END;
CREATE TEMP TABLE IF NOT EXISTS INCONSISTENCIA_CONTABILIZACAO (
    CODIGO_EMPRESA INTEGER,
    DATA           DATE,
    CHAVE          INTEGER,
    ESPECIE        TEXT,
    DOCUMENTO      TEXT,
    DESCRICAO_ERRO TEXT
);
CREATE TEMP TABLE IF NOT EXISTS INCONSISTENCIA_PENDENTE (
    CODIGO_EMPRESA INTEGER,
    DATA           DATE,
    CHAVE          INTEGER,
    ESPECIE        TEXT,
    DOCUMENTO      TEXT,
    DESCRICAO_ERRO TEXT
);
)SQL");
}

// Compares names only: a table that is present but lacks a column is not reported here.
QStringList EmbeddedSchema::missingObjects(sqlite3 *db)
{
    // The reference is the schema itself, built in memory, so the check follows every change to it.
    sqlite3 *reference = nullptr;
    if (sqlite3_open_v2(":memory:", &reference, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // A failed open can still hand back a handle that has to be closed; closing a null one
        // does nothing.
        sqlite3_close(reference);
        throw DatabaseError(QStringLiteral("sem memória para conferir o esquema"), QString());
    }
    QStringList expected;
    try {
        // The scratch connection has only SQLite's built-in functions, so the script in
        // createTables must not depend on the functions registered for a session.
        createTables(reference);
        expected = objectNames(reference);
    } catch (...) {
        // The raw handle has no owner that closes it, so it is closed here before the error goes
        // on.
        sqlite3_close(reference);
        throw;
    }
    sqlite3_close(reference);
    const QStringList present = objectNames(db);
    QStringList missing;
    for (const QString &name : std::as_const(expected)) {
        // Extra objects in the database are ignored. One that holds only EMPRESA gives a list
        // starting with FILIAL, the next table created.
        if (!present.contains(name))
            missing << name;
    }
    return missing;
}

bool EmbeddedSchema::isEmpty(sqlite3 *db)
{
    // Naming main keeps this connection's TEMP tables out of the answer, so a session already
    // prepared on a new file does not make it look used.
    SqliteStatement select(db, "SELECT NOT EXISTS (SELECT 1 FROM main.sqlite_schema)");
    return select.step() && select.intAt(0) != 0;
}

} // namespace mc

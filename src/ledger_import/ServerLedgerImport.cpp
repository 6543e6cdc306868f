#include "ServerLedgerImport.h"

#include "DatabaseError.h"
#include "EcdRecord.h"
#include "EmbeddedSchema.h"
#include "Error.h"
#include "LedgerImport.h"
#include "LineReader.h"
#include "ServerCopy.h"
#include "ServerDatabase.h"
#include "ServerErrorText.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

namespace mc {

namespace {

// The highest identifier of each table whose rows an import adds.
struct Ceilings {
    qint64 account = 0;
    qint64 entry = 0;
    qint64 line = 0;
};

void execute(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(ServerErrorText::describe(query.lastError(), db), sql.left(300));
}

qint64 serverNumber(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        throw DatabaseError(ServerErrorText::describe(query.lastError()), sql.left(300));
    return query.value(0).toLongLong();
}

qint64 fileNumber(sqlite3 *db, const char *sql)
{
    SqliteStatement select(db, sql);
    return select.step() ? select.intAt(0) : 0;
}

// The CNPJ of the book's opening record; empty when the file does not open with one, which the
// importer then reports with the line and the problem.
QByteArray bookCnpj(const QString &ecdFile)
{
    LineReader reader(ecdFile);
    EcdRecord record;
    if (!reader.next() || !record.parse(reader.line(), reader.lineNumber()) || record.type() != "0000")
        return {};
    return record.field(5).toByteArray();
}

// The company with that CNPJ on the server, as the importer picks it (the lowest code); 0 for none.
qint64 companyOf(QSqlDatabase &server, const QByteArray &cnpj)
{
    QSqlQuery query(server);
    if (!query.prepare(QStringLiteral("SELECT codigo_empresa FROM korva_fis.empresa WHERE cgc = ? "
                                      "ORDER BY codigo_empresa LIMIT 1")))
        throw DatabaseError(ServerErrorText::describe(query.lastError()), query.lastQuery());
    query.addBindValue(QString::fromUtf8(cnpj));
    if (!query.exec())
        throw DatabaseError(ServerErrorText::describe(query.lastError()), query.lastQuery());
    return query.next() ? query.value(0).toLongLong() : 0;
}

// The rows a server statement reads, into an embedded table. Numbers and dates are read as text
// (cast on the server, so every driver hands over the same) and take the column's type by its
// affinity.
void copyToFile(QSqlDatabase &server, const QString &select, sqlite3 *file, const char *table)
{
    QSqlQuery rows(server);
    rows.setForwardOnly(true);
    if (!rows.exec(select))
        throw DatabaseError(ServerErrorText::describe(rows.lastError()), select.left(300));
    const QSqlRecord record = rows.record();
    QStringList columns;
    QStringList marks;
    for (int i = 0; i < record.count(); ++i) {
        columns << record.fieldName(i);
        marks << QStringLiteral("?%1").arg(i + 1);
    }
    SqliteStatement insert(file,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(QLatin1String(table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")))
            .toUtf8()
            .constData());
    while (rows.next()) {
        for (int i = 0; i < record.count(); ++i) {
            const QVariant value = rows.value(i);
            if (value.isNull())
                insert.bindNull(i + 1);
            else
                insert.bindText(i + 1, value.toString());
        }
        insert.run();
    }
    if (rows.lastError().isValid())
        throw DatabaseError(ServerErrorText::describe(rows.lastError()), select.left(300));
}

// Every company (so that a new one gets the next code of the server) and the books of the one
// with the book's CNPJ, into a new embedded file. Returns the highest identifiers copied.
Ceilings loadCompany(QSqlDatabase &server, qint64 company, const QString &path)
{
    SqliteConnection connection(path, SqliteConnection::Threads::One);
    sqlite3 *db = connection.handle();
    SqliteStatement::execute(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; BEGIN");
    EmbeddedSchema::createTables(db);
    const QString code = QString::number(company);
    copyToFile(server,
        QStringLiteral("SELECT codigo_empresa, razao_social, nome_fantasia, cgc, inscricao_estadual, uf "
                       "FROM korva_fis.empresa"),
        db, "EMPRESA");
    copyToFile(server, QStringLiteral("SELECT codigo_empresa FROM korva.empresas_permitidas"), db,
        "EMPRESAS_PERMITIDAS");
    copyToFile(server,
        QStringLiteral(
            "SELECT codigo_conta_contabil, codigo_empresa, classificacao, conta, descricao, ativa, "
            "codigo_ecd FROM korva_fis.conta_contabil WHERE codigo_empresa = %1")
            .arg(code),
        db, "CONTA_CONTABIL");
    copyToFile(server,
        QStringLiteral(
            "SELECT id_lancamento_contabil, to_char(data, 'YYYY-MM-DD') AS data, codigo_empresa, "
            "origem, historico, numero FROM korva_fis.lancamento_contabil WHERE codigo_empresa = %1")
            .arg(code),
        db, "LANCAMENTO_CONTABIL");
    copyToFile(server,
        QStringLiteral(
            "SELECT i.id_item, i.id_lancamento_contabil, i.codigo_conta_contabil, i.tipo, "
            "CAST(i.valor AS TEXT) AS valor, i.id_filial FROM korva_fis.item_lancamento_contabil i "
            "JOIN korva_fis.lancamento_contabil l ON l.id_lancamento_contabil = i.id_lancamento_contabil "
            "WHERE l.codigo_empresa = %1")
            .arg(code),
        db, "ITEM_LANCAMENTO_CONTABIL");
    copyToFile(server,
        QStringLiteral("SELECT s.codigo_conta_contabil, s.id_filial, to_char(s.data, 'YYYY-MM-DD') AS data, "
                       "CAST(s.total_debito AS TEXT) AS total_debito, CAST(s.total_credito AS TEXT) AS "
                       "total_credito FROM korva_fis.saldo_conta s JOIN korva_fis.conta_contabil c "
                       "ON c.codigo_conta_contabil = s.codigo_conta_contabil WHERE c.codigo_empresa = %1")
            .arg(code),
        db, "SALDO_CONTA");
    EmbeddedSchema::createBookOpeningsTable(db);
    copyToFile(server,
        QStringLiteral("SELECT codigo_empresa, to_char(data_inicial, 'YYYY-MM-DD') AS data_inicial, "
                       "to_char(data_final, 'YYYY-MM-DD') AS data_final, "
                       "to_char(data_abertura, 'YYYY-MM-DD') AS data_abertura, codigo_conta_contabil, "
                       "saldo_centavos FROM korva_fis.saldo_inicial_ecd WHERE codigo_empresa = %1")
            .arg(code),
        db, "SALDO_INICIAL_ECD");
    SqliteStatement::execute(db, "COMMIT");
    EmbeddedSchema::createIndexes(db);
    Ceilings held;
    held.account = fileNumber(db, "SELECT IFNULL(MAX(CODIGO_CONTA_CONTABIL), 0) FROM CONTA_CONTABIL");
    held.entry = fileNumber(db, "SELECT IFNULL(MAX(ID_LANCAMENTO_CONTABIL), 0) FROM LANCAMENTO_CONTABIL");
    held.line = fileNumber(db, "SELECT IFNULL(MAX(ID_ITEM), 0) FROM ITEM_LANCAMENTO_CONTABIL");
    connection.close();
    return held;
}

// An identifier column as it goes to the server: rows the import added (above what was copied in)
// move above every identifier the server holds.
QString renumbered(const char *column, qint64 held, qint64 onServer)
{
    const qint64 shift = std::max<qint64>(onServer - held, 0);
    return QStringLiteral("CASE WHEN %1 > %2 THEN %1 + %3 ELSE %1 END AS %1")
        .arg(QLatin1String(column))
        .arg(held)
        .arg(shift);
}

// The company's rows on the server replaced by the file's: the company and its accounts updated or
// added, its entries, lines and daily totals deleted and written again.
void storeCompany(const QString &path, QSqlDatabase &server, qint64 company, const Ceilings &held)
{
    Ceilings onServer;
    onServer.account = serverNumber(server,
        QStringLiteral("SELECT COALESCE(MAX(codigo_conta_contabil), 0) FROM korva_fis.conta_contabil"));
    onServer.entry = serverNumber(server,
        QStringLiteral("SELECT COALESCE(MAX(id_lancamento_contabil), 0) FROM korva_fis.lancamento_contabil"));
    onServer.line = serverNumber(
        server, QStringLiteral("SELECT COALESCE(MAX(id_item), 0) FROM korva_fis.item_lancamento_contabil"));
    const QString account = renumbered("CODIGO_CONTA_CONTABIL", held.account, onServer.account);
    const QString entry = renumbered("ID_LANCAMENTO_CONTABIL", held.entry, onServer.entry);
    const QString line = renumbered("ID_ITEM", held.line, onServer.line);
    const QString code = QString::number(company);

    execute(server,
        QStringLiteral(
            "DELETE FROM korva_fis.item_lancamento_contabil i USING korva_fis.lancamento_contabil l "
            "WHERE l.id_lancamento_contabil = i.id_lancamento_contabil AND l.codigo_empresa = %1")
            .arg(code));
    execute(server,
        QStringLiteral("DELETE FROM korva_fis.saldo_conta s USING korva_fis.conta_contabil c "
                       "WHERE c.codigo_conta_contabil = s.codigo_conta_contabil AND c.codigo_empresa = %1")
            .arg(code));
    execute(server,
        QStringLiteral("DELETE FROM korva_fis.lancamento_contabil WHERE codigo_empresa = %1").arg(code));
    execute(server,
        QStringLiteral("DELETE FROM korva_fis.saldo_inicial_ecd WHERE codigo_empresa = %1").arg(code));

    const QString name = QStringLiteral("importacao-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        file.setDatabaseName(path);
        file.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        try {
            if (!file.open())
                throw DatabaseError(file.lastError().text(), QString());
            ServerCopy::copyRows(file,
                QStringLiteral(
                    "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, NOME_FANTASIA, CGC, INSCRICAO_ESTADUAL, UF "
                    "FROM EMPRESA WHERE CODIGO_EMPRESA = %1")
                    .arg(code),
                server, QStringLiteral("korva_fis.empresa"),
                QStringLiteral(
                    "ON CONFLICT (codigo_empresa) DO UPDATE SET razao_social = excluded.razao_social, "
                    "inscricao_estadual = excluded.inscricao_estadual, uf = excluded.uf"));
            ServerCopy::copyRows(file,
                QStringLiteral("SELECT CODIGO_EMPRESA FROM EMPRESAS_PERMITIDAS WHERE CODIGO_EMPRESA = %1")
                    .arg(code),
                server, QStringLiteral("korva.empresas_permitidas"),
                QStringLiteral("ON CONFLICT DO NOTHING"));
            ServerCopy::copyRows(file,
                QStringLiteral(
                    "SELECT %1, CODIGO_EMPRESA, CLASSIFICACAO, CONTA, DESCRICAO, ATIVA, CODIGO_ECD "
                    "FROM CONTA_CONTABIL WHERE CODIGO_EMPRESA = %2")
                    .arg(account, code),
                server, QStringLiteral("korva_fis.conta_contabil"),
                QStringLiteral(
                    "ON CONFLICT (codigo_conta_contabil) DO UPDATE SET classificacao = "
                    "excluded.classificacao, conta = excluded.conta, descricao = excluded.descricao, "
                    "ativa = excluded.ativa, codigo_ecd = excluded.codigo_ecd"));
            ServerCopy::copyRows(file,
                QStringLiteral(
                    "SELECT %1, DATA, CODIGO_EMPRESA, ORIGEM, HISTORICO, NUMERO FROM LANCAMENTO_CONTABIL "
                    "WHERE CODIGO_EMPRESA = %2")
                    .arg(entry, code),
                server, QStringLiteral("korva_fis.lancamento_contabil"));
            ServerCopy::copyRows(file,
                QStringLiteral("SELECT %1, %2, %3, I.TIPO AS TIPO, I.VALOR AS VALOR, I.ID_FILIAL AS "
                               "ID_FILIAL FROM ITEM_LANCAMENTO_CONTABIL I "
                               "JOIN LANCAMENTO_CONTABIL L USING (ID_LANCAMENTO_CONTABIL) "
                               "WHERE L.CODIGO_EMPRESA = %4")
                    .arg(line, entry, account, code),
                server, QStringLiteral("korva_fis.item_lancamento_contabil"));
            ServerCopy::copyRows(file,
                QStringLiteral(
                    "SELECT %1, S.ID_FILIAL AS ID_FILIAL, S.DATA AS DATA, S.TOTAL_DEBITO AS TOTAL_DEBITO, "
                    "S.TOTAL_CREDITO AS TOTAL_CREDITO FROM SALDO_CONTA S "
                    "JOIN CONTA_CONTABIL C USING (CODIGO_CONTA_CONTABIL) WHERE C.CODIGO_EMPRESA = %2")
                    .arg(account, code),
                server, QStringLiteral("korva_fis.saldo_conta"));
            ServerCopy::copyRows(file,
                QStringLiteral("SELECT CODIGO_EMPRESA, DATA_INICIAL, DATA_FINAL, DATA_ABERTURA, %1, "
                               "SALDO_CENTAVOS FROM SALDO_INICIAL_ECD WHERE CODIGO_EMPRESA = %2")
                    .arg(account, code),
                server, QStringLiteral("korva_fis.saldo_inicial_ecd"));
        } catch (...) {
            file.close();
            file = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        file.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

ImportSummary ServerLedgerImport::run(
    const QString &ecdFile, QSqlDatabase &server, const ImportProgress &progress)
{
    const QByteArray cnpj = bookCnpj(ecdFile);
    ServerDatabase::install(server);
    QTemporaryDir folder;
    if (!folder.isValid())
        throw Error(QStringLiteral("Não foi possível criar uma pasta temporária para a importação."));
    const QString file = folder.filePath(QStringLiteral("importacao.db"));
    if (!server.transaction())
        throw DatabaseError(ServerErrorText::describe(server.lastError(), server), QString());
    try {
        // Reports go on reading what was there before; another import or posting waits.
        execute(server,
            QStringLiteral(
                "LOCK TABLE korva_fis.empresa, korva.empresas_permitidas, korva_fis.conta_contabil, "
                "korva_fis.lancamento_contabil, korva_fis.item_lancamento_contabil, "
                "korva_fis.saldo_conta, korva_fis.saldo_inicial_ecd IN EXCLUSIVE MODE"));
        const Ceilings held = loadCompany(server, cnpj.isEmpty() ? 0 : companyOf(server, cnpj), file);
        const ImportSummary summary = LedgerImport::run(ecdFile, file, progress);
        storeCompany(file, server, summary.company, held);
        if (!server.commit())
            throw DatabaseError(ServerErrorText::describe(server.lastError(), server), QString());
        // Fresh statistics for the report's plans; the import stands whether or not they are made.
        QSqlQuery(server).exec(
            QStringLiteral("ANALYZE korva_fis.conta_contabil, korva_fis.lancamento_contabil, "
                           "korva_fis.item_lancamento_contabil, korva_fis.saldo_conta"));
        return summary;
    } catch (...) {
        server.rollback();
        throw;
    }
}

} // namespace mc

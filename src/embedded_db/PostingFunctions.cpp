/*
 * Implements SQL functions that stage, record and clear posting inconsistencies in two TEMP
 * tables. CONTABILIZAR_ONLINE fills the staging table and ends in an error; GRAVA_INCONSISTENCIA
 * then copies the staged rows to the recorded table, and ZERA_INCONSISTENCIA empties the staging
 * table. The functions share nothing but those tables, so recording has to come before clearing.
 */
#include "PostingFunctions.h"

#include "EmbeddedDatabase.h"
#include "FunctionError.h"
#include "FunctionRegistrar.h"
#include "SqlValue.h"
#include "SqliteStatement.h"

namespace mc {

namespace {

using Kind = FunctionRegistrar::Kind;

// Replaces the recorded rows in staging order and leaves the staged ones where they are, so a
// second call records the same set again.
void gravaInconsistencia(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3 *db = FunctionRegistrar::state(context).db();
    SqliteStatement::execute(db,
        "DELETE FROM temp.INCONSISTENCIA_CONTABILIZACAO;"
        "INSERT INTO temp.INCONSISTENCIA_CONTABILIZACAO "
        "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
        "SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO "
        "FROM temp.INCONSISTENCIA_PENDENTE ORDER BY rowid");
    // Counts the rows of the last completed change, which is the INSERT; the DELETE must therefore
    // stay ahead of it in the script.
    sqlite3_result_int64(context, sqlite3_changes64(db));
}

void zeraInconsistencia(sqlite3_context *context, int, sqlite3_value **)
{
    SqliteStatement::execute(
        FunctionRegistrar::state(context).db(), "DELETE FROM temp.INCONSISTENCIA_PENDENTE");
    sqlite3_result_null(context);
}

struct DemoInconsistency {
    int key;
    const char *kind;
    const char *document;
    const char *description;
};

// Fixed sample rows whose descriptions range from one short sentence to a long paragraph. The
// texts are UTF-8 and are bound as they stand.
constexpr DemoInconsistency demoInconsistencies[] = {
    { 18452, "NF-e Entrada", "000.045.812",
        "Conta contábil de estoque não parametrizada para o CFOP 1.102 (Compra para comercialização) "
        "na filial 001." },
    { 18467, "NF-e Saída", "000.102.377",
        "Conta contábil de receita não informada para a natureza de operação 5.102 (Venda de mercadoria "
        "adquirida de terceiros). Verifique o cadastro de parâmetros de contabilização da natureza de "
        "operação e o plano de contas da empresa: a conta indicada deve estar ativa, pertencer ao último "
        "nível do plano e aceitar lançamentos da filial emitente. Enquanto a parametrização não for "
        "corrigida, o documento permanecerá pendente de contabilização e não será considerado nos "
        "relatórios contábeis do período." },
    { 18470, "Conhecimento de Transporte", "000.008.915",
        "Lançamento desbalanceado: total de débitos (1.250,00) diferente do total de créditos (1.205,00)." },
    { 18471, "Título a Pagar", "FOR-2291/03",
        "O período contábil da data do documento está fechado. Solicite a liberação do fechamento." },
};

// The demonstration posting: stages its inconsistencies, then fails as the online posting does.
void contabilizarOnline(sqlite3_context *context, int, sqlite3_value **argv)
{
    // The company is checked before anything is deleted, so a call with a null or unreadable
    // argument leaves the rows staged earlier untouched.
    const auto company = SqlValue::integer(argv[0], "CONTABILIZAR_ONLINE");
    if (!company)
        throw FunctionError(QStringLiteral("CONTABILIZAR_ONLINE: informe a empresa"));
    sqlite3 *db = FunctionRegistrar::state(context).db();
    // Starting from an empty table keeps repeated calls from piling up: after each successful
    // staging it holds just the rows of the array.
    SqliteStatement::execute(db, "DELETE FROM temp.INCONSISTENCIA_PENDENTE");
    SqliteStatement insert(db,
        "INSERT INTO temp.INCONSISTENCIA_PENDENTE "
        "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    // Taken once, before the loop, so that all rows carry the same date even if midnight passes
    // meanwhile.
    const QString today = EmbeddedDatabase::serverNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    for (const DemoInconsistency &row : demoInconsistencies) {
        insert.bindInt(1, *company);
        insert.bindText(2, today);
        insert.bindInt(3, row.key);
        // A bare const char * could convert to either bindText overload; naming QByteArray picks
        // the one that passes the bytes on without a conversion.
        insert.bindText(4, QByteArray(row.kind));
        insert.bindText(5, QByteArray(row.document));
        insert.bindText(6, QByteArray(row.description));
        insert.run();
    }
    // The error is set as the function's result after the inserts, not thrown, so the staging has
    // run to its end by then. The -1 lets SQLite measure the text up to its terminating zero.
    sqlite3_result_error(context, "ORA-20001: CTB_ONLINE - Inconsistências na contabilização on-line", -1);
}

} // namespace

void PostingFunctions::registerOn(FunctionRegistrar &registrar)
{
    // Volatile because these functions act on tables: equal arguments do not make a call
    // redundant. The argument count given here is what makes argv[0] valid in
    // contabilizarOnline().
    registrar.add<gravaInconsistencia>("GRAVA_INCONSISTENCIA", 0, Kind::Volatile);
    registrar.add<zeraInconsistencia>("ZERA_INCONSISTENCIA", 0, Kind::Volatile);
    registrar.add<contabilizarOnline>("CONTABILIZAR_ONLINE", 1, Kind::Volatile);
}

} // namespace mc

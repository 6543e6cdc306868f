/*
 * Tries bad and good values on each numeric column and looks at the error that SQLite gives back.
 * A small set of related rows is inserted first, then a table of insert statements is run with
 * three texts that are no number and one that is.
 */
#include "EmbeddedDbFixture.h"

namespace {

using EmbeddedSchemaTest = EmbeddedDbFixture;

// A new database refuses, in every numeric column the report reads, a text that is no number
// ('12,50' is no number to SQLite); a number given as text is still converted.
TEST_F(EmbeddedSchemaTest, NumericColumnsRefuseText)
{
    QSqlDatabase db = open();
    // Company 1, account 12, branch 1 and entry 1 are what the statements below refer to. Even the
    // accepted value '1' for a branch names a row that exists.
    exec(db, QStringLiteral("INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um')"));
    exec(db,
        QStringLiteral(
            "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, DESCRICAO) "
            "VALUES (12, 1, '1', 'Ativo')"));
    exec(db,
        QStringLiteral("INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL) "
                       "VALUES (1, 1, 1, 1)"));
    exec(db,
        QStringLiteral("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA) "
                       "VALUES (1, '2024-06-05', 1)"));
    // Accepted rows stay in the table while the loop goes on, so the statements avoid each other:
    // the three on SALDO_CONTA use different dates, and the new account and the new entry have the
    // unused codes 13 and 2.
    const struct {
        const char *column;
        const char *insert; // %1 is the value
    } columns[] = {
        { "ITEM_LANCAMENTO_CONTABIL.VALOR",
            "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, "
            "CODIGO_CONTA_CONTABIL, TIPO, VALOR) VALUES (1, 12, 'D', %1)" },
        { "ITEM_LANCAMENTO_CONTABIL.ID_FILIAL",
            "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, "
            "CODIGO_CONTA_CONTABIL, TIPO, VALOR, ID_FILIAL) VALUES (1, 12, 'D', 1, %1)" },
        { "SALDO_CONTA.TOTAL_DEBITO",
            "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, DATA, TOTAL_DEBITO) "
            "VALUES (12, '2024-06-05', %1)" },
        { "SALDO_CONTA.TOTAL_CREDITO",
            "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, DATA, TOTAL_CREDITO) "
            "VALUES (12, '2024-06-06', %1)" },
        { "SALDO_CONTA.ID_FILIAL",
            "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, DATA, ID_FILIAL) "
            "VALUES (12, '2024-06-07', %1)" },
        { "CONTA_CONTABIL.ATIVA",
            "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
            "DESCRICAO, ATIVA) VALUES (13, 1, '2', 'Passivo', %1)" },
        { "LANCAMENTO_CONTABIL.ORIGEM",
            "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA, "
            "ORIGEM) VALUES (2, '2024-06-05', 1, %1)" },
    };
    for (const auto &c : columns) {
        SCOPED_TRACE(c.column);
        // The quotes are part of the value, so SQLite receives text literals, the last one being
        // empty text.
        for (const char *text : { "'12,50'", "'abc'", "''" }) {
            SCOPED_TRACE(text);
            EXPECT_TRUE(errorOf(db, QString::fromLatin1(c.insert).arg(QLatin1String(text)))
                            .contains(QStringLiteral("CHECK constraint failed")));
        }
        // Column affinity turns the text '1' into a number before the CHECK is evaluated, so the
        // insert succeeds and the error text is empty.
        EXPECT_EQ(errorOf(db, QString::fromLatin1(c.insert).arg(QStringLiteral("'1'"))), QString());
    }
}

} // namespace

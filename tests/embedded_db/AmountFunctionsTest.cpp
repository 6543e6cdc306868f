/*
 * Checks the SQL functions that add amounts exactly and round the sum to cents. SUM_AMOUNTS turns
 * amounts into a whole number of ten-thousandths, SUM_UNITS adds such numbers, and ROUND_UNITS
 * brings the result back to an amount. The account and date passed along do not change a result;
 * they name the place in the error message when a value is not a number or lies beyond the exact
 * range.
 */
#include "EmbeddedDbFixture.h"

namespace {

using AmountFunctionsTest = EmbeddedDbFixture;

TEST_F(AmountFunctionsTest, SumsAreExactInTenThousandthsAndRoundedOnce)
{
    QSqlDatabase db = open();
    // In ten-thousandths the first case is 1000 + 2000 - 3000, exactly 0, and two half cents are
    // 50 + 50 = 100, one cent.
    const struct {
        const char *name;
        const char *values;
        double rounded;
    } cases[] = {
        { "binary residue of 0.1 + 0.2 - 0.3 is no amount", "(0.1), (0.2), (-0.3)", 0.0 },
        { "two half cents make one cent", "(0.005), (0.005)", 0.01 },
        { "one half cent rounds away from zero", "(-0.005)", -0.01 },
        { "nulls are skipped", "(NULL), (2.5), (NULL)", 2.5 },
        { "whole numbers", "(3), (4)", 7.0 },
        { "large amounts keep their cents", "(69999999999999.99), (-0.98)", 69999999999999.01 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString sql
            = QStringLiteral("WITH V(X) AS (VALUES %1) SELECT ROUND_UNITS(SUM_AMOUNTS(X, 12, '2024-06-05'), "
                             "12, '2024-06-05') FROM V")
                  .arg(QLatin1String(c.values));
        EXPECT_EQ(scalar(db, sql).toDouble(), c.rounded);
    }
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT SUM_AMOUNTS(X, 1, '2024-01-01') FROM (SELECT 1.0 X WHERE 0)"))
                  .toLongLong(),
        0)
        << "an empty set sums to zero";
    // The same two half cents, given already as units.
    EXPECT_EQ(scalar(db,
                  QStringLiteral("WITH V(U) AS (VALUES (50), (50)) SELECT ROUND_UNITS(SUM_UNITS(U, 1, "
                                 "'2024-01-01'), 1, '2024-01-01') FROM V"))
                  .toDouble(),
        0.01);
}

TEST_F(AmountFunctionsTest, TextAndValuesBeyondTheExactRangeAreErrorsNamingTheirPlace)
{
    QSqlDatabase db = open();
    // The limit of 70,000,000,000,000.00 is 700000000000000000 units, so the units case is one
    // past it. In the sum case each 6e13 is within the limit and only their total is not. The
    // integer 9000000000000000000 fits 64 bits but not once multiplied by 10000, so it must be
    // refused before it wraps round.
    const struct {
        const char *name;
        const char *sql;
        const char *message;
    } cases[] = {
        { "text amount", "SELECT SUM_AMOUNTS('12,50', 12, '2024-06-05')",
            "Valor não numérico na conta 12 em 05/06/2024: '12,50'." },
        { "amount of 1e17", "SELECT SUM_AMOUNTS(1e17, 12, '2024-06-05')",
            "Valor fora da faixa exata de ±70.000.000.000.000,00 na conta 12 em 05/06/2024." },
        { "integer amount overflowing 64 bits once in ten-thousandths",
            "SELECT SUM_AMOUNTS(9000000000000000000, 12, '2024-06-05')",
            "Valor fora da faixa exata de ±70.000.000.000.000,00 na conta 12 em 05/06/2024." },
        { "sum beyond the range",
            "WITH V(X) AS (VALUES (6e13), (6e13)) SELECT SUM_AMOUNTS(X, 12, '2024-06-05') FROM V",
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 12 em 05/06/2024." },
        { "units beyond the range", "SELECT ROUND_UNITS(700000000000000001, 3, '2024-01-01')",
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 3 em 01/01/2024." },
        { "the named column of a row", "SELECT NOT_A_NUMBER('T.VALOR', 'ID', 41, 'abc')",
            "T.VALOR não é um número na linha de ID 41: 'abc'." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The message is looked for inside the error text, so words around it do not matter. It is
        // read as UTF-8 because of the ± and the accented letters.
        EXPECT_TRUE(errorOf(db, QString::fromUtf8(c.sql)).contains(QString::fromUtf8(c.message)))
            << errorOf(db, QString::fromUtf8(c.sql)).toStdString();
    }
}

} // namespace

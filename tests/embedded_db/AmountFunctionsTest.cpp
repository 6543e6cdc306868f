#include "EmbeddedDbFixture.h"

namespace {

using AmountFunctionsTest = EmbeddedDbFixture;

TEST_F(AmountFunctionsTest, SumsAreExactInTenThousandthsAndRoundedOnce)
{
    QSqlDatabase db = open();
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
    EXPECT_EQ(scalar(db,
                  QStringLiteral("WITH V(U) AS (VALUES (50), (50)) SELECT ROUND_UNITS(SUM_UNITS(U, 1, "
                                 "'2024-01-01'), 1, '2024-01-01') FROM V"))
                  .toDouble(),
        0.01);
}

TEST_F(AmountFunctionsTest, TextAndValuesBeyondTheExactRangeAreErrorsNamingTheirPlace)
{
    QSqlDatabase db = open();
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
        EXPECT_TRUE(errorOf(db, QString::fromUtf8(c.sql)).contains(QString::fromUtf8(c.message)))
            << errorOf(db, QString::fromUtf8(c.sql)).toStdString();
    }
}

// The movement report sums each account's lines into twelve months at once (SUM_BY_MONTH), rolls
// the accounts' months up the chart (SUM_MONTHS) and rounds each shown column once.
TEST_F(AmountFunctionsTest, TwelveMonthSumsAreExactAndRoundedOnce)
{
    QSqlDatabase db = open();
    const QString lines = QStringLiteral("WITH L(X, K) AS (VALUES (0.005, 0), (0.005, 0), (1.1, 11), (NULL, "
                                         "3), (-0.3, 5), (0.1, 5), (0.2, 5)), "
                                         "M AS (SELECT SUM_BY_MONTH(X, 7, '2024-06-05', K) S FROM L) ");
    const struct {
        const char *name;
        const char *expression;
        double value;
    } cases[] = {
        { "two half cents in one month make a cent", "MONTH_AMOUNT(S, 0)", 0.01 },
        { "the first of the twelve months", "MONTH_AMOUNT(S, 11)", 1.1 },
        { "a month with only a null line", "MONTH_AMOUNT(S, 3)", 0.0 },
        { "binary residue of 0.1 + 0.2 - 0.3 is no amount", "MONTH_AMOUNT(S, 5)", 0.0 },
        { "the total of the unrounded months", "MONTHS_TOTAL(S, 7, '2024-06-01')", 1.11 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scalar(db, lines + QStringLiteral("SELECT %1 FROM M").arg(QLatin1String(c.expression)))
                      .toDouble(),
            c.value);
    }
    const QString rolledUp = lines
        + QStringLiteral(
            "SELECT MONTH_AMOUNT(SUM_MONTHS(S, 1, '2024-06-01'), 0) FROM (SELECT S FROM M UNION ALL "
            "SELECT S FROM M UNION ALL SELECT NULL)");
    EXPECT_EQ(scalar(db, rolledUp).toDouble(), 0.02) << "two accounts' half cents, summed before rounding";
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT MONTH_AMOUNT(NULL, 0)")).isNull());
}

TEST_F(AmountFunctionsTest, TwelveMonthSumsBeyondTheExactRangeNameTheAccountAndTheMonth)
{
    QSqlDatabase db = open();
    const QString big = QStringLiteral("(SELECT SUM_BY_MONTH(6e13, 7, '2024-03-10', 2))");
    const struct {
        const char *name;
        QString sql;
        const char *message;
    } cases[] = {
        { "a month of the roll-up, dated by its month",
            QStringLiteral("SELECT SUM_MONTHS(S, 9, '2024-06-01') FROM (SELECT %1 S UNION ALL SELECT %1)")
                .arg(big),
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 9 em 01/04/2024." },
        { "the total of the twelve months",
            QStringLiteral(
                "WITH L(X, K) AS (VALUES (6e13, 0), (6e13, 1)) SELECT MONTHS_TOTAL(SUM_BY_MONTH(X, 7, "
                "'2024-06-05', K), 9, '2024-06-01') FROM L"),
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 9 em 01/06/2024." },
        { "the lines of one month",
            QStringLiteral(
                "WITH L(X, K) AS (VALUES (6e13, 0), (6e13, 0)) SELECT SUM_BY_MONTH(X, 7, '2024-06-05', K) "
                "FROM L"),
            "Soma de valores fora da faixa exata de ±70.000.000.000.000,00 na conta 7 em 05/06/2024." },
        { "a text amount", QStringLiteral("SELECT SUM_BY_MONTH('12,50', 7, '2024-06-05', 0)"),
            "Valor não numérico na conta 7 em 05/06/2024: '12,50'." },
        { "a line outside the twelve months", QStringLiteral("SELECT SUM_BY_MONTH(1, 7, '2023-05-05', 12)"),
            "Mês fora dos doze do relatório na conta 7 em 05/05/2023: 12." },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString error = errorOf(db, c.sql);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
}

} // namespace

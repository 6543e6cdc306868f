/*
 * Seeds a new SQLite file with demonstration data and questions it through SQL as an accountant
 * would: entries balance, daily totals agree with their lines, the chart of accounts is a proper
 * tree, and the year is closed. The server clock is fixed before each test, because the expected
 * months and dates follow from it. Each test builds its own file through one helper, so no test
 * depends on the rows of another. The clock is process-wide and is put back by the base fixture's
 * teardown.
 */
#include "EmbeddedDatabase.h"
#include "EmbeddedDbFixture.h"
#include "Error.h"

#include <QImage>
#include <QSqlQuery>

namespace {

// Lines summed per day, account and branch (head office as 0), in cents, against SALDO_CONTA;
// counts the rows present on one side only or with different totals.
const char *const totalsMismatch = R"SQL(
WITH LINHAS AS (
    SELECT I.CODIGO_CONTA_CONTABIL CONTA, IFNULL(I.ID_FILIAL, 0) FILIAL, L.DATA DATA,
           SUM(CASE I.TIPO WHEN 'D' THEN CAST(round(I.VALOR * 100) AS INTEGER) ELSE 0 END) DEBITO,
           SUM(CASE I.TIPO WHEN 'C' THEN CAST(round(I.VALOR * 100) AS INTEGER) ELSE 0 END) CREDITO
      FROM LANCAMENTO_CONTABIL L JOIN ITEM_LANCAMENTO_CONTABIL I
        ON I.ID_LANCAMENTO_CONTABIL = L.ID_LANCAMENTO_CONTABIL
     GROUP BY 1, 2, 3),
SALDOS AS (
    SELECT CODIGO_CONTA_CONTABIL CONTA, ID_FILIAL FILIAL, DATA,
           CAST(round(TOTAL_DEBITO * 100) AS INTEGER) DEBITO, CAST(round(TOTAL_CREDITO * 100) AS INTEGER) CREDITO
      FROM SALDO_CONTA)
SELECT (SELECT COUNT(*) FROM (SELECT * FROM LINHAS EXCEPT SELECT * FROM SALDOS))
     + (SELECT COUNT(*) FROM (SELECT * FROM SALDOS EXCEPT SELECT * FROM LINHAS))
)SQL";

// Counts entries whose debits and credits differ. Each value becomes whole cents before it is
// summed, so binary fractions cannot leave a tiny remainder that would pass for a difference.
// Debits add and the other side subtracts: a debit of 100.00 against a credit of 99.99 gives 10000
// - 9999 = 1, and that entry is counted.
const char *const unbalancedEntries = R"SQL(
SELECT COUNT(*) FROM (
    SELECT ID_LANCAMENTO_CONTABIL,
           SUM(CASE TIPO WHEN 'D' THEN CAST(round(VALOR * 100) AS INTEGER)
                         ELSE -CAST(round(VALOR * 100) AS INTEGER) END) DIFERENCA
      FROM ITEM_LANCAMENTO_CONTABIL GROUP BY ID_LANCAMENTO_CONTABIL HAVING DIFERENCA <> 0)
)SQL";

class DemoDataTest : public EmbeddedDbFixture {
protected:
    void SetUp() override
    {
        // Must run before any seeding, since the expected range of months ends at this date.
        mc::EmbeddedDatabase::setServerClock([] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    }

    // Checks the seeded flag on both sides of the call, so a flag that is constantly true or
    // constantly false fails here. The checks are EXPECT because the fatal ASSERT forms cannot be
    // used in a function that returns a value.
    QSqlDatabase seeded(const QString &fileName = QStringLiteral("demo.db"))
    {
        QSqlDatabase db = open(fileName);
        EXPECT_FALSE(mc::EmbeddedDatabase::isSeeded(db));
        mc::EmbeddedDatabase::seedDemoData(db);
        EXPECT_TRUE(mc::EmbeddedDatabase::isSeeded(db));
        return db;
    }
};

TEST_F(DemoDataTest, EveryEntryIsBalancedAndTheDailyTotalsMatchTheLines)
{
    QSqlDatabase db = seeded();
    // Gives the two zero counts below their meaning: an empty ledger would also have no unbalanced
    // entry and no differing total.
    EXPECT_GT(scalar(db, QStringLiteral("SELECT COUNT(*) FROM LANCAMENTO_CONTABIL")).toInt(), 1000);
    EXPECT_EQ(scalar(db, QString::fromUtf8(unbalancedEntries)).toInt(), 0);
    EXPECT_EQ(scalar(db, QString::fromUtf8(totalsMismatch)).toInt(), 0);
}

TEST_F(DemoDataTest, ChartHasFiveLevelsAndOnlyTheLastLevelReceivesPostings)
{
    QSqlDatabase db = seeded();
    const int accounts = scalar(db, QStringLiteral("SELECT COUNT(*) FROM CONTA_CONTABIL")).toInt();
    EXPECT_GE(accounts, 140);
    EXPECT_LE(accounts, 180);
    // The level is the number of dotted parts, so 3.1.01.001.0001 is at level 5.
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT COUNT(DISTINCT NIVEL(CLASSIFICACAO)) FROM CONTA_CONTABIL")).toInt(),
        5);
    EXPECT_EQ(scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM CONTA_CONTABIL C WHERE NIVEL(C.CLASSIFICACAO) > 1 "
                                 "AND NOT EXISTS (SELECT 1 FROM CONTA_CONTABIL P WHERE P.CODIGO_EMPRESA = "
                                 "C.CODIGO_EMPRESA AND C.CLASSIFICACAO LIKE P.CLASSIFICACAO || '.%' "
                                 "AND NIVEL(P.CLASSIFICACAO) = NIVEL(C.CLASSIFICACAO) - 1)"))
                  .toInt(),
        0)
        << "every account below the top has its parent";
    // A posting is wrong if its account is above level 5 or has accounts below it; the two
    // conditions are tested separately, so either one is enough to be counted.
    EXPECT_EQ(
        scalar(db,
            QStringLiteral("SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL I JOIN CONTA_CONTABIL C "
                           "ON C.CODIGO_CONTA_CONTABIL = I.CODIGO_CONTA_CONTABIL "
                           "WHERE NIVEL(C.CLASSIFICACAO) < 5 OR POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 1"))
            .toInt(),
        0);
    EXPECT_GT(scalar(db, QStringLiteral("SELECT COUNT(*) FROM CONTA_CONTABIL WHERE ATIVA = 0")).toInt(), 0);
    EXPECT_EQ(
        scalar(db, QStringLiteral("SELECT DESCRICAO FROM CONTA_CONTABIL WHERE CLASSIFICACAO = '1.1.01.002'"))
            .toString(),
        QStringLiteral("Bancos Conta Movimento"));
}

TEST_F(DemoDataTest, FifteenMonthsEndInTheServersCurrentMonthOverHeadOfficeAndBranches)
{
    QSqlDatabase db = seeded();
    // January 2023 to March 2024 is 12 + 3 = 15 months, the last of them being the month of the
    // fixed clock.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT MIN(DATA) FROM LANCAMENTO_CONTABIL")).toString(),
        QStringLiteral("2023-01-01"));
    const QString last = scalar(db, QStringLiteral("SELECT MAX(DATA) FROM LANCAMENTO_CONTABIL")).toString();
    EXPECT_TRUE(last.startsWith(QStringLiteral("2024-03"))) << last.toStdString();
    // Dates are stored as year-month-day text, so comparing the strings also compares the dates.
    // Nothing may be dated after the fixed day.
    EXPECT_LE(last, QStringLiteral("2024-03-15"));
    // The first seven characters are year and month. With the first and last months already fixed
    // above, 15 distinct values mean that no month in between is without entries.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT COUNT(DISTINCT substr(DATA, 1, 7)) FROM LANCAMENTO_CONTABIL"))
                  .toInt(),
        15);
    // Lines of the head office have a null branch and appear as 0. The list covers the lines of
    // all companies, and the inner ORDER BY gives the text a stable order to compare.
    EXPECT_EQ(scalar(db,
                  QStringLiteral("SELECT GROUP_CONCAT(F, ',') FROM (SELECT DISTINCT IFNULL(ID_FILIAL, 0) F "
                                 "FROM ITEM_LANCAMENTO_CONTABIL ORDER BY 1)"))
                  .toString(),
        QStringLiteral("0,1,2,3,5,6"));
    EXPECT_GT(scalar(db, QStringLiteral("SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE CODIGO_EMPRESA = 2"))
                  .toInt(),
        0);
}

TEST_F(DemoDataTest, YearEndClosingZeroesTheResultAccountsOfEveryBranch)
{
    QSqlDatabase db = seeded();
    EXPECT_GT(scalar(db,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE ORIGEM = 9 AND DATA = '2023-12-31'"))
                  .toInt(),
        0);
    // The closing belongs to the last day of 2023 alone; the months of 2024 are still an open
    // year.
    EXPECT_EQ(scalar(db,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE ORIGEM = 9 AND DATA <> '2023-12-31'"))
                  .toInt(),
        0);
    // Adds up everything to the end of 2023, the closing entries of that day included, for the
    // accounts under 3 and 4. Grouping by branch as well as account matters: 50.00 left over in
    // one branch and -50.00 in another would cancel out in a total per account.
    EXPECT_EQ(scalar(db,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM (SELECT S.ID_FILIAL, SUM(CAST(round((S.TOTAL_DEBITO - "
                      "S.TOTAL_CREDITO) * 100) AS INTEGER)) SALDO FROM SALDO_CONTA S JOIN CONTA_CONTABIL C "
                      "ON C.CODIGO_CONTA_CONTABIL = S.CODIGO_CONTA_CONTABIL WHERE S.DATA <= '2023-12-31' "
                      "AND (C.CLASSIFICACAO LIKE '3.%' OR C.CLASSIFICACAO LIKE '4.%') "
                      "GROUP BY S.ID_FILIAL, C.CODIGO_CONTA_CONTABIL HAVING SALDO <> 0)"))
                  .toInt(),
        0);
    // The same result seen through the SQL function: the balance brought into 1 January 2024
    // already contains the closing of the day before.
    EXPECT_EQ(scalar(db,
                  QStringLiteral(
                      "SELECT SALDO_ANTERIOR(C.CODIGO_CONTA_CONTABIL, '2024-01-01', 1, NULL, NULL, NULL) "
                      "FROM CONTA_CONTABIL C WHERE C.CLASSIFICACAO = '3.1.01.001.0001'"))
                  .toDouble(),
        0.0);
}

TEST_F(DemoDataTest, CompaniesBranchesAndPermissionsCoverEveryKind)
{
    QSqlDatabase db = seeded();
    EXPECT_EQ(scalar(db,
                  QStringLiteral(
                      "SELECT COUNT(*) FROM FILIAL WHERE CODIGO_EMPRESA = 1 AND PADRAO = 1 AND ATIVO = 1 "
                      "AND COLIGADA = 0"))
                  .toInt(),
        3);
    EXPECT_GT(scalar(db, QStringLiteral("SELECT COUNT(*) FROM FILIAL WHERE CODIGO_EMPRESA = 1 AND ATIVO = 0"))
                  .toInt(),
        0);
    // This query and the next need a branch that points to another company both with COLIGADA set
    // and without it, so the two facts have to vary independently in the data.
    EXPECT_GT(
        scalar(db,
            QStringLiteral("SELECT COUNT(*) FROM FILIAL WHERE COLIGADA = 1 AND CODIGO_EMPRESA_FILIAL <> "
                           "CODIGO_EMPRESA"))
            .toInt(),
        0);
    EXPECT_GT(
        scalar(db,
            QStringLiteral("SELECT COUNT(*) FROM FILIAL WHERE COLIGADA = 0 AND CODIGO_EMPRESA_FILIAL <> "
                           "CODIGO_EMPRESA"))
            .toInt(),
        0);
    // Exactly one company is left out of the permitted ones, which gives the data a case of
    // refused access.
    EXPECT_EQ(scalar(db,
                  QStringLiteral("SELECT COUNT(*) FROM EMPRESA WHERE CODIGO_EMPRESA NOT IN "
                                 "(SELECT CODIGO_EMPRESA FROM EMPRESAS_PERMITIDAS)"))
                  .toInt(),
        1);

    const QByteArray logo
        = scalar(db, QStringLiteral("SELECT LOGOTIPO FROM EMPRESA WHERE CODIGO_EMPRESA = 1")).toByteArray();
    // Decoding the bytes shows that the column holds a readable picture and not merely some
    // content.
    QImage picture;
    EXPECT_TRUE(picture.loadFromData(logo, "PNG"));
    EXPECT_FALSE(picture.isNull());
}

TEST_F(DemoDataTest, OneClosingReleaseIsPending)
{
    QSqlDatabase db = seeded();
    // The function answers with text in day/month/year order, here 10 February 2024, while its
    // argument and the table columns use year-month-day.
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT VERIFICA_LIBERACAO(1, '2023-12-01')")).toString(),
        QStringLiteral("10/02/2024"));
}

TEST_F(DemoDataTest, SameServerDateGivesTheSameDataAndSeedingTwiceIsRefused)
{
    QSqlDatabase first = seeded(QStringLiteral("a.db"));
    QSqlDatabase second = seeded(QStringLiteral("b.db"));
    // Condenses all lines into row count, total cents and a sum weighted by branch. The weight
    // notices lines that change places: items 10 and 11 in branches 1 and 2 give 10 + 22 = 32, but
    // 20 + 11 = 31 when swapped. A null branch counts as 7, because a null product would be
    // skipped by SUM.
    const QString fingerprint
        = QStringLiteral("SELECT COUNT(*) || ':' || SUM(CAST(round(VALOR * 100) AS INTEGER)) || ':' "
                         "|| SUM(ID_ITEM * IFNULL(ID_FILIAL, 7)) FROM ITEM_LANCAMENTO_CONTABIL");
    EXPECT_EQ(scalar(first, fingerprint).toString(), scalar(second, fingerprint).toString());
    // The first database already holds its data, so a second seeding must throw instead of adding
    // to it.
    EXPECT_THROW(mc::EmbeddedDatabase::seedDemoData(first), mc::Error);
}

} // namespace

/*
 * Checks the accounting functions that can be called from SQL: the depth and children of an
 * account, the balance before a date, the same balance for twelve months at once, and the pending
 * releases. A test opens a connection through the fixture, writes the rows it needs, and reads one
 * value back with scalar or the message of a failure with errorOf. The balance tests share the
 * rows of writeTotals, so a change to one of them moves the expected numbers of several tests.
 * Branches are passed to the balance functions as ID_FILIAL + 1, the head office 0 becoming 1.
 */
#include "EmbeddedDbFixture.h"

#include <QSqlQuery>
#include <cstring>
#include <vector>

namespace {

class AccountingFunctionsTest : public EmbeddedDbFixture {
protected:
    // Company 1 with a small chart, company 2 with a chart whose classifications repeat company 1's.
    static void writeChart(QSqlDatabase &db)
    {
        exec(db,
            QStringLiteral(
                "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Um'), (2, 'Dois')"));
        // Accounts 13 and 14 begin with the characters 1.1 without lying below it: 1.10 goes on
        // with a digit and 1.1-X with a hyphen, which sorts just before the dot. Account 20
        // repeats the 1.1 of company 1, but nothing lies below it in company 2.
        exec(db,
            QStringLiteral(
                "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
                "DESCRICAO) VALUES "
                "(10, 1, '1', 'Ativo'), (11, 1, '1.1', 'Circulante'), (12, 1, '1.1.01', 'Caixa'), "
                "(13, 1, '1.10', 'Outros'), (14, 1, '1.1-X', 'Irmã com hífen'), "
                "(20, 2, '1.1', 'Circulante'), (21, 2, '2', 'Passivo')"));
    }

    // Account 12 at the head office nets 99.90, -0.10 and 24.50 on its three days, so its balance
    // runs 99.90, 99.80, 124.30. In branch 3 the 31st of January is stored twice, once with a
    // time, giving 0.30 together, and the next day takes it back to zero. Account 13 has only a
    // credit of 7.
    static void writeTotals(QSqlDatabase &db)
    {
        writeChart(db);
        exec(db,
            QStringLiteral("INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
                           "TOTAL_CREDITO) VALUES "
                           "(12, 0, '2024-01-10', 100.10, 0.20), "
                           "(12, 0, '2024-02-01', 0.10, 0.20), "
                           "(12, 0, '2024-03-15', 50, 25.5), "
                           "(12, 3, '2024-01-31', 0.1, 0), "
                           "(12, 3, '2024-01-31 00:00:00', 0.2, 0), "
                           "(12, 3, '2024-02-01', 0, 0.3), "
                           "(13, 0, '2024-01-05', 0, 7)"));
    }

    static double saldo(QSqlDatabase &db, int account, const QString &date, int branchPlusOne)
    {
        return scalar(db, QStringLiteral("SELECT SALDO_ANTERIOR(?, ?, ?, NULL, NULL, NULL)"),
            { account, date, branchPlusOne })
            .toDouble();
    }
};

struct LevelCase {
    const char *classification;
    int level;
};

// The level is the number of parts between the dots, whatever their length: 1.1.01.001.0001 has
// five.
TEST_F(AccountingFunctionsTest, NivelCountsTheClassificationsParts)
{
    QSqlDatabase db = open();
    const LevelCase cases[]
        = { { "1", 1 }, { "1.1", 2 }, { "1.1.01", 3 }, { "1.1.01.001", 4 }, { "1.1.01.001.0001", 5 } };
    for (const LevelCase &c : cases) {
        SCOPED_TRACE(c.classification);
        EXPECT_EQ(
            scalar(db, QStringLiteral("SELECT NIVEL(?)"), { QString::fromLatin1(c.classification) }).toInt(),
            c.level);
    }
    // Asked with isNull because toInt would show a NULL as 0.
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT NIVEL(NULL)")).isNull());
}

// The answer is 1 when the same company has a classification that begins with the account's own
// plus a dot, otherwise 0. For account 11 the prefix is "1.1.", which 1.1.01 meets and 1.10 and
// 1.1-X do not.
TEST_F(AccountingFunctionsTest, PossuiFilhosLooksOnlyBelowTheDottedPrefixOfTheSameCompany)
{
    QSqlDatabase db = open();
    writeChart(db);
    struct Case {
        const char *name;
        int account;
        int expected;
    };
    const Case cases[] = {
        { "top level with children", 10, 1 },
        { "1.1 has 1.1.01, not fooled by 1.10 or 1.1-X", 11, 1 },
        { "leaf", 12, 0 },
        { "1.10 is no child of 1.1 and has none", 13, 0 },
        { "same classification in company 2 has no children there", 20, 0 },
        { "unknown account", 999, 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scalar(db, QStringLiteral("SELECT POSSUI_FILHOS(?)"), { c.account }).toInt(), c.expected);
    }
    // An unknown account has no children and gives 0, but a NULL account gives NULL.
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT POSSUI_FILHOS(NULL)")).isNull());
}

TEST_F(AccountingFunctionsTest, PossuiFilhosSeesAnAccountAddedAfterTheFirstCall)
{
    QSqlDatabase db = open();
    writeChart(db);
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT POSSUI_FILHOS(12)")).toInt(), 0);
    exec(db,
        QStringLiteral("INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, "
                       "DESCRICAO) VALUES (15, 1, '1.1.01.001', 'Caixa Geral')"));
    EXPECT_EQ(scalar(db, QStringLiteral("SELECT POSSUI_FILHOS(12)")).toInt(), 1);
}

TEST_F(AccountingFunctionsTest, SaldoAnteriorSumsDaysStrictlyBeforeTheDateForOneBranch)
{
    QSqlDatabase db = open();
    writeTotals(db);
    struct Case {
        const char *name;
        int account;
        const char *date;
        int branchPlusOne;
        double expected;
    };
    // The date is an open upper bound: with 2024-02-01 only the 99.90 of January counts, and one
    // day later the -0.10 of the 1st comes in and gives 99.80. A time in the argument changes
    // nothing, so 23:59:59 on the 1st still leaves that day out. The argument 3 means branch 2,
    // which has no totals.
    const Case cases[] = {
        { "before any total", 12, "2024-01-10", 1, 0.0 },
        { "day itself excluded", 12, "2024-02-01", 1, 99.90 },
        { "two days", 12, "2024-02-02", 1, 99.80 },
        { "all head-office days", 12, "2025-01-01", 1, 124.30 },
        { "date-time argument uses its date", 12, "2024-02-01 23:59:59", 1, 99.90 },
        { "Qt date-time argument", 12, "2024-03-16T00:00:00.000", 1, 124.30 },
        { "branch 3 is argument 4; same day twice summed", 12, "2024-02-01", 4, 0.30 },
        { "branch 3 debits and credits cancel to exactly zero", 12, "2024-02-02", 4, 0.0 },
        { "branch without totals", 12, "2025-01-01", 3, 0.0 },
        { "credit balance is negative", 13, "2024-02-01", 1, -7.0 },
        { "unknown account", 999, "2024-02-01", 1, 0.0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const double actual = saldo(db, c.account, QString::fromLatin1(c.date), c.branchPlusOne);
        // Compared for equality on purpose: 0.1 + 0.2 added as doubles gives slightly more than
        // 0.3 and would fail here.
        EXPECT_EQ(actual, c.expected) << "exact to the cent, without binary residue";
    }
}

// A missing account or date gives NULL, while a date that cannot be read stops the query with a
// message naming the function, so a bad date cannot pass for a zero balance.
TEST_F(AccountingFunctionsTest, SaldoAnteriorIsNullForNullArgumentsAndAnErrorForABadDate)
{
    QSqlDatabase db = open();
    writeTotals(db);
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT SALDO_ANTERIOR(NULL, '2024-01-01', 1, NULL, NULL, NULL)"))
                    .isNull());
    EXPECT_TRUE(scalar(db, QStringLiteral("SELECT SALDO_ANTERIOR(12, NULL, 1, NULL, NULL, NULL)")).isNull());
    EXPECT_TRUE(errorOf(db, QStringLiteral("SELECT SALDO_ANTERIOR(12, '31/02/2024', 1, NULL, NULL, NULL)"))
                    .contains(QStringLiteral("SALDO_ANTERIOR: data inválida")));
}

TEST_F(AccountingFunctionsTest, SaldoAnteriorSeesWritesOfTheSameConnection)
{
    QSqlDatabase db = open();
    writeTotals(db);
    // The first call comes before any change, so that a value kept from it would show in the
    // checks that follow.
    EXPECT_EQ(saldo(db, 12, QStringLiteral("2024-01-11"), 1), 99.90);

    // The values go by the order of the table's columns: account, branch, date, debit, credit. The
    // new day adds 0.05 to the 99.90.
    exec(db, QStringLiteral("INSERT INTO SALDO_CONTA VALUES (12, 0, '2024-01-01', 0.05, 0)"));
    EXPECT_EQ(saldo(db, 12, QStringLiteral("2024-01-11"), 1), 99.95);

    exec(db, QStringLiteral("BEGIN"));
    exec(db,
        QStringLiteral("UPDATE SALDO_CONTA SET TOTAL_DEBITO = 1000 WHERE CODIGO_CONTA_CONTABIL = 12 "
                       "AND DATA = '2024-01-10'"));
    // 1000 less the credit of 0.20, plus the 0.05 of the 1st of January, gives 999.85.
    EXPECT_EQ(saldo(db, 12, QStringLiteral("2024-01-11"), 1), 999.85)
        << "uncommitted write of this connection";
    exec(db, QStringLiteral("ROLLBACK"));
    // The rollback must be noticed as well as the write: a balance kept from inside the
    // transaction would still be 999.85.
    EXPECT_EQ(saldo(db, 12, QStringLiteral("2024-01-11"), 1), 99.95) << "after the rollback";
}

// Two days of 0.005 make 0.01 when summed first; rounding each day to a cent would give 0.02. The
// 1e17 of the 10th of March is too large to be held exactly, and it spoils only those balances of
// account 12 at the head office that include that day.
TEST_F(AccountingFunctionsTest, SaldoAnteriorSumsBeforeRoundingAndRefusesOnlyBalancesPastABadDay)
{
    QSqlDatabase db = open();
    writeChart(db);
    exec(db,
        QStringLiteral("INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
                       "TOTAL_CREDITO) VALUES "
                       "(12, 0, '2024-01-10', 0.005, 0), (12, 0, '2024-01-11', 0.005, 0), "
                       "(12, 0, '2024-03-10', 1e17, 0), (12, 0, '2024-04-10', 5, 0), "
                       "(13, 0, '2024-01-05', 0, 7)"));
    EXPECT_EQ(saldo(db, 12, QStringLiteral("2024-02-01"), 1), 0.01) << "two half cents, rounded once";
    EXPECT_EQ(saldo(db, 12, QStringLiteral("2024-03-10"), 1), 0.01) << "the bad day itself is not counted";
    EXPECT_EQ(saldo(db, 13, QStringLiteral("2025-01-01"), 1), -7.0) << "other accounts are unaffected";
    // The first date is the earliest whose balance includes the bad day, the second lies well past
    // it and past a good day.
    for (const char *date : { "2024-03-11", "2024-05-01" }) {
        SCOPED_TRACE(date);
        const QString error = errorOf(db,
            QStringLiteral("SELECT SALDO_ANTERIOR(12, '%1', 1, NULL, NULL, NULL)").arg(QLatin1String(date)));
        EXPECT_TRUE(error.contains(QStringLiteral("SALDO_CONTA.TOTAL_DEBITO fora da faixa exata")))
            << error.toStdString();
        // The message names the day of the bad total, written day first, and not the date that was
        // asked for.
        EXPECT_TRUE(error.contains(QStringLiteral("conta 12, filial 0, data 10/03/2024")))
            << error.toStdString();
    }
}

// Two connections are open on the same database. The reader has already asked for the balance when
// the writer deletes the only total before the 11th of January, so the second answer must come
// from the changed table.
TEST_F(AccountingFunctionsTest, SaldoAnteriorSeesWritesOfAnotherConnection)
{
    QSqlDatabase reader = open();
    writeTotals(reader);
    EXPECT_EQ(saldo(reader, 12, QStringLiteral("2024-01-11"), 1), 99.90);

    QSqlDatabase writer = open();
    exec(writer, QStringLiteral("DELETE FROM SALDO_CONTA WHERE DATA = '2024-01-10'"));
    EXPECT_EQ(saldo(reader, 12, QStringLiteral("2024-01-11"), 1), 0.0);
}

TEST_F(AccountingFunctionsTest, SaldoAnteriorInsideAReportQuerySumsOverBranches)
{
    QSqlDatabase db = open();
    writeTotals(db);
    exec(db,
        QStringLiteral("INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL) "
                       "VALUES (3, 1, 1, 3)"));
    // The list with key 1 selects the branches of the report: the head office 0 and branch 3.
    exec(db, QStringLiteral("INSERT INTO CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 0), (1, 3)"));
    // The test adds a FILIAL row only for branch 3, so the first part sums the branches found
    // there, 0.30, and the second adds the head office through DUAL when 0 is in the list, 99.90.
    // NVL keeps the total from becoming NULL when no branch matches.
    const QVariant total = scalar(db,
        QStringLiteral(
            "SELECT NVL(SUM((SELECT SUM(SALDO_ANTERIOR(12, '2024-02-01', I.ID_FILIAL + 1, NULL, NULL, NULL)) "
            "FROM FILIAL I WHERE ID_FILIAL IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 1))), 0) "
            "+ (SELECT SALDO_ANTERIOR(12, '2024-02-01', 1, NULL, NULL, NULL) FROM DUAL "
            "WHERE 0 IN (SELECT NUMERO FROM CLAUSULA_IN WHERE CHAVE = 1))"));
    // The query itself adds doubles, so the comparison allows the last bits to differ, unlike the
    // exact ones above.
    EXPECT_DOUBLE_EQ(total.toDouble(), 99.90 + 0.30);
}

// BALANCES_BY_MONTH gives at once what SALDO_ANTERIOR_UNITS gives month by month: the balance
// before ADD_MONTHS(base, -k), summed over the branches given (a branch given twice counts twice).
TEST_F(AccountingFunctionsTest, BalancesByMonthAreTheBalancesBeforeEachOfTheTwelveMonths)
{
    QSqlDatabase db = open();
    writeTotals(db);
    struct Case {
        const char *name;
        int account;
        const char *base;
        std::vector<int> branchesPlusOne;
    };
    // Amounts here are whole ten-thousandths. For the first case k = 0 is the balance before the
    // 1st of March, 99.80 or 998000, k = 1 gives 999000, and from k = 2 on it is 0. For account 13
    // even k = 11 reaches back only to 2024-02-01, after its one total, so all twelve are -70000.
    const Case cases[] = {
        { "head office, first of the month", 12, "2024-03-01", { 1 } },
        { "two branches, a base that is the last day of its month", 12, "2024-02-29", { 1, 4 } },
        { "the same branch twice", 12, "2024-04-01", { 4, 4 } },
        { "a base a year after every total", 13, "2025-01-01", { 1 } },
        { "no branch", 12, "2024-03-01", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList arguments;
        for (int branch : c.branchesPlusOne)
            arguments << QStringLiteral("(%1)").arg(branch);
        // VALUES needs at least one row, so no branch is written as a query without rows. The
        // aggregate still answers with one blob, of twelve zeros.
        const QString branches = arguments.isEmpty()
            ? QStringLiteral("SELECT 1 WHERE 0")
            : QStringLiteral("VALUES ") + arguments.join(QLatin1Char(','));
        const QByteArray blob = scalar(db,
            QStringLiteral("WITH B(ARG) AS (%1) SELECT BALANCES_BY_MONTH(?, ?, ARG) FROM B").arg(branches),
            { c.account, QString::fromLatin1(c.base) })
                                    .toByteArray();
        // Twelve integers of eight bytes make 96. The test stops on another size, because the
        // copies below would read past the end of a shorter blob.
        ASSERT_EQ(blob.size(), int(12 * sizeof(std::int64_t)));
        for (int k = 0; k < 12; ++k) {
            std::int64_t got = 0;
            // Copied and not cast, since the bytes of the blob need not be aligned for a 64-bit
            // integer. Month k lies at byte 8 * k, in the byte order of the machine.
            std::memcpy(&got, blob.constData() + k * sizeof got, sizeof got);
            std::int64_t expected = 0;
            for (int branch : c.branchesPlusOne)
                expected += scalar(db, QStringLiteral("SELECT SALDO_ANTERIOR_UNITS(?, ADD_MONTHS(?, -?), ?)"),
                    { c.account, QString::fromLatin1(c.base), k, branch })
                                .toLongLong();
            EXPECT_EQ(got, expected) << "month k = " << k;
        }
    }
}

TEST_F(AccountingFunctionsTest, VerificaLiberacaoListsPendingReleasesFromTheDateOn)
{
    QSqlDatabase db = open();
    writeChart(db);
    // The rows cover what must be left out: a date before the bound, a release already reprocessed
    // and one of another company.
    exec(db,
        QStringLiteral("INSERT INTO LIBERACAO_FECHAMENTO (CODIGO_EMPRESA, DATA, REPROCESSADO) VALUES "
                       "(1, '2024-02-28', 0), (1, '2024-03-05', 0), (1, '2024-03-01', 1), "
                       "(1, '2024-04-10', 0), (2, '2024-03-07', 0)"));
    struct Case {
        const char *name;
        int company;
        const char *from;
        QVariant expected;
    };
    const Case cases[] = {
        { "pending from the date on, reprocessed left out", 1, "2024-03-01",
            QStringLiteral("05/03/2024, 10/04/2024") },
        { "the date itself counts", 1, "2024-04-10", QStringLiteral("10/04/2024") },
        { "date-time bound by Qt", 1, "2024-04-10T00:00:00.000", QStringLiteral("10/04/2024") },
        { "other company", 2, "2024-01-01", QStringLiteral("07/03/2024") },
        { "none", 1, "2024-05-01", QVariant() },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant actual = scalar(db, QStringLiteral("SELECT VERIFICA_LIBERACAO(?, ?) datas FROM DUAL"),
            { c.company, QString::fromLatin1(c.from) });
        // Compared apart from the text, because a NULL and an empty string both read as an empty
        // string.
        EXPECT_EQ(actual.isNull(), c.expected.isNull());
        EXPECT_EQ(actual.toString(), c.expected.toString());
    }
}

} // namespace

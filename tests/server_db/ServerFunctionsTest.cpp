// The server's built-ins and packages give the production database's answers whatever the
// server's locale: each function against a table of named cases, on a fresh database.

#include "ServerDatabase.h"
#include "TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace mc::test {

namespace {

// The expression is placed after SELECT as it stands, so a subquery has to come in brackets. The
// result is compared as text, which lets a case expect a plain 1 without knowing which number type
// the server returns.
struct FunctionCase {
    const char *name;
    const char *expression;
    QVariant expected; // null: the expression is null
};

// Gives each test its own database with a small chart of accounts for two companies, a few totals
// and some release dates. The expected values in the tests are worked out from these rows.
class ServerFunctions : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without a PostgreSQL server the test is skipped before its body runs, and m_db stays
        // null.
        if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
            GTEST_SKIP() << *reason;
        m_db = std::make_unique<TestDatabase>(Backend::Postgresql);
        // The rows are chosen as near misses: both companies have a classification '1', '1.10'
        // begins with '1.1' without being under it, account 11 has totals under both 0 and 3, and
        // the release dates are out of order with one flagged 1.
        m_db->exec(QStringLiteral(
            "INSERT INTO korva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'A'), (2, 'B');"
            "INSERT INTO korva_fis.conta_contabil (codigo_conta_contabil, codigo_empresa, classificacao, "
            "conta, descricao) "
            "VALUES (10, 1, '1', 1, 'Ativo'), (11, 1, '1.1', 11, 'Caixa'), (12, 1, '1.10', 12, 'Outros'), "
            "(20, 2, '1', 1, 'Ativo'), (21, 1, '2', 2, 'Passivo');"
            "INSERT INTO korva_fis.saldo_conta VALUES (11, 0, '2024-01-10', 100.10, 0.05), (11, 0, "
            "'2024-02-01', 0, 50), "
            "(11, 3, '2024-01-15', 7, 0);"
            "INSERT INTO korva_fis.liberacao_fechamento VALUES (1, '2024-03-31', 0), (1, '2024-01-31', 0), "
            "(1, '2024-02-29', 1), (1, '2023-12-31', 0)"));
    }

    QVariant evaluate(const char *expression)
    {
        QSqlQuery query(m_db->connection());
        // A failing statement and one without rows are both reported here with the expression. The
        // failure does not stop the test, so the remaining cases still run. The empty value
        // returned reads as null, but a case that expects null fails all the same.
        if (!query.exec(QStringLiteral("SELECT ") + QLatin1String(expression)) || !query.next()) {
            ADD_FAILURE() << query.lastError().text().toStdString() << "\n" << expression;
            return QVariant();
        }
        return query.value(0);
    }

    std::unique_ptr<TestDatabase> m_db;
};

TEST_F(ServerFunctions, GiveTheProductionAnswers)
{
    // Balances of account 11: before 1 February only 10 January counts, 100.10 - 0.05 = 100.05,
    // and before 1 March the 50 of February is taken off too, leaving 50.05. Branch 1 reads the
    // totals stored under 0 and branch 4 the 7.00 stored under 3. For company 1 from 1 January
    // 2024, the released days are those with flag 0, in order of date: 31 January and 31 March,
    // without the flagged 29 February and the earlier 31 December.
    const std::vector<FunctionCase> cases = {
        { "ToChar09Positive", "to_char_09(5)", QStringLiteral(" 05") },
        { "ToChar09Negative", "to_char_09(-7)", QStringLiteral("-07") },
        { "ToChar09RoundsHalfAway", "to_char_09(2.5)", QStringLiteral(" 03") },
        { "ToChar09TooWide", "to_char_09(100)", QStringLiteral("###") },
        { "ToChar09Null", "to_char_09(NULL)", QVariant() },
        { "MonthPaddedToLongest", "to_char_month_pt(DATE '2024-03-01')", QStringLiteral("Março    ") },
        { "LongestMonthUnpadded", "to_char_month_pt(DATE '2024-02-01')", QStringLiteral("Fevereiro") },
        { "InitcapKeepsAccentedMonth", "initcap(to_char_month_pt(DATE '2024-03-01'))",
            QStringLiteral("Março    ") },
        { "MonthAbbreviation", "to_char_mon_pt(DATE '2024-12-15')", QStringLiteral("DEZ") },
        { "AddMonthsKeepsDay", "CAST(add_months(DATE '2024-03-15', -1) AS TEXT)",
            QStringLiteral("2024-02-15") },
        { "AddMonthsClampsDay", "CAST(add_months(DATE '2024-03-30', -1) AS TEXT)",
            QStringLiteral("2024-02-29") },
        { "AddMonthsLastDayStaysLast", "CAST(add_months(DATE '2024-02-29', 1) AS TEXT)",
            QStringLiteral("2024-03-31") },
        { "LastDay", "CAST(last_day(DATE '2023-02-10') AS TEXT)", QStringLiteral("2023-02-28") },
        { "RpadZeroConcatenates", "rpad(' ', 0) || 'x'", QStringLiteral("x") },
        { "NivelOfRoot", "pkg_conta_contabil.nivel('1')", 1 },
        { "NivelOfThirdLevel", "pkg_conta_contabil.nivel('1.1.01')", 3 },
        { "HasChildrenInOwnCompanyOnly", "pkg_conta_contabil.possui_filhos(10)", 1 },
        { "PrefixWithoutDotIsNoChild", "pkg_conta_contabil.possui_filhos(11)", 0 },
        { "OtherCompanyChartIgnored", "pkg_conta_contabil.possui_filhos(20)", 0 },
        { "UnknownAccountHasNoChildren", "pkg_conta_contabil.possui_filhos(999)", 0 },
        { "BalanceBeforeIsStrict",
            "CAST(pkg_conta_contabil.saldo_anterior(11, DATE '2024-02-01', 1, NULL, NULL, NULL) AS TEXT)",
            QStringLiteral("100.05") },
        { "BalanceOfLaterDate",
            "CAST(pkg_conta_contabil.saldo_anterior(11, DATE '2024-03-01', 1, NULL, NULL, NULL) AS TEXT)",
            QStringLiteral("50.05") },
        { "BalanceOfABranch",
            "CAST(pkg_conta_contabil.saldo_anterior(11, DATE '2024-03-01', 4, NULL, NULL, NULL) AS TEXT)",
            QStringLiteral("7.00") },
        { "BalanceWithoutTotals",
            "CAST(pkg_conta_contabil.saldo_anterior(12, DATE '2024-03-01', 1, NULL, NULL, NULL) AS TEXT)",
            QStringLiteral("0") },
        { "BalanceOfNullBranch",
            "pkg_conta_contabil.saldo_anterior(11, DATE '2024-03-01', NULL, NULL, NULL, NULL)", QVariant() },
        { "ReleasedDaysFromADate", "pkg_contabilizacao.verifica_liberacao(1, DATE '2024-01-01')",
            QStringLiteral("31/01/2024, 31/03/2024") },
        { "NoReleasedDays", "pkg_contabilizacao.verifica_liberacao(2, DATE '2024-01-01')", QVariant() },
        { "TranslatedDuplicate",
            "pkg_erro.mensagem_erro('ERROR:  duplicate key value violates unique constraint')",
            QStringLiteral(
                "Registro duplicado: já existe um registro com os mesmos dados de identificação.") },
        { "UnknownErrorKept", "pkg_erro.mensagem_erro('algo diferente')", QStringLiteral("algo diferente") },
        { "DualHasOneRow", "(SELECT COUNT(*) FROM dual)", 1 },
    };
    for (const FunctionCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant actual = evaluate(c.expression);
        // Null has a check of its own, because as text it would look like an empty string.
        if (c.expected.isNull()) {
            EXPECT_TRUE(actual.isNull()) << actual.toString().toStdString();
            continue;
        }
        EXPECT_FALSE(actual.isNull());
        EXPECT_EQ(actual.toString().toStdString(), c.expected.toString().toStdString());
    }
}

TEST_F(ServerFunctions, CurrentCompanyBelongsToTheSession)
{
    // A second connection to the same database, while evaluate() and exec() go on using the first.
    QSqlDatabase other = m_db->openSession(QStringLiteral("mc_outra"));
    {
        // The block ends the query on the second session before its connection is removed below.
        m_db->exec(QStringLiteral("SELECT pkg_korva.set_empresa(7)"));
        QSqlQuery otherCompany(other);
        ASSERT_TRUE(
            otherCompany.exec(QStringLiteral("SELECT pkg_korva.get_empresa()")) && otherCompany.next());
        EXPECT_TRUE(otherCompany.value(0).isNull());
        // Read back on the first session, to show that the value was set there and is not just
        // unseen by the other.
        EXPECT_EQ(evaluate("pkg_korva.get_empresa()").toLongLong(), 7);
        m_db->exec(QStringLiteral("SELECT pkg_korva.set_empresa(NULL)"));
        EXPECT_TRUE(evaluate("pkg_korva.get_empresa()").isNull());
    }
    // removeDatabase expects no handle to the connection to be in use, so this one is emptied
    // first.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("mc_outra"));
}

TEST_F(ServerFunctions, InstallingAgainKeepsTheData)
{
    QSqlDatabase db = m_db->connection();
    // Runs on the database that already holds the rows of SetUp. The five accounts counted below
    // are those rows, so an installation that created the tables afresh would lose them.
    ServerDatabase::install(db);
    EXPECT_EQ(evaluate("(SELECT COUNT(*) FROM korva_fis.conta_contabil)").toInt(), 5);
    EXPECT_TRUE(ServerDatabase::isSeeded(db));
}

} // namespace

} // namespace mc::test

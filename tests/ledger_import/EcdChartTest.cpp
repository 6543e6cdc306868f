/*
 * Checks how a chart of accounts is built from I050 records: which classification each account
 * gets and which message a broken chart gives. The tests describe accounts in a short notation
 * that chartOf turns into real records, adds in order and finishes, so parsing and chart building
 * are exercised together. One test covers codes usable as they stand, one covers codes that need a
 * generated classification, and one covers charts that must be refused.
 */
#include "EcdChart.h"
#include "EcdRecord.h"
#include "LedgerFileError.h"

#include <gtest/gtest.h>

namespace mc {

namespace {

// Accounts as "code;parent;S|A;level;name".
EcdChart chartOf(const std::vector<QByteArray> &accounts)
{
    EcdChart chart;
    qint64 line = 0;
    for (const QByteArray &account : accounts) {
        const QList<QByteArray> parts = account.split(';');
        // The short form puts the code first but the record has it after kind and level:
        // "1.1;1;S;2;Circulante" becomes "|I050|01012020|01|S|2|1.1|1|Circulante|".
        const QByteArray text = "|I050|01012020|01|" + parts[2] + '|' + parts[3] + '|' + parts[0] + '|'
            + parts[1] + '|' + parts[4] + '|';
        EcdRecord record;
        // Counting starts at 1, so an account's position in the list is the line number that the
        // error messages below quote.
        EXPECT_TRUE(record.parse(text, ++line));
        chart.add(record);
    }
    chart.finish();
    return chart;
}

QList<QByteArray> classifications(const EcdChart &chart)
{
    QList<QByteArray> result;
    for (const EcdAccount &account : chart.accounts())
        result << account.classification;
    return result;
}

// Each code here is its parent's code, a dot and one more part, so the codes are kept unchanged;
// "2.01" stays as it is although no "2.1" or other sibling exists.
TEST(EcdChartTest, DottedCodesAreTheClassification)
{
    const EcdChart chart = chartOf({ "1;;S;1;Ativo", "1.1;1;S;2;Circulante", "1.1.01;1.1;A;3;Caixa",
        "2;;S;1;Passivo", "2.01;2;A;2;Fornecedores" });
    EXPECT_TRUE(chart.usesBookCodes());
    EXPECT_EQ(classifications(chart), (QList<QByteArray> { "1", "1.1", "1.1.01", "2", "2.01" }));
    EXPECT_EQ(chart.accounts()[2].description, QStringLiteral("Caixa"));
}

// Generated parts number the children of one parent in order: "11002" is the second child of "11",
// itself the first child of "1", which gives "1.1.2". Ten children need two digits, so they run
// from "1.01" to "1.10" and none is a prefix of another.
TEST(EcdChartTest, OtherCodesGetAClassificationFromTheParentChainAndKeepTheirCode)
{
    const struct {
        const char *name;
        std::vector<QByteArray> accounts;
        QList<QByteArray> expected;
    } cases[] = {
        { "codes without dots",
            { "1;;S;1;Ativo", "11;1;S;2;Circulante", "11001;11;A;3;Caixa", "11002;11;A;3;Bancos" },
            { "1", "1.1", "1.1.1", "1.1.2" } },
        // "1.1" would gather "1.10" and its figures by prefix.
        { "a code prefix of a sibling's",
            { "1;;S;1;Ativo", "1.1;1;A;2;Caixa", "1.2;1;A;2;B", "1.3;1;A;2;C", "1.4;1;A;2;D", "1.5;1;A;2;E",
                "1.6;1;A;2;F", "1.7;1;A;2;G", "1.8;1;A;2;H", "1.9;1;A;2;I", "1.10;1;A;2;J" },
            { "1", "1.01", "1.02", "1.03", "1.04", "1.05", "1.06", "1.07", "1.08", "1.09", "1.10" } },
        { "a top code with a dot", { "1.0;;S;1;Ativo", "1.0.1;1.0;A;2;Caixa" }, { "1", "1.1" } },
        { "a character LIKE treats as a wildcard", { "1;;S;1;Ativo", "1_1;1;A;2;Caixa" }, { "1", "1.1" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EcdChart chart = chartOf(c.accounts);
        EXPECT_FALSE(chart.usesBookCodes());
        EXPECT_EQ(classifications(chart), c.expected);
        // The book's own code survives at the front of the description, as in "11002 - Bancos".
        EXPECT_TRUE(chart.accounts().back().description.startsWith(
            QString::fromLatin1(c.accounts.back().split(';')[0]) + QStringLiteral(" - ")));
    }
}

TEST(EcdChartTest, ChartMistakesNameTheLine)
{
    const struct {
        const char *name;
        std::vector<QByteArray> accounts;
        const char *message;
    } cases[] = {
        { "parent missing", { "1;;S;1;Ativo", "1.1;1.9;A;2;Caixa" },
            "Linha 2, registro I050: a conta superior \"1.9\" não foi definida" },
        { "analytic parent", { "1;;A;1;Ativo", "1.1;1;A;2;Caixa" },
            "Linha 2, registro I050: a conta superior \"1\" é analítica" },
        { "level skipped", { "1;;S;1;Ativo", "1.1;1;A;3;Caixa" },
            "Linha 2, registro I050: a conta \"1.1\" tem nível 3" },
        { "duplicate code", { "1;;S;1;Ativo", "1;;S;1;Ativo" },
            "Linha 2, registro I050: a conta \"1\" já foi definida na linha 1" },
        { "top without level 1", { "1;;S;2;Ativo" },
            "Linha 1, registro I050: a conta \"1\" de nível 2 não informa" },
        { "kind neither S nor A", { "1;;X;1;Ativo" },
            "Linha 1, registro I050: indicador do tipo de conta (IND_CTA)" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            chartOf(c.accounts);
            ADD_FAILURE() << "accepted";
        } catch (const LedgerFileError &error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.message)))
                << error.message().toStdString();
        }
    }
}

} // namespace

} // namespace mc

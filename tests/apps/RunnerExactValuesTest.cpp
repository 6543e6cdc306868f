/*
 * Runs the report program as a separate process on a small seeded database and compares the
 * figures it writes, or the errors it gives, with exact expected text. The fixture's SetUp inserts
 * the company, branch, accounts and two empty June entries; each test then adds its own amounts
 * through exec and calls run, which returns the exit status, the error text and the report as
 * text. For a CSV, cell picks one figure out of that text by classification and column name. The
 * table-driven tests share one database across their rows, so they clear the amounts of the
 * previous row before inserting the next.
 */
#include "EmbeddedFixture.h"

#include <QFile>
#include <QProcess>

namespace mc::test {

namespace {

// Big and odd values through the real runner, on a chart of three accounts with one branch whose
// identifier is beyond 2^53 (code 7) beside the head office (code 0).
class RunnerExactValuesTest : public EmbeddedFixture {
protected:
    // The base SetUp has to run first, since the inserts go through the fixture it prepares. Rows
    // that others refer to are inserted first: the company before its branch, accounts and
    // entries. Both June entries are left without lines, so an amount in a report comes from the
    // test itself.
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        // The branch identifier 9007199254740993 is 2^53 + 1. A double cannot hold it and would
        // turn it into 9007199254740992, so a program that passed the identifier through floating
        // point would no longer match the rows of this branch. Amounts go to account 12 alone;
        // figures expected on '1' or '1.1' therefore test the summing into the parent accounts.
        for (const char *statement : {
                 "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'Empresa Um')",
                 "INSERT INTO EMPRESAS_PERMITIDAS (CODIGO_EMPRESA) VALUES (1)",
                 "INSERT INTO FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL) "
                 "VALUES (9007199254740993, 1, 1, 7)",
                 "INSERT INTO CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CLASSIFICACAO, CONTA, "
                 "DESCRICAO) "
                 "VALUES (10, 1, '1', NULL, 'Ativo'), (11, 1, '1.1', NULL, 'Circulante'), (12, 1, '1.1.01', "
                 "101, 'Caixa')",
                 "INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA) "
                 "VALUES (1, '2024-06-05', 1), (2, '2024-06-20', 1)",
             })
            exec(QString::fromLatin1(statement));
    }

    // What one run produced. The exit code is -1 if the process crashed, and output stays empty
    // unless the program exited with 0 and its file exists.
    struct Run {
        int exitCode;
        QString err;
        QString output;
    };

    // Runs the report of June 2024 (or the month given) on both branches into a CSV, or a PDF whose
    // text comes back through pdftotext.
    Run run(QStringList arguments, bool pdf = false)
    {
        const QString out = m_dir.filePath(pdf ? QStringLiteral("saida.pdf") : QStringLiteral("saida.csv"));
        // The runs of one test share this file name. Without the removal, a run that exited with 0
        // but wrote nothing would be judged by the report of the run before it.
        QFile::remove(out);
        // The caller's arguments are added after the fixed ones. They must not repeat any of these
        // options, because the runner refuses an option given twice.
        arguments = QStringList { QStringLiteral("--db"), path(), QStringLiteral("--empresa"),
            QStringLiteral("1"), QStringLiteral("--filiais"), QStringLiteral("0,7"), QStringLiteral("--ano"),
            QStringLiteral("2024"), pdf ? QStringLiteral("--pdf") : QStringLiteral("--csv"), out }
            + arguments;
        // The month is added only when the caller gave none, again to avoid a repeated option. The
        // test compares whole list elements, so a caller has to pass "--mes" and its value as two
        // elements; "--mes=7" would not be recognised here.
        if (!arguments.contains(QStringLiteral("--mes")))
            arguments << QStringLiteral("--mes") << QStringLiteral("6");
        QProcess process;
        process.start(QStringLiteral(RUNNER), arguments);
        // EXPECT is used instead of ASSERT throughout this method because a fatal assertion
        // returns without a value, which a function returning Run does not allow.
        EXPECT_TRUE(process.waitForFinished(120000));
        Run result { process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError()), QString() };
        if (result.exitCode != 0 || !QFile::exists(out))
            return result;
        if (pdf) {
            QProcess text;
            // The final "-" sends the text to standard output, and -layout keeps the figures in
            // their places on the line. The test that asks for a PDF needs pdftotext on the search
            // path.
            text.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), out, QStringLiteral("-") });
            EXPECT_TRUE(text.waitForFinished(60000));
            result.output = QString::fromUtf8(text.readAllStandardOutput());
        } else {
            QFile file(out);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            result.output = QString::fromUtf8(file.readAll());
        }
        return result;
    }

    // The cell of a CSV column on the line of a classification.
    static QString cell(const QString &csv, const QString &classification, const QString &column)
    {
        // The split is plain, at line feeds and semicolons, with no regard for quoting. It suits
        // the short descriptions of this fixture, which contain neither; a description with a
        // semicolon would shift the columns after it.
        const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (lines.isEmpty())
            return QStringLiteral("(sem linhas)");
        // The position comes from the header line, so the tests do not depend on the order of the
        // columns. An unknown column gives -1, no line then qualifies, and the text at the end is
        // returned; the comparison fails with a readable message instead of an index out of range.
        const int index = int(lines.first().split(QLatin1Char(';')).indexOf(column));
        for (const QString &line : lines.mid(1)) {
            const QStringList cells = line.split(QLatin1Char(';'));
            if (cells.first() == classification && index >= 0 && index < cells.size())
                return cells.at(index);
        }
        return QStringLiteral("(sem a conta %1)").arg(classification);
    }
};

// One set of rows and the result it must give. An empty errorParts marks a run that must succeed,
// and expectedCell then needs all three of its elements; with errorParts filled, expectedCell is
// not read and may be empty.
struct ValueCase {
    const char *name;
    QStringList rows;
    QStringList arguments;
    // A figure the CSV must show: classification, column, text.
    QStringList expectedCell;
    // Parts of the error message when the run must fail with status 1.
    QStringList errorParts;
};

TEST_F(RunnerExactValuesTest, AmountsAreExactOrRefusedWithTheirPlace)
{
    // The rows with this option read SALDO_CONTA, where most of the dates are in May although the
    // report is for June. The 30.5 debited on 10 May must appear as 30.50 in June's MES_ATUAL, so
    // the balance has to be carried forward from the earlier month.
    const QString balance = QStringLiteral("--tipo=saldo");
    // The small amounts tell the order of rounding. Two of 0.005 must give 0.01; rounded one by
    // one they would give 0.02 or 0.00. One of 0.004 in each of two months sums to 0.008, shown as
    // 0.01, where rounded months would total 0.00. At the other end, 1e17 is 1e19 hundredths, more
    // than a signed 64-bit integer holds. Amounts of 6e13 are below the 61269331030963.09 that
    // must print exactly, so those rows are refused for their sum of 1.2e14 and not for a single
    // amount.
    const ValueCase cases[] = {
        { "branch identifier beyond 2^53 keeps its entries in the movement layout",
            { QStringLiteral(
                "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, "
                "VALOR, ID_FILIAL) VALUES (1, 12, 'D', 10.25, 9007199254740993)") },
            {}, { QStringLiteral("1.1.01"), QStringLiteral("MES_ATUAL"), QStringLiteral("10.25") }, {} },
        { "branch identifier beyond 2^53 keeps its balance in the balance layout",
            { QStringLiteral("INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
                             "TOTAL_CREDITO) "
                             "VALUES (12, 9007199254740993, '2024-05-10', 30.5, 0)") },
            { balance }, { QStringLiteral("1.1"), QStringLiteral("MES_ATUAL"), QStringLiteral("30.50") },
            {} },
        { "balance layout sums half cents before rounding, as the movement layout does",
            { QStringLiteral("INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
                             "TOTAL_CREDITO) "
                             "VALUES (12, 0, '2024-05-10', 0.005, 0), (12, 0, '2024-05-11', 0.005, 0)") },
            { balance }, { QStringLiteral("1.1.01"), QStringLiteral("MES_ATUAL"), QStringLiteral("0.01") },
            {} },
        { "movement layout sums half cents before rounding",
            { QStringLiteral(
                "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, "
                "VALOR) VALUES (1, 12, 'D', 0.005), (2, 12, 'D', 0.005)") },
            {}, { QStringLiteral("1"), QStringLiteral("VALOR_TOTAL"), QStringLiteral("0.01") }, {} },
        { "movement total sums the unrounded months",
            { QStringLiteral("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA) "
                             "VALUES (3, '2024-05-05', 1)"),
                QStringLiteral("INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, "
                               "CODIGO_CONTA_CONTABIL, TIPO, "
                               "VALOR) VALUES (1, 12, 'D', 0.004), (3, 12, 'D', 0.004)") },
            {}, { QStringLiteral("1.1.01"), QStringLiteral("VALOR_TOTAL"), QStringLiteral("0.01") }, {} },
        { "a large amount inside the exact range keeps its last cent",
            { QStringLiteral(
                "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, "
                "VALOR) VALUES (1, 12, 'D', 61269331030963.09)") },
            {},
            { QStringLiteral("1.1.01"), QStringLiteral("MES_ATUAL"), QStringLiteral("61269331030963.09") },
            {} },
        { "a debit of 1e17 in the daily totals is refused, not printed as a credit",
            { QStringLiteral("INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
                             "TOTAL_CREDITO) "
                             "VALUES (12, 0, '2024-05-10', 1e17, 0)") },
            { balance }, {},
            { QStringLiteral("fora da faixa exata"), QStringLiteral("conta 12"),
                QStringLiteral("10/05/2024") } },
        { "daily totals whose running balance leaves the exact range",
            { QStringLiteral("INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
                             "TOTAL_CREDITO) "
                             "VALUES (12, 0, '2024-04-10', 6e13, 0), (12, 0, '2024-05-10', 6e13, 0)") },
            { balance }, {},
            { QStringLiteral("Saldo fora da faixa exata"), QStringLiteral("conta 12"),
                QStringLiteral("10/05/2024") } },
        { "a line of 1e17 is refused in the movement layout",
            { QStringLiteral(
                "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, "
                "VALOR) VALUES (1, 12, 'D', 1e17)") },
            {}, {},
            { QStringLiteral("Valor fora da faixa exata"), QStringLiteral("conta 12"),
                QStringLiteral("05/06/2024") } },
        { "lines whose sum leaves the exact range are refused in the movement layout",
            { QStringLiteral(
                "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, "
                "VALOR) VALUES (1, 12, 'C', 6e13), (2, 12, 'C', 6e13)") },
            {}, {}, { QStringLiteral("Soma de valores fora da faixa exata"), QStringLiteral("conta 12") } },
        { "lines whose sum leaves the exact range are refused in the balance layout's base month",
            { QStringLiteral("INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, "
                             "TOTAL_CREDITO) "
                             "VALUES (12, 0, '2024-06-10', 6e13, 0), (12, 0, '2024-06-11', 6e13, 0)") },
            { balance, QStringLiteral("--mostrar-sem-movimento") }, {},
            { QStringLiteral("fora da faixa exata"), QStringLiteral("conta 12") } },
    };
    for (const ValueCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the state SetUp left. Lines are deleted before the entries they
        // belong to, and entries 1 and 2 are kept because the cases rely on them; just the entry
        // numbered 3, which one case adds, has to go. A case that adds entries must number them
        // above 2.
        exec(QStringLiteral("DELETE FROM ITEM_LANCAMENTO_CONTABIL"));
        exec(QStringLiteral("DELETE FROM SALDO_CONTA"));
        exec(QStringLiteral("DELETE FROM LANCAMENTO_CONTABIL WHERE ID_LANCAMENTO_CONTABIL > 2"));
        for (const QString &row : c.rows)
            exec(row);
        const Run result = run(c.arguments);
        if (c.errorParts.isEmpty()) {
            // The figure is worth comparing only when the run succeeded, so a failure here ends
            // the test and prints the program's own error text.
            ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
            EXPECT_EQ(cell(result.output, c.expectedCell.at(0), c.expectedCell.at(1)).toStdString(),
                c.expectedCell.at(2).toStdString())
                << result.output.toStdString();
        } else {
            EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
            // All the parts must be in the message. They name the problem and the account, and in
            // several cases the date, with '2024-05-10' expected in the form 10/05/2024.
            for (const QString &part : c.errorParts)
                EXPECT_TRUE(result.err.contains(part)) << result.err.toStdString();
            EXPECT_TRUE(result.output.isEmpty());
        }
    }
}

// An older file whose schema did not refuse text in numeric columns (written here with the checks
// switched off): the report names the row instead of summing '12,50' as 12 and 'abc' as 0.
TEST_F(RunnerExactValuesTest, TextInANumericColumnOfAnOlderFileIsNamed)
{
    // The entry lines are given explicit ID_ITEM values, 41 and 42, so that the number in the
    // message can be compared. A daily total is recognised by its account and date instead. In
    // each case the message must also quote the offending text as it was stored.
    const struct {
        const char *name;
        const char *row;
        QStringList arguments;
        QStringList errorParts;
    } cases[] = {
        { "comma decimal in an entry line",
            "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, "
            "TIPO, VALOR) "
            "VALUES (41, 1, 12, 'D', '12,50')",
            {},
            { QStringLiteral("ITEM_LANCAMENTO_CONTABIL.VALOR"), QStringLiteral("ID_ITEM 41"),
                QStringLiteral("'12,50'") } },
        { "letters in an entry line of the balance layout's base month",
            "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_ITEM, ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, "
            "TIPO, VALOR) "
            "VALUES (42, 1, 12, 'D', 'abc')",
            { QStringLiteral("--tipo=saldo"), QStringLiteral("--desconsiderar-encerramento") },
            { QStringLiteral("ITEM_LANCAMENTO_CONTABIL.VALOR"), QStringLiteral("ID_ITEM 42"),
                QStringLiteral("'abc'") } },
        { "letters in the daily totals",
            "INSERT INTO SALDO_CONTA (CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, TOTAL_CREDITO) "
            "VALUES (12, 0, '2024-05-10', 5, 'abc')",
            { QStringLiteral("--tipo=saldo") },
            { QStringLiteral("SALDO_CONTA.TOTAL_CREDITO"), QStringLiteral("conta 12"),
                QStringLiteral("10/05/2024"), QStringLiteral("'abc'") } },
    };
    exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The previous bad row has to go first; otherwise the report could stop at that one and
        // name the wrong place.
        exec(QStringLiteral("DELETE FROM ITEM_LANCAMENTO_CONTABIL"));
        exec(QStringLiteral("DELETE FROM SALDO_CONTA"));
        exec(QString::fromLatin1(c.row));
        const Run result = run(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << result.output.toStdString();
        for (const QString &part : c.errorParts)
            EXPECT_TRUE(result.err.contains(part)) << result.err.toStdString();
    }
}

// A 14-digit amount is wider than its column on the page: the PDF shows a row of '#', never the
// digits that happen to fit.
TEST_F(RunnerExactValuesTest, AmountWiderThanItsColumnPrintsAnOverflowMark)
{
    // The added entry is dated May, so the small amount of 7.5 and the large June amount fall in
    // different months of the same account and do not merge into one figure.
    exec(QStringLiteral("INSERT INTO LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, DATA, CODIGO_EMPRESA) "
                        "VALUES (3, '2024-05-05', 1)"));
    exec(QStringLiteral(
        "INSERT INTO ITEM_LANCAMENTO_CONTABIL (ID_LANCAMENTO_CONTABIL, CODIGO_CONTA_CONTABIL, TIPO, VALOR) "
        "VALUES (1, 12, 'D', 12345678901234.56), (3, 12, 'D', 7.5)"));
    // With no extra arguments the run is the June report in the default layout, and true selects
    // the PDF.
    const Run result = run({}, true);
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // An overflowing amount is not an error: the run must succeed and mark the place.
    EXPECT_TRUE(result.output.contains(QStringLiteral("####"))) << result.output.toStdString();
    // In full the amount reads 12.345.678.901.234,56. The text sought is its tail, which is what
    // would remain if the left side were cut off, and it could be taken for a valid smaller
    // amount.
    EXPECT_FALSE(result.output.contains(QStringLiteral("901.234,56"))) << result.output.toStdString();
    EXPECT_TRUE(result.output.contains(QStringLiteral("7,50"))) << "amounts that fit still print";
}

} // namespace

} // namespace mc::test

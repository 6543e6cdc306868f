#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "MonthlyReport.h"
#include "ReferenceReport.h"
#include "ReportCheckBox.h"
#include "ReportImage.h"
#include "ReportLabel.h"
#include "StandardLedger.h"
#include "UserError.h"

namespace mc::test {

namespace {

const QString kUserName = QStringLiteral("ANALISTA ");

MonthlyReportOptions toRunOptions(const ReportOptions &o)
{
    MonthlyReportOptions run;
    run.companyCode = o.company;
    run.branchText = o.branchLines.join(QLatin1Char('\n'));
    run.month = o.month;
    run.year = o.year;
    run.layoutIndex = o.balanceLayout ? 1 : 0;
    run.desconsiderarEncerramento = o.desconsiderarEncerramento;
    run.todosNiveis = o.todosNiveis;
    run.filtrarClassificacao = o.classificacao.has_value();
    run.classificacao = o.classificacao.value_or(QString());
    run.imprimirAteNivel = o.nivel.has_value();
    run.nivel = o.nivel.value_or(1);
    run.ocultarSemMovimento = o.ocultarSemMovimento;
    run.naoRelacionarMesAtual = o.naoRelacionarMesAtual;
    run.contasInativas = o.contasInativas;
    return run;
}

class MonthlyReportRunTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        for (const QString &statement : m_data.insertStatements())
            exec(statement);
        EmbeddedDatabase::setUserName(kUserName);
        EmbeddedDatabase::setServerClock([] { return QDateTime(QDate(2024, 6, 10), QTime(10, 30)); });
        m_report.openCompanies();
    }
    void TearDown() override
    {
        EmbeddedDatabase::setServerClock({});
        EmbeddedDatabase::setUserName(QStringLiteral("KORVA"));
        EmbeddedFixture::TearDown();
    }
    QString caption(Report &layout, const QString &name)
    {
        return layout.layout().element<ReportLabel>(name).caption();
    }
    // Every cell of the query the run opened against the reference.
    void expectSameAsReference(const ReportOptions &options, const QDate &serverDate)
    {
        Report &layout = m_report.run(toRunOptions(options));
        const ReferenceReport reference(m_data, options, serverDate, kUserName);
        const std::vector<ExpectedRow> expected
            = options.balanceLayout ? reference.balanceRows() : reference.movementRows();
        const QStringList columns
            = options.balanceLayout ? reference.balanceColumns() : reference.movementColumns();
        Query &query
            = options.balanceLayout ? m_report.queries().Q_RelatorioSaldo : m_report.queries().Q_Relatorio;
        EXPECT_EQ(&layout,
            options.balanceLayout ? &m_report.layouts().ppRelatorioSaldo()
                                  : &m_report.layouts().ppRelatorio());
        ASSERT_TRUE(query.isActive());
        query.fetchAll();
        ASSERT_EQ(std::size_t(query.fetchedRowCount()), expected.size());
        for (std::size_t row = 0; row < expected.size(); ++row) {
            for (int column = 0; column < columns.size(); ++column) {
                const std::string problem = expected[row].cells[std::size_t(column)].mismatch(
                    query.fieldAt(int(row), query.fieldIndex(columns.at(column))).value());
                EXPECT_TRUE(problem.empty())
                    << "row " << row << ", " << columns.at(column).toStdString() << ": " << problem;
            }
        }
    }

    LedgerData m_data = standardLedger();
    MonthlyReport m_report;
};

TEST_F(MonthlyReportRunTest, TheRunBindsWhatTheReferenceComputes)
{
    const struct {
        const char *name;
        std::function<void(ReportOptions &)> setUp;
    } cases[] = {
        { "defaults", [](ReportOptions &) {} },
        { "ownPostingsLevelCutPrefix",
            [](ReportOptions &o) {
                o.todosNiveis = false;
                o.nivel = 2;
                o.classificacao = QStringLiteral("1");
            } },
        { "closingLeftOutInactiveIn",
            [](ReportOptions &o) {
                o.desconsiderarEncerramento = true;
                o.contasInativas = true;
            } },
        { "currentMonthBlankedShowAll",
            [](ReportOptions &o) {
                o.naoRelacionarMesAtual = true;
                o.ocultarSemMovimento = false;
            } },
        { "headOfficeLeftOut",
            [](ReportOptions &o) {
                o.branchLines = { QStringLiteral("1"), QStringLiteral(" 2 ") };
            } },
    };
    for (const auto &c : cases) {
        for (bool balance : { false, true }) {
            SCOPED_TRACE(std::string(c.name) + (balance ? " Saldo" : " Movimento"));
            ReportOptions options;
            options.branchLines = { QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") };
            c.setUp(options);
            options.balanceLayout = balance;
            expectSameAsReference(options, QDate(2024, 6, 10));
        }
    }
}

TEST_F(MonthlyReportRunTest, BranchListMistakesStopTheRunWithTheWindowsMessages)
{
    QObject memo;
    MonthlyReportOptions options;
    options.companyCode = 1;
    options.month = 6;
    options.year = 2024;
    options.branchControl = &memo;
    const struct {
        QString branches;
        QString message;
        int keptInList;
    } cases[] = {
        { QString(), QStringLiteral("É necessário informar a filial!"), -1 },
        { QStringLiteral("1\n 9 \n2"), QStringLiteral("Filial ( 9 ) não cadastrada para empresa informada!"),
            1 },
        { QStringLiteral("4"), QStringLiteral("Filial (4) não cadastrada para empresa informada!"), 0 },
        // Text that is no code: the same message, not the database's conversion error.
        { QStringLiteral("1\nabc"), QStringLiteral("Filial (abc) não cadastrada para empresa informada!"),
            1 },
        { QStringLiteral("2x"), QStringLiteral("Filial (2x) não cadastrada para empresa informada!"), 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branches.toStdString());
        options.branchText = c.branches;
        try {
            m_report.run(options);
            ADD_FAILURE() << "the run went on";
        } catch (const UserError &error) {
            EXPECT_EQ(error.message(), c.message);
            EXPECT_EQ(error.focusControl(), &memo);
        }
        EXPECT_FALSE(m_report.queries().Q_Relatorio.isActive());
        if (c.keptInList >= 0)
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from CLAUSULA_IN where CHAVE = 1")).toInt(),
                c.keptInList);
    }
}

TEST_F(MonthlyReportRunTest, BranchCaptionFollowsTheList)
{
    MonthlyReportOptions options;
    options.companyCode = 1;
    options.month = 6;
    options.year = 2024;
    const int active
        = scalar(QStringLiteral("select count(*) + 1 from FILIAL where CODIGO_EMPRESA = 1 and ATIVO = 1"))
              .toInt();
    QStringList all { QStringLiteral("0") };
    for (int code = 1; code < active; ++code)
        all << QString::number(code);
    const struct {
        QString branches;
        QString caption;
    } cases[] = {
        { all.join(QLatin1Char('\n')), QStringLiteral("<Todas>") },
        { QStringLiteral("0"), QStringLiteral("< Matriz >") },
        { QStringLiteral(" 1 "),
            scalar(QStringLiteral("select '1-' || RAZAO_SOCIAL from EMPRESA e join FILIAL f on "
                                  "f.CODIGO_EMPRESA_FILIAL = e.CODIGO_EMPRESA where f.ID_FILIAL = 1"))
                .toString() },
        { QStringLiteral("1\n 1 \n\n"), QStringLiteral("1 / 1") },
        { QStringLiteral("\n  \n"), QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.branches.toStdString());
        options.branchText = c.branches;
        Report &layout = m_report.run(options);
        EXPECT_EQ(caption(layout, QStringLiteral("ppLabel10")), c.caption);
        EXPECT_EQ(caption(m_report.layouts().ppRelatorioSaldo(), QStringLiteral("ppLabel23s")), c.caption);
    }
}

TEST_F(MonthlyReportRunTest, HeadingsReferenceAndOptionsLine)
{
    MonthlyReportOptions options;
    options.companyCode = 1;
    options.companyText = QStringLiteral("( 01) EMPRESA");
    options.branchText = QStringLiteral("0");
    options.month = 1;
    options.year = 2024;
    options.filtrarClassificacao = true;
    options.imprimirAteNivel = true;
    options.nivel = 3;
    Report &movement = m_report.run(options);
    EXPECT_EQ(caption(movement, QStringLiteral("pp11")), QStringLiteral("FEV"));
    EXPECT_EQ(caption(movement, QStringLiteral("pp1")), QStringLiteral("DEZ"));
    EXPECT_EQ(caption(movement, QStringLiteral("ppAtual")), QStringLiteral("JAN"));
    EXPECT_EQ(caption(movement, QStringLiteral("ppLabel9")), options.companyText);
    const QString reference
        = QStringLiteral("Janeiro   de 2024  - Opções : [Filtrar Classificação ]   "
                         "[Imprimir até o nível 3]   [Ocultar contas sem movimentação]   ");
    EXPECT_EQ(caption(movement, QStringLiteral("ppLabel19")), reference);
    EXPECT_EQ(caption(m_report.layouts().ppRelatorioSaldo(), QStringLiteral("ppLabel26s")), reference);

    // The balance run heads its own layout; the movement layout keeps its last headings.
    options.layoutIndex = 1;
    options.month = 6;
    options.filtrarClassificacao = options.imprimirAteNivel = options.ocultarSemMovimento = false;
    Report &balance = m_report.run(options);
    EXPECT_EQ(caption(balance, QStringLiteral("ppAtuals")), QStringLiteral("JUN"));
    EXPECT_EQ(caption(balance, QStringLiteral("pp11s")), QStringLiteral("JUL"));
    EXPECT_EQ(caption(movement, QStringLiteral("ppAtual")), QStringLiteral("JAN"));
    EXPECT_EQ(caption(balance, QStringLiteral("ppLabel26s")), QStringLiteral("Junho     de 2024"));
}

TEST_F(MonthlyReportRunTest, PendingReleasesOpenUpBothHeaders)
{
    MonthlyReportOptions options;
    options.companyCode = 1;
    options.branchText = QStringLiteral("0");
    options.month = 6;
    options.year = 2024;
    ReportLayout &movement = m_report.layouts().ppRelatorio().layout();
    ReportLayout &balance = m_report.layouts().ppRelatorioSaldo().layout();
    m_report.run(options);
    EXPECT_FALSE(movement.find(QStringLiteral("ppLabel15"))->isVisible());
    EXPECT_NEAR(movement.find(QStringLiteral("pp1"))->top().value(), 27.920, 0.01);
    EXPECT_NEAR(balance.header().height().value(), 28.575, 0.01);

    exec(QStringLiteral("insert into LIBERACAO_FECHAMENTO (CODIGO_EMPRESA, DATA, REPROCESSADO) values "
                        "(1, '2024-06-03', 0), (1, '2024-06-20', 0)"));
    m_report.run(options);
    const auto &warning = movement.element<ReportLabel>(QStringLiteral("ppLabel15"));
    EXPECT_TRUE(warning.isVisible());
    EXPECT_TRUE(warning.caption().startsWith(
        QStringLiteral("Os dados deste relatório podem estar inconsistentes, pois "
                       "houve liberação de fechamento nos dias 03/06/2024")))
        << warning.caption().toStdString();
    EXPECT_TRUE(warning.caption().endsWith(QStringLiteral(" que ainda não foram reprocessadas.")));
    EXPECT_EQ(balance.element<ReportLabel>(QStringLiteral("ppLabel30")).caption(), warning.caption());
    EXPECT_NEAR(movement.find(QStringLiteral("pp1"))->top().value(), 34.399, 0.01);
    EXPECT_NEAR(movement.find(QStringLiteral("ppLine2"))->top().value(), 37.841, 0.01);
    EXPECT_NEAR(balance.find(QStringLiteral("ppShape1"))->top().value(), 25.664, 0.01);
}

TEST_F(MonthlyReportRunTest, LogoIsFetchedOnceAndCheckMarksFollowTheOptions)
{
    int logoRequests = 0;
    m_report.layouts().setLogoSource([&logoRequests] {
        ++logoRequests;
        QImage logo(4, 2, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        return logo;
    });
    MonthlyReportOptions options;
    options.companyCode = 1;
    options.branchText = QStringLiteral("0");
    options.month = 6;
    options.year = 2024;
    options.desconsiderarEncerramento = true;
    options.todosNiveis = false;
    options.contasInativas = true;
    Report &layout = m_report.run(options);
    layout.generate();
    layout.generate();
    EXPECT_EQ(logoRequests, 1);
    EXPECT_FALSE(layout.layout().element<ReportImage>(QStringLiteral("ppImage1")).image().isNull());
    const bool expected[4] = { true, false, false, true };
    const char *const boxes[4] = { "myCheckBox1", "myCheckBox3", "myCheckBox5", "myCheckBox7" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(
            layout.layout().element<ReportCheckBox>(QString::fromLatin1(boxes[i])).isChecked(), expected[i])
            << boxes[i];
    options.layoutIndex = 1;
    m_report.run(options).generate();
    EXPECT_EQ(logoRequests, 2) << "each layout fetches its own logo once";
}

} // namespace

} // namespace mc::test

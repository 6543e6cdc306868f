/*
 * Opens the list window on rows written straight to the table and checks its columns, order,
 * shortened description, footer count, header values and closing. Rows inserted before open() are
 * listed at once, while rows added later appear after ReabrirLista(). Grid checks go through
 * captions, because a column's place on screen can differ from its index in the model. The
 * footer's number format is tested apart from the window, with a table of counts.
 */
#include "FormatSettings.h"
#include "InconsistenciaFixture.h"
#include "InconsistenciaGridModel.h"
#include "Query.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>

// GoogleTest finds PrintTo by the namespace of the argument's type, so it has to stand in the one
// QString lives in, which a Qt build may have renamed. With it, failures show readable text.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

using InconsistenciaList = mc::test::InconsistenciaFixture;

// Captions of the shown grid columns, in the order the user sees them.
QStringList shownCaptions(const QTreeView &grid)
{
    QStringList captions;
    const QHeaderView *header = grid.header();
    for (int visual = 0; visual < header->count(); ++visual) {
        // The model knows logical columns, so each position on screen is translated before its
        // caption is read or its hidden state is checked.
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            captions << grid.model()->headerData(logical, Qt::Horizontal).toString();
    }
    return captions;
}

QStringList columnText(const QTreeView &grid, const QString &caption)
{
    const QAbstractItemModel *model = grid.model();
    // Hidden columns are searched as well. If two columns share a caption the last one wins, and
    // the index stays -1 if none has it.
    int column = -1;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->headerData(c, Qt::Horizontal).toString() == caption)
            column = c;
    }
    QStringList values;
    for (int r = 0; r < model->rowCount(); ++r)
        values << model->data(model->index(r, column)).toString();
    return values;
}

TEST_F(InconsistenciaList, ShowsTheSixColumnsInOrderWithTheirCaptionsAndWidths)
{
    addRow(7, "2025-03-10", 1, "NF Entrada", "123", "Conta sem classificação");
    auto &list = open();
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Inconsistências Contábeis"));
    EXPECT_EQ(shownCaptions(*list.cxGrid1),
        QStringList({ "Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição" }));
    const QHeaderView *header = list.cxGrid1->header();
    // These are the widths of the first five shown columns; the sixth, the description, is left
    // unchecked. Hidden sections are skipped without advancing the counter, so they do not shift
    // the comparison.
    const int widths[] = { 76, 74, 69, 126, 146 };
    for (int visual = 0, shown = 0; visual < header->count() && shown < 5; ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        EXPECT_EQ(header->sectionSize(logical), widths[shown]) << "column " << shown;
        ++shown;
    }
}

TEST_F(InconsistenciaList, GridModelKeepsTheModelContractWhileReopened)
{
    addRow(7, "2025-03-10", 1, "NF", "1", "a");
    auto &list = open();
    // The tester listens to the model's signals, so it has to be attached before the list is
    // reopened. In Fatal mode a breach of the model contract aborts the run instead of just being
    // logged.
    QAbstractItemModelTester tester(
        list.cxGrid1->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    addRow(7, "2025-03-11", 2, "NF", "2", "b");
    list.ReabrirLista();
    EXPECT_EQ(list.cxGrid1->model()->rowCount(), 2);
}

TEST_F(InconsistenciaList, ListsByDateThenKindOfDocument)
{
    // The rows go in with dates and kinds mixed, so insertion order cannot pass for sorting. The
    // 10th comes first with Cheque before NF Saída, then the 11th with Duplicata before Recibo.
    addRow(7, "2025-03-11", 1, "Recibo", "1", "a");
    addRow(7, "2025-03-10", 2, "NF Saída", "2", "b");
    addRow(7, "2025-03-11", 3, "Duplicata", "3", "c");
    addRow(7, "2025-03-10", 4, "Cheque", "4", "d");
    auto &list = open();
    EXPECT_EQ(
        columnText(*list.cxGrid1, "Espécie"), QStringList({ "Cheque", "NF Saída", "Duplicata", "Recibo" }));
    EXPECT_EQ(columnText(*list.cxGrid1, "Data"),
        QStringList({ "10/03/2025", "10/03/2025", "11/03/2025", "11/03/2025" }));
}

TEST_F(InconsistenciaList, GridShowsTheFirst250CharactersOfTheDescription)
{
    QString longText;
    for (int i = 0; longText.size() < 600; ++i)
        longText += QStringLiteral("palavra%1 ").arg(i);
    addRow(7, "2025-03-10", 1, "NF", "9", longText);
    auto &list = open();
    EXPECT_EQ(columnText(*list.cxGrid1, "Descrição"), QStringList { longText.left(250) });
    // The cut to 250 characters belongs to the grid: the field behind it still returns the full
    // text of 600 characters or more.
    EXPECT_EQ(list.Q_Inconsistencia->fieldByName("DESCRICAO_ERRO").asString(), longText);
}

TEST_F(InconsistenciaList, FooterCountsTheRowsWithThousandsGrouping)
{
    addRow(7, "2025-03-10", 1, "NF", "1", "a");
    addRow(7, "2025-03-10", 2, "NF", "2", "b");
    addRow(7, "2025-03-10", 3, "NF", "3", "c");
    auto &list = open();
    EXPECT_EQ(list.cxGrid1Footer->text(), QStringLiteral("Total:3"));

    // The recursive query adds 1231 rows to the 3 above, making 1234, enough for the footer to
    // need a thousands separator. The row count is checked as well, so that grid and footer agree.
    exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 1231) "
         "insert into INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE) "
         "select 7, '2025-03-12', i, 'NF' from n");
    list.ReabrirLista();
    EXPECT_EQ(list.cxGrid1Footer->text(), QStringLiteral("Total:1.234"));
    EXPECT_EQ(list.cxGrid1->model()->rowCount(), 1234);
}

// The name becomes part of the generated test name, for which GoogleTest accepts just ASCII
// letters, digits and underscores.
struct FooterCase {
    const char *name;
    qint64 count;
    const char *expected;
};

class FooterText : public ::testing::TestWithParam<FooterCase> { };

TEST_P(FooterText, GroupsThousands)
{
    // This suite does not use the database fixture, so it sets the separators itself. The check
    // below is an EXPECT, not an ASSERT, so a mismatch still lets the reset run.
    mc::FormatSettings::instance().setSeparators(QLatin1Char(','), QLatin1Char('.'));
    EXPECT_EQ(
        mc::InconsistenciaGridModel::footerText(GetParam().count), QString::fromUtf8(GetParam().expected));
    mc::FormatSettings::instance().resetSeparators();
}

// 999 and 1000 lie on either side of the first separator, and 12345678 needs two, with a leading
// group of two digits.
const FooterCase footerCases[] = {
    { "Zero", 0, "Total:0" },
    { "BelowAThousand", 999, "Total:999" },
    { "AThousand", 1000, "Total:1.000" },
    { "Millions", 12345678, "Total:12.345.678" },
};

INSTANTIATE_TEST_SUITE_P(Counts, FooterText, ::testing::ValuesIn(footerCases),
    [](const ::testing::TestParamInfo<FooterCase> &info) { return std::string(info.param.name); });

TEST_F(InconsistenciaList, HeaderValuesNameTheCurrentCompanyAndTheServersDate)
{
    auto &list = open();
    // Upper-casing here changes plain ASCII letters alone, so "Comércio de Peças" becomes
    // "COMéRCIO DE PEçAS" with its accented letters left small.
    EXPECT_EQ(list.sEmpresaContabil, QStringLiteral("COMéRCIO DE PEçAS AçãO LTDA"));
    // Both ends of the period come from the fixture's fixed server clock, 14 March 2025, so the
    // text does not depend on the day the test runs.
    EXPECT_EQ(list.sPeriodoContabil, QStringLiteral("14/03/2025 a 14/03/2025"));
}

TEST_F(InconsistenciaList, CompanyReadsTodasWhenTheCurrentCompanyIsZero)
{
    // The company has to be changed before open(), since the window's header value is read from
    // there on. Code 0 gives the text for all companies.
    setCurrentCompany(0);
    EXPECT_EQ(open().sEmpresaContabil, QStringLiteral("<Todas>"));
}

TEST_F(InconsistenciaList, NeverChangesTheTable)
{
    addRow(7, "2025-03-10", 1, "NF", "1", "a");
    auto &list = open();
    list.show();
    list.B_Sair->click();
    // The count is read with SQL from the table, so it shows what is stored and not what a closed
    // window last displayed.
    EXPECT_EQ(scalar("select count(*) from INCONSISTENCIA_CONTABILIZACAO").toInt(), 1);
}

TEST_F(InconsistenciaList, EscapeClosesTheList)
{
    addRow(7, "2025-03-10", 1, "NF", "1", "a");
    auto &list = open();
    list.show();
    // Keyboard focus takes effect in an active window, so the test waits for activation before it
    // focuses the grid and sends Escape to it.
    QApplication::setActiveWindow(&list);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    list.cxGrid1->setFocus();
    QTest::keyClick(list.cxGrid1, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());
}

TEST_F(InconsistenciaList, Screenshot)
{
    addRow(7, "2025-03-10", 1021, "NF Entrada", "000123",
        "Conta contábil 1.1.01.001 inativa na data do lançamento");
    addRow(7, "2025-03-10", 1022, "NF Saída", "000456", "Histórico padrão 12 não cadastrado");
    // This row belongs to company 8 while company 7 is current, and the expected count of 3
    // includes it: the list is not limited to the current company.
    addRow(
        8, "2025-03-11", 1023, "Duplicata", "DP-77", "Centro de custo obrigatório para a conta 3.1.01.002");
    auto &list = open();
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    EXPECT_EQ(list.cxGrid1->model()->rowCount(), 3);
    EXPECT_TRUE(list.cxGrid1Footer->isVisible());
    const QImage image = list.grab().toImage();
    ASSERT_FALSE(image.isNull());
    // The image is rendered in any case, but it is written to disk just when an artifact directory
    // is configured.
    const QString path = artifactPath("inconsistencias.png");
    if (!path.isEmpty())
        EXPECT_TRUE(image.save(path));
}

} // namespace

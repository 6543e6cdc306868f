/*
 * Generates the printed inconsistency report from rows in the table and checks its header, item
 * positions, wrapped descriptions, paging, PDF output and choice of printer. Most tests inspect
 * the generated document directly, finding printed items by the name of their layout element. The
 * PDF test goes further: it writes the document to a file and reads the text back with an external
 * tool. A helper fixes the print moment before generating, so printed dates can be compared with
 * constants.
 */
#include "InconsistenciaFixture.h"
#include "PdfDevice.h"
#include "Report.h"
#include "ReportDocument.h"
#include "ReportLayout.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace {

// Items are positioned from the edge of the paper, so the margins are added to offsets that are
// measured inside the header band.
constexpr double leftMargin = 6.35;
constexpr double topMargin = 6.35;

class InconsistenciaReport : public mc::test::InconsistenciaFixture {
protected:
    // A description of many words, longer than the 250 characters the grid shows.
    static QString longDescription()
    {
        // Each word carries its own number, so a lost or swapped line shows up in a comparison.
        // Trimming drops the last blank, which the text rebuilt from the printed lines would not
        // have.
        QString text;
        for (int i = 1; text.size() < 700; ++i)
            text += QStringLiteral("erro%1 ").arg(i);
        return text.trimmed();
    }

    // The print moment has to be set before generate(), because the issue date in the footer is
    // expected to match the fixture's clock.
    std::shared_ptr<const mc::ReportDocument> generate(TF_ProcessarContabilizacaoInconsistencia &list)
    {
        list.Relatorio->setPrintMoment(m_serverNow);
        return list.Relatorio->generate();
    }

    // The texts of one element on a page, in printing order.
    static QStringList texts(const mc::ReportDocument &document, int page, const QString &element)
    {
        QStringList result;
        const mc::ReportPage &p = document.page(page);
        // A wrapped memo produces one text item for each printed line, so a single element can add
        // several entries, and its entries from different rows follow one another.
        for (const mc::ReportPrimitive &item : p.items()) {
            if (item.kind == mc::PrimitiveKind::Text && document.elementName(item.element) == element)
                result << p.text(item).toString();
        }
        return result;
    }

    // Accepts an item of any kind, not just text, and returns null when the page has none. The
    // pointer refers to the document's own data, so the document has to outlive it.
    static const mc::ReportPrimitive *first(
        const mc::ReportDocument &document, int page, const QString &element)
    {
        for (const mc::ReportPrimitive &item : document.page(page).items()) {
            if (document.elementName(item.element) == element)
                return &item;
        }
        return nullptr;
    }

    // The PDF's text, read back with pdftotext.
    static QString pdfText(const QString &file)
    {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), file, QStringLiteral("-") });
        // A program that cannot be started also makes waitForFinished return false. ADD_FAILURE is
        // used because the ASSERT macros return without a value, which a function returning
        // QString cannot do.
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            ADD_FAILURE() << "pdftotext failed: " << process.readAllStandardError().toStdString();
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }
};

TEST_F(InconsistenciaReport, HeaderCarriesTheCompanyAndThePeriod)
{
    addRow(7, "2025-03-10", 1, "NF", "1", "a");
    auto &list = open();
    const auto document = generate(list);
    ASSERT_EQ(document->pageCount(), 1);
    // Comparing with a list of one entry checks the text and also that the element is printed
    // exactly once on the page.
    EXPECT_EQ(texts(*document, 0, "pplbEmpresa"), QStringList { list.sEmpresaContabil });
    EXPECT_EQ(texts(*document, 0, "pplbPeriodo"), QStringList { list.sPeriodoContabil });
    EXPECT_EQ(texts(*document, 0, "ppLabel1"),
        QStringList { QStringLiteral("Relação Inconsistências Contabilização") });
}

struct Placement {
    const char *element;
    double left;
    double top; // from the top of the header band
};

// Each expected position is the margin plus the offset in the table. For pplbEmpresa that gives x
// = 6.35 + 15.610 = 21.960 and y = 6.35 + 20.638 = 26.988.
TEST_F(InconsistenciaReport, HeaderItemsSitWhereTheLayoutPutsThem)
{
    addRow(7, "2025-03-10", 1, "NF", "1", "a");
    auto &list = open();
    const auto document = generate(list);
    const Placement placements[] = {
        { "ppLabel2", 0.794, 20.638 },
        { "pplbEmpresa", 15.610, 20.638 },
        { "ppLabel3", 2.117, 25.400 },
        { "pplbPeriodo", 15.610, 25.400 },
        { "ppLabel4", 0.794, 33.338 },
        { "ppLabel9", 107.950, 33.338 },
    };
    for (const Placement &p : placements) {
        SCOPED_TRACE(p.element);
        const mc::ReportPrimitive *item = first(*document, 0, p.element);
        // The pointer is asserted before its coordinates are read; the trace above adds the
        // element's name to the failure.
        ASSERT_NE(item, nullptr);
        EXPECT_NEAR(item->x, leftMargin + p.left, 0.01);
        EXPECT_NEAR(item->y, topMargin + p.top, 0.01);
    }
    const mc::PageSetup &page = document->pageSetup();
    EXPECT_NEAR(page.paperWidth().value(), 210.079, 0.001);
    EXPECT_NEAR(page.paperHeight().value(), 296.863, 0.001);
    EXPECT_NEAR(page.bottomMargin().value(), 19.05, 0.001);
}

TEST_F(InconsistenciaReport, MemoPrintsTheWholeDescriptionOverManyLines)
{
    const QString description = longDescription();
    addRow(7, "2025-03-10", 1, "NF", "1", description);
    addRow(7, "2025-03-11", 2, "NF", "2", "segunda linha");
    auto &list = open();
    const auto document = generate(list);
    const QStringList lines = texts(*document, 0, "ppDBMemoDESCRICAO_ERRO");
    ASSERT_GT(lines.size(), 3);
    // The last entry belongs to the second row and is left out. Wrapping breaks the text at
    // blanks, so joining the lines with one blank and collapsing doubles must give back the
    // original description.
    EXPECT_EQ(lines.mid(0, lines.size() - 1).join(QLatin1Char(' ')).simplified(), description);
    EXPECT_EQ(lines.last(), QStringLiteral("segunda linha"));
    // The second row starts below the last line of the first one's memo.
    const auto items = document->page(0).items();
    // y grows down the page. The largest value among the first row's memo lines marks where that
    // row ends, and the key "2" marks where the second row begins, so a memo that failed to push
    // the next row down would be caught.
    float lastMemoLine = 0;
    float secondKey = 0;
    for (const mc::ReportPrimitive &item : items) {
        const QString name = document->elementName(item.element);
        const QString text = document->page(0).text(item).toString();
        if (name == "ppDBMemoDESCRICAO_ERRO" && text != "segunda linha")
            lastMemoLine = std::max(lastMemoLine, item.y);
        if (name == "ppDBCHAVE" && text == "2")
            secondKey = item.y;
    }
    EXPECT_GT(secondKey, lastMemoLine);
}

TEST_F(InconsistenciaReport, PdfReadsBackWithEveryRowAndTheFooter)
{
    // The tool is an external program, so a machine without it skips the test instead of failing
    // it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    const QString description = longDescription();
    addRow(7, "2025-03-10", 1021, "NF Entrada", "000123", description);
    addRow(7, "2025-03-11", 1022, "Duplicata", "DP-77", QStringLiteral("Histórico padrão não cadastrado"));
    auto &list = open();
    const QString file = m_dir.filePath(QStringLiteral("inconsistencias.pdf"));
    mc::PdfDevice::write(*generate(list), file);
    const QString text = pdfText(file);
    // The list mixes fixed labels, header values, row data and footer text, so it covers each band
    // of the page after the trip through the PDF.
    for (const QString &expected : { QStringLiteral("Relação Inconsistências Contabilização"),
             QStringLiteral("Empresa:"), list.sEmpresaContabil, QStringLiteral("Período:"),
             list.sPeriodoContabil, QStringLiteral("Espécie"), QStringLiteral("Documento"),
             QStringLiteral("10/03/2025"), QStringLiteral("NF Entrada"), QStringLiteral("000123"),
             QStringLiteral("1021"), QStringLiteral("Histórico padrão não cadastrado"),
             QStringLiteral("Korva - Sistemas Corporativos - RB"), QStringLiteral("Emissão:"),
             QStringLiteral("14/03/2025"), QStringLiteral("Pag.:") }) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
    // Every word of the long description, in order.
    qsizetype from = 0;
    for (const QString &word : description.split(QLatin1Char(' '))) {
        // The word boundaries keep "erro1" from matching inside "erro10". Each search starts after
        // the previous hit, so the words have to appear in their original order, even across line
        // breaks.
        const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("\\b%1\\b").arg(word)), from);
        ASSERT_GE(at, 0) << word.toStdString();
        from = at + word.size();
    }
    const QString artifact = artifactPath(QStringLiteral("inconsistencias.pdf"));
    if (!artifact.isEmpty()) {
        // QFile::copy does not overwrite an existing file, so the result of an earlier run has to
        // be removed first.
        QFile::remove(artifact);
        EXPECT_TRUE(QFile::copy(file, artifact));
    }
}

TEST_F(InconsistenciaReport, ManyRowsContinueOnNumberedPages)
{
    // 150 one-line rows are meant to overflow the first page; the assertion on the page count
    // confirms it, as the loop would prove little with a single page.
    exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < 150) "
         "insert into INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, "
         "DESCRICAO_ERRO) "
         "select 7, '2025-03-12', i, 'NF', 'D' || i, 'linha ' || i from n");
    auto &list = open();
    const auto document = generate(list);
    ASSERT_GT(document->pageCount(), 1);
    int rows = 0;
    for (int page = 0; page < document->pageCount(); ++page) {
        SCOPED_TRACE(page);
        // Page indexes start at 0 while printed numbers start at 1. The company name is checked on
        // each page too, since the header has to repeat.
        EXPECT_EQ(texts(*document, page, "ppSystemVariable2"), QStringList { QString::number(page + 1) });
        EXPECT_EQ(texts(*document, page, "pplbEmpresa"), QStringList { list.sEmpresaContabil });
        rows += texts(*document, page, "ppDBCHAVE").size();
    }
    // The keys counted over all pages must add up to the 150 inserted rows, so a row dropped or
    // printed twice at a page break changes the sum.
    EXPECT_EQ(rows, 150);
}

TEST_F(InconsistenciaReport, PrintGoesToThePrinter)
{
    addRow(7, "2025-03-10", 1, "NF", "1", "a");
    auto &list = open();
    // The queue name does not exist, so the print attempt ends in an error and no paper is used.
    // The exception and the device type together show that the button prints directly.
    list.Relatorio->setPrinterName(QStringLiteral("fila-que-nao-existe"));
    EXPECT_THROW(list.B_ImprimeClick(), mc::Error);
    EXPECT_EQ(list.Relatorio->device(), mc::DeviceType::Printer);
}

} // namespace

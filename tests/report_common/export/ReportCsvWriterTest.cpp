/*
 * Runs SQL on the embedded database, writes the open query as CSV through ReportCsvWriter and an
 * AtomicFile, and compares the bytes on disk. A second test asks for a column the query does not
 * return and checks that the error comes before the output file appears.
 */
#include "ReportCsvWriter.h"
#include "AtomicFile.h"
#include "EmbeddedFixture.h"
#include "Error.h"
#include "Query.h"

#include <QFile>

namespace mc::test {

namespace {

using Kind = ExportColumn::Kind;

class ReportCsvWriterTest : public EmbeddedFixture {
protected:
    // Reads the file back while the AtomicFile is still alive, so write() itself must have put the
    // whole content under the final name before it returns.
    QByteArray written(const QString &select, const std::vector<ExportColumn> &columns)
    {
        Query query;
        query.setSqlText(select);
        query.open();
        const QString file = m_dir.filePath(QStringLiteral("out.csv"));
        AtomicFile output(file);
        ReportCsvWriter::write(query, columns, output);
        QFile back(file);
        EXPECT_TRUE(back.open(QIODevice::ReadOnly));
        return back.readAll();
    }
};

// Each kind of column as another program reads it: texts quoted only when they must be, numbers
// as digits, amounts signed with a point and two decimals, a null as an empty field.
TEST_F(ReportCsvWriterTest, EachKindOfColumnIsWrittenAsOtherProgramsReadIt)
{
    // The two strings of a column differ so that the header shows which one is written: the
    // second, which is also the field name in the query.
    const std::vector<ExportColumn> columns { { QStringLiteral("Classificação"), QStringLiteral("C"),
                                                  Kind::Level },
        { QStringLiteral("Conta"), QStringLiteral("N"), Kind::Number },
        { QStringLiteral("Descrição"), QStringLiteral("D"), Kind::Text },
        { QStringLiteral("Saldo"), QStringLiteral("V"), Kind::SignedAmount } };
    // The third text holds the separator and quotes, so it is wrapped in quotes and its inner
    // quotes are doubled. The last row has an empty text and a null amount, and both end as empty
    // fields.
    const QByteArray csv = written(QStringLiteral("SELECT '1' C, NULL N, 'Ativo' D, 1234.5 V "
                                                  "UNION ALL SELECT '1.1', 111, 'Caixa; \"geral\"', -0.1 "
                                                  "UNION ALL SELECT '1.2', 112, 'Bancos', 0 "
                                                  "UNION ALL SELECT '1.3', 113, '', NULL"),
        columns);
    EXPECT_EQ(csv,
        QByteArray("C;N;D;V\n"
                   "1;;Ativo;1234.50\n"
                   "1.1;111;\"Caixa; \"\"geral\"\"\";-0.10\n"
                   "1.2;112;Bancos;0.00\n"
                   "1.3;113;;\n"));
}

TEST_F(ReportCsvWriterTest, AFieldTheQueryLacksIsRefusedBeforeAnyFileExists)
{
    Query query;
    query.setSqlText(QStringLiteral("SELECT 1 A"));
    query.open();
    const QString file = m_dir.filePath(QStringLiteral("out.csv"));
    AtomicFile output(file);
    // The query is open and has a row, so the absent field B is the only reason to throw.
    EXPECT_THROW(
        ReportCsvWriter::write(query, { { QStringLiteral("B"), QStringLiteral("B"), Kind::Text } }, output),
        Error);
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace

} // namespace mc::test

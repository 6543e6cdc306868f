/*
 * Runs the importer on sample books and then inspects the resulting SQLite file with plain SQL.
 * Each test writes a book into a temporary folder, imports it into one database path there and
 * compares the summary, the rows or the file's bytes with fixed expectations. Together they cover
 * a new database, repeated and out-of-order imports, encodings, trailing bytes, existing
 * companies, cancelling and progress. Imports and queries use separate connections, so what the
 * tests see is what reached the file.
 */
#include "LedgerImport.h"
#include "EmbeddedSchema.h"
#include "LedgerFileError.h"
#include "SampleBook.h"
#include "SqliteConnection.h"
#include "SqliteStatement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace mc::test {

namespace {

// Every test gets its own folder and database path, and no database file exists until an import or
// the test itself creates one. Repeated imports within a test go to the same file, which is how
// replacing and adding are tested.
class LedgerImportTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The same name overwrites the earlier book, so a test that needs two books at once must pass
    // different names.
    QString writeBook(const SampleBook &book, const QString &name = QStringLiteral("livro.txt"),
        SampleBook::Encoding encoding = SampleBook::Encoding::Latin1, const QByteArray &lineEnd = "\r\n")
    {
        book.write(path(name), encoding, lineEnd);
        return path(name);
    }

    ImportSummary import(const QString &book) { return LedgerImport::run(book, m_database); }

    // One query's rows, columns joined by '|'.
    QStringList rows(const char *sql)
    {
        // Opened anew for each call and closed on return, so no reader is left holding the file
        // when the next import starts.
        SqliteConnection connection(m_database);
        sqlite3_stmt *statement = nullptr;
        // A failed prepare records a test failure but does not leave the function; the statement
        // stays null, the loop is skipped and the result is empty.
        EXPECT_EQ(sqlite3_prepare_v2(connection.handle(), sql, -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(connection.handle()) << "\n"
            << sql;
        QStringList result;
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            QStringList cells;
            // A NULL column gives a null pointer, which becomes an empty cell, so NULL and empty
            // text look alike in the results.
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                cells << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, column)));
            result << cells.join(QLatin1Char('|'));
        }
        // Must come before the connection goes out of scope, since a connection with an unfinished
        // statement cannot be closed cleanly; finalizing null does nothing.
        sqlite3_finalize(statement);
        return result;
    }

    // Balance per account code before a day, in cents, over SALDO_CONTA as the balance function
    // reads it.
    std::map<QString, std::int64_t> balancesBefore(const char *day)
    {
        std::map<QString, std::int64_t> result;
        // Debits count as positive and credits as negative. Rounding after multiplying by 100
        // removes the binary fraction error of the stored amounts, and HAVING drops accounts that
        // net to zero, so the expected maps list only accounts with a balance. The day itself is
        // excluded.
        const QByteArray sql
            = QByteArray("SELECT C.CLASSIFICACAO, CAST(ROUND(SUM(S.TOTAL_DEBITO - S.TOTAL_CREDITO) * 100) AS "
                         "INTEGER) "
                         "FROM SALDO_CONTA S JOIN CONTA_CONTABIL C USING (CODIGO_CONTA_CONTABIL) "
                         "WHERE S.DATA < '")
            + day + "' GROUP BY 1 HAVING SUM(S.TOTAL_DEBITO - S.TOTAL_CREDITO) <> 0";
        for (const QString &row : rows(sql.constData()))
            result[row.section(QLatin1Char('|'), 0, 0)] = row.section(QLatin1Char('|'), 1, 1).toLongLong();
        return result;
    }

    QTemporaryDir m_dir;
    // Initialised from m_dir, so it has to stay declared after it.
    QString m_database = m_dir.filePath(QStringLiteral("livros.db"));
};

// Cents per account: the two debit balances, 100000 and 500000, cancel the credit of 600000, as a
// balanced book requires.
const std::map<QString, std::int64_t> openings2024 = { { QStringLiteral("1.1.01"), 100000 },
    { QStringLiteral("1.1.02"), 500000 }, { QStringLiteral("2.1"), -600000 } };
// These balance as well: 104950 + 665050 = 770000 against 600000 + 170000.
const std::map<QString, std::int64_t> openings2025
    = { { QStringLiteral("1.1.01"), 104950 }, { QStringLiteral("1.1.02"), 665050 },
          { QStringLiteral("2.1"), -600000 }, { QStringLiteral("2.2"), -170000 } };

// Fixes the full result of a first import, table by table. The counts come from the sample book,
// so editing that book means updating them here and in the tests below that reuse it.
TEST_F(LedgerImportTest, NewDatabaseHoldsTheCompanyChartEntriesAndOpeningsOnly)
{
    const ImportSummary summary = import(writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt"))));
    EXPECT_EQ(summary.company, 1);
    EXPECT_TRUE(summary.newCompany);
    EXPECT_EQ(summary.entries, 5);
    EXPECT_EQ(summary.closingEntries, 1);
    EXPECT_EQ(summary.lines, 12);
    EXPECT_EQ(summary.openingBalances, 3);
    EXPECT_EQ(summary.skippedRecords.at("I355"), 2);
    // The importer must leave no entry named ".mc-*" beside the database, hidden ones included.
    EXPECT_EQ(
        QFileInfo(m_database).dir().entryList({ QStringLiteral(".mc-*") }, QDir::AllEntries | QDir::Hidden),
        QStringList());

    EXPECT_EQ(rows("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL, UF FROM EMPRESA"),
        QStringList {
            QStringLiteral("1|Comércio Exemplo de Alimentação Ltda|11444777000161|110042490114|SP") });
    EXPECT_EQ(rows("SELECT CODIGO_EMPRESA FROM EMPRESAS_PERMITIDAS"), QStringList { QStringLiteral("1") });
    EXPECT_EQ(
        rows("SELECT CLASSIFICACAO, DESCRICAO, CODIGO_ECD FROM CONTA_CONTABIL WHERE CLASSIFICACAO LIKE '1%' "
             "ORDER BY 1"),
        (QStringList { QStringLiteral("1|Ativo|1"), QStringLiteral("1.1|Ativo Circulante|1.1"),
            QStringLiteral("1.1.01|Caixa|1.1.01"), QStringLiteral("1.1.02|Bancos Conta Movimento|1.1.02") }));
    // The closing entry keeps the origin the report leaves out on request; the number and the
    // history are the book's.
    EXPECT_EQ(rows("SELECT DATA, NUMERO, ORIGEM, HISTORICO FROM LANCAMENTO_CONTABIL WHERE NUMERO IN ('1', "
                   "'5') ORDER BY 1"),
        (QStringList { QStringLiteral("2024-01-10|1|1|Venda de mercadorias à vista, notas 101 a 120"),
            QStringLiteral("2024-12-31|5|9|Encerramento do exercício") }));
    // Openings are balances before the first day, with no entry line of their own.
    EXPECT_EQ(balancesBefore("2024-01-01"), openings2024);
    EXPECT_EQ(rows("SELECT COUNT(*) FROM LANCAMENTO_CONTABIL WHERE DATA < '2024-01-01'"),
        QStringList { QStringLiteral("0") });
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL WHERE ID_FILIAL IS NOT NULL"),
        QStringList { QStringLiteral("0") });
    // Write-ahead mode is stored in the file and would still be reported by this new connection;
    // "delete" shows the finished database was not left in it.
    EXPECT_EQ(rows("PRAGMA journal_mode"), QStringList { QStringLiteral("delete") });
}

// A second import of one period has to take out what the first put in before adding it again. The
// stored totals are compared row by row, because doubled or leftover amounts could hide behind
// correct entry counts.
TEST_F(LedgerImportTest, ImportingTheSameBookAgainReplacesItsPeriod)
{
    const QString book = writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt")));
    import(book);
    const char *const everything
        = "SELECT CODIGO_CONTA_CONTABIL, ID_FILIAL, DATA, TOTAL_DEBITO, TOTAL_CREDITO FROM SALDO_CONTA "
          "ORDER BY 1, 2, 3";
    const QStringList totals = rows(everything);
    const ImportSummary again = import(book);
    EXPECT_EQ(again.replacedEntries, 5);
    EXPECT_FALSE(again.newCompany);
    EXPECT_EQ(again.newAccounts, 0);
    EXPECT_EQ(rows(everything), totals);
    // Equal total and distinct counts show that no entry number was stored twice.
    EXPECT_EQ(rows("SELECT COUNT(*), COUNT(DISTINCT NUMERO) FROM LANCAMENTO_CONTABIL"),
        QStringList { QStringLiteral("5|5") });
    EXPECT_EQ(rows("SELECT COUNT(*) FROM ITEM_LANCAMENTO_CONTABIL"), QStringList { QStringLiteral("12") });
    EXPECT_EQ(rows("SELECT COUNT(*) FROM CONTA_CONTABIL"), QStringList { QStringLiteral("10") });
}

// The final state must not depend on which year came first. Both orders end with six entries, five
// from 2024 and one from 2025, and with the same balances before each year.
TEST_F(LedgerImportTest, AnotherYearAddsToTheCompanyInEitherOrder)
{
    const QString year2024
        = writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt")), QStringLiteral("2024.txt"));
    const QString year2025
        = writeBook(SampleBook::load(QStringLiteral("comercio-2025.txt")), QStringLiteral("2025.txt"));
    for (const bool laterFirst : { false, true }) {
        SCOPED_TRACE(laterFirst ? "2025 first" : "2024 first");
        // The second round has to start without the first round's company and entries.
        QFile::remove(m_database);
        import(laterFirst ? year2025 : year2024);
        const ImportSummary second = import(laterFirst ? year2024 : year2025);
        EXPECT_EQ(second.company, 1);
        EXPECT_EQ(second.replacedEntries, 0);
        EXPECT_EQ(rows("SELECT COUNT(*) FROM LANCAMENTO_CONTABIL"), QStringList { QStringLiteral("6") });
        EXPECT_EQ(balancesBefore("2024-01-01"), openings2024);
        // The opening must count once: 1.1.01 stands at 104950 before 2025, whereas adding the
        // 2025 opening on top of the 2024 movement would give 209900.
        EXPECT_EQ(balancesBefore("2025-01-01"), openings2025);
        // Re-importing the earlier year keeps the later one's opening too.
        import(year2024);
        EXPECT_EQ(balancesBefore("2025-01-01"), openings2025);
    }
}

TEST_F(LedgerImportTest, EncodingsAndLineEndsReadAlike)
{
    const SampleBook book = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    const char *const texts
        = "SELECT RAZAO_SOCIAL FROM EMPRESA UNION ALL SELECT DESCRICAO FROM CONTA_CONTABIL "
          "UNION ALL SELECT HISTORICO FROM LANCAMENTO_CONTABIL";
    QStringList reference;
    const struct {
        const char *name;
        SampleBook::Encoding encoding;
        QByteArray lineEnd;
    } cases[] = {
        { "UTF-8, LF", SampleBook::Encoding::Utf8, "\n" },
        { "ISO-8859-1, CRLF", SampleBook::Encoding::Latin1, "\r\n" },
        { "ISO-8859-1, LF", SampleBook::Encoding::Latin1, "\n" },
        { "UTF-8, CRLF", SampleBook::Encoding::Utf8, "\r\n" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_database);
        import(writeBook(book, QStringLiteral("livro.txt"), c.encoding, c.lineEnd));
        const QStringList read = rows(texts);
        // The first case supplies the reference for the other three, so its own comparison cannot
        // fail; the check for an accented account name below is what catches text that is misread
        // in the same way every time.
        if (reference.isEmpty())
            reference = read;
        EXPECT_EQ(read, reference);
        EXPECT_TRUE(read.contains(QStringLiteral("Passivo e Patrimônio Líquido")));
    }
}

// The appended bytes include something shaped like an I250 line. The count must remain 12, the
// same as for the book without them.
TEST_F(LedgerImportTest, WhatFollowsTheClosingRecordIsNotRead)
{
    QByteArray bytes
        = SampleBook::load(QStringLiteral("comercio-2024.txt")).bytes(SampleBook::Encoding::Latin1);
    bytes += QByteArray("SBRCAAAA\x30\x82\x1f\x00\x0a|I250|9.9||1,00|D||||\x0a\xff\xfe", 30);
    QFile file(path(QStringLiteral("assinado.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    EXPECT_EQ(import(file.fileName()).lines, 12);
}

TEST_F(LedgerImportTest, AnExistingCompanyWithTheSameCnpjIsImportedIntoAndANewOneGetsTheNextCode)
{
    {
        // The block closes this connection before the import opens the file.
        SqliteConnection connection(m_database);
        EmbeddedSchema::createTables(connection.handle());
        SqliteStatement::execute(connection.handle(),
            "INSERT INTO EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CGC) VALUES "
            "(3, 'Outra Empresa', '99888777000100'), (7, 'Nome Antigo', '11444777000161')");
    }
    // The book's CNPJ matches company 7, so its code is kept and its old name gives way to the
    // name in the book.
    const ImportSummary summary = import(writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt"))));
    EXPECT_EQ(summary.company, 7);
    EXPECT_FALSE(summary.newCompany);
    EXPECT_EQ(rows("SELECT RAZAO_SOCIAL FROM EMPRESA WHERE CODIGO_EMPRESA = 7"),
        QStringList { QStringLiteral("Comércio Exemplo de Alimentação Ltda") });
    EXPECT_EQ(
        rows("SELECT DISTINCT CODIGO_EMPRESA FROM CONTA_CONTABIL"), QStringList { QStringLiteral("7") });

    SampleBook other = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    // Only the CNPJ in the opening line changes, which makes the same book belong to an unknown
    // company. The codes in use are 3 and 7, so it gets 8, one past the highest, and not the free
    // 4.
    other.replaceLine(1, other.line(1).replace("11444777000161", "22333444000155"));
    EXPECT_EQ(import(writeBook(other, QStringLiteral("outra.txt"))).company, 8);
}

TEST_F(LedgerImportTest, CancellingLeavesTheDatabaseAsItWas)
{
    import(writeBook(SampleBook::load(QStringLiteral("comercio-2025.txt")), QStringLiteral("2025.txt")));
    // Comparing the file's bytes also catches changes that row queries would miss.
    const QByteArray before = fileChecksum(m_database);
    // Enough lines for the importer to look at the flag.
    SampleBook big = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    QList<QByteArray> entries;
    for (int i = 0; i < 40000; ++i)
        entries.append("|I075|" + QByteArray::number(i) + "|Histórico padronizado|");
    // Inserted as one list, since the book would otherwise be shifted 40000 times.
    big.insertAfter(5, entries);
    // Set before the run starts, so the outcome does not depend on timing. The progress object
    // holds only a pointer to the flag, which therefore has to outlive the run.
    std::atomic_bool cancelled = true;
    ImportProgress progress;
    progress.cancelled = &cancelled;
    EXPECT_THROW(LedgerImport::run(writeBook(big), m_database, progress), ImportCancelled);
    EXPECT_EQ(fileChecksum(m_database), before);
}

TEST_F(LedgerImportTest, ProgressEndsAtTheFilesSize)
{
    const QString book = writeBook(SampleBook::load(QStringLiteral("comercio-2024.txt")));
    // The differing start values make the test fail if no reading progress is ever reported.
    qint64 last = -1;
    qint64 size = 0;
    ImportProgress progress;
    progress.report = [&](ImportPhase phase, qint64 done, qint64 total) {
        // Other phases are ignored here because only reading is expected to be measured in the
        // file's bytes.
        if (phase != ImportPhase::Reading)
            return;
        last = done;
        size = total;
    };
    LedgerImport::run(book, m_database, progress);
    EXPECT_EQ(size, QFileInfo(book).size());
    EXPECT_EQ(last, size);
}

} // namespace

} // namespace mc::test

/*
 * Builds the surroundings the export tests run in and takes them down again. SetUp() fills a table
 * with awkward values, fixes the number and date formats, and installs scripted dialogs and a
 * recording launcher before it creates the form. Tests then export through that form and compare
 * messages, folder entries and file contents. Dialogs, launcher and formats are set process-wide,
 * so the order in SetUp() and TearDown() matters.
 */
#include "ExportFixture.h"

#include "Application.h"
#include "Error.h"
#include "FormatSettings.h"

#include <QDir>
#include <QFile>

bool RecordingLauncher::openWithDefaultApplication(const QString &fileName)
{
    // Recorded before the throw, so a call that fails still counts as made.
    calls << QStringLiteral("desktop ") + fileName;
    if (desktopThrows)
        throw mc::Error(QStringLiteral("no desktop"));
    return desktopAnswer;
}

bool RecordingLauncher::openInSpreadsheetProgram(const QString &fileName)
{
    calls << QStringLiteral("spreadsheet ") + fileName;
    return spreadsheetAnswer;
}

void ExportFixture::SetUp()
{
    EmbeddedFixture::SetUp();
    // A failure here skips the test body, but TearDown() still runs; form is then null, which
    // delete accepts.
    ASSERT_TRUE(m_output.isValid());
    exec(QStringLiteral("CREATE TABLE LANCAMENTO (NOME VARCHAR(30), VALOR REAL, QTDE INTEGER, DATA DATE, "
                        "MOMENTO_DO_LANCAMENTO DATETIME, CODIGO VARCHAR(10))"));
    exec(QStringLiteral("INSERT INTO LANCAMENTO VALUES ('Conta A', 1234.5, 7, '2024-03-15', '2024-03-15 "
                        "10:30:00', '00123')"));
    exec(QStringLiteral("INSERT INTO LANCAMENTO VALUES (NULL, NULL, NULL, NULL, NULL, NULL)"));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would turn into
    // 9007199254740992. The last value looks like a date but sits in a text column.
    exec(QStringLiteral(
        "INSERT INTO LANCAMENTO VALUES ('Fornecedores a pagar no ano', -0.25, 9007199254740993, "
        "'1999-12-31', '2000-01-01 00:00:00', '15/03/2024')"));

    mc::FormatSettings::instance().setSeparators(QLatin1Char(','), QLatin1Char('.'));
    mc::FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    auto scripted = std::make_unique<mc::ScriptedDialogs>();
    // Keep the plain pointer before the move, which leaves scripted empty.
    dialogs = scripted.get();
    mc::Application::instance().setDialogs(std::move(scripted));
    TF_Print_Form5::setFileLauncher(&launcher);
    mc::Application::instance().createForm(form);
}

void ExportFixture::TearDown()
{
    delete form;
    // The launcher is a member of the fixture, so the form class must not keep its address after
    // the test.
    TF_Print_Form5::setFileLauncher(nullptr);
    mc::FormatSettings::instance().resetSeparators();
    EmbeddedFixture::TearDown();
}

std::unique_ptr<mc::Query> ExportFixture::open(const QString &sql)
{
    auto query = std::make_unique<mc::Query>();
    query->setSqlText(sql);
    query->open();
    return query;
}

std::unique_ptr<mc::Query> ExportFixture::rows()
{
    return open(QStringLiteral("SELECT * FROM LANCAMENTO ORDER BY rowid"));
}

// With failAt 3, rows 1 and 2 arrive and the third raises. A value outside 1 to 50 never fails.
std::unique_ptr<mc::Query> ExportFixture::failingRows(int failAt)
{
    // abs() of the smallest integer overflows while the row is being fetched, as a lost
    // connection or an I/O error would fail a fetch half-way.
    return open(QStringLiteral(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 50) "
        "SELECT x AS N, CASE WHEN x = %1 THEN abs(-9223372036854775807 - 1) ELSE x END AS V FROM n")
                    .arg(failAt));
}

QStringList ExportFixture::outputEntries() const
{
    return QDir(m_output.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QStringList ExportFixture::messageTexts() const
{
    QStringList texts;
    for (const auto &shown : dialogs->messages())
        texts << shown.text;
    return texts;
}

QByteArray fileContents(const QString &fileName)
{
    // A file that cannot be opened reads as empty, just like an empty one.
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    // A failed assertion leaves only this function; the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
    ASSERT_EQ(file.write(data), data.size());
}

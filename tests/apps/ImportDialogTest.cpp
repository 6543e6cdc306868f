/*
 * Runs the import dialog against real books and checks its outcome, message, phases and
 * visibility, and what a cancelled import leaves in the database. The tests write a sample book to
 * a temporary folder, start a dialog on it and let a spy on finished run the event loop until the
 * import ends. Tests that run on both backends take their database from ImportTarget, which also
 * turns the stored data into bytes that can be compared before and after. The cancel tests need a
 * period stored first, so that there is something to replace and to preserve.
 */
#include "ImportDialog.h"
#include "SampleBook.h"
#include "TestDatabase.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace mc::test {

namespace {

// The import runs on its own thread while the dialog's event loop goes on; the bar ends full.
TEST(ImportDialogTest, ImportsWithProgressAndClosesWithTheSummary)
{
    // Declared before the dialog so that it is destroyed after it: the folder and its files are
    // deleted only once the dialog is gone.
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("livro.txt"));
    SampleBook::load(QStringLiteral("comercio-2024.txt")).write(book, SampleBook::Encoding::Latin1);
    ImportDialog dialog(book, folder.filePath(QStringLiteral("livros.db")));
    // The spy must exist before start(), and wait() counts only a signal that arrives while it is
    // waiting. Code put between start() and wait() must not run the event loop long enough to use
    // up that signal.
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.show();
    dialog.start();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::Imported);
    EXPECT_TRUE(dialog.message().contains(QStringLiteral("Lançamentos: 5 (1 de encerramento), 12 partidas")))
        << dialog.message().toStdString();
    // Gives the event loop another 50 ms, so that updates still queued for the dialog are
    // delivered before the bar and the visibility are read.
    QTest::qWait(50);
    EXPECT_EQ(dialog.progress(), 1000);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Cancel, the close box and Esc stop the import, which rolls back; the dialog waits for it.
TEST(ImportDialogTest, CancelStopsTheImportAndKeepsTheDatabase)
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("livros.db"));
    const QString small = folder.filePath(QStringLiteral("2025.txt"));
    SampleBook::load(QStringLiteral("comercio-2025.txt")).write(small, SampleBook::Encoding::Latin1);
    {
        // The inner block destroys this dialog before the checksum is taken, so the checksum
        // describes the file with no earlier dialog left over.
        ImportDialog first(small, database);
        QSignalSpy finished(&first, &ImportDialog::finished);
        first.start();
        ASSERT_TRUE(finished.wait(60000));
        ASSERT_EQ(first.outcome(), ImportDialog::Outcome::Imported) << first.message().toStdString();
    }
    const QByteArray before = fileChecksum(database);
    SampleBook big = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    QList<QByteArray> entries;
    // The added records make the reading long enough for Esc to arrive while it is still going on.
    // The first one reads "|I075|0|Histórico padronizado|", the last has 199999.
    for (int i = 0; i < 200000; ++i)
        entries.append("|I075|" + QByteArray::number(i) + "|Histórico padronizado|");
    big.insertAfter(5, entries);
    const QString book = folder.filePath(QStringLiteral("grande.txt"));
    big.write(book, SampleBook::Encoding::Latin1);

    ImportDialog dialog(book, database);
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.show();
    dialog.start();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Checked right after the key press, before wait() runs the event loop. A plain QDialog hides
    // at once on Esc, so this fails if the dialog falls back to that behaviour.
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays until the import has stopped";
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::Cancelled);
    EXPECT_FALSE(dialog.isVisible());
    // Compares the file itself and not its rows, so even a change that left the same figures would
    // show.
    EXPECT_EQ(fileChecksum(database), before);
}

TEST(ImportDialogTest, AnInvalidFileIsNamedWithItsLine)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("livro.txt"));
    SampleBook::load(QStringLiteral("comercio-2024.txt"))
        .removeLine(72)
        .write(book, SampleBook::Encoding::Latin1);
    ImportDialog dialog(book, folder.filePath(QStringLiteral("livros.db")));
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.start();
    ASSERT_TRUE(finished.wait(60000));
    EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::InvalidFile);
    EXPECT_TRUE(dialog.message().startsWith(
        QStringLiteral("Linha 72: o arquivo termina sem o registro de encerramento 9999")))
        << dialog.message().toStdString();
    // A refused book must not leave a new database file behind where there was none.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("livros.db"))));
}

// Where the imports of a case go: an embedded file, or a database of the test server of its own.
class ImportTarget {
public:
    // A null m_server is what marks an embedded target: database() and contents() both choose by
    // it. Only Backend::Postgresql creates a server database; another value gets a file.
    explicit ImportTarget(Backend backend)
    {
        if (backend == Backend::Postgresql)
            m_server = std::make_unique<TestDatabase>(backend);
    }

    // What the window takes.
    QString database() const
    {
        // The file path is only a name here. Nothing in this class creates the file, so the first
        // import starts without one.
        return m_server ? m_server->target() : m_folder.filePath(QStringLiteral("livros.db"));
    }

    // The file's bytes, or every row of the tables an import writes, in one text.
    QByteArray contents() const
    {
        if (!m_server)
            return fileChecksum(database());
        QSqlQuery query(m_server->connection());
        // Casting a whole row to text covers all its columns, and the ORDER BY inside each
        // aggregate makes equal rows give equal text whatever their physical order. string_agg
        // gives NULL for an empty table, and concat_ws skips NULLs, so an empty table drops out
        // without emptying the whole result.
        const QString sql = QStringLiteral(
            "SELECT concat_ws('#', (SELECT string_agg(CAST(e AS TEXT), '|' ORDER BY e.codigo_empresa) FROM "
            "korva_fis.empresa e), (SELECT string_agg(CAST(c AS TEXT), '|' ORDER BY c.codigo_conta_contabil) "
            "FROM korva_fis.conta_contabil c), (SELECT string_agg(CAST(l AS TEXT), '|' ORDER BY "
            "l.id_lancamento_contabil) FROM korva_fis.lancamento_contabil l), (SELECT string_agg(CAST(i AS "
            "TEXT), '|' ORDER BY i.id_item) FROM korva_fis.item_lancamento_contabil i), (SELECT "
            "string_agg(CAST(s AS TEXT), '|' ORDER BY s.codigo_conta_contabil, s.id_filial, s.data) FROM "
            "korva_fis.saldo_conta s), (SELECT string_agg(CAST(b AS TEXT), '|' ORDER BY b.data_inicial, "
            "b.codigo_conta_contabil) FROM korva_fis.saldo_inicial_ecd b))");
        // next() moves onto the single result row and runs only if the query succeeded. After a
        // failure the test goes on and the value comes back empty, which is why a caller should
        // check for that before comparing.
        EXPECT_TRUE(query.exec(sql) && query.next()) << query.lastError().text().toStdString();
        return query.value(0).toString().toUtf8();
    }

    // Null for an embedded target. The target keeps ownership, so the pointer must not outlive it.
    TestDatabase *server() const { return m_server.get(); }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<TestDatabase> m_server;
};

// The company's 2024 book with enough skipped records after its opening for the reading to report
// several times.
QString writeLongBook(const QTemporaryDir &folder)
{
    SampleBook big = SampleBook::load(QStringLiteral("comercio-2024.txt"));
    QList<QByteArray> entries;
    // The number of records decides how often the reading reports. The cancel test needs a report
    // from the second half of the reading, so a much smaller count could leave it without its
    // moment.
    for (int i = 0; i < 200000; ++i)
        entries.append("|I075|" + QByteArray::number(i) + "|Histórico padronizado|");
    big.insertAfter(5, entries);
    const QString book = folder.filePath(QStringLiteral("grande.txt"));
    big.write(book, SampleBook::Encoding::Latin1);
    return book;
}

// Uses another file name than writeLongBook, so both books can lie in one folder. A second call
// with the same folder gives the same path.
QString writeBook(const QTemporaryDir &folder)
{
    const QString book = folder.filePath(QStringLiteral("livro.txt"));
    SampleBook::load(QStringLiteral("comercio-2024.txt")).write(book, SampleBook::Encoding::Latin1);
    return book;
}

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this helper, and the
// calling test continues with its next line.
void importToTheEnd(const QString &book, const QString &database)
{
    ImportDialog dialog(book, database);
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.start();
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_EQ(dialog.outcome(), ImportDialog::Outcome::Imported) << dialog.message().toStdString();
}

class ImportDialogOn : public ::testing::TestWithParam<Backend> {
protected:
    void SetUp() override
    {
        // Skipping in SetUp also keeps the test body from running, and it returns before a target
        // is created on a server that cannot be used.
        if (const auto reason = TestDatabase::unavailable(GetParam()))
            GTEST_SKIP() << *reason;
        m_target = std::make_unique<ImportTarget>(GetParam());
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ImportTarget> m_target;
};

// A new period reads and writes; the same period again first replaces what is stored, as a phase
// of its own whose caption stands beside the bar while the bar goes through its steps.
TEST_P(ImportDialogOn, ReplacingAPeriodShowsItsPhasesInOrder)
{
    const QString book = writeBook(m_folder);
    // The order matters: the first pass stores the period that the second one replaces. The dialog
    // is new in each pass, while the target stays the same.
    for (const bool replacing : { false, true }) {
        SCOPED_TRACE(replacing ? "replacing" : "first import");
        ImportDialog dialog(book, m_target->database());
        std::vector<ImportPhase> phases;
        QStringList captions;
        std::vector<qint64> replacementSteps;
        QObject::connect(&dialog, &ImportDialog::phaseChanged, &dialog, [&](ImportPhase phase) {
            phases.push_back(phase);
            // Read inside the handler, so that a caption and the phase at the same index belong to
            // the same moment.
            captions << dialog.phaseCaption();
        });
        QObject::connect(
            &dialog, &ImportDialog::stepped, &dialog, [&](ImportPhase phase, qint64 done, qint64 total) {
                // Scales a step to thousandths, rounded down: 1 of 3 gives 333, 3 of 3 gives 1000.
                // A step without a total is stored as -1, which breaks either the check for a
                // first value of 0 or the ascending order.
                if (phase == ImportPhase::Replacing)
                    replacementSteps.push_back(total > 0 ? done * 1000 / total : -1);
            });
        QSignalSpy finished(&dialog, &ImportDialog::finished);
        dialog.show();
        dialog.start();
        ASSERT_TRUE(finished.wait(120000));
        ASSERT_EQ(dialog.outcome(), ImportDialog::Outcome::Imported) << dialog.message().toStdString();
        if (replacing) {
            EXPECT_EQ(phases,
                (std::vector<ImportPhase> {
                    ImportPhase::Replacing, ImportPhase::Reading, ImportPhase::Writing }));
            EXPECT_EQ(captions,
                QStringList({ QStringLiteral("Substituindo o período já importado"),
                    QStringLiteral("Lendo e gravando os lançamentos"),
                    QStringLiteral("Gravando saldos e índices") }));
            // An ASSERT because front() and back() below need a vector that is not empty.
            ASSERT_GE(replacementSteps.size(), 3u) << "the bar moves through the replacement";
            EXPECT_EQ(replacementSteps.front(), 0);
            EXPECT_EQ(replacementSteps.back(), 1000);
            EXPECT_TRUE(std::is_sorted(replacementSteps.begin(), replacementSteps.end()));
            EXPECT_TRUE(dialog.message().contains(QStringLiteral("Substituídos: 5 lançamentos")))
                << dialog.message().toStdString();
        } else {
            EXPECT_EQ(phases, (std::vector<ImportPhase> { ImportPhase::Reading, ImportPhase::Writing }));
            EXPECT_TRUE(replacementSteps.empty()) << "nothing stored, nothing replaced";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, ImportDialogOn, ::testing::Values(Backend::Embedded, Backend::Postgresql),
    [](const ::testing::TestParamInfo<Backend> &info) { return backendName(info.param); });

// A moment of an import: the first step of a phase, or the first past its middle.
struct CancelMoment {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char *name;
    ImportPhase phase;
    bool middle;
};

const CancelMoment cancelMoments[] = {
    { "ReplacementStart", ImportPhase::Replacing, false },
    { "ReplacementMiddle", ImportPhase::Replacing, true },
    { "ReadingStart", ImportPhase::Reading, false },
    { "ReadingMiddle", ImportPhase::Reading, true },
    { "FinalWritesStart", ImportPhase::Writing, false },
    { "FinalWritesMiddle", ImportPhase::Writing, true },
};

class ImportCancelAt : public ::testing::TestWithParam<std::tuple<Backend, CancelMoment>> {
protected:
    void SetUp() override
    {
        if (const auto reason = TestDatabase::unavailable(std::get<0>(GetParam())))
            GTEST_SKIP() << *reason;
        m_target = std::make_unique<ImportTarget>(std::get<0>(GetParam()));
    }

    QTemporaryDir m_folder;
    std::unique_ptr<ImportTarget> m_target;
};

// "Cancelar" clicked at the moment (the import is held there until the click is done) stops an
// import that replaces a stored period: the database is as it was, and the window says so.
TEST_P(ImportCancelAt, LeavesTheDatabaseAsItWasAndSaysSo)
{
    const CancelMoment moment = std::get<1>(GetParam());
    // Stores the 2024 period first. The long book covers the same period, so its import has a
    // replacement phase in which to be cancelled.
    importToTheEnd(writeBook(m_folder), m_target->database());
    const QByteArray before = m_target->contents();
    // Two empty results would compare equal at the end and prove nothing.
    ASSERT_FALSE(before.isEmpty());

    ImportDialog dialog(writeLongBook(m_folder), m_target->database());
    bool clicked = false;
    QString labelAfterClick;
    QObject::connect(
        &dialog, &ImportDialog::stepped, &dialog,
        [&](ImportPhase phase, qint64 done, qint64 total) {
            // Lets only the first matching report through. For a middle moment with a total of
            // 1000, 499 is passed over (998 < 1000) and 500 is taken. The test for done == 0 is
            // needed for a report of 0 of 0, which would otherwise count as past the middle.
            if (clicked || phase != moment.phase || (moment.middle && (done == 0 || done * 2 < total)))
                return;
            // From here on later reports return at once, so the button is clicked a single time
            // and the import is no longer held up.
            clicked = true;
            QTest::mouseClick(dialog.findChild<QPushButton *>(), Qt::LeftButton);
            // Taken while the import is still held, so it shows the text between the click and the
            // end of the import.
            labelAfterClick = dialog.findChild<QLabel *>()->text();
        },
        Qt::BlockingQueuedConnection);
    QSignalSpy finished(&dialog, &ImportDialog::finished);
    dialog.show();
    dialog.start();
    ASSERT_TRUE(finished.wait(120000));
    // Separates an import that ended without reaching the moment from one that ignored the click.
    ASSERT_TRUE(clicked) << "the import never came to the moment";
    EXPECT_EQ(labelAfterClick, QStringLiteral("Cancelando..."));
    EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::Cancelled) << dialog.message().toStdString();
    EXPECT_EQ(dialog.message(), QStringLiteral("Importação cancelada; o banco de dados não foi alterado."));
    EXPECT_EQ(dialog.findChild<QLabel *>()->text(), dialog.message());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(m_target->contents(), before);
}

// Two backends times six moments make twelve tests, each with a new target from SetUp.
INSTANTIATE_TEST_SUITE_P(Moments, ImportCancelAt,
    ::testing::Combine(
        ::testing::Values(Backend::Embedded, Backend::Postgresql), ::testing::ValuesIn(cancelMoments)),
    [](const ::testing::TestParamInfo<std::tuple<Backend, CancelMoment>> &info) {
        return backendName(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

// A session of its own holding a table against the import until it goes.
class LockHolder {
public:
    LockHolder(const TestDatabase &server, const QString &table)
        : m_db(server.openSession(QStringLiteral("holder")))
    {
        // LOCK TABLE needs an open transaction, and the lock lasts until that transaction ends.
        // EXCLUSIVE mode makes writers of the table wait but still allows plain reads.
        QSqlQuery hold(m_db);
        EXPECT_TRUE(hold.exec(QStringLiteral("BEGIN"))
            && hold.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table)))
            << hold.lastError().text().toStdString();
    }
    ~LockHolder()
    {
        // The rollback releases the lock. The handle is then reset before removeDatabase(),
        // because Qt warns about a connection that is still referenced. The fixed connection name
        // means that only one holder can exist at a time.
        QSqlQuery(m_db).exec(QStringLiteral("ROLLBACK"));
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    }

private:
    QSqlDatabase m_db;
};

// On a server the click cancels the statement running there: an import waiting for a lock that
// another session holds stops while that session still holds it, and leaves no statement running.
TEST(ImportDialogServerTest, CancelStopsTheStatementRunningOnTheServer)
{
    if (const auto reason = TestDatabase::unavailable(Backend::Postgresql))
        GTEST_SKIP() << *reason;
    QTemporaryDir folder;
    ImportTarget target(Backend::Postgresql);
    importToTheEnd(writeBook(folder), target.database());
    const QByteArray before = target.contents();
    // Asked outside any transaction, which would keep showing the first answer.
    const auto otherStatements = [&](const QString &condition) {
        // The condition is SQL appended after the last AND. The asking session is left out because
        // its own query is active while it counts.
        QSqlQuery query(target.server()->connection());
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                              "current_database() AND pid <> pg_backend_pid() AND ")
                        + condition)
            && query.next())
            << query.lastError().text().toStdString();
        return query.value(0).toInt();
    };

    ImportDialog dialog(writeBook(folder), target.database());
    {
        // Lives only within this block, so the lock is held through the click and the checks after
        // it, and is released before the contents are compared.
        const LockHolder holder(*target.server(), QStringLiteral("korva_fis.lancamento_contabil"));
        QSignalSpy finished(&dialog, &ImportDialog::finished);
        dialog.show();
        dialog.start();
        // qWaitFor keeps the event loop running while it polls. Clicking before the import waits
        // for the lock would test an ordinary cancel, not one of a blocked statement.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return otherStatements(QStringLiteral("state = 'active' AND wait_event_type = 'Lock'")) == 1;
            },
            60000))
            << "the import never came to wait for the lock";
        QTest::mouseClick(dialog.findChild<QPushButton *>(), Qt::LeftButton);
        // The holder still has its lock here, so the wait cannot have ended by getting the table.
        ASSERT_TRUE(finished.wait(60000)) << "the statement went on waiting";
        EXPECT_EQ(dialog.outcome(), ImportDialog::Outcome::Cancelled) << dialog.message().toStdString();
        // The holder's session is idle in its transaction, not active, so it does not count and
        // zero is the right number even while it holds the lock.
        EXPECT_EQ(otherStatements(QStringLiteral("state = 'active'")), 0);
    }
    EXPECT_EQ(target.contents(), before);
}

} // namespace

} // namespace mc::test

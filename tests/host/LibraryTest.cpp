/*
 * Tests the library's life cycle as a host drives it: start-up, the handshake that hands over a
 * connection, opening the report, and tear-down. LibraryTest starts the library on an embedded
 * database, with scripted dialogs that record messages and a server clock the test can shift.
 * TranslationFileTest leaves start-up to each test, because the translation file must be in place
 * first. The data module, the report window pointer, the dialogs and the server clock are shared
 * by the whole process, so each fixture's tear-down calls libExit and the tests often check that
 * the globals are null again.
 */
#include "Library.h"
#include "Application.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "Error.h"
#include "InconsistencyListHandler.h"
#include "Query.h"
#include "ScriptedDialogs.h"
#include "U_Datamodule_Library.h"
#include "U_RelMovimentoContabilMensal.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <functional>

using namespace mc;

namespace {

// The host's side: its own connection with "Data_Base" of the test fixture left aside, so the
// library's data module is the only component of that name.
class LibraryTest : public test::EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        // Must come before startUp, which creates the data module whose database takes that name.
        m_database.reset();
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The application takes ownership of the dialogs; this plain pointer stays usable for
        // reading messages until other dialogs are set.
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        // Set before startUp, which looks in this folder for the translation file.
        TDataModule_Library::setProgramFolder(m_dir.path());
        Library::startUp();
    }
    void TearDown() override
    {
        // The library goes first, while the fixture's connection it may be attached to still
        // exists.
        Library::libExit();
        // The clock is a static hook, so a skew left in place would carry over into later tests.
        EmbeddedDatabase::setServerClock(nullptr);
        EmbeddedFixture::TearDown();
    }
    // Stands in for the host, which leaves its parameters as rows for dbSync to collect. N_VALUE
    // sets their order in the parameter list.
    void writeSessionRow(const QString &name, const QString &value, int order)
    {
        exec(QStringLiteral("insert into KORVA_SESSION (NAME, C_VALUE, N_VALUE) values ('%1', '%2', %3)")
                 .arg(name, value)
                 .arg(order));
    }
    void setServerSkew(qint64 ms)
    {
        // The time is computed at each call, so the skew stays constant while a test runs. A
        // positive value puts the server ahead. The skew is captured by value because the function
        // outlives this call.
        EmbeddedDatabase::setServerClock([ms] { return QDateTime::currentDateTime().addMSecs(ms); });
    }
    ScriptedDialogs *m_dialogs = nullptr;
};

TEST_F(LibraryTest, SessionRowsBecomeTheParameterListAndSetTheLanguage)
{
    // Written in reverse on purpose: N_VALUE 2 comes before 1, yet DEFAULT COMPANY must be listed
    // first. The "*BDE*" prefix is dropped from the names.
    writeSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("3"), 2);
    writeSessionRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("5"), 1);
    Library::dbSync(m_connectionName);
    Database &database = *DataModule_Library->Database1;
    EXPECT_TRUE(database.isAttached());
    EXPECT_EQ(database.params(),
        QStringList({ QStringLiteral("DEFAULT COMPANY=5"), QStringLiteral("LANGUAGE=3") }));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguageName(), QStringLiteral("English"));
    // The handshake consumes the rows, which is why the second one below finds none.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from KORVA_SESSION")).toInt(), 0);

    // A second handshake without new rows empties the list and goes back to language 1.
    Library::dbSync(m_connectionName);
    EXPECT_TRUE(database.params().isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1);
    // Repeated handshakes must leave the host's connection open.
    EXPECT_TRUE(connection().isOpen());
}

TEST_F(LibraryTest, ALanguageThatIsNotAnIntegerGivesPortuguese)
{
    for (const QString &value : { QStringLiteral("x"), QStringLiteral("2.5"), QString() }) {
        // Starting from 3 each time shows that the handshake itself sets language 1, not that an
        // earlier value was left over.
        DataModule_Library->siLangDispatcher_Main->setActiveLanguage(3);
        writeSessionRow(QStringLiteral("*BDE*LANGUAGE"), value, 1);
        Library::dbSync(m_connectionName);
        EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguage(), 1) << value.toStdString();
    }
    // A valid number still works after the rejected ones; 2 is Spanish, as 3 is English in the
    // test above.
    writeSessionRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    Library::dbSync(m_connectionName);
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main->activeLanguageName(), QStringLiteral("Spanish"));
}

TEST_F(LibraryTest, AFailingHandshakeReachesTheCaller)
{
    EXPECT_THROW(Library::dbSync(QStringLiteral("no-such-connection")), Error);
    // The connection is now valid but the session table is gone, so the second failure comes from
    // reading the rows.
    exec(QStringLiteral("drop table temp.KORVA_SESSION"));
    EXPECT_THROW(Library::dbSync(m_connectionName), Error);
}

// The limit itself still counts as agreement, and one second beyond it does not, in both
// directions. The last case is a full day apart at the same time of day, so comparing times
// without dates would miss it.
TEST(ClockCheck, ToleranceIsThreeHoursEitherWay)
{
    const QDateTime local(QDate(2024, 5, 10), QTime(12, 0));
    const struct {
        qint64 skewMs;
        bool disagree;
    } cases[] = { { 0, false }, { Library::kClockToleranceMs, false }, { -Library::kClockToleranceMs, false },
        { Library::kClockToleranceMs + 1000, true }, { -Library::kClockToleranceMs - 1000, true },
        { 24LL * 3600 * 1000, true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.skewMs);
        EXPECT_EQ(Library::clocksDisagree(local.addMSecs(c.skewMs), local), c.disagree);
    }
}

TEST_F(LibraryTest, ModalReportOpensWhenTheClocksAgreeAndIsDestroyedAfter)
{
    Library::dbSync(m_connectionName);
    // One minute behind is well within the tolerance, so no warning may appear.
    setServerSkew(-60 * 1000);
    // A QPointer turns null when its widget is destroyed, which lets the last check tell a deleted
    // window from a merely closed one.
    QPointer<QWidget> shown;
    bool reportWasModal = false;
    // The timer fires only inside the call's own event loop; tied to a local object, it cannot fire
    // later, in another test, when the call runs none.
    QObject callScope;
    QTimer::singleShot(0, &callScope, [&] {
        shown = QApplication::activeModalWidget();
        // Recorded here because the window exists only during the call; afterwards there is
        // nothing left to ask.
        reportWasModal
            = shown && shown == F_RelMovimentoContabilMensal && shown->isVisible() && shown->isModal();
        // Closing the window ends the modal loop; without this openReport would not return.
        if (shown)
            shown->close();
    });
    Library::openReport("Ex_F_RelMovimentoContabilMensal", true);
    EXPECT_TRUE(reportWasModal) << "the report window was not shown modally during the call";
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    EXPECT_EQ(F_RelMovimentoContabilMensal, nullptr);
    EXPECT_TRUE(shown.isNull()) << "the report window outlived the modal call";
}

// The error dialog lists a failed posting's inconsistencies only through the handler the start-up
// installs; the tear-down takes it away with the windows it would open.
TEST_F(LibraryTest, StartUpInstallsTheInconsistencyListAndLibExitRemovesIt)
{
    EXPECT_TRUE(InconsistencyListHandler::isInstalled());
    Library::libExit();
    EXPECT_FALSE(InconsistencyListHandler::isInstalled());
    // Start-up must work again after a tear-down in the same process.
    Library::startUp();
    EXPECT_TRUE(InconsistencyListHandler::isInstalled());
}

// A host that keeps calling after LibExit gets an error it can catch, never a crash.
TEST_F(LibraryTest, EntryPointsAfterLibExitAreErrors)
{
    Library::libExit();
    // The name in each entry is the text the error must contain, so the host can see which entry
    // point failed. The report is listed twice to cover the modal and the modeless call.
    const struct {
        const char *name;
        std::function<void()> call;
    } calls[] = {
        { "DBSync", [&] { Library::dbSync(m_connectionName); } },
        { "Ex_F_RelMovimentoContabilMensal",
            [] { Library::openReport("Ex_F_RelMovimentoContabilMensal", true); } },
        { "Ex_F_RelMovimentoContabilMensal",
            [] { Library::openReport("Ex_F_RelMovimentoContabilMensal", false); } },
    };
    for (const auto &c : calls) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains(QLatin1String(c.name))) << error.what();
            EXPECT_TRUE(error.message().contains(QStringLiteral("LibExit"))) << error.what();
        }
    }
    Library::libExit(); // a second tear-down does nothing
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_EQ(F_RelMovimentoContabilMensal, nullptr);
}

// The host closed (or removed) the connection it handed over: the next report says so.
TEST_F(LibraryTest, AClosedHostConnectionIsAClearError)
{
    Library::dbSync(m_connectionName);
    // With no skew the clock check cannot turn the report away, so the closed connection is what
    // stops it.
    setServerSkew(0);
    // Closed from the host's side, after the library has attached to it.
    connection().close();
    try {
        Library::openReport("Ex_F_RelMovimentoContabilMensal", true);
        ADD_FAILURE() << "the report ran on a closed connection";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(m_connectionName)) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("fechada"))) << error.what();
    }
    EXPECT_EQ(F_RelMovimentoContabilMensal, nullptr)
        << "a window destroyed by the failed call is still referenced";
}

TEST_F(LibraryTest, ModalReportRefusesASkewedServerClock)
{
    Library::dbSync(m_connectionName);
    // One minute past the tolerance, first ahead and then behind.
    for (qint64 skew : { Library::kClockToleranceMs + 60000, -Library::kClockToleranceMs - 60000 }) {
        // Drops the message of the previous pass, so the count of 1 below holds for each skew.
        m_dialogs->clear();
        setServerSkew(skew);
        bool windowShown = false;
        // If a window does open, closing it makes the test fail instead of hang.
        QTimer::singleShot(0, [&] {
            windowShown = QApplication::activeModalWidget() != nullptr;
            if (windowShown)
                QApplication::activeModalWidget()->close();
        });
        Library::openReport("Ex_F_RelMovimentoContabilMensal", true);
        // When the call refuses the report it need not run an event loop. The pending timer is
        // therefore fired here, while the local flag it writes to still exists.
        QApplication::processEvents();
        // Stops the test on a mismatch, because front() on an empty list is undefined.
        ASSERT_EQ(m_dialogs->messages().size(), 1);
        EXPECT_EQ(m_dialogs->messages().front().text,
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        EXPECT_EQ(m_dialogs->messages().front().icon, Dialogs::Icon::Warning);
        EXPECT_FALSE(windowShown);
        EXPECT_EQ(F_RelMovimentoContabilMensal, nullptr);
    }
}

TEST_F(LibraryTest, ModelessReportOpensWhateverTheClocksSay)
{
    Library::dbSync(m_connectionName);
    // Two days ahead, a difference that would make the modal call refuse.
    setServerSkew(48LL * 3600 * 1000);
    Library::openReport("Ex_F_RelMovimentoContabilMensal", false);
    ASSERT_NE(F_RelMovimentoContabilMensal, nullptr);
    // Keeps hold of the first window, since the global pointer moves on to the second one.
    QPointer<QWidget> first = F_RelMovimentoContabilMensal;
    EXPECT_TRUE(first->isVisible());
    Library::openReport("Ex_F_RelMovimentoContabilMensal", false);
    EXPECT_NE(F_RelMovimentoContabilMensal, first.data()) << "each call creates a fresh window";
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
    first->close();
    F_RelMovimentoContabilMensal->close();
    // The closed windows are deleted through posted events, and no event loop runs here to deliver
    // them. Without this line both would still exist at the checks below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(F_RelMovimentoContabilMensal, nullptr);
}

class TranslationFileTest : public ::testing::Test {
protected:
    // No startUp here: a test writes its file, or leaves it out, and then starts the library
    // itself.
    void SetUp() override
    {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        m_dialogs = dialogs.get();
        Application::instance().setDialogs(std::move(dialogs));
        TDataModule_Library::setProgramFolder(m_dir.path());
    }
    void TearDown() override { Library::libExit(); }
    // Opening for writing truncates, so a second call replaces the first content. The file is
    // closed when the function returns, so the next startUp reads all of it.
    void write(const QByteArray &content)
    {
        QFile file(m_dir.filePath(QStringLiteral("traducaodevexpress.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QTemporaryDir m_dir;
    ScriptedDialogs *m_dialogs = nullptr;
};

TEST_F(TranslationFileTest, MissingFileMeansNoTranslationAndNoMessage)
{
    Library::startUp();
    EXPECT_FALSE(DataModule_Library->cxLocalizer.isActive());
    EXPECT_TRUE(m_dialogs->messages().isEmpty());
}

TEST_F(TranslationFileTest, TheSecondLanguageIsSelectedOrTheOnlyOne)
{
    // Three sections, of which the second in file order is expected, whatever its name.
    write("[Portugues]\nTotal=Total:\n[Espanol]\nTotal=Total (es):\n[English]\nTotal=Sum:\n");
    Library::startUp();
    EXPECT_EQ(DataModule_Library->cxLocalizer.selectedLanguage(), QStringLiteral("Espanol"));
    EXPECT_EQ(DataModule_Library->cxLocalizer.text(QStringLiteral("Total"), QStringLiteral("x")),
        QStringLiteral("Total (es):"));
    // The file is read at start-up, so the new content needs a tear-down and a fresh start.
    Library::libExit();
    // With one section there is no second to choose, so the first is taken. The leading comment
    // line must not count as a language.
    write("; um idioma\n[Portugues]\nTotal=Soma:\n");
    Library::startUp();
    EXPECT_EQ(DataModule_Library->cxLocalizer.selectedLanguage(), QStringLiteral("Portugues"));
}

TEST_F(TranslationFileTest, ABrokenFileIsReportedAndTheStartUpGoesOn)
{
    // A line outside any section and without an equals sign, which the reader cannot accept.
    write("Total sem secao\n");
    Library::startUp();
    // Checked first because the lines below use the module; a bad translation file must not keep
    // it from being created.
    ASSERT_NE(DataModule_Library, nullptr);
    ASSERT_EQ(m_dialogs->messages().size(), 1);
    EXPECT_TRUE(m_dialogs->messages().front().text.contains(QStringLiteral("traducaodevexpress.ini")));
    EXPECT_FALSE(DataModule_Library->cxLocalizer.isActive());
}

TEST_F(LibraryTest, WithoutAHostTheModuleOpensAndPreparesItsOwnConnection)
{
    // SetUp has already started the library with other settings, so it is torn down and started
    // again once both variables are set.
    qputenv("MOVCONTABIL_DRIVER", "QSQLITE");
    qputenv("MOVCONTABIL_SERVIDOR", path().toUtf8());
    Library::libExit();
    Library::startUp(); // reads the settings
    Database &database = *DataModule_Library->Database1;
    // Start-up only prepares the settings; connecting waits for the first query.
    EXPECT_FALSE(database.isConnected());
    EXPECT_EQ(database.paramValue(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    Query query;
    query.setSqlText(QStringLiteral("select GET_EMPRESA()"));
    query.open(); // the first query connects; the after-connect steps set the default company
    EXPECT_TRUE(database.isConnected());
    // Attached means running on a connection handed over by the host; this one the module opened
    // itself.
    EXPECT_FALSE(database.isAttached());
    EXPECT_EQ(query.field(0).asInteger(), 1);
    query.close();
    // Changes the company on the open connection; running the same query again must show 4 without
    // a reconnect.
    DataModule_Library->SetEmpresa(4);
    query.open();
    EXPECT_EQ(query.field(0).asInteger(), 4);
    query.close();
    // Environment variables belong to the process and would otherwise redirect later tests.
    qunsetenv("MOVCONTABIL_DRIVER");
    qunsetenv("MOVCONTABIL_SERVIDOR");
}

// The module's own connection only reads: a missing file is an error, never a new database.
TEST_F(LibraryTest, TheModulesOwnConnectionNeverCreatesADatabase)
{
    // SQLite normally creates a missing file when it opens one, so both the error and the file's
    // absence afterwards are checked.
    const QString missing = m_dir.filePath(QStringLiteral("nao-existe.db"));
    qputenv("MOVCONTABIL_DRIVER", "QSQLITE");
    qputenv("MOVCONTABIL_SERVIDOR", missing.toUtf8());
    Library::libExit();
    Library::startUp();
    Query query;
    query.setSqlText(QStringLiteral("select GET_EMPRESA()"));
    try {
        query.open();
        ADD_FAILURE() << "opened a database that does not exist";
    } catch (const Error &error) {
        // The message must name the path, so that a wrong setting can be recognised.
        EXPECT_TRUE(error.message().contains(missing)) << error.what();
    }
    EXPECT_FALSE(QFile::exists(missing));
    // The failed attempt must not leave the connection marked as open.
    EXPECT_FALSE(DataModule_Library->Database1->isConnected());
    qunsetenv("MOVCONTABIL_DRIVER");
    qunsetenv("MOVCONTABIL_SERVIDOR");
}

} // namespace

/*
 * Loads the built plug-in at run time and calls it through plain function pointers, as a separate
 * program would. One test runs the whole life of the plug-in in order: synchronise on the host's
 * connection, open the report window, close it, exit, then call again after the exit. The stages
 * share one library handle and the fixture's database, so each relies on the state the one before
 * it left.
 */
#include "EmbeddedFixture.h"

#include <QApplication>
#include <QWidget>
#include <dlfcn.h>
#include <functional>

namespace {

using DBSyncFn = void (*)(std::intptr_t, const char *, std::intptr_t);
using ReportFn = void (*)(std::intptr_t, unsigned char);
using ExitFn = void (*)();

// The host's view: load the plug-in, find its three entry points and call them in order.
class PluginTest : public mc::test::EmbeddedFixture { };

TEST_F(PluginTest, ExportsTheEntryPointsAndRunsTheCallOrder)
{
    m_database.reset(); // the plug-in has its own "Data_Base"
    // This row gives the first DBSync something to clear; without it the zero count below would
    // prove nothing.
    exec(QStringLiteral(
        "insert into KORVA_SESSION (NAME, C_VALUE, N_VALUE) values ('*BDE*LANGUAGE', '1', 1)"));
    void *plugin = dlopen(MOVCONTABIL_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(plugin, nullptr) << dlerror();
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(plugin, "DBSync"));
    auto report = reinterpret_cast<ReportFn>(dlsym(plugin, "Ex_F_RelMovimentoContabilMensal"));
    auto libExit = reinterpret_cast<ExitFn>(dlsym(plugin, "LibExit"));
    ASSERT_TRUE(dbSync && report && libExit);
    EXPECT_EQ(dlsym(plugin, "_ZN7Library7startUpEv"), nullptr) << "internal symbols must stay hidden";

    dbSync(0, m_connectionName.toUtf8().constData(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from KORVA_SESSION")).toInt(), 0);
    report(0, 0);
    QWidget *window = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowTitle() == QStringLiteral("Movimento Contábil - Mensal"))
            window = w;
    }
    ASSERT_NE(window, nullptr);
    window->close();
    // Objects given to deleteLater wait for an event loop and none runs here, so their deletion is
    // delivered by hand while the plug-in's code is still loaded.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    try {
        dbSync(0, "no-such-connection", 0);
        ADD_FAILURE() << "a bad handle was accepted";
    } catch (const std::exception &error) {
        EXPECT_NE(std::string(error.what()).find("no-such-connection"), std::string::npos);
    }
    libExit();
    EXPECT_TRUE(connection().isOpen()) << "the host's connection stays open";

    // A host that calls on after LibExit gets an exception it can catch, not a crash.
    const struct {
        const char *name;
        std::function<void()> call;
    } late[] = {
        { "DBSync", [&] { dbSync(0, m_connectionName.toUtf8().constData(), 0); } },
        { "Ex_F_RelMovimentoContabilMensal", [&] { report(0, 1); } },
    };
    for (const auto &c : late) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            ADD_FAILURE() << "no error";
        } catch (const std::exception &error) {
            EXPECT_NE(std::string(error.what()).find("LibExit"), std::string::npos) << error.what();
        }
    }
    // A second exit must also return normally before the library is unloaded.
    libExit();
    dlclose(plugin);
}

} // namespace

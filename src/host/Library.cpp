#include "Library.h"

#include "Application.h"
#include "C_PesquisaGlobal.h"
#include "C_PesquisaGlobal2.h"
#include "C_PesquisaGlobal5.h"
#include "C_PesquisaGlobal5Report.h"
#include "C_Print_Form5.h"
#include "DatabaseRoutines.h"
#include "Error.h"
#include "FormatSettings.h"
#include "InconsistencyListHandler.h"
#include "InconsistencyListOpener.h"
#include "ProgramReports.h"
#include "QtTranslations.h"
#include "ReportWindows.h"
#include "U_Datamodule_Library.h"
#include "U_Erro.h"

#include <QDateTime>
#include <QWidget>
#include <memory>

namespace mc::Library {

namespace {

// Destroys a shared object after clearing the global reference that held it.
template <typename T> void release(T *&reference)
{
    T *object = reference;
    reference = nullptr;
    delete object;
}

// After LibExit the shared objects are gone; a host that calls again gets an error, not a crash.
void requireStarted(const char *entryPoint)
{
    if (!DataModule_Library || !F_Erro)
        throw mc::Error(
            QStringLiteral("%1 foi chamado depois de LibExit: a biblioteca já foi encerrada e precisa "
                           "ser carregada de novo.")
                .arg(QLatin1String(entryPoint)));
}

} // namespace

void startUp()
{
    mc::Application::ensureQtApplication();
    mc::Application &application = mc::Application::instance();
    // Until the host binds the library, errors get the default message box.
    application.resetExceptionHandler();
    QWidget *owner = application.ownerWindow();
    F_PesquisaGlobal = new TF_PesquisaGlobal(owner);
    F_PesquisaGlobal2 = new TF_PesquisaGlobal2(owner);
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(owner);
    F_PesquisaGlobal5Report = new TF_PesquisaGlobal5Report(owner);
    F_Erro = new TF_Erro(owner);
    mc::InconsistencyListOpener::install();
    DataModule_Library = new TDataModule_Library(owner);
    TF_Print_Form5::setDefaultDispatcher(DataModule_Library->siLangDispatcher_Main);
    new mc::QtTranslations(DataModule_Library->siLangDispatcher_Main);
    // A broken translation file is reported, and the start-up goes on without it.
    application.guard(DataModule_Library, [] { DataModule_Library->DataModuleCreate(); });
    mc::FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void dbSync(const QString &hostConnectionName)
{
    requireStarted("DBSync");
    mc::Application &application = mc::Application::instance();
    application.ownerWindow();
    application.setExceptionHandler([](QObject *sender, const std::exception &error) {
        if (F_Erro)
            F_Erro->Translate(sender, error);
    });
    mc::Database &database = *DataModule_Library->Database1;
    database.closeDataSets();
    database.detach();
    database.attach(hostConnectionName);
    const QString parameters = mc::DatabaseRoutines::readSessionParameters();
    // The parameter list cannot change while a connection is attached.
    database.detach();
    database.setParams(parameters.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    database.attach(hostConnectionName);
    bool ok = false;
    const int language = database.paramValue(QStringLiteral("LANGUAGE")).trimmed().toInt(&ok);
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(ok ? language : 1);
}

bool clocksDisagree(const QDateTime &server, const QDateTime &local)
{
    const qint64 skew = local.msecsTo(server);
    return skew > kClockToleranceMs || skew < -kClockToleranceMs;
}

void openReport(const char *entryPoint, bool modal)
{
    requireStarted(entryPoint);
    const mc::ReportUnit *unit = mc::findReportByEntryPoint(entryPoint);
    if (!unit)
        throw mc::Error(QStringLiteral("%1 não é um relatório deste módulo.").arg(QLatin1String(entryPoint)));
    mc::Application &application = mc::Application::instance();
    TF_Print_Form5 *form = mc::reportWindow(*unit)();
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->show();
        return;
    }
    // The window is destroyed before the call returns, whatever happens, and the report's
    // reference to it goes with it.
    const std::unique_ptr<TF_Print_Form5> owned(form);
    const QDateTime server = mc::DatabaseRoutines::serverClock();
    const QDateTime local = QDateTime::currentDateTime();
    if (clocksDisagree(server, local)) {
        application.dialogs().message(mc::Dialogs::Icon::Warning, application.title(),
            QStringLiteral("Data/hora do servidor é muito diferente do computador local."), mc::Dialogs::Ok);
    } else {
        form->exec();
    }
}

void libExit()
{
    release(F_PesquisaGlobal);
    release(F_PesquisaGlobal2);
    release(F_PesquisaGlobal5);
    release(F_PesquisaGlobal5Report);
    mc::InconsistencyListHandler::clear();
    release(F_Erro);
    TF_Print_Form5::setDefaultDispatcher(nullptr);
    release(DataModule_Library);
}

} // namespace mc::Library

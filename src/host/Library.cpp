#include "Library.h"

#include "Application.h"
#include "DatabaseRoutines.h"
#include "FormatSettings.h"
#include "U_Datamodule_Library.h"
#include "U_RelMovimentoContabilMensal.h"

#include <QDateTime>
#include <QWidget>

namespace Library {

namespace {

// Destroys a shared object after clearing the global reference that held it.
template<typename T>
void release(T *&reference)
{
    T *object = reference;
    reference = nullptr;
    delete object;
}

} // namespace

void startUp()
{
    mc::Application::ensureQtApplication();
    mc::Application &application = mc::Application::instance();
    DataModule_Library = new TDataModule_Library(application.ownerWindow());
    // A broken translation file is reported, and the start-up goes on without it.
    application.guard(DataModule_Library, [] { DataModule_Library->DataModuleCreate(); });
    mc::FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
}

void dbSync(const QString &hostConnectionName)
{
    mc::Application::instance().ownerWindow();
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

void openReport(bool modal)
{
    mc::Application &application = mc::Application::instance();
    TF_RelMovimentoContabilMensal *form = application.createForm(F_RelMovimentoContabilMensal);
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(form, &QObject::destroyed, [form] {
            if (F_RelMovimentoContabilMensal == form)
                F_RelMovimentoContabilMensal = nullptr;
        });
        form->show();
        return;
    }
    // The window is destroyed before the call returns, whatever happens.
    std::unique_ptr<TF_RelMovimentoContabilMensal> owned(form);
    const QDateTime server = mc::DatabaseRoutines::serverClock();
    const QDateTime local = QDateTime::currentDateTime();
    if (clocksDisagree(server, local)) {
        application.dialogs().message(mc::Dialogs::Icon::Warning, application.title(),
                                      QStringLiteral("Data/hora do servidor é muito diferente do computador local."),
                                      mc::Dialogs::Ok);
    } else {
        form->exec();
    }
    owned.reset();
    if (F_RelMovimentoContabilMensal == form)
        F_RelMovimentoContabilMensal = nullptr;
}

void libExit()
{
    release(DataModule_Library);
}

} // namespace Library

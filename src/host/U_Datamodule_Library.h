#pragma once

#include "Database.h"
#include "Localizer.h"
#include "TranslationDispatcher.h"

#include <QObject>

namespace mc {
struct ConnectionSettings;
}

// The library's one data module: the database component every query reaches as "Data_Base", the
// translation dispatcher translated windows follow, and the localizer of our controls' own texts.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject *owner = nullptr);
    ~TDataModule_Library() override;

    mc::Database *Database1 = nullptr;
    mc::TranslationDispatcher *siLangDispatcher_Main = nullptr;
    mc::Localizer cxLocalizer;

    // Loads "traducaodevexpress.ini" from the host program's folder when it is there. A broken file
    // raises mc::Error after the module is complete.
    void DataModuleCreate();
    // Prepares a session the module opened itself: role, session formats, current company.
    void Database1AfterConnect(mc::Database &database);
    void SetEmpresa(double codigo_empresa);

    // The folder the translation file is looked up in; the host program's folder by default.
    static void setProgramFolder(const QString &folder);
    static QString programFolder();

private:
    QString openOwnConnection(const QStringList &params);
};

extern TDataModule_Library *DataModule_Library;

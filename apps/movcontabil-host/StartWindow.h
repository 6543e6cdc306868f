#pragma once

#include <QString>
#include <QWidget>

namespace mc {

// The demo host's first window: one button per report of the program's list opens that report as
// the ERP would, "Importar ECD..." brings a company's books into the program's database, a file or
// a PostgreSQL server (not offered on an ODBC data source opened with --odbc).
class StartWindow : public QWidget {
    Q_OBJECT

public:
    // databaseFile is the program's --db (a file or postgresql://...), empty for --odbc.
    explicit StartWindow(const QString &databaseFile, QWidget *parent = nullptr);

signals:
    // The entry point of the report asked for.
    void reportRequested(const QString &entryPoint);

private:
    void importLedger();

    QString m_databaseFile;
};

} // namespace mc

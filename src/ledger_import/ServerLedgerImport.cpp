#include "ServerLedgerImport.h"

#include "DatabaseError.h"
#include "LedgerImporter.h"
#include "LineReader.h"
#include "ServerDatabase.h"
#include "ServerErrorText.h"
#include "ServerLedgerStore.h"
#include "ServerStatementCancel.h"

#include <QSqlError>
#include <QSqlQuery>

namespace mc {

namespace {

void execute(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw DatabaseError(ServerErrorText::describe(query.lastError(), db), sql.left(300));
}

} // namespace

ImportSummary ServerLedgerImport::run(
    const QString &ecdFile, QSqlDatabase &server, const ImportProgress &progress)
{
    LineReader reader(ecdFile);
    bool inTransaction = false;
    try {
        ImportSummary summary;
        {
            // From the schema's check to the last write (each may wait for another session's lock),
            // and gone before the rollback, so that no cancel request reaches it.
            const ServerStatementCancel cancel(server, progress.cancelled);
            try {
                ServerDatabase::install(server);
                if (!server.transaction())
                    throw DatabaseError(ServerErrorText::describe(server.lastError(), server), QString());
                inTransaction = true;
                // Reports go on reading what was there before; another import or posting waits.
                execute(server,
                    QStringLiteral("LOCK TABLE korva_fis.empresa, korva.empresas_permitidas, "
                                   "korva_fis.conta_contabil, korva_fis.lancamento_contabil, "
                                   "korva_fis.item_lancamento_contabil, korva_fis.saldo_conta, "
                                   "korva_fis.saldo_inicial_ecd IN EXCLUSIVE MODE"));
                ServerLedgerStore store(server, progress);
                summary = LedgerImporter(store, progress).run(reader);
            } catch (const DatabaseError &) {
                // The statement the stop cancelled fails: that failure is the stop.
                if (progress.isCancelled())
                    throw ImportCancelled();
                throw;
            }
        }
        // Past this point the import stands: a stop asked now comes too late.
        if (!server.commit())
            throw DatabaseError(ServerErrorText::describe(server.lastError(), server), QString());
        inTransaction = false;
        // Fresh statistics for the report's plans; the import stands whether or not they are made.
        QSqlQuery(server).exec(
            QStringLiteral("ANALYZE korva_fis.conta_contabil, korva_fis.lancamento_contabil, "
                           "korva_fis.item_lancamento_contabil, korva_fis.saldo_conta"));
        return summary;
    } catch (...) {
        if (inTransaction)
            server.rollback();
        throw;
    }
}

} // namespace mc

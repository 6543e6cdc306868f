#pragma once

#include "ImportProgress.h"
#include "ImportSummary.h"

#include <QSqlDatabase>
#include <QString>

namespace mc {

// An ECD file into a server database (PostgreSQL natively or through ODBC), all or nothing, with
// the same results as an import into an embedded file: importing the same book again replaces the
// company's period, another year is added to it.
//
// The server's tables are locked against other writers (reports keep reading) for the whole
// import, in one transaction. The book is read once and written through ServerLedgerStore, which
// writes only the book's period of its company. On any failure the transaction is rolled back and
// the server is left as it was.
//
// Raises what LedgerImport::run raises; DatabaseError for the server's failures.
class ServerLedgerImport {
public:
    static ImportSummary run(
        const QString &ecdFile, QSqlDatabase &server, const ImportProgress &progress = {});
};

} // namespace mc

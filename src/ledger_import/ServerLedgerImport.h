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
// import, in one transaction. The company with the book's CNPJ is copied into a temporary
// embedded file together with the list of companies, the book is imported there by the file
// importer, and the company's rows on the server are then replaced by the file's. Rows new to the
// company get identifiers above every identifier on the server, so other companies' rows are never
// touched. On any failure the transaction is rolled back and the server is left as it was.
//
// Raises what LedgerImport::run raises; DatabaseError for the server's failures.
class ServerLedgerImport {
public:
    static ImportSummary run(
        const QString &ecdFile, QSqlDatabase &server, const ImportProgress &progress = {});
};

} // namespace mc

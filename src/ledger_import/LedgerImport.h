#pragma once

#include "ImportProgress.h"
#include "ImportSummary.h"

#include <QString>

namespace mc {

// An ECD file into an embedded database file, all or nothing.
//
// An existing database is imported into in one transaction: on any failure it is rolled back and
// the file is left byte for byte as it was (its journal mode is not touched either). A missing
// database is built beside its final name, with the schema and no demonstration data, and takes
// that name only when complete and only while no file has it: when another import created the
// database meanwhile, the book is read again from its start into that one.
//
// Raises LedgerFileError when the ECD file fails a check, ImportCancelled when progress asks to
// stop, Error or DatabaseError for reading and database failures.
class LedgerImport {
public:
    static ImportSummary run(
        const QString &ecdFile, const QString &databaseFile, const ImportProgress &progress = {});
};

} // namespace mc

/*
 * Passes functions, aggregates and virtual-table modules to SQLite, each with its own
 * heap-allocated shared_ptr to the connection's state. SQLite owns that pointer from the call on
 * and gives it back to releaseState, even when registration fails, so the error paths must not
 * delete it too.
 */
#include "FunctionRegistrar.h"

#include "DatabaseError.h"

namespace mc {

namespace {

// Deletes one registration's shared_ptr; the state itself goes only with its last holder.
void releaseState(void *userData)
{
    delete static_cast<std::shared_ptr<ConnectionState> *>(userData);
}

} // namespace

void FunctionRegistrar::addBody(const char *name, int argCount, Kind kind, SqlFunctionBody body)
{
    // SQLite may reuse a deterministic function's result for equal arguments, so one whose result
    // can change between such calls must be registered as Volatile.
    const int flags = SQLITE_UTF8 | (kind == Kind::Deterministic ? SQLITE_DETERMINISTIC : 0);
    auto *userData = new std::shared_ptr<ConnectionState>(m_state);
    // On failure SQLite calls releaseState itself.
    if (sqlite3_create_function_v2(
            m_db, name, argCount, flags, userData, body, nullptr, nullptr, releaseState)
        != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)),
            QStringLiteral("registro da função %1").arg(QString::fromUtf8(name)));
}

void FunctionRegistrar::addAggregateBody(
    const char *name, int argCount, SqlFunctionBody step, void (*final)(sqlite3_context *))
{
    auto *userData = new std::shared_ptr<ConnectionState>(m_state);
    if (sqlite3_create_function_v2(
            m_db, name, argCount, SQLITE_UTF8, userData, nullptr, step, final, releaseState)
        != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)),
            QStringLiteral("registro da função %1").arg(QString::fromUtf8(name)));
}

void FunctionRegistrar::addModule(const char *name, const sqlite3_module *module)
{
    auto *clientData = new std::shared_ptr<ConnectionState>(m_state);
    // On failure SQLite calls releaseState itself.
    if (sqlite3_create_module_v2(m_db, name, module, clientData, releaseState) != SQLITE_OK)
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)),
            QStringLiteral("registro da tabela %1").arg(QString::fromUtf8(name)));
}

} // namespace mc

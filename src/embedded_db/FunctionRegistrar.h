#pragma once

#include "ConnectionState.h"
#include "DatabaseError.h"

#include <memory>
#include <sqlite3.h>

namespace mc {

using SqlFunctionBody = void (*)(sqlite3_context *, int, sqlite3_value **);

// Registers SQL functions on one connection. Every function receives the connection's state as
// its user data; the state lives until SQLite drops the last function that refers to it (when the
// connection closes or the functions are registered again). No exception leaves a function body:
// it becomes the statement's error.
class FunctionRegistrar {
public:
    FunctionRegistrar(sqlite3 *db, std::shared_ptr<ConnectionState> state)
        : m_db(db)
        , m_state(std::move(state))
    {
    }

    enum class Kind { Deterministic, Volatile };

    // argCount -1 takes any number of arguments.
    template <SqlFunctionBody Body> void add(const char *name, int argCount, Kind kind)
    {
        addBody(name, argCount, kind, &guarded<Body>);
    }

    // An aggregate: Step runs for every row of a group, Final once at its end; both reach the
    // group's state through sqlite3_aggregate_context.
    template <SqlFunctionBody Step, void (*Final)(sqlite3_context *)>
    void addAggregate(const char *name, int argCount)
    {
        addAggregateBody(name, argCount, &guarded<Step>, &guardedFinal<Final>);
    }

    // A table-valued function (an eponymous virtual table); its xConnect receives, as client data,
    // a std::shared_ptr<ConnectionState>*.
    void addModule(const char *name, const sqlite3_module *module);

    static ConnectionState &state(sqlite3_context *context)
    {
        return **static_cast<std::shared_ptr<ConnectionState> *>(sqlite3_user_data(context));
    }

private:
    // The statement that called the function fails with the inner statement's code too, so a
    // failure of the disk or a lock keeps its cause on the way out.
    static void failWith(sqlite3_context *context, const DatabaseError &error) noexcept
    {
        sqlite3_result_error(context, error.what(), -1);
        if (error.engineCode() != 0)
            sqlite3_result_error_code(context, error.engineCode());
    }

    template <SqlFunctionBody Body>
    static void guarded(sqlite3_context *context, int argc, sqlite3_value **argv) noexcept
    {
        try {
            Body(context, argc, argv);
        } catch (const DatabaseError &error) {
            failWith(context, error);
        } catch (const std::exception &error) {
            sqlite3_result_error(context, error.what(), -1);
        } catch (...) {
            sqlite3_result_error(context, "erro interno na função do banco de dados", -1);
        }
    }

    template <void (*Final)(sqlite3_context *)> static void guardedFinal(sqlite3_context *context) noexcept
    {
        try {
            Final(context);
        } catch (const DatabaseError &error) {
            failWith(context, error);
        } catch (const std::exception &error) {
            sqlite3_result_error(context, error.what(), -1);
        } catch (...) {
            sqlite3_result_error(context, "erro interno na função do banco de dados", -1);
        }
    }

    void addBody(const char *name, int argCount, Kind kind, SqlFunctionBody body);
    void addAggregateBody(
        const char *name, int argCount, SqlFunctionBody step, void (*final)(sqlite3_context *));

    sqlite3 *m_db;
    std::shared_ptr<ConnectionState> m_state;
};

} // namespace mc

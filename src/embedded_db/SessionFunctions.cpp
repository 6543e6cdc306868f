#include "SessionFunctions.h"

#include "ErrorMessageTranslator.h"
#include "FunctionRegistrar.h"
#include "SqlValue.h"

namespace mc {

namespace {

using Kind = FunctionRegistrar::Kind;

void getEmpresa(sqlite3_context *context, int, sqlite3_value **)
{
    const auto company = FunctionRegistrar::state(context).currentCompany();
    if (company)
        sqlite3_result_int64(context, *company);
    else
        sqlite3_result_null(context);
}

void setEmpresa(sqlite3_context *context, int, sqlite3_value **argv)
{
    FunctionRegistrar::state(context).setCurrentCompany(SqlValue::integer(argv[0], "SET_EMPRESA"));
    sqlite3_result_null(context);
}

// The embedded database keeps dates as ISO text and numbers in SQLite's own form, so there are no
// session formats to set; the call succeeds so that the connection set-up runs unchanged.
void setNlsParameters(sqlite3_context *context, int, sqlite3_value **)
{
    sqlite3_result_null(context);
}

void mensagemErro(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto message = SqlValue::text(argv[0]);
    SqlValue::setText(
        context, message ? std::optional(ErrorMessageTranslator::translate(*message)) : std::nullopt);
}

} // namespace

void SessionFunctions::registerOn(FunctionRegistrar &registrar)
{
    registrar.add<getEmpresa>("GET_EMPRESA", 0, Kind::Volatile);
    registrar.add<setEmpresa>("SET_EMPRESA", 1, Kind::Volatile);
    registrar.add<setNlsParameters>("SET_NLS_PARAMETERS", 0, Kind::Volatile);
    registrar.add<mensagemErro>("MENSAGEM_ERRO", 1, Kind::Deterministic);
}

} // namespace mc

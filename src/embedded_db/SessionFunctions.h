#pragma once

namespace mc {

class FunctionRegistrar;

// The session functions of the database contract: GET_EMPRESA(), SET_EMPRESA(n) (a procedure,
// called as SELECT SET_EMPRESA(:empresa)), SET_NLS_PARAMETERS() and MENSAGEM_ERRO(text).
// The current company is private to the connection; GET_EMPRESA is null until it is set.
class SessionFunctions {
public:
    static void registerOn(FunctionRegistrar &registrar);
};

} // namespace mc

#pragma once

namespace mc {

class FunctionRegistrar;

// The online posting's inconsistency procedures, for this connection's session:
// - a posting that fails stages its inconsistencies in the TEMP table INCONSISTENCIA_PENDENTE and
//   raises an error whose text contains "CTB_ONLINE";
// - GRAVA_INCONSISTENCIA() replaces the rows of INCONSISTENCIA_CONTABILIZACAO by the staged ones
//   and returns how many it recorded;
// - ZERA_INCONSISTENCIA() clears the staged rows.
// CONTABILIZAR_ONLINE(codigo_empresa) is the demonstration posting: it always fails that way, with
// a few realistic inconsistencies dated on the server's current day.
class PostingFunctions {
public:
    static void registerOn(FunctionRegistrar &registrar);
};

} // namespace mc

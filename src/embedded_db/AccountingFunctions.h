#pragma once

namespace mc {

class FunctionRegistrar;

// The chart and balance functions of the database contract: NIVEL(classificacao),
// POSSUI_FILHOS(codigo_conta_contabil), SALDO_ANTERIOR(conta, data, filial_mais_um, x, y, z) and
// VERIFICA_LIBERACAO(codigo_empresa, data); and SALDO_ANTERIOR_UNITS(conta, data, filial_mais_um),
// the balance before rounding, in ten-thousandths (see ExactAmount); and BALANCES_BY_MONTH(conta,
// data_base, filial_mais_um), an aggregate over branches giving the balances before each of the
// twelve months of a report at once.
class AccountingFunctions {
public:
    static void registerOn(FunctionRegistrar &registrar);
};

} // namespace mc

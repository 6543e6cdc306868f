#pragma once

#include "ProgressControl.h"

#include <QString>
#include <QStringList>

namespace mc {

class Query;

// The trial balance's rows for other programs: one line per listed account in chart order, no
// totals line. The description without indentation; amounts with a point and two decimals (zero
// is "0.00"); balances signed (debit positive, credit negative), debits and credits positive.
// Rows go to the file as they are read, so the query may be unidirectional. The file appears whole
// or not at all (AtomicFile); a control sees the rows written and its cancel leaves no file.
class TrialBalanceCsv {
public:
    // CLASSIFICACAO;CONTA;NIVEL;DESCRICAO;SALDO_ANTERIOR;VALOR_DEBITO;VALOR_CREDITO;SALDO_ATUAL
    static const QStringList &columns();

    static void write(Query &rows, const QString &fileName, const ProgressControl &control = {});
};

} // namespace mc

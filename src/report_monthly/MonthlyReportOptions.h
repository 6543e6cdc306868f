#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace mc {

// Everything the user set in the report window, as the run reads it.
struct MonthlyReportOptions {
    double companyCode = 0; // the chosen company
    QString companyText; // as the company box shows it
    QString branchText; // the branch list, one code per line
    int month = 1;
    int year = 2000;
    int layoutIndex = 0; // 0 "Movimento", 1 "Saldo"
    bool desconsiderarEncerramento = false;
    bool todosNiveis = true;
    bool filtrarClassificacao = false;
    QString classificacao;
    bool imprimirAteNivel = false;
    int nivel = 1;
    bool ocultarSemMovimento = true;
    bool naoRelacionarMesAtual = false;
    bool contasInativas = false;
    // The control a branch error puts the focus on.
    QPointer<QObject> branchControl;
};

} // namespace mc

#include "U_RelMovimentoContabilMensal.h"

TF_RelMovimentoContabilMensal *F_RelMovimentoContabilMensal = nullptr;

TF_RelMovimentoContabilMensal::TF_RelMovimentoContabilMensal(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("F_RelMovimentoContabilMensal"));
    setWindowTitle(QStringLiteral("Movimento Contábil - Mensal"));
}

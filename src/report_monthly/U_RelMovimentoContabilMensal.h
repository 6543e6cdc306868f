#pragma once

#include <QDialog>

// The window in which the user sets up the monthly accounting movement report.
class TF_RelMovimentoContabilMensal : public QDialog
{
    Q_OBJECT
public:
    explicit TF_RelMovimentoContabilMensal(QWidget *owner = nullptr);
};

extern TF_RelMovimentoContabilMensal *F_RelMovimentoContabilMensal;

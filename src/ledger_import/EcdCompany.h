#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>

namespace mc {

// The book's owner and period, from record 0000.
struct EcdCompany {
    QString name; // NOME
    QByteArray cnpj; // CNPJ, 14 characters without mask
    QByteArray state; // UF
    QByteArray stateRegistration; // IE
    QDate from; // DT_INI
    QDate to; // DT_FIN
};

} // namespace mc

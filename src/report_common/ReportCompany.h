#pragma once

#include <QString>
#include <QtGlobal>

namespace mc {

// A company as the company list offers it and a report's header shows it.
struct ReportCompany {
    qint64 code = 0; // 0: no company chosen
    QString caption; // "( 01) NAME"
    QString cnpj; // "00.000.000/0000-00"; empty when the company has none
    QString stateRegistration; // empty when the company has none
};

} // namespace mc

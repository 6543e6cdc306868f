#pragma once

#include "ReportCompany.h"

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>

namespace mc {

// Everything the user sets in the trial balance window, as the run takes it.
struct TrialBalanceOptions {
    ReportCompany company; // the chosen company, as the company list offers it
    QString branchText; // the branch list, one code per line
    int fromMonth = 1; // the period: from the first day of fromMonth/fromYear
    int fromYear = 2000;
    int toMonth = 1; // to the last day of toMonth/toYear
    int toYear = 2000;
    bool allLevels = true; // "Imprimir todos os níveis": synthetic accounts roll up their descendants
    bool limitLevel = false; // "Imprimir até o nível" below
    int level = 1;
    bool hideWithoutMovement = true; // hide accounts with no opening balance, debits or credits
    bool ignoreClosingEntries = false; // "Desconsiderar movimento de encerramento do exercício"
    bool inactiveAccounts = false; // "Relacionar contas inativas"
    bool filterClassification = false; // the classification filter, by the prefix below
    QString classification;
    // The controls a branch error and a period error put the focus on.
    QPointer<QObject> branchControl;
    QPointer<QObject> periodControl;

    QDate firstDay() const { return QDate(fromYear, fromMonth, 1); }
    QDate lastDay() const
    {
        const QDate first(toYear, toMonth, 1);
        return first.isValid() ? QDate(toYear, toMonth, first.daysInMonth()) : QDate();
    }
};

} // namespace mc

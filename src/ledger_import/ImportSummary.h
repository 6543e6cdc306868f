#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <cstdint>
#include <map>

namespace mc {

// What an import did, for the program's closing lines and the demo host's message.
struct ImportSummary {
    std::int64_t company = 0;
    bool newCompany = false;
    QString companyName;
    QByteArray cnpj;
    QDate from;
    QDate to;
    int accounts = 0;
    int newAccounts = 0;
    bool bookCodesAsClassification = false;
    std::int64_t entries = 0;
    std::int64_t closingEntries = 0;
    std::int64_t lines = 0;
    int openingBalances = 0;
    std::int64_t replacedEntries = 0;
    // What else went with the books of the period imported before: their entry lines, their
    // nonzero opening balances and, of those, the ones of accounts outside the new chart.
    std::int64_t replacedLines = 0;
    std::int64_t replacedOpenings = 0;
    std::int64_t replacedOpeningsOutsideChart = 0;
    std::map<QByteArray, std::int64_t> skippedRecords; // record type -> count

    // Several lines of Portuguese text.
    QString text() const;
};

} // namespace mc

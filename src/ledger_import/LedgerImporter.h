#pragma once

#include "EcdBalances.h"
#include "EcdChart.h"
#include "EcdCompany.h"
#include "EcdRecord.h"
#include "ImportProgress.h"
#include "ImportSummary.h"
#include "LedgerStore.h"

#include <QByteArray>
#include <vector>

namespace mc {

class LineReader;

// Reads an ECD file (layout 9 of the SPED's ECD) record by record and writes the company, its
// chart, entries and opening balances into a LedgerStore, whose transaction the caller owns. Every check
// raises LedgerFileError with the line, the record and the problem: the file starts with |0000|LECD|; each
// record read has its layout's field count; dates are valid and inside the file's period; amounts are in the
// layout's format; each I200's debits equal its credits and its VL_LCTO; I250 accounts exist and are
// analytic; each I155 balances; and, at the end, each analytic account's lines per period add up to its I155.
// Records other than 0000, I050, I150, I155, I200, I250 and 9999 are counted and skipped; whatever follows
// 9999 (the signature) is not read.
class LedgerImporter {
public:
    LedgerImporter(LedgerStore &store, ImportProgress progress);
    ImportSummary run(LineReader &reader);

private:
    struct PendingLine {
        int account; // index in the chart
        bool debit;
        std::int64_t cents;
    };

    void readCompany(const EcdRecord &record);
    void finishChart();
    void startEntry(const EcdRecord &record);
    void addLine(const EcdRecord &record);
    void finishEntry();
    void finish();
    void requireFields(const EcdRecord &record, int count) const;
    std::int64_t amountOf(const EcdRecord &record, int field, const char *name) const;

    LedgerStore &m_store;
    ImportProgress m_progress;
    EcdCompany m_company;
    EcdChart m_chart;
    EcdBalances m_balances;
    ImportSummary m_summary;

    bool m_inEntry = false;
    qint64 m_entryLine = 0;
    QDate m_entryDate;
    int m_entryPeriod = -1;
    bool m_entryClosing = false;
    QByteArray m_entryNumber;
    QByteArray m_entryHistory;
    std::int64_t m_entryValue = 0;
    std::vector<PendingLine> m_entryLines;
    std::vector<LedgerLine> m_ledgerLines;
};

} // namespace mc

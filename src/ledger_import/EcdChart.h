#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

namespace mc {

class EcdRecord;

// One account of the book's chart (record I050).
struct EcdAccount {
    QByteArray code; // COD_CTA, as in the file
    QByteArray parentCode; // COD_CTA_SUP, empty at the top
    QString name; // CTA
    bool analytic = false; // IND_CTA 'A'; 'S' is a synthetic (grouping) account
    int level = 0; // NIVEL
    qint64 line = 0;
    int parent = -1; // index of the parent account, -1 at the top
    QByteArray classification; // dotted classification in our chart, set by finish()
    QString description; // DESCRICAO in our chart, set by finish()
    std::int64_t id = 0; // CODIGO_CONTA_CONTABIL once stored
};

// The book's chart of accounts as read from its I050 records, checked as they come: a parent
// precedes its children, is synthetic and one level above them; codes are unique.
//
// Our chart rolls accounts up by classification prefix (an account gathers every account whose
// classification begins with its own), so the book's codes serve as classifications only when
// they form a dotted hierarchy in which a code is a prefix of its descendants' codes alone ("1.1"
// of "1.1.01", never of "1.10"). Otherwise the classification is built from the parent chain,
// numbering siblings in file order with one width per group, and the description starts with the
// book's code so that the user still sees it.
class EcdChart {
public:
    // Takes one I050 record whose field count is already checked; raises LedgerFileError.
    void add(const EcdRecord &record);
    // Sets classifications and descriptions once every I050 record is in.
    void finish();

    bool isFinished() const { return m_finished; }
    bool usesBookCodes() const { return m_usesBookCodes; }
    // Index of an account by its code, -1 when absent.
    int indexOf(QByteArrayView code) const;
    std::vector<EcdAccount> &accounts() { return m_accounts; }
    const std::vector<EcdAccount> &accounts() const { return m_accounts; }

private:
    bool codesFormDottedHierarchy() const;

    std::vector<EcdAccount> m_accounts;
    QHash<QByteArray, int> m_index;
    bool m_finished = false;
    bool m_usesBookCodes = false;
};

} // namespace mc

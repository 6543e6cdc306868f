/*
 * Builds the chart in two stages: add takes the I050 records in file order, turning each parent
 * code into an index into m_accounts, and finish then gives every account its classification and
 * description. m_index maps a code to its position in m_accounts, and since a parent must already
 * be there, its index is lower than its children's. finish relies on that order and closes the
 * chart: an add after it raises an error. Positions serve as references, so accounts must not be
 * reordered or removed.
 */
#include "EcdChart.h"

#include "EcdRecord.h"
#include "EcdValues.h"
#include "LedgerFileError.h"

#include <algorithm>

namespace mc {

namespace {

// Width of a group's numbers: 9 siblings need 1 digit, 12 need 2.
int digitsOf(int value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// Letters and digits only, at least one. A dot is refused, so a code can't skip a level, as
// "1.1.01" would directly under "1".
bool isPlainSegment(QByteArrayView segment)
{
    if (segment.isEmpty())
        return false;
    for (const char c : segment)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

} // namespace

void EcdChart::add(const EcdRecord &record)
{
    const QByteArray type = record.typeName();
    // Throws, so the code after a failed check can count on what the check established.
    const auto fail = [&](const QString &problem) { throw LedgerFileError(record.line(), type, problem); };
    if (m_finished)
        fail(QStringLiteral("o plano de contas (I050) deve vir antes dos saldos e dos lançamentos."));
    EcdAccount account;
    account.line = record.line();
    account.code = record.field(5).toByteArray();
    account.parentCode = record.field(6).toByteArray();
    account.name = EcdValues::text(record.field(7));
    if (!EcdValues::date(record.field(1)))
        fail(QStringLiteral("data de inclusão/alteração (DT_ALT) inválida: \"%1\".")
                 .arg(EcdValues::text(record.field(1))));
    if (account.code.isEmpty())
        fail(QStringLiteral("código da conta (COD_CTA) vazio."));
    if (m_index.contains(account.code))
        fail(QStringLiteral("a conta \"%1\" já foi definida na linha %2.")
                 .arg(EcdValues::text(account.code))
                 .arg(m_accounts[std::size_t(m_index.value(account.code))].line));
    const QByteArrayView indicator = record.field(3);
    if (indicator != "S" && indicator != "A")
        fail(QStringLiteral("indicador do tipo de conta (IND_CTA) deve ser S ou A, não \"%1\".")
                 .arg(EcdValues::text(indicator)));
    account.analytic = indicator == "A";
    bool levelOk = false;
    account.level = record.field(4).toByteArray().toInt(&levelOk);
    if (!levelOk || account.level < 1)
        fail(
            QStringLiteral("nível da conta (NIVEL) inválido: \"%1\".").arg(EcdValues::text(record.field(4))));
    if (account.parentCode.isEmpty()) {
        if (account.level != 1)
            fail(QStringLiteral("a conta \"%1\" de nível %2 não informa a conta superior (COD_CTA_SUP).")
                     .arg(EcdValues::text(account.code))
                     .arg(account.level));
    } else {
        // The lookup runs before this account enters the index, so an account naming itself as its
        // parent is refused as undefined.
        account.parent = indexOf(account.parentCode);
        if (account.parent < 0)
            fail(QStringLiteral("a conta superior \"%1\" não foi definida antes da conta \"%2\".")
                     .arg(EcdValues::text(account.parentCode), EcdValues::text(account.code)));
        // This reference points into m_accounts and holds only until the push_back below, which
        // may move the elements.
        const EcdAccount &parent = m_accounts[std::size_t(account.parent)];
        if (parent.analytic)
            fail(QStringLiteral("a conta superior \"%1\" é analítica; só contas sintéticas têm subcontas.")
                     .arg(EcdValues::text(parent.code)));
        if (account.level != parent.level + 1)
            fail(QStringLiteral("a conta \"%1\" tem nível %2, mas sua conta superior \"%3\" tem nível %4.")
                     .arg(EcdValues::text(account.code))
                     .arg(account.level)
                     .arg(EcdValues::text(parent.code))
                     .arg(parent.level));
    }
    // The size before push_back is the position the account is about to take.
    m_index.insert(account.code, int(m_accounts.size()));
    m_accounts.push_back(std::move(account));
}

int EcdChart::indexOf(QByteArrayView code) const
{
    // Wraps the caller's bytes without copying them; the key lives only for this lookup.
    return m_index.value(QByteArray::fromRawData(code.data(), code.size()), -1);
}

bool EcdChart::codesFormDottedHierarchy() const
{
    for (const EcdAccount &account : m_accounts) {
        if (account.parent < 0) {
            if (!isPlainSegment(account.code))
                return false;
            continue;
        }
        const QByteArray &parent = m_accounts[std::size_t(account.parent)].code;
        if (!account.code.startsWith(parent + '.')
            || !isPlainSegment(QByteArrayView(account.code).sliced(parent.size() + 1)))
            return false;
    }
    // In sorted order every code that begins with another one follows it directly; each must go on
    // with a dot, or the shorter code would gather a sibling's figures.
    std::vector<QByteArray> codes;
    codes.reserve(m_accounts.size());
    for (const EcdAccount &account : m_accounts)
        codes.push_back(account.code);
    std::sort(codes.begin(), codes.end());
    // Codes are unique, so a later code with this prefix is longer and at() stays in range. Top
    // accounts "1" and "10" pass the first loop, but here '0' follows "1" and the answer is false.
    for (std::size_t i = 0; i < codes.size(); ++i)
        for (std::size_t j = i + 1; j < codes.size() && codes[j].startsWith(codes[i]); ++j)
            if (codes[j].at(codes[i].size()) != '.')
                return false;
    return true;
}

void EcdChart::finish()
{
    m_finished = true;
    m_usesBookCodes = codesFormDottedHierarchy();
    if (m_usesBookCodes) {
        for (EcdAccount &account : m_accounts) {
            account.classification = account.code;
            account.description = account.name;
        }
        return;
    }
    // Parents come before their children, so one pass in file order numbers every group.
    QHash<int, int> childCount;
    // Siblings are counted first because the width depends on the whole group; top accounts share
    // the key -1.
    for (const EcdAccount &account : m_accounts)
        ++childCount[account.parent];
    QHash<int, int> nextNumber;
    for (EcdAccount &account : m_accounts) {
        const int number = ++nextNumber[account.parent];
        // The third of 12 children under "1.2" has number 3 and width 2, giving "1.2.03". Without
        // the padding, "1.2.1" would be a prefix of "1.2.10" and gather its figures.
        const QByteArray segment
            = QByteArray::number(number).rightJustified(digitsOf(childCount.value(account.parent)), '0');
        account.classification = account.parent < 0
            ? segment
            : m_accounts[std::size_t(account.parent)].classification + '.' + segment;
        account.description = EcdValues::text(account.code) + QStringLiteral(" - ") + account.name;
    }
}

} // namespace mc

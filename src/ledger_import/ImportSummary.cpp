/*
 * Formats what an import gathered as Portuguese text, one fact per line and no line break at the
 * end. Company, period, chart, entries and openings are in every summary; the lines on replaced
 * and skipped records appear only when their counts call for them.
 */
#include "ImportSummary.h"

#include <QLocale>
#include <QStringList>

namespace mc {

QString ImportSummary::text() const
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Counts get the Brazilian thousands separator: 12345 becomes 12.345. The company code is
    // passed to arg directly and stays ungrouped.
    const auto number = [&](std::int64_t value) { return brazil.toString(qlonglong(value)); };
    // A CNPJ of 14 characters is punctuated, 12345678000199 as 12.345.678/0001-99; one of another
    // length is shown as it came.
    const QString cnpjText = cnpj.size() == 14
        ? QStringLiteral("%1.%2.%3/%4-%5")
              .arg(QString::fromLatin1(cnpj.mid(0, 2)), QString::fromLatin1(cnpj.mid(2, 3)),
                  QString::fromLatin1(cnpj.mid(5, 3)), QString::fromLatin1(cnpj.mid(8, 4)),
                  QString::fromLatin1(cnpj.mid(12, 2)))
        : QString::fromLatin1(cnpj);
    QStringList lines;
    // The texts go in together in one arg call, so a "%3" inside a company name is not taken for a
    // placeholder.
    lines << QStringLiteral("Empresa %1 - %2 (CNPJ %3)%4")
                 .arg(company)
                 .arg(companyName, cnpjText, newCompany ? QStringLiteral(", nova") : QString());
    lines << QStringLiteral("Período: %1 a %2")
                 .arg(from.toString(QStringLiteral("dd/MM/yyyy")), to.toString(QStringLiteral("dd/MM/yyyy")));
    lines << QStringLiteral("Plano de contas: %1 contas, %2 novas; classificação %3")
                 .arg(number(accounts), number(newAccounts),
                     bookCodesAsClassification
                         ? QStringLiteral("pelos códigos do livro")
                         : QStringLiteral("montada pela hierarquia (código do livro na descrição)"));
    // The local list hides the member of the same name, hence this->lines.
    lines << QStringLiteral("Lançamentos: %1 (%2 de encerramento), %3 partidas")
                 .arg(number(entries), number(closingEntries), number(this->lines));
    lines << QStringLiteral("Saldos iniciais: %1 contas").arg(number(openingBalances));
    if (replacedEntries > 0)
        lines << QStringLiteral("Substituídos: %1 lançamentos importados antes no mesmo período")
                     .arg(number(replacedEntries));
    // Tested apart from the entries, since openings alone are enough to need this line.
    if (replacedLines > 0 || replacedOpenings > 0)
        lines << QStringLiteral("Removidos do período substituído: %1 partidas e %2 saldos iniciais "
                                "(%3 de contas fora do novo plano)")
                     .arg(number(replacedLines), number(replacedOpenings),
                         number(replacedOpeningsOutsideChart));
    if (!skippedRecords.empty()) {
        QStringList skipped;
        std::int64_t total = 0;
        for (const auto &[type, count] : skippedRecords) {
            skipped << QStringLiteral("%1 (%2)").arg(QString::fromLatin1(type), number(count));
            total += count;
        }
        lines << QStringLiteral("Registros ignorados: %1: %2")
                     .arg(number(total), skipped.join(QStringLiteral(", ")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace mc

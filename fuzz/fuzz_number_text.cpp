// The text of the numeric edit box read as a number, and the number written back. Properties: any
// text reads as its digits and first decimal separator say, signed by its first character (the
// reading here is the C library's, on the same kept characters); a number written with d
// decimals reads back as itself rounded to d decimals, grouped or not, and is written the same
// way again.
#include "FuzzCheck.h"
#include "NumberFormat.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

using mc::fuzz::check;

namespace {

double expected(const QString &text, QChar decimal)
{
    std::string kept = "0";
    bool separatorSeen = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            kept += char(c.unicode());
        else if (c == decimal && !separatorSeen) {
            kept += '.';
            separatorSeen = true;
        }
    }
    double value = std::strtod(kept.c_str(), nullptr);
    if (std::isinf(value))
        value = DBL_MAX;
    if (kept.size() > 1 && text.startsWith(QLatin1Char('-')))
        value = -value;
    return value + 0.0;
}

QString show(double value)
{
    return QString::number(value, 'g', 17);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    // The separators of the two number formats the system uses, and a decimal count.
    const mc::NumberFormat format = data[0] & 1 ? mc::NumberFormat(QLatin1Char(','), QLatin1Char('.'))
                                                : mc::NumberFormat(QLatin1Char('.'), QLatin1Char(','));
    const int decimals = data[1] % 16;
    const QString text = mc::fuzz::text(data + 2, size - 2);

    const double value = format.read(text);
    const double wanted = expected(text, format.decimalSeparator());
    check(value == wanted, "o texto não lê como seus dígitos dizem",
        QStringLiteral("\"%1\" -> %2, esperado %3").arg(text, show(value), show(wanted)));

    const QString fixed = format.fixed(value, decimals);
    const QString grouped = format.number(value, decimals);
    const double back = format.read(fixed);
    check(format.read(grouped) == back, "o texto com separadores de milhar lê outro número",
        fixed + QStringLiteral(" / ") + grouped);
    check(format.fixed(back, decimals) == fixed, "o número escrito e lido muda ao escrever de novo",
        fixed + QStringLiteral(" / ") + format.fixed(back, decimals));
    // Rounded to d decimals: at most half a unit of the last decimal away, give or take the
    // double's own precision.
    const double unit = std::pow(10.0, -decimals);
    const double slack = std::fabs(value) * 4 * DBL_EPSILON + DBL_MIN;
    check(std::fabs(back - value) <= unit / 2 + slack, "o número escrito se afasta mais que meia unidade",
        QStringLiteral("%1 -> \"%2\" -> %3").arg(show(value), fixed, show(back)));
    return 0;
}

#include "CNumericLocale.h"

#include "Error.h"

namespace mc {

CNumericLocale::CNumericLocale()
{
    // A copy of the thread's current locale with only its numeric category replaced, so texts
    // and character classes stay as they were.
    locale_t base = duplocale(uselocale(nullptr));
    m_c = base ? newlocale(LC_NUMERIC_MASK, "C", base) : nullptr;
    if (!m_c) {
        if (base)
            freelocale(base);
        throw Error(QStringLiteral("Não foi possível preparar o formato dos números do arquivo."));
    }
    m_previous = uselocale(m_c);
}

CNumericLocale::~CNumericLocale()
{
    uselocale(m_previous);
    freelocale(m_c);
}

} // namespace mc

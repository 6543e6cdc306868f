#include "SystemMessages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>

namespace mc {

void SystemMessages::usePortuguese()
{
    // Only the message catalogues: numbers and dates keep their own, explicit settings.
    std::setlocale(LC_MESSAGES, "pt_BR.UTF-8");
}

bool SystemMessages::usePortugueseQtTexts()
{
    // Lives as long as the process; the application it is installed on goes first.
    static QTranslator qtTexts;
    if (!qtTexts.isEmpty())
        return true;
    if (!qtTexts.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&qtTexts);
}

} // namespace mc

/*
 * Maps errno values of file and disk failures to fixed Portuguese phrases. Each starts in lower
 * case, to follow a colon, and ends in the full stop that reason() in SqliteErrorText.cpp cuts
 * off, so a new phrase must keep that form.
 */
#include "SystemErrorText.h"

#include <cerrno>

namespace mc {

QString systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("não há espaço livre no disco.");
    case EDQUOT:
        return QStringLiteral("a cota de disco do usuário foi excedida.");
    case EACCES:
    case EPERM:
        return QStringLiteral("permissão negada.");
    case EROFS:
        return QStringLiteral("o disco ou a pasta só permite leitura.");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco.");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo permitido.");
    case ENOENT:
        return QStringLiteral("a pasta não existe.");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais.");
    default:
        // An unlisted value keeps its number: 110 gives "erro 110 do sistema."
        return QStringLiteral("erro %1 do sistema.").arg(errorNumber);
    }
}

} // namespace mc

/*
 * Turns an SQLite failure into a Portuguese sentence in two steps: sentence() picks the cause from
 * the result code, the errno and, in one case, the engine's text; describe() then adds the
 * engine's own line and the full stop. The sentences are therefore written without a final stop.
 * An empty cause passes through as an empty result, which marks a failure with no wording here.
 */
#include "SqliteErrorText.h"

#include "SystemErrorText.h"

#include <cerrno>
#include <sqlite3.h>

namespace mc {

namespace {

// The system's reason without its full stop, to go inside a sentence.
QString reason(int systemError)
{
    // Relies on systemErrorText() ending each text in one full stop; chop(1) would cut a letter
    // from a text without it.
    QString text = systemErrorText(systemError);
    text.chop(1);
    return text;
}

const char *const kReadFailed = "O disco falhou ao ler o arquivo do banco de dados: erro de leitura do "
                                "dispositivo, o arquivo em si pode estar íntegro";

bool isReading(int extendedCode)
{
    return extendedCode == SQLITE_IOERR_READ || extendedCode == SQLITE_IOERR_SHORT_READ;
}

QString sentence(int extendedCode, int systemError, const QString &engineText)
{
    const bool diskFull = systemError == ENOSPC || systemError == EDQUOT;
    // The low byte is the primary code: SQLITE_IOERR_READ is 266 (10 + 256), and 266 & 0xff gives
    // 10, SQLITE_IOERR. Cases that need the detail compare the whole extendedCode.
    switch (extendedCode & 0xff) {
    case SQLITE_IOERR:
        if (diskFull)
            return QStringLiteral("O disco está cheio: não há espaço para gravar no banco de dados");
        if (isReading(extendedCode))
            return QString::fromUtf8(kReadFailed);
        // An errno of 0 tells nothing and EIO says no more than the general sentence below, so
        // neither is quoted.
        if (systemError != 0 && systemError != EIO)
            return QStringLiteral("O sistema não conseguiu ler ou gravar o arquivo do banco de dados: %1")
                .arg(reason(systemError));
        return QStringLiteral("O disco falhou ao ler ou gravar o arquivo do banco de dados");
    case SQLITE_CORRUPT:
        // A read the disk failed can leave the engine looking at a page that is not there.
        if (systemError == EIO)
            return QString::fromUtf8(kReadFailed);
        return QStringLiteral("O arquivo do banco de dados está danificado");
    case SQLITE_FULL:
        return QStringLiteral("O disco está cheio: não há espaço para gravar no banco de dados");
    case SQLITE_CANTOPEN:
        return QStringLiteral("Não foi possível abrir o arquivo do banco de dados: %1")
            .arg(systemError != 0
                    ? reason(systemError)
                    : QStringLiteral("o arquivo ou a sua pasta não existe ou não permite acesso"));
    case SQLITE_READONLY:
        // Read-only access keeps SQLite from rolling back the journal of an interrupted write, so
        // this case names its own remedy.
        if (extendedCode == SQLITE_READONLY_ROLLBACK)
            return QStringLiteral(
                "Uma gravação interrompida deixou o banco de dados pela metade e o disco só "
                "permite leitura: abra-o uma vez num disco gravável para que ela seja desfeita");
        return QStringLiteral(
            "O banco de dados não pode ser alterado: o arquivo ou o disco só permite leitura");
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("O banco de dados está bloqueado por outro programa que o está alterando; "
                              "tente novamente quando ele terminar");
    case SQLITE_NOTADB:
        return QStringLiteral("O arquivo não é um banco de dados SQLite ou está danificado");
    case SQLITE_NOMEM:
        return QStringLiteral("Falta memória para concluir a operação no banco de dados");
    case SQLITE_NOLFS:
    case SQLITE_TOOBIG:
        return QStringLiteral("O banco de dados passou do tamanho máximo que o sistema permite");
    case SQLITE_ERROR:
        // SQLITE_ERROR also covers ordinary statement errors such as bad syntax, so only the text
        // can single this one out.
        if (engineText.contains(QLatin1String("LIKE or GLOB pattern too complex")))
            return QStringLiteral("Um filtro é longo ou complexo demais para o banco de dados");
        return QString();
    default:
        return QString();
    }
}

} // namespace

QString SqliteErrorText::describe(int extendedCode, int systemError, const QString &engineText)
{
    const QString cause = sentence(extendedCode, systemError, engineText);
    if (cause.isEmpty())
        return QString();
    // Only the first line goes inside the parentheses; a blank text leaves just the cause and a
    // full stop.
    const QString detail = engineText.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return detail.isEmpty() ? cause + QLatin1Char('.') : QStringLiteral("%1 (%2).").arg(cause, detail);
}

} // namespace mc

/*
 * Chooses the user's text for a database error in three steps: a table of known markers, then the
 * text of an application error, then a generic sentence with the first technical line. The known
 * markers come first, so an application error whose text contains CTB_ONLINE gets the fixed
 * message and not its own text. The markers must match the engines' wording exactly, including
 * case. Nothing is kept between calls except the compiled pattern.
 */
#include "ErrorMessageTranslator.h"

#include <QRegularExpression>

namespace mc {

namespace {

// An entry with appendDetail needs a marker that ends right where the name begins, and a message
// ending in a colon and a blank, because translate removes those two characters when no name
// follows. Other messages carry their own final period.
struct KnownError {
    const char *marker; // found anywhere in the technical text, case-sensitive
    const char *message;
    bool appendDetail; // append the name after the marker (column or table), when there is one
};

// Checked in order: the first marker found decides.
constexpr KnownError knownErrors[] = {
    { "CTB_ONLINE", "Não foi possível concluir a contabilização on-line: existem inconsistências a corrigir.",
        false },
    { "ORA-00001", "Registro duplicado: já existe um registro com os mesmos dados de identificação.", false },
    { "UNIQUE constraint failed",
        "Registro duplicado: já existe um registro com os mesmos dados de identificação.", false },
    { "ORA-02291",
        "Registro relacionado não encontrado: o código informado não existe no cadastro de origem.", false },
    { "ORA-02292",
        "O registro não pode ser excluído ou alterado porque existem outros registros que dependem dele.",
        false },
    { "FOREIGN KEY constraint failed",
        "Operação não permitida: o registro relacionado não existe ou existem registros que dependem deste.",
        false },
    { "ORA-01400", "Campo obrigatório não informado.", false },
    { "NOT NULL constraint failed: ", "Campo obrigatório não informado: ", true },
    { "ORA-01722", "Número inválido: um valor informado não é um número válido.", false },
    { "ORA-01843", "Data inválida: o mês informado não é válido.", false },
    { "ORA-01847", "Data inválida: o dia deve estar entre 1 e o último dia do mês.", false },
    { "ORA-01858", "Data inválida: foi informado um caractere não numérico onde se esperava um número.",
        false },
    { "ORA-01861", "Data inválida: o valor não corresponde ao formato de data esperado.", false },
    { "ORA-00054",
        "O registro está sendo usado por outro usuário. Aguarde alguns instantes e tente novamente.", false },
    { "database is locked",
        "O banco de dados está sendo usado por outro usuário. Aguarde alguns instantes e tente novamente.",
        false },
    { "database table is locked",
        "O banco de dados está sendo usado por outro usuário. Aguarde alguns instantes e tente novamente.",
        false },
    { "ORA-01031", "Usuário sem permissão suficiente para executar esta operação.", false },
    { "no such table: ", "Tabela não encontrada no banco de dados: ", true },
    { "no such column: ", "Coluna não encontrada no banco de dados: ", true },
    { "no such function: ", "Função não encontrada no banco de dados: ", true },
    { "CHECK constraint failed", "Valor não permitido para um dos campos informados.", false },
    { "attempt to write a readonly database", "O banco de dados está aberto somente para leitura.", false },
    { "file is not a database", "O arquivo informado não é um banco de dados válido.", false },
    { "database disk image is malformed", "O arquivo do banco de dados está danificado.", false },
    { "disk I/O error", "Erro de leitura ou gravação no arquivo do banco de dados.", false },
    { "database or disk is full", "Não há espaço em disco suficiente para gravar no banco de dados.", false },
};

// Only the first line is shown, since the lines after it are further technical detail.
QString firstLine(const QString &text)
{
    return text.section(QLatin1Char('\n'), 0, 0).trimmed();
}

// The table or column name right after a marker such as "no such table: ", up to a blank or the
// end of the line; for "T.COLUNA" the part after the dot.
QString detailAfter(const QString &text, qsizetype markerEnd)
{
    // For "NOT NULL constraint failed: EMPRESA.RAZAO_SOCIAL" the text after the marker is
    // "EMPRESA.RAZAO_SOCIAL" and the result "RAZAO_SOCIAL". A name without a dot is returned
    // whole, and a marker at the end of its line gives an empty string.
    QString detail = text.mid(markerEnd).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 0, 0);
    detail = detail.section(QLatin1Char('.'), -1);
    return detail;
}

} // namespace

QString ErrorMessageTranslator::translate(const QString &technicalMessage)
{
    if (technicalMessage.isEmpty())
        return {};

    // Exactly three digits must follow "ORA-20", which limits the match to the application range:
    // "ORA-20001: Saldo bloqueado" captures "Saldo bloqueado".
    static const QRegularExpression applicationError(QStringLiteral("ORA-20\\d{3}:\\s*([^\\n]*)"));
    // The order of the table decides, not the position in the text: with two markers in one
    // message, the entry listed earlier wins even if its marker comes later.
    for (const KnownError &known : knownErrors) {
        const QString marker = QString::fromUtf8(known.marker);
        const qsizetype at = technicalMessage.indexOf(marker);
        if (at < 0)
            continue;
        QString message = QString::fromUtf8(known.message);
        if (known.appendDetail) {
            const QString detail = detailAfter(technicalMessage, at + marker.size());
            // Without a name, "Campo obrigatório não informado: " loses its last two characters
            // and, with the period added below, reads as a complete sentence.
            if (detail.isEmpty())
                message.chop(2);
            else
                message += detail;
            message += QLatin1Char('.');
        }
        return message;
    }
    const QRegularExpressionMatch match = applicationError.match(technicalMessage);
    // An application error with nothing but blanks after its code falls through to the generic
    // text, so the user never gets an empty message.
    if (match.hasMatch() && !match.captured(1).trimmed().isEmpty())
        return match.captured(1).trimmed();
    return QStringLiteral("Ocorreu um erro ao acessar o banco de dados: ") + firstLine(technicalMessage);
}

} // namespace mc

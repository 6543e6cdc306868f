/*
 * Maps a numeric status of the workbook library to a Portuguese phrase through one switch, with a
 * numbered fallback for codes that have no case. The phrases start in lower case and carry no
 * final period because XlsxWriter::check sets them after a colon and adds the period itself.
 */
#include "XlsxErrorText.h"

#include <xlsxwriter.h>

namespace mc {

QString XlsxErrorText::of(int status)
{
    // The cast back to the enumeration lets the cases use the library's own names, while callers
    // can pass a plain int.
    switch (lxw_error(status)) {
    case LXW_NO_ERROR:
        return QStringLiteral("sem erro");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("memória insuficiente");
    case LXW_ERROR_CREATING_XLSX_FILE:
        return QStringLiteral(
            "não foi possível criar o arquivo (pasta sem permissão de gravação ou disco cheio)");
    case LXW_ERROR_CREATING_TMPFILE:
        return QStringLiteral(
            "não foi possível criar um arquivo temporário (disco cheio ou pasta temporária sem "
            "permissão de gravação)");
    case LXW_ERROR_READING_TMPFILE:
        return QStringLiteral("não foi possível ler um arquivo temporário");
    // Codes that come to the same thing for the user share one phrase, here a failed write into
    // the compressed container; the parameter, archive and internal errors below are grouped
    // likewise.
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
        return QStringLiteral("não foi possível gravar o conteúdo compactado (disco cheio?)");
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return QStringLiteral("erro interno ao compactar a planilha");
    case LXW_ERROR_ZIP_CLOSE:
        return QStringLiteral("não foi possível concluir o arquivo compactado (disco cheio?)");
    case LXW_ERROR_FEATURE_NOT_SUPPORTED:
        return QStringLiteral("recurso não suportado");
    case LXW_ERROR_NULL_PARAMETER_IGNORED:
    case LXW_ERROR_PARAMETER_VALIDATION:
        return QStringLiteral("parâmetro inválido");
    case LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED:
        return QStringLiteral("o nome da planilha passa de 31 caracteres");
    case LXW_ERROR_INVALID_SHEETNAME_CHARACTER:
        // The doubled backslash is one backslash in the message.
        return QStringLiteral("o nome da planilha contém um caractere proibido: [ ] : * ? / \\");
    case LXW_ERROR_SHEETNAME_START_END_APOSTROPHE:
        return QStringLiteral("o nome da planilha não pode começar nem terminar com apóstrofo");
    case LXW_ERROR_SHEETNAME_ALREADY_USED:
        return QStringLiteral("já existe uma planilha com esse nome");
    case LXW_ERROR_32_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("o texto passa de 32 caracteres");
    case LXW_ERROR_128_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("o texto passa de 128 caracteres");
    case LXW_ERROR_255_STRING_LENGTH_EXCEEDED:
        return QStringLiteral("o texto passa de 255 caracteres");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED:
        // The period is the Portuguese thousands separator: the limit is 32767 characters.
        return QStringLiteral("o texto passa de 32.767 caracteres");
    case LXW_ERROR_SHARED_STRING_INDEX_NOT_FOUND:
        return QStringLiteral("texto compartilhado não encontrado");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE:
        return QStringLiteral("linha ou coluna fora dos limites da planilha");
    case LXW_ERROR_WORKSHEET_MAX_URL_LENGTH_EXCEEDED:
        return QStringLiteral("o endereço passa do tamanho máximo");
    case LXW_ERROR_WORKSHEET_MAX_NUMBER_URLS_EXCEEDED:
        return QStringLiteral("endereços demais na planilha");
    case LXW_ERROR_IMAGE_DIMENSIONS:
        return QStringLiteral("dimensões da imagem inválidas");
    // The enumeration's end marker is no error of its own. It is listed instead of a default
    // label, so a compiler that warns about unhandled enumerators can still point out a code
    // without a case.
    case LXW_MAX_ERRNO:
        break;
    }
    // Reached by the end marker and by values without a case: an unlisted status 60 gives "erro 60
    // da biblioteca de planilhas".
    return QStringLiteral("erro %1 da biblioteca de planilhas").arg(status);
}

} // namespace mc

/*
 * Feeds raw Oracle and SQLite error texts to the translator and compares the Portuguese sentence
 * meant for the user. The cases are rows of a table, and each becomes a separately named test, so
 * a new message is covered by adding a row. Empty input has its own test, since there the result
 * must be a null string.
 */
#include "ErrorMessageTranslator.h"

#include <gtest/gtest.h>

namespace {

struct TranslationCase {
    const char *name;
    const char *technical;
    const char *expected;
};

// GoogleTest finds this function through the argument's namespace and uses it to print a failing
// case as its message; without it the struct would be shown as raw bytes.
void PrintTo(const TranslationCase &c, std::ostream *os)
{
    *os << c.technical;
}

class ErrorMessageTranslatorTest : public ::testing::TestWithParam<TranslationCase> { };

TEST_P(ErrorMessageTranslatorTest, GivesTheUserFacingText)
{
    // Both sides are compared as UTF-8 std::string, which GoogleTest prints readably, accents
    // included.
    EXPECT_EQ(mc::ErrorMessageTranslator::translate(QString::fromUtf8(GetParam().technical)).toStdString(),
        std::string(GetParam().expected));
}

// Different engines share one sentence where the meaning is the same, as with the two unique
// violations. SQLite's missing value names its column, with the table cut off:
// EMPRESA.RAZAO_SOCIAL becomes RAZAO_SOCIAL. ORA-20010 shows its own text without the code and the
// ORA-06512 line, while the CTB_ONLINE error gets a fixed sentence. An unknown error keeps only
// its first line.
const TranslationCase translationCases[] = {
    { "OracleUnique", "ORA-00001: unique constraint (KORVA_FIS.PK_EMPRESA) violated",
        "Registro duplicado: já existe um registro com os mesmos dados de identificação." },
    { "SqliteUnique", "UNIQUE constraint failed: EMPRESA.CODIGO_EMPRESA Unable to fetch row",
        "Registro duplicado: já existe um registro com os mesmos dados de identificação." },
    { "OracleParentKey", "ORA-02291: integrity constraint (X.FK) violated - parent key not found",
        "Registro relacionado não encontrado: o código informado não existe no cadastro de origem." },
    { "OracleChildRecord", "ORA-02292: integrity constraint (X.FK) violated - child record found",
        "O registro não pode ser excluído ou alterado porque existem outros registros que dependem dele." },
    { "SqliteForeignKey", "FOREIGN KEY constraint failed",
        "Operação não permitida: o registro relacionado não existe ou existem registros que dependem "
        "deste." },
    { "OracleNotNull", "ORA-01400: cannot insert NULL into (\"KORVA_FIS\".\"EMPRESA\".\"RAZAO_SOCIAL\")",
        "Campo obrigatório não informado." },
    { "SqliteNotNullNamesTheColumn", "NOT NULL constraint failed: EMPRESA.RAZAO_SOCIAL",
        "Campo obrigatório não informado: RAZAO_SOCIAL." },
    { "InvalidNumber", "ORA-01722: invalid number",
        "Número inválido: um valor informado não é um número válido." },
    { "InvalidMonth", "ORA-01843: not a valid month", "Data inválida: o mês informado não é válido." },
    { "InvalidDay", "ORA-01847: day of month must be between 1 and last day of month",
        "Data inválida: o dia deve estar entre 1 e o último dia do mês." },
    { "ResourceBusy", "ORA-00054: resource busy and acquire with NOWAIT specified",
        "O registro está sendo usado por outro usuário. Aguarde alguns instantes e tente novamente." },
    { "SqliteLocked", "database is locked",
        "O banco de dados está sendo usado por outro usuário. Aguarde alguns instantes e tente novamente." },
    { "Privileges", "ORA-01031: insufficient privileges",
        "Usuário sem permissão suficiente para executar esta operação." },
    { "ApplicationErrorShowsItsText",
        "ORA-20010: Conta contábil inativa.\nORA-06512: at \"KORVA.PKG\", line 12",
        "Conta contábil inativa." },
    { "PostingError", "ORA-20001: CTB_ONLINE - Inconsistências na contabilização on-line",
        "Não foi possível concluir a contabilização on-line: existem inconsistências a corrigir." },
    { "NoSuchTable", "no such table: SALDO_CONTA Unable to execute statement",
        "Tabela não encontrada no banco de dados: SALDO_CONTA." },
    { "NotADatabase", "file is not a database", "O arquivo informado não é um banco de dados válido." },
    { "UnknownUsesTheFirstLine", "ORA-12541: TNS:no listener\nsecond line",
        "Ocorreu um erro ao acessar o banco de dados: ORA-12541: TNS:no listener" },
};

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Messages, ErrorMessageTranslatorTest, ::testing::ValuesIn(translationCases),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ErrorMessageTranslatorNull, EmptyMessageGivesNull)
{
    EXPECT_TRUE(mc::ErrorMessageTranslator::translate(QString()).isNull());
    // This string is empty but not null, so the translator cannot simply hand its input back.
    EXPECT_TRUE(mc::ErrorMessageTranslator::translate(QStringLiteral("")).isNull());
}

} // namespace

/*
 * Reads the importer's arguments by hand, left to right, and holds the help text. parse() first
 * lets CommandLineCheck look for an option given twice, then walks the arguments once and stops at
 * the first error or at a help request. The checks for a missing database or ledger file wait
 * until the walk is over. A caller asks for helpRequested() first, then error(), and uses the
 * database and the file only when neither applies.
 */
#include "ImportArguments.h"

#include "CommandLineCheck.h"

namespace mc {

ImportArguments ImportArguments::parse(const QStringList &arguments)
{
    ImportArguments result;
    // Declares db with a value name and help without one, which is how Qt tells an option that
    // takes a value from a plain flag.
    result.m_error = CommandLineCheck::repeatedOption(arguments,
        { QCommandLineOption(QStringLiteral("db"), QString(), QStringLiteral("ARQUIVO")),
            QCommandLineOption(QStringList { QStringLiteral("h"), QStringLiteral("help") }) });
    if (!result.m_error.isEmpty())
        return result;
    // Starts at 1 because the first argument is the program's name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            // What follows --help is not looked at, but an error before it has already returned:
            // "--db x --help" shows the help, "--foo --help" complains.
            result.m_help = true;
            return result;
        }
        if (argument == QLatin1String("--db")) {
            if (i + 1 >= arguments.size()) {
                result.m_error = QStringLiteral("--db precisa do caminho do banco de dados.");
                return result;
            }
            // Takes the next argument as it stands and moves past it: in "--db livros.db ECD.txt"
            // i goes from 1 to 2 here, and the loop carries on with the ledger file at 3.
            result.m_database = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--db="))) {
            // 5 is the length of "--db=". With nothing after it the database stays empty and the
            // check after the loop reports it.
            result.m_database = argument.mid(5);
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            // A lone "-" is let through as a file name; other text starting with a dash ends here,
            // once the known options have been tried.
            result.m_error = QStringLiteral("Opção desconhecida: \"%1\".").arg(argument);
            return result;
        } else if (!result.m_ledgerFile.isEmpty()) {
            result.m_error = QStringLiteral("Informe um só arquivo ECD (recebidos \"%1\" e \"%2\").")
                                 .arg(result.m_ledgerFile, argument);
            return result;
        } else {
            result.m_ledgerFile = argument;
        }
    }
    // With both missing, only the database is reported.
    if (result.m_database.isEmpty())
        result.m_error = QStringLiteral("Informe o banco de dados com --db ARQUIVO.");
    else if (result.m_ledgerFile.isEmpty())
        result.m_error = QStringLiteral("Informe o arquivo ECD a importar.");
    return result;
}

// The text ends with its own line break, since the program prints it with fputs(), which adds
// none.
QString ImportArguments::usage()
{
    return QStringLiteral(
        "Uso: movcontabil-importar --db ARQUIVO ECD.txt\n"
        "\n"
        "Importa a Escrituração Contábil Digital (ECD, leiaute 9 do SPED) de uma empresa para o\n"
        "banco de dados do relatório \"Movimento Contábil - Mensal\": o embutido ou um servidor.\n"
        "\n"
        "Opções:\n"
        "  --db ARQUIVO   banco de dados de destino; criado, com as tabelas e sem dados de\n"
        "                 demonstração, quando não existe\n"
        "  --db postgresql://usuario@servidor:porta/banco\n"
        "  --db odbc:NOME um servidor PostgreSQL, direto ou pela fonte de dados ODBC NOME; a senha\n"
        "                 vem de PGPASSWORD ou ~/.pgpass; o esquema é criado quando falta\n"
        "  --help         mostra esta ajuda\n"
        "\n"
        "O que é importado:\n"
        "  0000        a empresa (nome, CNPJ, UF, inscrição estadual); uma empresa com o mesmo\n"
        "              CNPJ recebe a importação, senão é criada com o próximo código (a primeira\n"
        "              de um banco novo é a empresa 1) e sua matriz é a filial 0\n"
        "  I050        o plano de contas; a classificação é o próprio código da conta quando os\n"
        "              códigos formam uma hierarquia com pontos (1, 1.1, 1.1.01), senão é montada\n"
        "              pela hierarquia e o código do livro vai no início da descrição\n"
        "  I150/I155   os saldos iniciais do primeiro período abrem o relatório de saldos\n"
        "  I200/I250   lançamentos e partidas; IND_LCTO \"E\" são lançamentos de encerramento\n"
        "  outros      registros ignorados, contados no resumo; o que segue o 9999\n"
        "              (a assinatura) não é lido\n"
        "\n"
        "Tudo ou nada: o arquivo é conferido (campos de cada registro, datas dentro do período,\n"
        "valores no formato do leiaute, débitos = créditos = valor de cada lançamento, contas\n"
        "analíticas, saldos I155 coerentes e iguais aos lançamentos de cada mês) e, em qualquer\n"
        "falha, o banco de dados fica exatamente como estava. Importar de novo o mesmo livro\n"
        "substitui o período da empresa; outro ano é acrescentado. Num servidor, outras\n"
        "importações e lançamentos esperam o fim desta; os relatórios seguem lendo os dados\n"
        "anteriores até a importação terminar. O arquivo pode estar em\n"
        "ISO-8859-1 ou UTF-8, com fim de linha CRLF ou LF.\n"
        "\n"
        "No terminal, o andamento aparece na saída de erros; redirecionada, ela fica quieta.\n"
        "Ao terminar, um resumo vai para a saída padrão.\n"
        "\n"
        "Situação de saída:\n"
        "  0  importado\n"
        "  1  erro de leitura ou do banco de dados\n"
        "  2  arquivo ECD inválido (a mensagem dá a linha, o registro e o problema) ou\n"
        "     parâmetros inválidos\n"
        "\n"
        "Exemplo:\n"
        "  movcontabil-importar --db livros.db ECD-2024.txt\n"
        "  movcontabil --db livros.db --empresa 1 --filiais 0 --mes 12 --ano 2024 --tipo saldo --csv "
        "saldos.csv\n");
}

} // namespace mc

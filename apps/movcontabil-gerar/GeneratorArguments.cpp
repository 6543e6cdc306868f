/*
 * Turns the program's argument list into a GeneratorArguments object and composes the help text.
 * parse() first rejects repeated options, then walks the list once, parting each option from its
 * value and storing the numbers in m_options or m_year. The first problem ends the walk with a
 * message in m_error. An empty error() without a help request therefore means that an output was
 * named and the numbers passed the range check; whether they suit a data set is for the caller to
 * check.
 */
#include "GeneratorArguments.h"

#include "CommandLineCheck.h"

namespace mc {

namespace {

// Reads base ten only. Empty text, letters and numbers beyond 64 bits give false, with value set
// to 0.
bool toInteger(const QString &text, qint64 &value)
{
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

} // namespace

QString GeneratorArguments::usage()
{
    // The defaults quoted in the help come from a fresh DataSetOptions, so they follow a change
    // made there. Each arg() fills the lowest marker left, so the calls below must stay in the
    // order of %1 to %5.
    const DataSetOptions defaults;
    return QStringLiteral(
        "Uso: movcontabil-gerar --saida DESTINO [opções]\n"
        "\n"
        "Gera um banco de dados embutido completo (empresa, filiais, plano de contas de cinco níveis,\n"
        "lançamentos balanceados e saldos diários) para testes e medições de desempenho.\n"
        "O arquivo só é substituído quando a geração termina com sucesso.\n"
        "\n"
        "Opções:\n"
        "  --saida DESTINO   arquivo do banco de dados a gerar (obrigatório), ou um servidor:\n"
        "                    postgresql://usuario@servidor:porta/banco ou odbc:NOME\n"
        "  --contas N        contas do plano de contas (padrão %1, mínimo 5)\n"
        "  --linhas N        linhas de lançamento (padrão %2; 0 ou no mínimo 2)\n"
        "  --filiais N       filiais além da matriz (padrão %3)\n"
        "  --meses N         meses de lançamentos, terminando no mês atual (padrão %4)\n"
        "  --semente N       semente dos números aleatórios (padrão %5)\n"
        "  --ecd             gera um livro ECD (leiaute 9, ISO-8859-1) em vez do banco de dados:\n"
        "                    plano de contas, saldos mensais (I150/I155) e --linhas partidas I250,\n"
        "                    para movcontabil-importar; --filiais e --meses não se aplicam\n"
        "  --ano N           ano do livro ECD (padrão: o ano passado)\n"
        "  --help            mostra esta ajuda\n")
        .arg(defaults.accounts)
        .arg(defaults.lines)
        .arg(defaults.branches)
        .arg(defaults.months)
        .arg(defaults.seed);
}

GeneratorArguments GeneratorArguments::parse(const QStringList &arguments)
{
    GeneratorArguments result;
    QList<QCommandLineOption> options
        = { QCommandLineOption(QStringList { QStringLiteral("h"), QStringLiteral("help") }),
              QCommandLineOption(QStringLiteral("ecd")) };
    // The value name marks these as options that take a value. A new option has to be added both
    // here and in the loop below.
    for (const char *name : { "saida", "contas", "linhas", "filiais", "meses", "semente", "ano" })
        options << QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("N"));
    result.m_error = CommandLineCheck::repeatedOption(arguments, options);
    if (!result.m_error.isEmpty())
        return result;
    // Index 0 is the program's own name.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        QString name = arguments[i];
        // Ends the parse at once, so asking for help needs no --saida and later arguments are not
        // looked at.
        if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
            result.m_help = true;
            return result;
        }
        if (name == QLatin1String("--ecd")) {
            result.m_ecd = true;
            continue;
        }
        QString value;
        const qsizetype equals = name.indexOf(QLatin1Char('='));
        // Splits at the first "=" alone: "--saida=a=b" gives the name "--saida" and the value
        // "a=b". Without "=" the next argument is taken whatever it looks like, so "--contas -5"
        // reaches the range check below and fails there.
        if (name.startsWith(QLatin1String("--")) && equals > 0) {
            value = name.mid(equals + 1);
            name.truncate(equals);
        } else if (i + 1 < arguments.size()) {
            value = arguments[++i];
        } else {
            result.m_error = QStringLiteral("Falta o valor da opção %1.").arg(name);
            return result;
        }
        if (name == QLatin1String("--saida")) {
            result.m_output = value;
            continue;
        }
        qint64 number = 0;
        const bool known = name == QLatin1String("--contas") || name == QLatin1String("--linhas")
            || name == QLatin1String("--filiais") || name == QLatin1String("--meses")
            || name == QLatin1String("--semente") || name == QLatin1String("--ano");
        if (!known) {
            result.m_error = QStringLiteral("Opção desconhecida: %1.").arg(name);
            return result;
        }
        // The ceiling is 2147483647 * 100 = 214748364700. --linhas and --semente keep such large
        // numbers, while the int options are cut to fit: "--contas 3000000000" is accepted and
        // stored as 2147483647.
        if (!toInteger(value, number) || number < 0 || number > std::numeric_limits<int>::max() * 100LL) {
            result.m_error
                = QStringLiteral("Valor inválido para %1: \"%2\" (informe um número inteiro não negativo).")
                      .arg(name, value);
            return result;
        }
        if (name == QLatin1String("--contas"))
            result.m_options.accounts = int(std::min<qint64>(number, std::numeric_limits<int>::max()));
        else if (name == QLatin1String("--linhas"))
            result.m_options.lines = number;
        else if (name == QLatin1String("--filiais"))
            result.m_options.branches = int(std::min<qint64>(number, std::numeric_limits<int>::max()));
        else if (name == QLatin1String("--ano"))
            result.m_year = int(std::min<qint64>(number, std::numeric_limits<int>::max()));
        else if (name == QLatin1String("--meses"))
            result.m_options.months = int(std::min<qint64>(number, std::numeric_limits<int>::max()));
        else
            result.m_options.seed = std::uint64_t(number);
    }
    // Reached only without an earlier error. "--saida=" with nothing after it ends here too.
    if (result.m_output.isEmpty())
        result.m_error = QStringLiteral("Informe o arquivo a gerar com --saida ARQUIVO.");
    return result;
}

} // namespace mc

#include "RunnerOptions.h"

#include "CommandLineCheck.h"
#include "PasswordMask.h"

#include <QCommandLineParser>
#include <QDate>

namespace mc {

namespace {

const char *const kHelp
    = "Uso: movcontabil --db DESTINO [--empresa N] [--filiais 0,1,3] [--mes M] [--ano AAAA]\n"
      "                 [--tipo movimento|saldo] [--todos-niveis | --sem-todos-niveis] [--nivel N]\n"
      "                 [--classificacao PREFIXO] [--ocultar-sem-movimento | --mostrar-sem-movimento]\n"
      "                 [--desconsiderar-encerramento] [--nao-relacionar-mes-atual] [--contas-inativas]\n"
      "                 (--pdf ARQUIVO | --xlsx ARQUIVO | --csv ARQUIVO)\n"
      "\n"
      "Emite o relatório \"Movimento Contábil - Mensal\" sem janelas.\n"
      "\n"
      "  --db DESTINO                  banco a consultar: arquivo do banco embutido (SQLite),\n"
      "                                postgresql://usuario@servidor:porta/banco (senha em\n"
      "                                PGPASSWORD ou ~/.pgpass) ou odbc:NOME (fonte ODBC)\n"
      "  --empresa N                   empresa; padrão: a empresa atual do sistema no banco\n"
      "  --filiais LISTA               códigos das filiais separados por vírgula (0 = matriz);\n"
      "                                padrão: as filiais da empresa, como a janela as preenche\n"
      "  --mes M, --ano AAAA           mês (1 a 12) e ano (1980 a 9999) base; padrão: o mês atual\n"
      "  --tipo movimento|saldo        layout do relatório; padrão: movimento\n"
      "  --todos-niveis                imprimir todos os níveis (padrão)\n"
      "  --sem-todos-niveis            cada conta só com os próprios lançamentos\n"
      "  --nivel N                     imprimir até o nível N (1 a 9)\n"
      "  --classificacao PREFIXO       filtrar a classificação pelo prefixo (até 40 caracteres)\n"
      "  --ocultar-sem-movimento       ocultar contas sem movimentação (padrão)\n"
      "  --mostrar-sem-movimento       relacionar também as contas sem movimentação\n"
      "  --desconsiderar-encerramento  desconsiderar o movimento de encerramento do exercício\n"
      "  --nao-relacionar-mes-atual    zerar a coluna do mês corrente\n"
      "  --contas-inativas             relacionar contas inativas\n"
      "  --pdf ARQUIVO                 grava o relatório em PDF\n"
      "  --xlsx ARQUIVO                grava o relatório numa planilha que mantém a árvore das\n"
      "                                contas (níveis agrupados, filtro, cabeçalho fixo)\n"
      "  --csv ARQUIVO                 grava as linhas do relatório em texto separado por ';'\n"
      "  --help                        mostra esta ajuda\n"
      "\n"
      "Saída: 0 sucesso; 1 erro do banco de dados ou do arquivo; 2 parâmetros inválidos;\n"
      "130 interrompido (Ctrl+C), sem gravar o arquivo.\n";

// The longest classification a chart holds (the server's column): a longer prefix matches nothing,
// and a very long one is more than the embedded engine's pattern matching takes.
constexpr qsizetype kClassificationMaxLength = 40;

bool readInt(const QString &text, int low, int high, int *value)
{
    bool ok = false;
    *value = text.trimmed().toInt(&ok);
    return ok && *value >= low && *value <= high;
}

} // namespace

QString RunnerOptions::helpText()
{
    return QString::fromUtf8(kHelp);
}

std::optional<RunnerOptions> RunnerOptions::parse(const QStringList &arguments, QString *error, bool *help)
{
    QCommandLineParser parser;
    const auto valued = [](const char *name) {
        return QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("valor"));
    };
    const auto flag = [](const char *name) { return QCommandLineOption(QString::fromLatin1(name)); };
    const QList<QCommandLineOption> known = { valued("db"), valued("empresa"), valued("filiais"),
        valued("mes"), valued("ano"), valued("tipo"), flag("todos-niveis"), flag("sem-todos-niveis"),
        valued("nivel"), valued("classificacao"), flag("ocultar-sem-movimento"),
        flag("mostrar-sem-movimento"), flag("desconsiderar-encerramento"), flag("nao-relacionar-mes-atual"),
        flag("contas-inativas"), valued("pdf"), valued("xlsx"), valued("csv"), flag("help") };
    parser.addOptions(known);
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    *help = false;
    // The parser's own messages are English: the command line is checked first.
    const QString problem = CommandLineCheck::firstProblem(arguments, known);
    if (!problem.isEmpty() || !parser.parse(arguments)) {
        *error = problem.isEmpty() ? QStringLiteral("Linha de comando inválida.")
                                   : PasswordMask::hidden(problem);
        return std::nullopt;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        *help = true;
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *error = PasswordMask::hidden(
            QStringLiteral("Argumento inesperado: %1").arg(parser.positionalArguments().first()));
        return std::nullopt;
    }
    // Messages repeat the values typed, which may hold a server address with its password.
    const auto fail = [error](const QString &message) {
        *error = PasswordMask::hidden(message);
        return std::optional<RunnerOptions>();
    };

    RunnerOptions options;
    options.database = parser.value(QStringLiteral("db"));
    if (options.database.isEmpty())
        return fail(QStringLiteral("Informe o banco de dados com --db ARQUIVO."));
    if (parser.isSet(QStringLiteral("empresa"))) {
        int company = 0;
        if (!readInt(parser.value(QStringLiteral("empresa")), 1, 999999999, &company))
            return fail(
                QStringLiteral("Empresa inválida: \"%1\".").arg(parser.value(QStringLiteral("empresa"))));
        options.company = company;
    }
    if (parser.isSet(QStringLiteral("filiais")))
        options.branches
            = parser.value(QStringLiteral("filiais")).split(QLatin1Char(',')).join(QLatin1Char('\n'));

    MonthlyReportOptions &report = options.report;
    const QDate today = QDate::currentDate();
    report.month = today.month();
    report.year = today.year();
    if (parser.isSet(QStringLiteral("mes"))
        && !readInt(parser.value(QStringLiteral("mes")), 1, 12, &report.month))
        return fail(
            QStringLiteral("Mês inválido: \"%1\" (use 1 a 12).").arg(parser.value(QStringLiteral("mes"))));
    if (parser.isSet(QStringLiteral("ano"))
        && !readInt(parser.value(QStringLiteral("ano")), 1980, 9999, &report.year))
        return fail(QStringLiteral("Ano inválido: \"%1\" (use 1980 a 9999).")
                        .arg(parser.value(QStringLiteral("ano"))));
    const QString layout = parser.value(QStringLiteral("tipo")).trimmed().toLower();
    if (layout.isEmpty() || layout == QLatin1String("movimento"))
        report.layout = MonthlyLayout::Movement;
    else if (layout == QLatin1String("saldo"))
        report.layout = MonthlyLayout::Balance;
    else
        return fail(QStringLiteral("Tipo inválido: \"%1\" (use movimento ou saldo).")
                        .arg(parser.value(QStringLiteral("tipo"))));
    if (parser.isSet(QStringLiteral("todos-niveis")) && parser.isSet(QStringLiteral("sem-todos-niveis")))
        return fail(QStringLiteral("Use --todos-niveis ou --sem-todos-niveis, não os dois."));
    report.allLevels = !parser.isSet(QStringLiteral("sem-todos-niveis"));
    if (parser.isSet(QStringLiteral("nivel"))) {
        report.limitLevel = true;
        if (!readInt(parser.value(QStringLiteral("nivel")), 1, 9, &report.level))
            return fail(QStringLiteral("Nível inválido: \"%1\" (use 1 a 9).")
                            .arg(parser.value(QStringLiteral("nivel"))));
    }
    if (parser.isSet(QStringLiteral("classificacao"))) {
        report.filterClassification = true;
        report.classification = parser.value(QStringLiteral("classificacao"));
        if (report.classification.size() > kClassificationMaxLength)
            return fail(QStringLiteral("Classificação longa demais: %1 caracteres (use até %2).")
                            .arg(report.classification.size())
                            .arg(kClassificationMaxLength));
    }
    if (parser.isSet(QStringLiteral("ocultar-sem-movimento"))
        && parser.isSet(QStringLiteral("mostrar-sem-movimento")))
        return fail(QStringLiteral("Use --ocultar-sem-movimento ou --mostrar-sem-movimento, não os dois."));
    report.hideWithoutMovement = !parser.isSet(QStringLiteral("mostrar-sem-movimento"));
    report.ignoreClosingEntries = parser.isSet(QStringLiteral("desconsiderar-encerramento"));
    report.blankCurrentMonth = parser.isSet(QStringLiteral("nao-relacionar-mes-atual"));
    report.inactiveAccounts = parser.isSet(QStringLiteral("contas-inativas"));

    int outputs = 0;
    for (const auto &[name, kind] : { std::pair { "pdf", Output::Pdf }, std::pair { "xlsx", Output::Xlsx },
             std::pair { "csv", Output::Csv } }) {
        if (parser.isSet(QString::fromLatin1(name))) {
            ++outputs;
            options.output = kind;
            options.outputFile = parser.value(QString::fromLatin1(name));
        }
    }
    if (outputs != 1 || options.outputFile.isEmpty())
        return fail(QStringLiteral("Informe uma saída: --pdf, --xlsx ou --csv com o nome do arquivo."));
    return options;
}

} // namespace mc

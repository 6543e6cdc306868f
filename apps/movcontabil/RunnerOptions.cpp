/*
 * Turns the command line of the windowless runner into a RunnerOptions, an error text or a help
 * request. Options come from a shared list and from the list each report brings; knownOptions()
 * merges them for the parser, and parse() later rejects those that belong to another report. The
 * steps depend on each other: the report is chosen first, since it decides which options are
 * allowed, reads its own into a job and says which output formats it can write. helpText() is
 * built from the same reports.
 */
#include "RunnerOptions.h"

#include "CommandLineCheck.h"
#include "PasswordMask.h"
#include "ProgramReports.h"
#include "ReportCommandLine.h"

#include <QCommandLineParser>
#include <QSet>

namespace mc {

namespace {

// %1 takes the report ids and %2 the default one, both filled in by helpText().
const char *const kUsage
    = "Uso: movcontabil [--relatorio RELATÓRIO] --db DESTINO [--empresa N] [--filiais 0,1,3]\n"
      "                 [opções do relatório] (--pdf ARQUIVO | --xlsx ARQUIVO | --csv ARQUIVO)\n"
      "\n"
      "Emite o relatório escolhido sem janelas.\n"
      "\n"
      "  --relatorio RELATÓRIO         %1; padrão: %2\n"
      "  --db DESTINO                  banco a consultar: arquivo do banco embutido (SQLite),\n"
      "                                postgresql://usuario@servidor:porta/banco (senha em\n"
      "                                PGPASSWORD ou ~/.pgpass) ou odbc:NOME (fonte ODBC)\n"
      "  --empresa N                   empresa; padrão: a empresa atual do sistema no banco\n"
      "  --filiais LISTA               códigos das filiais separados por vírgula (0 = matriz);\n"
      "                                padrão: as filiais da empresa, como a janela as preenche\n"
      "  --pdf ARQUIVO                 grava o relatório em PDF\n"
      "  --xlsx ARQUIVO                grava o relatório numa planilha que mantém a árvore das\n"
      "                                contas (níveis agrupados, filtro, cabeçalho fixo)\n"
      "  --csv ARQUIVO                 grava as linhas do relatório em texto separado por ';'\n"
      "  --help                        mostra esta ajuda\n";

const char *const kStatuses
    = "Saída: 0 sucesso; 1 erro do banco de dados ou do arquivo; 2 parâmetros inválidos;\n"
      "130 interrompido (Ctrl+C), sem gravar o arquivo.\n";

QList<QCommandLineOption> sharedOptions()
{
    using ReportCommandLine::flag;
    using ReportCommandLine::valued;
    return { valued("relatorio"), valued("db"), valued("empresa"), valued("filiais"), valued("pdf"),
        valued("xlsx"), valued("csv"), flag("help") };
}

QStringList reportIds()
{
    QStringList ids;
    for (const ReportUnit *unit : programReports())
        ids << unit->id;
    return ids;
}

} // namespace

QList<QCommandLineOption> RunnerOptions::knownOptions()
{
    QList<QCommandLineOption> known = sharedOptions();
    QSet<QString> names;
    for (const QCommandLineOption &option : known)
        names.insert(option.names().first());
    // An option two reports share is one option of the command line.
    for (const ReportUnit *unit : programReports()) {
        for (const QCommandLineOption &option : unit->options) {
            // The first definition wins: a later one with the same first name is skipped, as Qt
            // refuses to add a name twice.
            if (!names.contains(option.names().first())) {
                names.insert(option.names().first());
                known << option;
            }
        }
    }
    return known;
}

QString RunnerOptions::helpText()
{
    const QStringList ids = reportIds();
    // Both values go in with one arg() call, so a marker inside an id would not be replaced in
    // turn. With ids a and b, %1 becomes "a|b" and %2 "a", the report parse() falls back to.
    QString text = QString::fromUtf8(kUsage).arg(ids.join(QLatin1Char('|')), ids.first());
    for (const ReportUnit *unit : programReports())
        text += QStringLiteral("\nOpções do relatório %1 (\"%2\"):\n").arg(unit->id, unit->title)
            + unit->usage;
    return text + QLatin1Char('\n') + QString::fromUtf8(kStatuses);
}

// Returns no value in two cases: on failure, with *error set, and on a help request, with *help
// true and *error untouched. So the caller tests *help first. Both pointers must be valid.
std::optional<RunnerOptions> RunnerOptions::parse(const QStringList &arguments, QString *error, bool *help)
{
    QCommandLineParser parser;
    const QList<QCommandLineOption> known = knownOptions();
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
    // Help wins over the checks below: it needs neither a database nor an output.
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
    options.report = programReports().front();
    if (parser.isSet(QStringLiteral("relatorio"))) {
        // " Saldo " is looked up as "saldo", while the error repeats what was typed.
        const QString id = parser.value(QStringLiteral("relatorio")).trimmed().toLower();
        options.report = findReport(id);
        if (!options.report)
            return fail(QStringLiteral("Relatório inválido: \"%1\" (use %2).")
                            .arg(parser.value(QStringLiteral("relatorio")),
                                reportIds().join(QStringLiteral(" ou "))));
    }
    // An option of another report is a mistake, not something to ignore.
    QSet<QString> allowed;
    // Only first names are collected and optionNames() gives names as typed, so an option typed by
    // a second name would be refused.
    for (const QCommandLineOption &option : sharedOptions() + options.report->options)
        allowed.insert(option.names().first());
    for (const QString &name : parser.optionNames()) {
        if (!allowed.contains(name))
            return fail(
                QStringLiteral("A opção --%1 não se aplica ao relatório %2.").arg(name, options.report->id));
    }

    options.database = parser.value(QStringLiteral("db"));
    if (options.database.isEmpty())
        return fail(QStringLiteral("Informe o banco de dados com --db ARQUIVO."));
    if (parser.isSet(QStringLiteral("empresa"))) {
        int company = 0;
        // Accepts 1 to 999999999, which fits an int; without --empresa the field keeps its initial
        // value.
        if (!ReportCommandLine::readInt(parser.value(QStringLiteral("empresa")), 1, 999999999, &company))
            return fail(
                QStringLiteral("Empresa inválida: \"%1\".").arg(parser.value(QStringLiteral("empresa"))));
        options.company = company;
    }
    // "0,1,3" becomes three codes on lines of their own; they are not checked for being numbers
    // here.
    if (parser.isSet(QStringLiteral("filiais")))
        options.branches
            = parser.value(QStringLiteral("filiais")).split(QLatin1Char(',')).join(QLatin1Char('\n'));

    QString reportError;
    // The report reads its options from the same parser, after the loop above has ruled out
    // foreign ones. Without a job, its own message becomes the error.
    std::optional<ReportJob> job = options.report->readOptions(parser, &reportError);
    if (!job)
        return fail(reportError);
    options.job = std::move(*job);

    int outputs = 0;
    // Counts instead of stopping at the first match: --pdf a --csv b gives 2, with csv left in the
    // options, and is refused below, so the overwritten choice does not get out.
    for (const auto &[name, kind] : { std::pair { "pdf", ReportOutput::Pdf },
             std::pair { "xlsx", ReportOutput::Xlsx }, std::pair { "csv", ReportOutput::Csv } }) {
        if (parser.isSet(QString::fromLatin1(name))) {
            ++outputs;
            options.output = kind;
            options.outputFile = parser.value(QString::fromLatin1(name));
        }
    }
    // An output given with an empty file name still counts as 1, so the name is tested as well.
    if (outputs != 1 || options.outputFile.isEmpty())
        return fail(QStringLiteral("Informe uma saída: --pdf, --xlsx ou --csv com o nome do arquivo."));
    if (!options.report->outputs.contains(options.output))
        return fail(QStringLiteral("O relatório %1 não grava esse formato.").arg(options.report->id));
    return options;
}

} // namespace mc

/*
 * Offers the monthly report to the command-line runner. unit() builds a single static description
 * with the option names, usage text, outputs and a parsing callback. That callback runs
 * readOptions() first and, when it succeeds, returns a job that carries the parsed values; the
 * runner starts the job later with a request, and run() adds the company and branches before
 * executing the report and writing the output. Mistakes in the options therefore surface before
 * any query is made.
 */
#include "MonthlyReportUnit.h"

#include "Database.h"
#include "MonthlyReport.h"
#include "MonthlyReportExport.h"
#include "Report.h"
#include "ReportCommandLine.h"
#include "ReportOutputWriter.h"

#include <QCommandLineParser>
#include <QDate>

namespace mc::report_monthly {

namespace {

const char *const kUsage
    = "  --mes M, --ano AAAA           mês (1 a 12) e ano (1980 a 9999) base; padrão: o mês atual\n"
      "  --tipo movimento|saldo        layout do relatório; padrão: movimento\n"
      "  --todos-niveis                imprimir todos os níveis (padrão)\n"
      "  --sem-todos-niveis            cada conta só com os próprios lançamentos\n"
      "  --nivel N                     imprimir até o nível N (1 a 9)\n"
      "  --classificacao PREFIXO       filtrar a classificação pelo prefixo (até 40 caracteres)\n"
      "  --ocultar-sem-movimento       ocultar contas sem movimentação (padrão)\n"
      "  --mostrar-sem-movimento       relacionar também as contas sem movimentação\n"
      "  --desconsiderar-encerramento  desconsiderar o movimento de encerramento do exercício\n"
      "  --nao-relacionar-mes-atual    zerar a coluna do mês corrente\n"
      "  --contas-inativas             relacionar contas inativas\n";

// Works on a copy of the options because company and branches are known only from the request. The
// local report has to outlive the writing: prepared refers to its rows instead of holding them.
void run(const MonthlyReportOptions &options, const ReportRequest &request)
{
    MonthlyReport report;
    MonthlyReportOptions values = options;
    values.company = request.company;
    values.branchText = request.branchText;
    // Rows go straight to the file and are not kept: memory stays flat however long the report.
    report.setRowsReadOnce(true);
    // Progress is told about the query before execute(), which does the database work.
    request.progress.querying(request.connection);
    const PreparedReport prepared = report.execute(values);
    writeReportOutput(request, prepared, MonthlyReportExport::rowExport(prepared, values));
}

} // namespace

// Starts from today's month and year and overwrites only what was given, so --mes 3 alone means
// March of the current year. Checking stops at the first mistake, and only that one is reported.
std::optional<MonthlyReportOptions> readOptions(const QCommandLineParser &parser, QString *error)
{
    const auto fail = [error](const QString &message) {
        *error = message;
        // An empty optional marks the failure; error already holds the text, so a caller can pass
        // it on unchanged.
        return std::optional<MonthlyReportOptions>();
    };
    MonthlyReportOptions report;
    const QDate today = QDate::currentDate();
    report.month = today.month();
    report.year = today.year();
    if (parser.isSet(QStringLiteral("mes"))
        && !ReportCommandLine::readInt(parser.value(QStringLiteral("mes")), 1, 12, &report.month))
        return fail(
            QStringLiteral("Mês inválido: \"%1\" (use 1 a 12).").arg(parser.value(QStringLiteral("mes"))));
    if (parser.isSet(QStringLiteral("ano"))
        && !ReportCommandLine::readInt(parser.value(QStringLiteral("ano")), 1980, 9999, &report.year))
        return fail(QStringLiteral("Ano inválido: \"%1\" (use 1980 a 9999).")
                        .arg(parser.value(QStringLiteral("ano"))));
    // Case and outer blanks don't matter: " Saldo " selects the balance layout. An absent or blank
    // value falls to movement, while the error message quotes the text as typed.
    const QString layout = parser.value(QStringLiteral("tipo")).trimmed().toLower();
    if (layout.isEmpty() || layout == QLatin1String("movimento"))
        report.layout = MonthlyLayout::Movement;
    else if (layout == QLatin1String("saldo"))
        report.layout = MonthlyLayout::Balance;
    else
        return fail(QStringLiteral("Tipo inválido: \"%1\" (use movimento ou saldo).")
                        .arg(parser.value(QStringLiteral("tipo"))));
    ReportCommandLine::PrintingChoices printing;
    // The shared reader sets error itself, so this path returns without fail(), which would
    // overwrite the message.
    if (!ReportCommandLine::readPrintingChoices(parser, &printing, error))
        return std::nullopt;
    report.allLevels = printing.allLevels;
    report.limitLevel = printing.limitLevel;
    report.level = printing.level;
    report.filterClassification = printing.filterClassification;
    report.classification = printing.classification;
    report.hideWithoutMovement = printing.hideWithoutMovement;
    report.ignoreClosingEntries = printing.ignoreClosingEntries;
    report.inactiveAccounts = printing.inactiveAccounts;
    report.blankCurrentMonth = parser.isSet(QStringLiteral("nao-relacionar-mes-atual"));
    return report;
}

const ReportUnit &unit()
{
    // Built once, on the first call, and then shared; the returned reference stays valid until the
    // program ends.
    static const ReportUnit monthly = [] {
        ReportUnit unit;
        unit.id = QStringLiteral("mensal");
        unit.title = QStringLiteral("Movimento Contábil - Mensal");
        unit.fileStem = QStringLiteral("movimento-contabil");
        unit.entryPoint = "Ex_F_RelMovimentoContabilMensal";
        // Each name read with isSet() or value() in readOptions() must be declared here, since
        // QCommandLineParser knows only declared options. kUsage is separate text and needs the
        // same change by hand.
        unit.options = ReportCommandLine::printingOptions()
            << ReportCommandLine::valued("mes") << ReportCommandLine::valued("ano")
            << ReportCommandLine::valued("tipo") << ReportCommandLine::flag("nao-relacionar-mes-atual");
        unit.usage = QString::fromUtf8(kUsage);
        unit.outputs = { ReportOutput::Pdf, ReportOutput::Xlsx, ReportOutput::Csv };
        unit.readOptions = [](const QCommandLineParser &parser, QString *error) -> std::optional<ReportJob> {
            const std::optional<MonthlyReportOptions> options = readOptions(parser, error);
            if (!options)
                return std::nullopt;
            // The job copies the values, so it does not depend on the parser or on the local
            // optional after this callback returns.
            return ReportJob([values = *options](const ReportRequest &request) { run(values, request); });
        };
        return unit;
    }();
    return monthly;
}

} // namespace mc::report_monthly

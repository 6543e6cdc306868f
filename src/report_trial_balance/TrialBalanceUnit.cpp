/*
 * Offers the trial balance to the command-line runner. Reading the options yields a job that holds
 * its own copy of them; when the job is called with a request, it adds the request's company and
 * branches, runs the report and writes the output. Mistakes in the period are found while reading,
 * before a report object exists.
 */
#include "TrialBalanceUnit.h"

#include "Report.h"
#include "ReportCommandLine.h"
#include "ReportOutputWriter.h"
#include "TrialBalanceExport.h"
#include "TrialBalanceReport.h"

#include <QCommandLineParser>
#include <QDate>
#include <QRegularExpression>

namespace mc::report_trial_balance {

namespace {

// Help text only. The month and year limits are enforced by readMonthYear and repeated in the
// error messages of readOptions, so a changed limit has to be changed in all of these.
const char *const kUsage
    = "  --de M/AAAA                   primeiro mês do período (mês 1 a 12, ano 1980 a 9999);\n"
      "                                padrão: o mês atual\n"
      "  --ate M/AAAA                  último mês do período; padrão: o mês de --de\n"
      "  --todos-niveis                contas sintéticas somam as contas abaixo delas (padrão)\n"
      "  --sem-todos-niveis            cada conta só com os próprios lançamentos\n"
      "  --nivel N                     imprimir até o nível N (1 a 9)\n"
      "  --classificacao PREFIXO       filtrar a classificação pelo prefixo (até 40 caracteres)\n"
      "  --ocultar-sem-movimento       ocultar contas sem saldo e sem movimento (padrão)\n"
      "  --mostrar-sem-movimento       relacionar também as contas sem saldo e sem movimento\n"
      "  --desconsiderar-encerramento  desconsiderar o movimento de encerramento do exercício\n"
      "  --contas-inativas             relacionar contas inativas\n";

// Works on a copy because company and branches come from the request, not from the options. The
// two control pointers stay null here, so a UserError names no control to focus.
void run(const TrialBalanceOptions &options, const ReportRequest &request)
{
    TrialBalanceReport report;
    TrialBalanceOptions values = options;
    values.company = request.company;
    values.branchText = request.branchText;
    // Rows go straight to the file and are not kept: memory stays flat however long the report.
    report.setRowsReadOnce(true);
    request.progress.querying(request.connection);
    // The prepared report refers to the query and layout inside report, which therefore has to
    // live until the output is written. With rows read once, the writer gets a single pass over
    // them.
    const PreparedReport prepared = report.execute(values);
    writeReportOutput(request, prepared, TrialBalanceExport::rowExport(prepared));
}

} // namespace

// Spaces around the text are accepted: "3/2025" and " 03/2025 " both give 3 and 2025. "13/2025"
// fits the pattern but fails the range check. The month is read before the year, so after a false
// result the outputs should not be used.
bool readMonthYear(const QString &text, int *month, int *year)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d{1,2})/(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() && ReportCommandLine::readInt(match.captured(1), 1, 12, month)
        && ReportCommandLine::readInt(match.captured(2), 1980, 9999, year);
}

std::optional<TrialBalanceOptions> readOptions(const QCommandLineParser &parser, QString *error)
{
    // Sets the message and returns the empty result in one step, so that a failing check cannot
    // forget either.
    const auto fail = [error](const QString &message) {
        *error = message;
        return std::optional<TrialBalanceOptions>();
    };
    TrialBalanceOptions report;
    const QDate today = QDate::currentDate();
    report.fromMonth = today.month();
    report.fromYear = today.year();
    if (parser.isSet(QStringLiteral("de"))
        && !readMonthYear(parser.value(QStringLiteral("de")), &report.fromMonth, &report.fromYear))
        return fail(QStringLiteral("Mês inválido em --de: \"%1\" (use M/AAAA, mês 1 a 12, ano 1980 a 9999).")
                        .arg(parser.value(QStringLiteral("de"))));
    // The end defaults to the start, so this has to follow the reading of --de: "--de 3/2025"
    // alone covers March 2025. With --ate alone the period starts in the current month.
    report.toMonth = report.fromMonth;
    report.toYear = report.fromYear;
    if (parser.isSet(QStringLiteral("ate"))
        && !readMonthYear(parser.value(QStringLiteral("ate")), &report.toMonth, &report.toYear))
        return fail(QStringLiteral("Mês inválido em --ate: \"%1\" (use M/AAAA, mês 1 a 12, ano 1980 a 9999).")
                        .arg(parser.value(QStringLiteral("ate"))));
    // Both dates are valid by now, since their months come from today's date or have passed the
    // range check.
    if (report.lastDay() < report.firstDay())
        return fail(QStringLiteral("O período termina antes de começar: --de %1 é depois de --ate %2.")
                        .arg(parser.value(QStringLiteral("de")), parser.value(QStringLiteral("ate"))));
    ReportCommandLine::PrintingChoices printing;
    // The callee receives error itself, so its message is passed on unchanged.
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
    return report;
}

// The description is built on the first call and shared afterwards, so the returned reference
// stays valid for the rest of the program.
const ReportUnit &unit()
{
    static const ReportUnit trialBalance = [] {
        ReportUnit unit;
        unit.id = QStringLiteral("balancete");
        unit.title = QStringLiteral("Balancete de Verificação");
        unit.fileStem = QStringLiteral("balancete-verificacao");
        unit.entryPoint = "Ex_F_RelBalanceteVerificacao";
        // Adds the two period options to the ones shared with other reports; readOptions asks the
        // parser for them by these same names.
        unit.options = ReportCommandLine::printingOptions()
            << ReportCommandLine::valued("de") << ReportCommandLine::valued("ate");
        // The usage text is a narrow literal with accented letters, hence the explicit decoding.
        unit.usage = QString::fromUtf8(kUsage);
        unit.outputs = { ReportOutput::Pdf, ReportOutput::Xlsx, ReportOutput::Csv };
        unit.readOptions = [](const QCommandLineParser &parser, QString *error) -> std::optional<ReportJob> {
            const std::optional<TrialBalanceOptions> options = readOptions(parser, error);
            if (!options)
                return std::nullopt;
            // The options are captured by value because the parsed result is a local that is gone
            // when the job is called.
            return ReportJob([values = *options](const ReportRequest &request) { run(values, request); });
        };
        return unit;
    }();
    return trialBalance;
}

} // namespace mc::report_trial_balance

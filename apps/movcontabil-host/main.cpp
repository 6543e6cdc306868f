// The demo host: plays the ERP program that loads the report plug-in. It opens its database,
// leaves its session settings for the library, loads the plug-in and calls its entry points in
// the documented order: DBSync, a report's entry point, LibExit.
#include "CommandLineCheck.h"
#include "CompanyChoice.h"
#include "Database.h"
#include "DatabaseError.h"
#include "DemoDatabase.h"
#include "DriverChatter.h"
#include "Error.h"
#include "FormatSettings.h"
#include "LastWindowWatcher.h"
#include "PluginLoader.h"
#include "ProgramIcon.h"
#include "ProgramReports.h"
#include "RuntimeDirectory.h"
#include "StartWindow.h"
#include "SystemMessages.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <algorithm>
#include <cstdio>

namespace {

// One name serves both sides: main() opens the database under it and DBSync hands it to the
// library. It is a literal, so the pointer stays valid for the whole run.
const char *const kConnection = "movcontabil-host";

bool hasDisplay()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Flushed at once, so lines on stdout and stderr keep their order even when stdout is a pipe and
// would be buffered.
void printLine(const QString &text, FILE *stream = stdout)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}

// Without a screen nobody can press "Visualiza": each report of the program, with its window's
// defaults for the current company, goes to a PDF in folder instead. Returns the files' paths.
QStringList renderDemoReports(const QString &connection, const QString &folder)
{
    mc::FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    mc::Database database(QStringLiteral("Data_Base"));
    // Uses the connection main() has already opened and written the session to, so this runs only
    // after writeSession().
    database.attach(connection);
    mc::CompanyChoice choice;
    const std::vector<mc::ReportCompany> companies = choice.companies();
    const std::optional<qint64> code = choice.preselectedCompany();
    // Without a preselected company the lambda is false for each entry, so find_if returns end()
    // and the error below is thrown, just as for a code missing from the list.
    const auto company = std::find_if(companies.begin(), companies.end(),
        [&code](const mc::ReportCompany &listed) { return code && listed.code == *code; });
    if (company == companies.end())
        throw mc::Error(QStringLiteral("A empresa atual não está entre as empresas permitidas."));
    // Branch codes travel as one string with a line break between them: 0, 1 and 3 become three
    // lines.
    const QString branches = choice.branchesOf(company->code).codes.join(QLatin1Char('\n'));
    QStringList files;
    mc::ReportProgress silent;
    for (const mc::ReportUnit *unit : mc::programReports()) {
        const QString pdf = QDir(folder).absoluteFilePath(unit->fileStem + QStringLiteral("-demo.pdf"));
        unit->defaultJob()({ *company, branches, database.connection(), mc::ReportOutput::Pdf, pdf, silent });
        files << pdf;
    }
    return files;
}

// defaultsInWords tells, by option name, a default that depends on the user or on where the
// program is installed, so that the help (and the manual page made from it) reads the same on
// every machine.
QString helpText(const QList<QCommandLineOption> &options, const QHash<QString, QString> &defaultsInWords)
{
    QString text
        = QStringLiteral("Uso: movcontabil-host [opções]\n\n"
                         "Programa de demonstração: abre o banco de dados, carrega o módulo dos relatórios "
                         "contábeis\ne chama seus pontos de entrada.\n\nOpções:\n");
    for (const QCommandLineOption &option : options) {
        QStringList names;
        // One-letter names get one dash, longer ones two: h and help print as "-h, --help".
        for (const QString &name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty())
            left += QLatin1Char(' ') + option.valueName();
        // leftJustified() pads and does not cut: "--db DESTINO" has 12 characters and gets 6
        // spaces, while a text over 18 would stay whole and push its description to the right.
        QString line
            = QStringLiteral("  ") + left.leftJustified(18) + QLatin1Char(' ') + option.description();
        // The table's key is the option's last name, so main() must fill it the same way. A
        // wording found here replaces the real default value; an option with neither gets no
        // "Padrão".
        const QString inWords = defaultsInWords.value(option.names().constLast());
        if (!inWords.isEmpty())
            line += QStringLiteral(" Padrão: %1.").arg(inWords);
        else if (!option.defaultValues().isEmpty())
            line += QStringLiteral(" Padrão: %1.").arg(option.defaultValues().join(QStringLiteral(", ")));
        text += line + QLatin1Char('\n');
    }
    return text;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plug-in when constructed and would
    // abort without a display. A QT_QPA_PLATFORM set by the user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !hasDisplay())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mc::RuntimeDirectory::ensure();
    mc::DriverChatter::keepOffTerminal();
    QApplication app(argc, argv);
    mc::SystemMessages::usePortuguese();
    QApplication::setApplicationName(QStringLiteral("movcontabil-host"));
    QApplication::setWindowIcon(mc::ProgramIcon::icon());

    QCommandLineParser parser;
    // Makes "-db x" mean the same as "--db x"; by default Qt would read it as the bundled short
    // options d and b.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption helpOption(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Mostra esta ajuda."));
    const QCommandLineOption dbOption(QStringLiteral("db"),
        QStringLiteral("Arquivo do banco de dados embutido (criado na primeira vez), "
                       "postgresql://usuario@servidor:porta/banco (senha em PGPASSWORD "
                       "ou ~/.pgpass) ou odbc:NOME."),
        QStringLiteral("DESTINO"), mc::DemoDatabase::defaultPath());
    const QCommandLineOption odbcOption(QStringLiteral("odbc"),
        QStringLiteral("Usar a fonte de dados ODBC informada."), QStringLiteral("DSN"));
    const QCommandLineOption companyOption(QStringLiteral("empresa"),
        QStringLiteral("Empresa atual do sistema (padrão 1)."), QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption languageOption(QStringLiteral("idioma"),
        QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês (padrão 1)."), QStringLiteral("N"),
        QStringLiteral("1"));
    const QCommandLineOption modelessOption(
        QStringLiteral("nao-modal"), QStringLiteral("Abrir a janela do relatório sem esperar."));
    // The default is settled here, before parsing: the environment variable if set, else
    // defaultPath(). An explicit --modulo wins over both.
    const QCommandLineOption pluginOption(QStringLiteral("modulo"),
        QStringLiteral("Caminho do módulo libmovcontabil.so."), QStringLiteral("ARQUIVO"),
        qEnvironmentVariable("MOVCONTABIL_PLUGIN", mc::PluginLoader::defaultPath()));
    const QList<QCommandLineOption> options
        = { dbOption, odbcOption, companyOption, languageOption, modelessOption, pluginOption, helpOption };
    parser.addOptions(options);
    // The parser's own texts are English: the command line is checked first, the help is ours.
    const QString problem = mc::CommandLineCheck::firstProblem(QApplication::arguments(), options);
    // The parser runs only when the check found no problem, and isSet() and value() below rely on
    // it having run. The generic text is for what the parser alone rejects.
    if (!problem.isEmpty() || !parser.parse(QApplication::arguments())) {
        printLine(problem.isEmpty() ? QStringLiteral("Linha de comando inválida.") : problem, stderr);
        printLine(QStringLiteral("Use --help para ver as opções."), stderr);
        return 2;
    }
    // Answered before the option values are converted and before a database is opened.
    if (parser.isSet(helpOption)) {
        const QHash<QString, QString> defaultsInWords {
            { dbOption.names().constLast(),
                QStringLiteral("demo.db na pasta de dados do usuário, $XDG_DATA_HOME/movcontabil "
                               "(normalmente ~/.local/share/movcontabil)") },
            { pluginOption.names().constLast(),
                QStringLiteral("o da variável MOVCONTABIL_PLUGIN; sem ela, o módulo instalado com o "
                               "programa (lib/<arquitetura>/movcontabil ao lado da pasta bin) ou, fora de "
                               "uma instalação, o da árvore de compilação") },
        };
        printLine(helpText(options, defaultsInWords));
        return 0;
    }
    // An option left out yields its default "1", so these flags turn false only for text that is
    // no int, such as "abc". The range is checked apart: "0" converts well and is refused by
    // company <= 0.
    bool companyOk = false, languageOk = false;
    const int company = parser.value(companyOption).toInt(&companyOk);
    const int language = parser.value(languageOption).toInt(&languageOk);
    if (!companyOk || company <= 0) {
        printLine(QStringLiteral("Empresa inválida: \"%1\".").arg(parser.value(companyOption)), stderr);
        return 2;
    }
    if (!languageOk || language < 1 || language > 3) {
        printLine(
            QStringLiteral("Idioma inválido: \"%1\" (use 1, 2 ou 3).").arg(parser.value(languageOption)),
            stderr);
        return 2;
    }

    const QString connection = QString::fromLatin1(kConnection);
    try {
        // --odbc is looked at first, so with both options given --db is not opened. The start
        // window and the PDF folder below repeat this precedence and must agree with it.
        if (parser.isSet(odbcOption)) {
            mc::DemoDatabase::openOdbc(connection, parser.value(odbcOption));
            printLine(QStringLiteral("Conectado à fonte de dados %1.").arg(parser.value(odbcOption)));
        } else if (const mc::ConnectionTarget target = mc::ConnectionTarget::parse(parser.value(dbOption));
                   target.isServer()) {
            bool created = false;
            mc::DemoDatabase::openServer(connection, target, &created);
            printLine((created ? QStringLiteral("Esquema e dados de demonstração criados em %1.")
                               : QStringLiteral("Conectado a %1."))
                          .arg(target.displayText()));
        } else {
            bool created = false;
            mc::DemoDatabase::openEmbedded(connection, parser.value(dbOption), &created);
            printLine((created ? QStringLiteral("Banco de dados de demonstração criado em %1.")
                               : QStringLiteral("Banco de dados %1 aberto."))
                          .arg(parser.value(dbOption)));
        }
        // Language first, then company: both are plain ints here, so the compiler would not notice
        // a swap.
        mc::DemoDatabase::writeSession(connection, language, company);

        // Lives until the end of the try block, beyond the start window and the PDF rendering, so
        // the entry points it hands out stay callable until then.
        mc::PluginLoader plugin(parser.value(pluginOption));
        plugin.DBSync(0, kConnection, 0);
        printLine(QStringLiteral("Módulo carregado e ligado à conexão do programa (empresa %1, idioma %2).")
                      .arg(company)
                      .arg(language));
        // A display alone is not enough: QT_QPA_PLATFORM=offscreen on a desktop also takes the
        // branch without a screen, where nobody can click.
        const bool interactive
            = hasDisplay() && QGuiApplication::platformName() != QLatin1String("offscreen");
        if (interactive) {
            // The start window offers the report and the import; the program ends when it and
            // every window the report opened are closed.
            mc::StartWindow start(parser.isSet(odbcOption) ? QString() : parser.value(dbOption));
            // Becomes the report call's second argument: 1 makes the call wait for its window, 0
            // lets it return at once.
            const int modal = parser.isSet(modelessOption) ? 0 : 1;
            // Capturing plugin by reference works because the loader is declared before the window
            // and outlives it. The Latin-1 bytes are a temporary that lasts through the lookup and
            // the call.
            QObject::connect(
                &start, &mc::StartWindow::reportRequested, [&plugin, modal](const QString &entryPoint) {
                    plugin.entryPoint(entryPoint.toLatin1().constData())(0, modal);
                });
            start.show();
            const mc::LastWindowWatcher watcher;
            QApplication::exec();
        } else {
            // Called modeless, because a modal window would wait for a user who is not there.
            // front() relies on the list holding at least one report.
            plugin.entryPoint(mc::programReports().front()->entryPoint)(0, 0);
        }
        plugin.LibExit();
        // Windows the library left open run its code: they go before the library is unloaded.
        QApplication::closeAllWindows();
        // No event loop runs any more, so deletions queued with deleteLater(), as by windows that
        // delete themselves on close, are carried out here by hand. Left queued, they could run
        // after the plug-in's code is gone.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        printLine(QStringLiteral("Módulo encerrado."));
        // The host renders these itself, after the library has ended, through the connection it
        // opened.
        if (!interactive) {
            // Beside an embedded database's file; a server has no folder, so the current one.
            const bool onServer
                = parser.isSet(odbcOption) || mc::ConnectionTarget::parse(parser.value(dbOption)).isServer();
            // Run in /tmp with --db dados/demo.db, the PDFs go to /tmp/dados; with a server they
            // go to /tmp.
            const QString folder
                = onServer ? QDir::currentPath() : QFileInfo(parser.value(dbOption)).absolutePath();
            printLine(QStringLiteral("Sem tela: relatórios de demonstração gravados em"));
            for (const QString &pdf : renderDemoReports(connection, folder))
                printLine(pdf);
        }
    } catch (const mc::DatabaseError &error) {
        // Stays above the general handler: clauses are tried in order, and std::exception placed
        // first would also take a database error derived from it and lose userText().
        printLine(error.userText(), stderr);
        return 1;
    } catch (const std::exception &error) {
        printLine(QString::fromUtf8(error.what()), stderr);
        return 1;
    }
    return 0;
}

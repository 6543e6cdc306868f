#pragma once

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

namespace mc::ReportCommandLine {

QCommandLineOption valued(const char *name);
QCommandLineOption flag(const char *name);

// An integer from low to high, blanks around it allowed.
bool readInt(const QString &text, int low, int high, int *value);

// The printing choices the reports share, with the same names and meaning in each.
struct PrintingChoices {
    bool allLevels = true; // --todos-niveis (default) or --sem-todos-niveis
    bool limitLevel = false; // --nivel N
    int level = 1;
    bool filterClassification = false; // --classificacao PREFIXO
    QString classification;
    bool hideWithoutMovement = true; // --ocultar-sem-movimento (default) or --mostrar-sem-movimento
    bool ignoreClosingEntries = false; // --desconsiderar-encerramento
    bool inactiveAccounts = false; // --contas-inativas
};

// The options of the choices above.
QList<QCommandLineOption> printingOptions();
// On a mistake returns false and sets error to a Portuguese message.
bool readPrintingChoices(const QCommandLineParser &parser, PrintingChoices *choices, QString *error);

} // namespace mc::ReportCommandLine

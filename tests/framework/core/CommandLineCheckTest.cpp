#include "CommandLineCheck.h"

#include <gtest/gtest.h>

namespace mc {

namespace {

const QList<QCommandLineOption> options
    = { QCommandLineOption(QStringLiteral("mes"), QString(), QStringLiteral("M")),
          QCommandLineOption(QStringList { QStringLiteral("d"), QStringLiteral("db") }, QString(),
              QStringLiteral("ARQUIVO")),
          QCommandLineOption(QStringLiteral("todos")) };

QString repeated(const char *option)
{
    return QStringLiteral("A opção \"%1\" foi informada mais de uma vez; informe-a uma só vez.")
        .arg(QLatin1String(option));
}

TEST(CommandLineCheck, AnOptionThatTakesAValueIsGivenOnce)
{
    const struct {
        const char *name;
        QStringList arguments;
        QString problem;
    } cases[] = {
        { "twiceSpaced", { "--mes", "6", "--mes", "7" }, repeated("--mes") },
        { "twiceWithEquals", { "--mes=6", "--mes=6" }, repeated("--mes") },
        { "singleDashThenDouble", { "-mes", "6", "--mes=7" }, repeated("--mes") },
        { "byItsOtherName", { "--db", "a", "-d", "b" }, repeated("-d") },
        { "onceEach", { "--mes", "6", "--db", "a" }, QString() },
        { "aValueThatLooksLikeTheOption", { "--db", "--mes", "--mes", "6" }, QString() },
        { "afterTheEndOfOptions", { "--mes", "6", "--", "--mes", "7" }, QString() },
        { "aFlagTwice", { "--todos", "--todos" }, QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList line = QStringList { QStringLiteral("programa") } + c.arguments;
        EXPECT_EQ(CommandLineCheck::firstProblem(line, options), c.problem);
        EXPECT_EQ(CommandLineCheck::repeatedOption(line, options), c.problem);
    }
}

// The check for repetitions alone leaves every other mistake to the program's own reading.
TEST(CommandLineCheck, RepeatedOptionLooksAtNothingElse)
{
    const QStringList line = { QStringLiteral("programa"), QStringLiteral("--desconhecida"),
        QStringLiteral("--todos=sim"), QStringLiteral("--mes") };
    EXPECT_EQ(CommandLineCheck::repeatedOption(line, options), QString());
    EXPECT_EQ(CommandLineCheck::firstProblem(line, options),
        QStringLiteral("Opção desconhecida: \"--desconhecida\"."));
}

} // namespace

} // namespace mc

/*
 * Checks that a named SQL statement asks for the same parameters in each dialect, so that one set
 * of bindings fits them all. The helper loads the text for a dialect, parses it and normalises the
 * names; the tests compare those lists.
 */
#include "SqlParameterParser.h"
#include "Statements.h"

#include <gtest/gtest.h>

namespace {

class FormStatements : public ::testing::TestWithParam<const char *> { };

QStringList parameters(const QString &statement, mc::SqlDialect dialect)
{
    // Upper case and sorting make the comparison blind to spelling case and to the order in which
    // a dialect mentions its parameters.
    QStringList names;
    for (const QString &name : mc::SqlParameterParser::parse(mc::Statements::text(statement, dialect)).names)
        names << name.toUpper();
    names.sort();
    return names;
}

TEST_P(FormStatements, EveryDialectDeclaresTheSameParameters)
{
    const QString statement = QString::fromLatin1(GetParam());
    // Oracle serves as the reference: two comparisons against it cover all three dialects.
    EXPECT_EQ(parameters(statement, mc::SqlDialect::Oracle), parameters(statement, mc::SqlDialect::Sqlite));
    EXPECT_EQ(
        parameters(statement, mc::SqlDialect::Oracle), parameters(statement, mc::SqlDialect::Postgresql));
}

INSTANTIATE_TEST_SUITE_P(Statements, FormStatements,
    ::testing::Values("shared/forms/ErroMensagem", "shared/forms/InconsistenciaGrava",
        "shared/forms/InconsistenciaZera", "lookup/inconsistencia/InconsistenciaLista"),
    [](const ::testing::TestParamInfo<const char *> &info) {
        // GoogleTest does not accept a slash in a parameter name, so only the last part is used:
        // "shared/forms/ErroMensagem" becomes "ErroMensagem". Last parts must therefore differ
        // between statements.
        return QString::fromLatin1(info.param).section(QLatin1Char('/'), -1).toStdString();
    });

TEST(FormStatements, MessageLookupBindsTheErrorTextAsParameterOne)
{
    EXPECT_EQ(parameters(QStringLiteral("shared/forms/ErroMensagem"), mc::SqlDialect::Oracle),
        QStringList { QStringLiteral("1") });
}

} // namespace

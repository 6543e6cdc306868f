#include "SqlParameterParser.h"
#include "Statements.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace mc;

namespace {

QSet<QString> parameterNames(const QString &text)
{
    QSet<QString> names;
    for (const QString &name : SqlParameterParser::parse(text).names)
        names.insert(name.toUpper());
    return names;
}

// Every statement the library links exists in all three dialects, and all declare the same
// parameters, so code binding one dialect's parameters binds the others' too.
TEST(StatementDialects, EveryDialectOfEveryStatementDeclaresTheSameParameters)
{
    const QStringList names = Statements::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QString oracle;
        ASSERT_NO_THROW(oracle = Statements::text(name, SqlDialect::Oracle));
        for (const SqlDialect dialect : { SqlDialect::Sqlite, SqlDialect::Postgresql }) {
            SCOPED_TRACE(dialectName(dialect).toStdString());
            QString text;
            ASSERT_NO_THROW(text = Statements::text(name, dialect));
            EXPECT_EQ(parameterNames(oracle), parameterNames(text));
        }
    }
}

} // namespace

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

// Every statement the library links exists in both dialects, and both declare the same
// parameters, so code binding one dialect's parameters binds the other's too.
TEST(StatementDialects, BothDialectsOfEveryStatementDeclareTheSameParameters)
{
    const QStringList names = Statements::names();
    ASSERT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        QString oracle, sqlite;
        ASSERT_NO_THROW(oracle = Statements::text(name, SqlDialect::Oracle));
        ASSERT_NO_THROW(sqlite = Statements::text(name, SqlDialect::Sqlite));
        EXPECT_EQ(parameterNames(oracle), parameterNames(sqlite));
    }
}

} // namespace

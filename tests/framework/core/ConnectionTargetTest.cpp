#include "ConnectionTarget.h"
#include "Error.h"

#include <gtest/gtest.h>

using namespace mc;

namespace {

struct TargetCase {
    const char *name;
    QString text;
    ConnectionTarget::Kind kind;
    QString display;
};

TEST(ConnectionTarget, ReadsFilesServersAndDataSources)
{
    using Kind = ConnectionTarget::Kind;
    const std::vector<TargetCase> cases = {
        { "RelativeFile", QStringLiteral("dados/demo.db"), Kind::File, QStringLiteral("dados/demo.db") },
        { "FileNamedLikeAScheme", QStringLiteral("./postgresql:/x.db"), Kind::File,
            QStringLiteral("./postgresql:/x.db") },
        { "FullUri", QStringLiteral("postgresql://ana@db.exemplo:5433/livros"), Kind::Postgresql,
            QStringLiteral("postgresql://ana@db.exemplo:5433/livros") },
        { "ShortSchemeNoPort", QStringLiteral("postgres://ana@localhost/livros"), Kind::Postgresql,
            QStringLiteral("postgresql://ana@localhost/livros") },
        { "AllowedOption", QStringLiteral("postgresql://ana@h/livros?sslmode=require"), Kind::Postgresql,
            QStringLiteral("postgresql://ana@h/livros") },
        { "DataSource", QStringLiteral("odbc:Contabil PG"), Kind::Odbc, QStringLiteral("odbc:Contabil PG") },
    };
    for (const TargetCase &c : cases) {
        SCOPED_TRACE(c.name);
        const ConnectionTarget target = ConnectionTarget::parse(c.text);
        EXPECT_EQ(target.kind(), c.kind);
        EXPECT_EQ(target.isServer(), c.kind != Kind::File);
        EXPECT_EQ(target.displayText(), c.display);
        if (c.kind == Kind::File) {
            EXPECT_EQ(target.filePath(), c.text);
        }
    }
}

struct RefusedCase {
    const char *name;
    QString text;
    QString message;
};

TEST(ConnectionTarget, RefusesPasswordsAndWhatCouldBringOneInWithoutEchoingThem)
{
    const std::vector<RefusedCase> cases = {
        { "Empty", QStringLiteral("  "), QStringLiteral("Informe o banco de dados") },
        { "PasswordInUserPart", QStringLiteral("postgresql://ana:s3gr3do@h/livros"),
            QStringLiteral("não pode conter a senha") },
        { "PasswordOption", QStringLiteral("postgresql://ana@h/livros?password=s3gr3do"),
            QStringLiteral("não pode conter a senha") },
        { "ServiceFileOption", QStringLiteral("postgresql://ana@h/livros?passfile=/tmp/x"),
            QStringLiteral("não permitida") },
        { "OptionValueWithSpace", QStringLiteral("postgresql://ana@h/livros?application_name=a%20b"),
            QStringLiteral("Valor inválido") },
        { "DatabaseWithSlash", QStringLiteral("postgresql://ana@h/livros/extra"),
            QStringLiteral("não é o nome de um banco") },
        { "DataSourceWithoutName", QStringLiteral("odbc:"), QStringLiteral("fonte de dados ODBC") },
        { "DataSourceWithConnectionString", QStringLiteral("odbc:X;PWD=s3gr3do"),
            QStringLiteral("fonte de dados ODBC") },
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ConnectionTarget::parse(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QStringLiteral("s3gr3do")));
        }
    }
}

} // namespace

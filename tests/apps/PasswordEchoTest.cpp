// Every program repeats a mistyped value in its message; a server address in it never brings its
// password to the screen.
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// The secret is defined once and built into both addresses, so the final search looks for exactly
// the text that was passed in. The constants in this file are initialised from top to bottom, so
// this one has to stay above the two that append it.
const QString kPassword = QStringLiteral("segredo-42");
const QString kAddress
    = QStringLiteral("postgresql://contador:") + kPassword + QStringLiteral("@servidor:5432/erp");
// This address carries the password in the query part instead of before the '@', so masking only
// the "user:password@" form would not satisfy the rows that use it.
const QString kQueryAddress = QStringLiteral("postgresql://contador@servidor/erp?password=") + kPassword;

struct Mistake {
    const char *name;
    const char *program;
    QStringList arguments;
};

TEST(PasswordEcho, AMistypedCommandLineIsRefusedWithoutShowingThePassword)
{
    const Mistake mistakes[] = {
        { "runner stray address", RUNNER,
            { QStringLiteral("--db"), QStringLiteral("x.db"), QStringLiteral("--pdf"),
                QStringLiteral("r.pdf"), kAddress } },
        { "runner address as company", RUNNER,
            { QStringLiteral("--db"), QStringLiteral("x.db"), QStringLiteral("--empresa=") + kAddress,
                QStringLiteral("--pdf"), QStringLiteral("r.pdf") } },
        { "runner address as month", RUNNER,
            { QStringLiteral("--db"), QStringLiteral("x.db"), QStringLiteral("--mes"), kQueryAddress,
                QStringLiteral("--pdf"), QStringLiteral("r.pdf") } },
        { "importer misspelt option", IMPORTER,
            { QStringLiteral("--banco=") + kAddress, QStringLiteral("livro.txt") } },
        { "importer address as second book", IMPORTER,
            { QStringLiteral("--db"), QStringLiteral("x.db"), QStringLiteral("livro.txt"), kQueryAddress } },
        { "generator address as a number", GENERATOR,
            { QStringLiteral("--saida"), QStringLiteral("x.db"), QStringLiteral("--contas=") + kAddress } },
        { "generator address as seed", GENERATOR,
            { QStringLiteral("--saida"), QStringLiteral("x.db"), QStringLiteral("--semente"),
                kQueryAddress } },
    };
    for (const Mistake &m : mistakes) {
        SCOPED_TRACE(m.name);
        QProcess process;
        // Merging the channels lets readAll return standard error together with standard output;
        // otherwise it would read standard output alone and miss a leak in an error message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QString::fromUtf8(m.program), m.arguments);
        // This also fails when the program cannot be started. Being an ASSERT, it ends the test
        // and leaves the later rows untried.
        ASSERT_TRUE(process.waitForFinished(60000));
        const QString said = QString::fromUtf8(process.readAll());
        EXPECT_EQ(process.exitCode(), 2) << said.toStdString();
        EXPECT_FALSE(said.contains(kPassword)) << said.toStdString();
        // A message that left the value out entirely would also contain no password, so the mask
        // must be seen as proof that the value was repeated with the secret replaced.
        EXPECT_TRUE(said.contains(QStringLiteral("***"))) << said.toStdString();
    }
}

} // namespace

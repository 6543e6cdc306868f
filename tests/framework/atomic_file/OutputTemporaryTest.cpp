#include "OutputTemporary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using mc::OutputTemporary;

namespace {

class OutputTemporaryTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void touch(const QString &name, const QByteArray &data = "x")
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }
    QStringList entries() const
    {
        return QDir(m_dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    QTemporaryDir m_dir;
};

// A temporary is ".mc-" and eight letters or digits, locked for as long as it lives, and gone with
// its object.
TEST_F(OutputTemporaryTest, IsAShortLockedNameRemovedWithItsObject)
{
    QString name;
    {
        OutputTemporary temporary;
        ASSERT_EQ(temporary.create(m_dir.path()), 0);
        name = QFileInfo(temporary.path()).fileName();
        EXPECT_EQ(name.size(), 12);
        EXPECT_TRUE(OutputTemporary::isTemporaryName(name)) << name.toStdString();
        const int other = ::open(QFile::encodeName(temporary.path()).constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
        ::close(other);
        OutputTemporary::removeStale(m_dir.path());
        EXPECT_EQ(entries(), QStringList { name });
    }
    EXPECT_EQ(entries(), QStringList());
}

// What dead writers left is removed with its side files; a temporary whose lock is held, and
// anything that only looks like a temporary, is kept.
TEST_F(OutputTemporaryTest, CleaningRemovesOnlyUnlockedTemporariesAndTheirSideFiles)
{
    touch(QStringLiteral(".mc-dead0001"));
    touch(QStringLiteral(".mc-dead0001-journal"));
    touch(QStringLiteral(".mc-dead0001-wal"));
    touch(QStringLiteral(".mc-dead0001-shm"));
    touch(QStringLiteral(".mc-Dead0002"));
    touch(QStringLiteral(".mc-live0003"));
    const int live
        = ::open(QFile::encodeName(path(QStringLiteral(".mc-live0003"))).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(live, 0);
    ASSERT_EQ(::flock(live, LOCK_EX), 0);
    const QStringList lookAlikes { QStringLiteral(".mc-short"), QStringLiteral(".mc-dead0004.pdf"),
        QStringLiteral("x.mc-dead0005"), QStringLiteral(".mc-dead00-6"), QStringLiteral("relatorio.pdf") };
    for (const QString &name : lookAlikes)
        touch(name);
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral(".mc-folder07"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("relatorio.pdf")), path(QStringLiteral(".mc-link0008"))));

    OutputTemporary::removeStale(m_dir.path());

    QStringList kept = lookAlikes
        + QStringList { QStringLiteral(".mc-live0003"), QStringLiteral(".mc-folder07"),
              QStringLiteral(".mc-link0008") };
    kept.sort();
    EXPECT_EQ(entries(), kept);
    ::close(live);
    OutputTemporary::removeStale(m_dir.path());
    kept.removeOne(QStringLiteral(".mc-live0003"));
    EXPECT_EQ(entries(), kept);
}

// Claiming a name another writer took meanwhile keeps that writer's file and reports EEXIST;
// replacing puts the temporary in its place.
TEST_F(OutputTemporaryTest, ClaimKeepsAFileThatAppearedAndReplaceDoesNot)
{
    touch(QStringLiteral("alvo"), "do outro");
    OutputTemporary temporary;
    ASSERT_EQ(temporary.create(m_dir.path()), 0);
    ASSERT_EQ(::write(temporary.descriptor(), "meu", 3), 3);
    EXPECT_EQ(temporary.claim(path(QStringLiteral("alvo"))), EEXIST);
    QFile target(path(QStringLiteral("alvo")));
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("do outro"));
    target.close();
    EXPECT_EQ(temporary.claim(path(QStringLiteral("novo"))), 0);
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("alvo"), QStringLiteral("novo") }));
    OutputTemporary second;
    ASSERT_EQ(second.create(m_dir.path()), 0);
    ASSERT_EQ(::write(second.descriptor(), "segundo", 7), 7);
    EXPECT_EQ(second.replace(path(QStringLiteral("alvo"))), 0);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray("segundo"));
    EXPECT_EQ(entries(), (QStringList { QStringLiteral("alvo"), QStringLiteral("novo") }));
}

} // namespace

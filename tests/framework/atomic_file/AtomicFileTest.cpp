#include "AtomicFile.h"
#include "Error.h"
#include "FailingFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using mc::AtomicFile;
using mc::Error;

namespace {

const QByteArray kOld = "the report of last month\n";

QByteArray contents(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &fileName, const QByteArray &data)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), data.size());
}

// Bytes that differ from one position to the next, in writes of uneven sizes, as a writer of
// text lines or PDF objects sends them.
QByteArray writeUneven(QIODevice &device, qint64 total)
{
    QByteArray sent;
    qint64 size = 1;
    while (sent.size() < total) {
        QByteArray chunk(qMin<qint64>(size, total - sent.size()), '\0');
        for (qsizetype i = 0; i < chunk.size(); ++i)
            chunk[i] = char('a' + (sent.size() + i) % 26);
        device.write(chunk);
        sent += chunk;
        size = size * 3 % 70001 + 1;
    }
    return sent;
}

mode_t modeOf(const QString &fileName)
{
    struct stat status { };
    EXPECT_EQ(::stat(QFile::encodeName(fileName).constData(), &status), 0);
    return status.st_mode & 07777;
}

class AtomicFileTest : public ::testing::Test {
protected:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QStringList entries() const
    {
        return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir m_dir;
};

TEST_F(AtomicFileTest, ReplacesTheTargetOnlyOnCommitKeepingItsPermissions)
{
    const QString target = path(QStringLiteral("out.csv"));
    writeFile(target, kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0640), 0);
    AtomicFile file(target);
    file.begin();
    const QByteArray sent = writeUneven(file, 300000);
    EXPECT_EQ(contents(target), kOld) << "nothing changes before the commit";
    file.commit();
    EXPECT_EQ(contents(target), sent);
    EXPECT_EQ(modeOf(target), mode_t(0640));
    EXPECT_EQ(entries(), QStringList { QStringLiteral("out.csv") });
}

TEST_F(AtomicFileTest, ANewFileGetsTheUsualPermissions)
{
    const mode_t mask = ::umask(022);
    const QString target = path(QStringLiteral("new.csv"));
    AtomicFile file(target);
    file.begin();
    file.write("x");
    file.commit();
    ::umask(mask);
    EXPECT_EQ(modeOf(target), mode_t(0644)) << "not the 0600 of a temporary file";
}

TEST_F(AtomicFileTest, DroppedWithoutCommitLeavesTheTargetAndNoTemporary)
{
    const QString target = path(QStringLiteral("out.pdf"));
    writeFile(target, kOld);
    {
        AtomicFile file(target);
        file.begin();
        writeUneven(file, 200000);
    }
    EXPECT_EQ(contents(target), kOld);
    EXPECT_EQ(entries(), QStringList { QStringLiteral("out.pdf") });
}

// A disk that fills up part-way, at several points: before the first byte, inside the first
// buffer, at and just past a buffer's edge, and late in the file.
class AtomicFileOnAFullDisk : public AtomicFileTest, public ::testing::WithParamInterface<qint64> { };

TEST_P(AtomicFileOnAFullDisk, CommitRaisesNamingFileAndCauseAndKeepsTheOldFile)
{
    const QString target = path(QStringLiteral("out.csv"));
    writeFile(target, kOld);
    FailingFile file(target, GetParam());
    file.begin();
    writeUneven(file, 300000);
    try {
        file.commit();
        FAIL() << "a file cut at " << GetParam() << " bytes was committed";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(target)) << error.what();
        EXPECT_TRUE(error.message().contains(QStringLiteral("não há espaço livre no disco"))) << error.what();
    }
    EXPECT_EQ(contents(target), kOld);
    EXPECT_EQ(entries(), QStringList { QStringLiteral("out.csv") });
}

INSTANTIATE_TEST_SUITE_P(Room, AtomicFileOnAFullDisk,
    ::testing::Values(0, 1, 4095, 65535, 65536, 65537, 131072, 299999),
    [](const auto &info) { return std::to_string(info.param) + "Bytes"; });

TEST_F(AtomicFileTest, EveryWriteAfterTheFirstFailureFails)
{
    FailingFile file(path(QStringLiteral("out.csv")), 10);
    file.begin();
    EXPECT_EQ(file.write(QByteArray(70000, 'x')), -1);
    EXPECT_EQ(file.write("more"), -1) << "a writer that ignores one result still sees the next";
    EXPECT_EQ(file.bytesTaken(), 10);
}

struct RefusedTarget {
    const char *name;
    QString fileName; // relative to the test's folder; "" is no name at all
    const char *cause;
};

class AtomicFileRefuses : public AtomicFileTest, public ::testing::WithParamInterface<RefusedTarget> { };

TEST_P(AtomicFileRefuses, TargetsThatCannotBeReplacedBeforeWritingAnything)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
    const QString readOnly = path(QStringLiteral("protected.xlsx"));
    writeFile(readOnly, kOld);
    ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0444), 0);
    const QStringList before = entries();

    const QString target = GetParam().fileName.isEmpty() ? QString() : path(GetParam().fileName);
    AtomicFile file(target);
    try {
        file.begin();
        FAIL() << "began writing " << target.toStdString();
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().cause))) << error.what();
        EXPECT_TRUE(error.message().contains(target)) << error.what();
    }
    EXPECT_EQ(entries(), before);
    EXPECT_EQ(contents(readOnly), kOld);
}

INSTANTIATE_TEST_SUITE_P(Cases, AtomicFileRefuses,
    ::testing::Values(RefusedTarget { "NoName", QString(), "Nenhum arquivo de saída" },
        RefusedTarget { "MissingFolder", QStringLiteral("missing/out.csv"), "não existe" },
        RefusedTarget { "AFolderOfThatName", QStringLiteral("folder"), "já existe uma pasta" },
        // Root may write any file; the mode still says the user protected it.
        RefusedTarget { "ReadOnlyFile", QStringLiteral("protected.xlsx"), "protegido contra gravação" },
        RefusedTarget { "NameOf256Bytes", QString(252, QLatin1Char('n')) + QStringLiteral(".csv"),
            "o nome do arquivo é longo demais." }),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AtomicFileTest, ASymbolicLinkStaysALinkToTheNewFile)
{
    const QString real = path(QStringLiteral("real.csv"));
    const QString link = path(QStringLiteral("link.csv"));
    writeFile(real, kOld);
    ASSERT_TRUE(QFile::link(real, link));
    AtomicFile file(link);
    file.begin();
    file.write("new");
    file.commit();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), real);
    EXPECT_EQ(contents(real), QByteArray("new"));
}

} // namespace

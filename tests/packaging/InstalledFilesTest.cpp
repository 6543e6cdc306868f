// What `cmake --install` puts on a machine, read back as a distribution's checker reads it: the
// compressed manual pages and changelog, the copyright, the AppStream metadata, the plug-in's mode.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList kPrograms = { QStringLiteral("movcontabil"), QStringLiteral("movcontabil-host"),
    QStringLiteral("movcontabil-importar"), QStringLiteral("movcontabil-gerar") };

class InstalledFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_prefix = new QTemporaryDir;
        QProcess install;
        install.start(QStringLiteral(CMAKE_COMMAND),
            { QStringLiteral("--install"), QStringLiteral(BUILD_DIR), QStringLiteral("--prefix"),
                s_prefix->path() });
        ASSERT_TRUE(install.waitForFinished(120000));
        ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_prefix;
        s_prefix = nullptr;
    }

    static QString installed(const QString &relative) { return s_prefix->filePath(relative); }

    // The bytes gzip -dc gives back; fails the test when the file is not a whole gzip stream.
    static QByteArray gunzip(const QString &file)
    {
        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), { QStringLiteral("-dc"), file });
        EXPECT_TRUE(gzip.waitForFinished(30000));
        EXPECT_EQ(gzip.exitCode(), 0)
            << file.toStdString() << ": " << gzip.readAllStandardError().toStdString();
        return gzip.readAllStandardOutput();
    }

    // Written by gzip -9n: no file name or time stamp in the header (so equal sources give equal
    // bytes), and the best compression marked in it.
    static void expectGzipNineN(const QString &file)
    {
        QFile in(file);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray header = in.read(10);
        ASSERT_EQ(header.size(), 10) << file.toStdString();
        EXPECT_EQ(header.left(3), QByteArray("\x1f\x8b\x08", 3)) << file.toStdString();
        EXPECT_EQ(header.at(3) & 0x08, 0) << file.toStdString() << ": the original file name is stored";
        EXPECT_EQ(header.mid(4, 4), QByteArray(4, '\0')) << file.toStdString() << ": a time stamp is stored";
        EXPECT_EQ(header.at(8), 2) << file.toStdString() << ": not compressed with -9";
    }

    static QTemporaryDir *s_prefix;
};

QTemporaryDir *InstalledFiles::s_prefix = nullptr;

// Each page is compressed as Debian wants it, names no folder of the machine that built it and
// points to every other program's page.
TEST_F(InstalledFiles, ManualPagesPointToEachOtherAndNameNoBuildFolder)
{
    for (const QString &program : kPrograms) {
        SCOPED_TRACE(program.toStdString());
        const QString page = installed(QStringLiteral(MAN_DIR "/") + program + QStringLiteral(".1.gz"));
        ASSERT_TRUE(QFile::exists(page));
        EXPECT_FALSE(QFile::exists(installed(QStringLiteral(MAN_DIR "/") + program + QStringLiteral(".1"))));
        expectGzipNineN(page);
        const QString text = QString::fromUtf8(gunzip(page));
        EXPECT_TRUE(text.contains(QStringLiteral(".SH NAME\n") + program + QStringLiteral(" \\-")))
            << text.left(400).toStdString();
        for (const QString &folder :
            { QStringLiteral(BUILD_DIR), QStringLiteral(SOURCE_DIR), QDir::homePath() })
            EXPECT_FALSE(text.contains(folder)) << folder.toStdString();
        const qsizetype seeAlso = text.indexOf(QStringLiteral(".SH \"SEE ALSO\""));
        ASSERT_GE(seeAlso, 0);
        for (const QString &other : kPrograms) {
            if (other != program)
                EXPECT_TRUE(
                    text.indexOf(QStringLiteral(".BR ") + other + QStringLiteral(" (1)"), seeAlso) > 0)
                    << "no reference to " << other.toStdString();
        }
    }
}

TEST_F(InstalledFiles, CopyrightIsMachineReadableAndChangelogCompressed)
{
    QFile copyright(installed(QStringLiteral(DOC_DIR "/copyright")));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QByteArray text = copyright.readAll();
    EXPECT_TRUE(
        text.startsWith("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_TRUE(text.contains("\nFiles: *\n")) << text.toStdString();

    const QString changelog = installed(QStringLiteral(DOC_DIR "/changelog.Debian.gz"));
    expectGzipNineN(changelog);
    const QByteArray entries = gunzip(changelog);
    EXPECT_TRUE(entries.startsWith("movcontabil (")) << entries.toStdString();
    EXPECT_TRUE(entries.contains("\n -- ")) << "no trailer line";
    EXPECT_FALSE(entries.contains('@' + QByteArray("MC_"))) << "a setting was left unreplaced";
}

// The plug-in is a shared object that is loaded, never run: no executable bit.
TEST_F(InstalledFiles, PluginIsNotExecutable)
{
    const QFileInfo plugin(installed(QStringLiteral(PLUGIN_INSTALL_PATH)));
    ASSERT_TRUE(plugin.exists());
    EXPECT_EQ(plugin.permissions() & (QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther), 0);
}

// The AppStream entry that software centres list is valid and launches the installed desktop entry.
TEST_F(InstalledFiles, AppStreamMetadataValidates)
{
    const QString metainfo = installed(QStringLiteral(METAINFO));
    ASSERT_TRUE(QFile::exists(metainfo));
    ASSERT_TRUE(QFile::exists(installed(QStringLiteral(DESKTOP_FILE))));
    const QString appstreamcli = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    if (appstreamcli.isEmpty())
        GTEST_SKIP() << "appstreamcli is not installed (scripts/install-deps.sh installs it)";
    QProcess validate;
    validate.start(appstreamcli,
        { QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"), metainfo });
    ASSERT_TRUE(validate.waitForFinished(60000));
    const QString out = QString::fromUtf8(validate.readAllStandardOutput() + validate.readAllStandardError());
    EXPECT_EQ(validate.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("W:")) || out.contains(QStringLiteral("E:")))
        << out.toStdString();

    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray xml = file.readAll();
    EXPECT_TRUE(xml.contains("<launchable type=\"desktop-id\">"
        + QFileInfo(QStringLiteral(DESKTOP_FILE)).fileName().toUtf8() + "</launchable>"));
    EXPECT_FALSE(xml.contains("@PROJECT_VERSION@"));
}

} // namespace

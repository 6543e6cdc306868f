#include "AtomicFile.h"

#include "Error.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mc {

namespace {

// Writes are gathered up to this size before they go to the system.
constexpr qsizetype kBufferSize = 64 * 1024;

Error writeError(const QString &fileName, const QString &cause)
{
    return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, cause));
}

// The file a name stands for: the target of a symbolic link, so the link stays a link.
QString resolvedPath(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

mode_t newFileMode()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

AtomicFile::AtomicFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

void AtomicFile::checkTarget(const QString &fileName)
{
    if (fileName.isEmpty())
        throw Error(QStringLiteral("Nenhum arquivo de saída foi informado."));
    const QFileInfo target(fileName);
    if (target.isDir())
        throw writeError(fileName, QStringLiteral("já existe uma pasta com esse nome."));
    if (!target.absoluteDir().exists()) {
        throw writeError(fileName,
            QStringLiteral("a pasta \"%1\" não existe.")
                .arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    if (!target.exists())
        return;
    const QByteArray path = QFile::encodeName(resolvedPath(fileName));
    struct stat status { };
    if (::stat(path.constData(), &status) != 0)
        throw writeError(fileName, systemErrorText(errno));
    const QString isProtected = QStringLiteral("o arquivo existente está protegido contra gravação.");
    if (::geteuid() == 0) {
        if ((status.st_mode & 0222) == 0)
            throw writeError(fileName, isProtected);
        return;
    }
    if (::access(path.constData(), W_OK) != 0)
        throw writeError(fileName, errno == EACCES ? isProtected : systemErrorText(errno));
}

void AtomicFile::begin()
{
    if (m_descriptor >= 0)
        throw writeError(m_fileName, QStringLiteral("o arquivo já está sendo gravado."));
    checkTarget(m_fileName);
    m_targetPath = resolvedPath(m_fileName);
    const QFileInfo target(m_targetPath);
    QByteArray pattern = QFile::encodeName(
        target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    m_descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_descriptor < 0)
        throw writeError(m_fileName, systemErrorText(errno));
    m_temporaryName = QFile::decodeName(pattern);
    m_failure.clear();
    m_buffer.clear();
    m_buffer.reserve(kBufferSize);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 AtomicFile::readData(char *, qint64)
{
    return -1;
}

qint64 AtomicFile::systemWrite(int descriptor, const char *data, qint64 size)
{
    return ::write(descriptor, data, size_t(size));
}

void AtomicFile::fail(const QString &cause)
{
    if (m_failure.isEmpty())
        m_failure = cause;
    setErrorString(cause);
}

bool AtomicFile::flushBuffer()
{
    if (hasFailed())
        return false;
    const char *data = m_buffer.constData();
    qint64 left = m_buffer.size();
    while (left > 0) {
        const qint64 written = systemWrite(m_descriptor, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            fail(written < 0 ? systemErrorText(errno) : QStringLiteral("o disco não aceitou mais dados."));
            return false;
        }
        data += written;
        left -= written;
    }
    m_buffer.clear();
    return true;
}

qint64 AtomicFile::writeData(const char *data, qint64 size)
{
    if (m_descriptor < 0 || hasFailed())
        return -1;
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return -1;
    m_buffer.append(data, qsizetype(size));
    if (m_buffer.size() >= kBufferSize && !flushBuffer())
        return -1;
    return size;
}

void AtomicFile::raise(const QString &cause)
{
    const QString reported = m_failure.isEmpty() ? cause : m_failure;
    discard();
    throw writeError(m_fileName, reported);
}

void AtomicFile::commit()
{
    if (m_descriptor < 0)
        throw writeError(m_fileName, QStringLiteral("o arquivo não foi iniciado."));
    if (!flushBuffer())
        raise(m_failure);
    if (::fsync(m_descriptor) != 0)
        raise(systemErrorText(errno));
    // The new file keeps the permissions of the one it replaces; a new one gets the usual ones.
    struct stat old { };
    const QByteArray target = QFile::encodeName(m_targetPath);
    const mode_t mode = ::stat(target.constData(), &old) == 0 ? (old.st_mode & 07777) : newFileMode();
    if (::fchmod(m_descriptor, mode) != 0)
        raise(systemErrorText(errno));
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0)
        raise(systemErrorText(errno));
    if (std::rename(QFile::encodeName(m_temporaryName).constData(), target.constData()) != 0)
        raise(systemErrorText(errno));
    m_temporaryName.clear();
    QIODevice::close();
    // Makes the rename itself durable; the file is complete either way.
    const int folder = ::open(QFile::encodeName(QFileInfo(m_targetPath).absolutePath()).constData(),
        O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void AtomicFile::discard()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_temporaryName.isEmpty())
        ::unlink(QFile::encodeName(m_temporaryName).constData());
    m_temporaryName.clear();
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

} // namespace mc

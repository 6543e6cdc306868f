/*
 * Builds the whole output in a temporary file before the target is touched. begin() checks the
 * target and creates the temporary, writeData() gathers bytes that flushBuffer() passes on, and
 * commit() syncs the file and has it replace the target. A device or FIFO gets a copy of the
 * finished temporary instead. The first failure stays in m_failure, makes later writes return -1
 * and is thrown by commit().
 */
#include "AtomicFile.h"

#include "Error.h"
#include "OpenDatabases.h"
#include "SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace mc {

namespace {

// Writes are gathered up to this size before they go to the system.
constexpr qsizetype kBufferSize = 64 * 1024;

// Returns the error instead of throwing it, so databaseOverlap() can take just its message.
Error writeError(const QString &fileName, const QString &cause)
{
    return Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(fileName, cause));
}

// The file a name stands for: the target of a symbolic link, so the link stays a link.
QString resolvedPath(const QString &fileName)
{
    // A link whose target is missing has no canonical path, so it yields its own absolute path.
    const QFileInfo info(fileName);
    if (info.isSymLink() && info.exists())
        return info.canonicalFilePath();
    return info.absoluteFilePath();
}

// The longest name of a file in a folder, in bytes.
constexpr qsizetype kMaxNameBytes = 255;

} // namespace

AtomicFile::AtomicFile(QString fileName)
    : m_fileName(std::move(fileName))
{
}

AtomicFile::~AtomicFile()
{
    discard();
}

bool AtomicFile::isWrittenInPlace(const QString &fileName)
{
    // stat() follows links, so a link to a FIFO counts as one; a missing file gives false.
    struct stat status { };
    return ::stat(QFile::encodeName(fileName).constData(), &status) == 0
        && (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode));
}

// Returns the full error text, or an empty text when the name does not touch an open database.
QString AtomicFile::databaseOverlap(const QString &fileName)
{
    QString database;
    switch (OpenDatabases::overlapWithAny(fileName, &database)) {
    case OpenDatabases::Overlap::SameFile:
        return writeError(fileName, QStringLiteral("é o banco de dados que está sendo lido.")).message();
    case OpenDatabases::Overlap::SideFile:
        return writeError(fileName,
            QStringLiteral("é um arquivo auxiliar do banco de dados \"%1\", que está sendo lido.")
                .arg(QDir::toNativeSeparators(database)))
            .message();
    case OpenDatabases::Overlap::None:
        break;
    }
    return QString();
}

void AtomicFile::checkTarget(const QString &fileName)
{
    if (fileName.isEmpty())
        throw Error(QStringLiteral("Nenhum arquivo de saída foi informado."));
    const QFileInfo target(fileName);
    // The limit counts encoded bytes, not letters: in UTF-8, 200 letters "é" take 400 bytes and
    // are refused.
    if (QFile::encodeName(target.fileName()).size() > kMaxNameBytes)
        throw writeError(fileName, systemErrorText(ENAMETOOLONG));
    const QString overlap = databaseOverlap(fileName);
    if (!overlap.isEmpty())
        throw Error(overlap);
    // The system follows every link, also those of /dev/stdout into a pipe, which have no path.
    struct stat status { };
    const QByteArray path = QFile::encodeName(fileName);
    if (::stat(path.constData(), &status) != 0) {
        // ENOENT alone is no error: a new file only needs its folder to exist. A dangling link
        // gives ENOENT too and passes.
        if (errno != ENOENT)
            throw writeError(fileName, systemErrorText(errno));
        if (target.isSymLink() || target.absoluteDir().exists())
            return;
        throw writeError(fileName,
            QStringLiteral("a pasta \"%1\" não existe.")
                .arg(QDir::toNativeSeparators(target.absolutePath())));
    }
    if (S_ISDIR(status.st_mode))
        throw writeError(fileName, QStringLiteral("já existe uma pasta com esse nome."));
    if (S_ISBLK(status.st_mode))
        throw writeError(
            fileName, QStringLiteral("é um dispositivo de blocos (um disco), que não recebe relatórios."));
    if (S_ISSOCK(status.st_mode))
        throw writeError(fileName, QStringLiteral("é um soquete, que não recebe arquivos."));
    const QString isProtected = QStringLiteral("o arquivo existente está protegido contra gravação.");
    // access() lets root write whatever the mode says, so the write bits are tested directly: 0444
    // is refused, 0644 passes.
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
    if (m_temporary.isCreated())
        throw writeError(m_fileName, QStringLiteral("o arquivo já está sendo gravado."));
    checkTarget(m_fileName);
    // A device or a FIFO is written in place, from a whole file made in the temporary folder.
    m_inPlace = isWrittenInPlace(m_fileName);
    // The temporary goes into the folder of the resolved target, so for a link it lies beside the
    // real file, not beside the link.
    m_targetPath = m_inPlace ? m_fileName : resolvedPath(m_fileName);
    const int error
        = m_temporary.create(m_inPlace ? QDir::tempPath() : QFileInfo(m_targetPath).absolutePath());
    if (error != 0)
        throw writeError(m_fileName, systemErrorText(error));
    m_failure.clear();
    m_buffer.clear();
    m_buffer.reserve(kBufferSize);
    // The device opens last, once the temporary exists; m_buffer does the buffering.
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
    // Keeps the first cause, while errorString() shows the latest.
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
    // write() may take only part: of 65536 bytes, 40000 written leave 25536 for the next turn. An
    // interrupted call is repeated.
    while (left > 0) {
        const qint64 written = systemWrite(m_temporary.descriptor(), data, left);
        if (written < 0 && errno == EINTR)
            continue;
        // Zero bytes written counts as a failure, since repeating it could loop forever.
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
    if (!m_temporary.isCreated() || hasFailed())
        return -1;
    // With 60000 bytes held, 10000 more would pass 65536, so the held ones go out first. A block
    // of 65536 or more is appended whole and flushed at once below.
    if (m_buffer.size() + size > kBufferSize && !flushBuffer())
        return -1;
    m_buffer.append(data, qsizetype(size));
    if (m_buffer.size() >= kBufferSize && !flushBuffer())
        return -1;
    return size;
}

// Callers turn errno into text before the call, so the cleanup in discard() cannot change the
// cause. An earlier write failure takes precedence over the given cause.
void AtomicFile::raise(const QString &cause)
{
    const QString reported = m_failure.isEmpty() ? cause : m_failure;
    discard();
    throw writeError(m_fileName, reported);
}

void AtomicFile::commit()
{
    if (!m_temporary.isCreated())
        throw writeError(m_fileName, QStringLiteral("o arquivo não foi iniciado."));
    if (!flushBuffer())
        raise(m_failure);
    if (m_inPlace) {
        if (const int error = m_temporary.copyInto(m_targetPath))
            raise(systemErrorText(error));
        QIODevice::close();
        return;
    }
    // The data must reach the disk before the replacement, or a crash could leave the target's
    // name on an incomplete file.
    if (::fsync(m_temporary.descriptor()) != 0)
        raise(systemErrorText(errno));
    // The new file keeps the permissions of the one it replaces; a new one gets the usual ones.
    if (const int error = m_temporary.takeModeOf(m_targetPath))
        raise(systemErrorText(error));
    if (const int error = m_temporary.replace(m_targetPath))
        raise(systemErrorText(error));
    QIODevice::close();
}

// The destructor calls this even after commit() or raise(), so it must bear running more than
// once.
void AtomicFile::discard()
{
    m_temporary.remove();
    m_buffer.clear();
    if (isOpen())
        QIODevice::close();
}

} // namespace mc

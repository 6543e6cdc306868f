/*
 * Points the process's stderr descriptor at an in-memory file until finish() restores it and
 * returns what was written, including output from code that bypasses stdio.
 */
#include "StderrCapture.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace mc {

StderrCapture::StderrCapture()
{
    // Text buffered earlier still belongs to the real stderr.
    std::fflush(stderr);
    m_capture = ::memfd_create("movcontabil-stderr", MFD_CLOEXEC);
    if (m_capture < 0)
        return;
    m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (m_saved < 0 || ::dup2(m_capture, STDERR_FILENO) < 0) {
        if (m_saved >= 0)
            ::close(m_saved);
        ::close(m_capture);
        m_saved = m_capture = -1;
    }
}

StderrCapture::~StderrCapture()
{
    finish();
}

QByteArray StderrCapture::finish()
{
    if (m_capture < 0)
        return QByteArray();
    // Flushed before the descriptor is restored, so buffered text lands in the capture.
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    QByteArray captured;
    char buffer[4096];
    if (::lseek(m_capture, 0, SEEK_SET) == 0) {
        for (ssize_t n; (n = ::read(m_capture, buffer, sizeof buffer)) > 0;)
            captured.append(buffer, n);
    }
    ::close(m_capture);
    // Makes a second finish(), such as the destructor's, return empty.
    m_saved = m_capture = -1;
    return captured;
}

} // namespace mc

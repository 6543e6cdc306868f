#include "TerminalProgress.h"

#include <unistd.h>

namespace mc {

namespace {

constexpr qint64 refreshMs = 200;

} // namespace

TerminalProgress::TerminalProgress(FILE *stream)
    : m_stream(stream)
    , m_enabled(::isatty(fileno(stream)) == 1)
{
}

void TerminalProgress::show(const QString &text, bool force)
{
    if (!m_enabled || (!force && m_sinceLast.isValid() && m_sinceLast.elapsed() < refreshMs))
        return;
    m_sinceLast.start();
    // Back to the start of the line, the text, and the rest of a longer earlier line erased.
    std::fprintf(m_stream, "\r%s\033[K", text.toLocal8Bit().constData());
    std::fflush(m_stream);
    m_drawn = true;
}

void TerminalProgress::clear()
{
    if (!m_drawn)
        return;
    std::fprintf(m_stream, "\r\033[K");
    std::fflush(m_stream);
    m_drawn = false;
}

} // namespace mc

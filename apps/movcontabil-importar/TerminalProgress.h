#pragma once

#include <QElapsedTimer>
#include <QtGlobal>
#include <cstdio>

namespace mc {

// The import's progress on a terminal: one line rewritten in place, at most a few times a second,
// and nothing at all when the stream is not a terminal (a pipe or a file stays clean).
class TerminalProgress {
public:
    explicit TerminalProgress(FILE *stream);
    void show(qint64 done, qint64 total);
    // Clears the progress line, if one was drawn.
    void clear();

private:
    FILE *m_stream;
    bool m_enabled;
    bool m_drawn = false;
    QElapsedTimer m_sinceLast;
};

} // namespace mc

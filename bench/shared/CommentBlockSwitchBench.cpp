// Time of the SQL comment-block switch on large texts: the report's two block names, alternating,
// 27,000 blocks per MiB of text, switched off (colons doubled) and back on, on the bare text and
// on a query (which splits the text into lines and derives the parameters again), in processor
// time. Sizes double from 256 KiB to 4 MiB, so a linear switch shows the same time per MiB at
// every size. Target: well under a second for 1 MiB.

#include "DatabaseRoutines.h"
#include "Query.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kBlocksPerMiB = 27000;
constexpr qsizetype kMiB = 1024 * 1024;

// Blocks of both names, each holding a parameter, with filler lines between them up to the size.
QString blockText(qsizetype size)
{
    const int blocks = int(size * kBlocksPerMiB / kMiB);
    const QString trueBlock = QStringLiteral("/*NIVEISTRUE(I)*/:N/*NIVEISTRUE(F)*/");
    const QString falseBlock = QStringLiteral("/*NIVEISFALSE(I)*/:N/*NIVEISFALSE(F)*/");
    const qsizetype fixed = qsizetype(blocks / 2) * (trueBlock.size() + falseBlock.size());
    const qsizetype filler = std::max<qsizetype>(0, (size - fixed) / std::max(blocks, 1) - 1);
    const QString gap = QString(filler, QLatin1Char('x')) + QLatin1Char('\n');
    QString text;
    text.reserve(size + 4096);
    for (int i = 0; i < blocks; ++i) {
        text += i % 2 == 0 ? trueBlock : falseBlock;
        text += gap;
    }
    return text;
}

// Processor time of this process, which other work on the machine does not inflate.
double cpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double secondsOf(const std::function<void()> &work)
{
    const double start = cpuSeconds();
    work();
    return cpuSeconds() - start;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList both = { QStringLiteral("NIVEISTRUE"), QStringLiteral("NIVEISFALSE") };
    std::printf(
        "SQL comment-block switch, %d blocks per MiB, processor seconds (target: well under 1 s at 1 MiB)\n",
        kBlocksPerMiB);
    std::printf(
        "%9s %8s %12s %12s %12s %14s\n", "text KiB", "blocks", "off s", "on s", "query s", "query s/MiB");
    for (qsizetype size = kMiB / 4; size <= 4 * kMiB; size *= 2) {
        const QString text = blockText(size);
        QString off;
        QString on;
        const double offSeconds = secondsOf([&] { off = mc::switchCommentBlocks(text, both, false); });
        const double onSeconds = secondsOf([&] { on = mc::switchCommentBlocks(off, both, true); });
        if (on != text) {
            std::fprintf(stderr, "switching off and on again changed the text\n");
            return 1;
        }
        mc::Query query;
        query.setSqlText(text);
        const double querySeconds = secondsOf([&] {
            mc::switchCommentBlocks(query, both, false);
            mc::switchCommentBlocks(query, { QStringLiteral("NIVEISTRUE") }, true);
        });
        std::printf("%9lld %8lld %12.3f %12.3f %12.3f %14.3f\n", static_cast<long long>(text.size() / 1024),
            static_cast<long long>(text.count(QStringLiteral("(I)*/"))), offSeconds, onSeconds, querySeconds,
            querySeconds * double(kMiB) / double(text.size()));
    }
    return 0;
}

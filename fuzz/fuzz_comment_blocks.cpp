// The switch of the optional blocks of a statement's text. Property: switching the blocks of a
// text off and on again gives the text back, whatever it holds, but for what the switch cannot
// carry: a block already switched off (switching on turns it on too) and a comment besides the
// markers (a switched-off block is one comment, which another one would end early).
#include "DatabaseRoutines.h"
#include "FuzzCheck.h"

using mc::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the names: one, two, or a name that is part of the other.
    static const QStringList choices[]
        = { { QStringLiteral("FILTRO") }, { QStringLiteral("FILTRO"), QStringLiteral("ORDEM") },
              { QStringLiteral("A"), QStringLiteral("AB") }, { QStringLiteral("X"), QStringLiteral("X") } };
    const QStringList &names = choices[data[0] % 4];
    const QString text = mc::fuzz::text(data + 1, size - 1);
    QString unmarked = text;
    for (const QString &name : names) {
        if (text.contains(name + QStringLiteral("(R)")))
            return 0;
        unmarked.remove(QStringLiteral("/*") + name + QStringLiteral("(I)*/"));
        unmarked.remove(QStringLiteral("/*") + name + QStringLiteral("(F)*/"));
    }
    if (unmarked.contains(QLatin1String("/*")) || unmarked.contains(QLatin1String("*/")))
        return 0;
    const QString off = mc::switchCommentBlocks(text, names, false);
    const QString back = mc::switchCommentBlocks(off, names, true);
    check(back == text, "desligar e religar os blocos não devolve o texto",
        QStringLiteral("texto:\n%1\ndesligado:\n%2\nreligado:\n%3").arg(text, off, back));
    return 0;
}

/*
 * Gathers the PNG files of the resource folder into one multi-size icon.
 */
#include "ProgramIcon.h"

#include <QDirIterator>

namespace mc {

QIcon ProgramIcon::icon()
{
    QIcon icon;
    QDirIterator sizes(QStringLiteral(":/movcontabil/icons"), { QStringLiteral("*.png") });
    while (sizes.hasNext())
        icon.addFile(sizes.next());
    return icon;
}

} // namespace mc

/*
 * Lets an export go ahead at once when no file has the name, and otherwise only after a Yes to the
 * warning.
 */
#include "OverwriteQuestion.h"

#include "Application.h"

#include <QFileInfo>

namespace mc {

bool OverwriteQuestion::allows(const QString &fileName, const QString &title, QWidget *parent)
{
    if (!QFileInfo(fileName).isFile())
        return true;
    return Application::instance().dialogs().message(Dialogs::Icon::Warning, title,
               QStringLiteral("O Arquivo informado já existe. \nDeseja sobrescrever o arquivo existente?"),
               Dialogs::Yes | Dialogs::No, parent)
        == Dialogs::Yes;
}

} // namespace mc

/*
 * Asks for a file name and stores it only on confirmation, so a cancel keeps the earlier one.
 */
#include "SaveFileDialog.h"

#include "Application.h"

#include <QFileInfo>

namespace mc {

bool SaveFileDialog::execute(QWidget *parent)
{
    QString chosen
        = Application::instance().dialogs().saveFileName(title, fileName, filter, parent, &selectedFilter);
    if (chosen.isEmpty())
        return false;
    // With "csv" as default, "dados" becomes "dados.csv" and "dados.txt" stays.
    if (!defaultExtension.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
        chosen += QLatin1Char('.') + defaultExtension;
    fileName = chosen;
    return true;
}

} // namespace mc

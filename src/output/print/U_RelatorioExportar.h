#pragma once

#include "C_Consult_Form5.h"
#include "SaveFileDialog.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class TF_Print_Form5;

namespace mc {
class Query;
class Report;
} // namespace mc

// The export dialog: the user picks the format ("Excel" or "PDF") and the target path, and
// "&Salvar" runs exportar_excel2 or exportar_pdf on a hidden print base form that lives as long
// as the dialog. The dialog stays open after an export, so the user may export again.
//
// Create it through mc::Application::createForm (its creation step makes the hidden form), set
// Q_Registro, ppRelatorio and NumeroTotalColunas, then show it.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget *owner = nullptr);
    ~TF_RelatorioExportar() override;

    QComboBox *cxComboFormaExportar;
    mc::SaveFileDialog SaveDialog1;
    QLineEdit *caminho;
    QToolButton *b_arquivo;
    QLabel *Label11;
    QLabel *Label1;
    // Rows to export as a spreadsheet; not owned.
    mc::Query *Q_Registro = nullptr;
    // Layout to export as PDF; not owned.
    mc::Report *ppRelatorio = nullptr;
    // Handed over by exportar_relatorio; the spreadsheet export writes every field regardless.
    int NumeroTotalColunas = 0;

    // The hidden print base form the exports run on; owned, released with the dialog.
    TF_Print_Form5 *F_Print_Form5 = nullptr;

    // The format chosen: the index of the item the box shows, -1 when its text is no item.
    int formatIndex() const;

    // Puts the name chosen in SaveDialog1 into caminho; cancelling leaves caminho as it was.
    void b_arquivoClick();
    // "&Salvar": an empty path is refused with a message; format 0 exports the spreadsheet to the
    // path as typed, any other format exports the PDF to the path followed by ".pdf".
    void B_LocalizaClick() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormDestroy();
};

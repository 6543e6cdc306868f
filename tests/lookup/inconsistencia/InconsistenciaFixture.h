#pragma once

#include "EmbeddedFixture.h"
#include "U_ProcessarContabilizacaoInconsistencia.h"

#include <QDateTime>

namespace mc::test {

// An embedded database with a company, a fixed server clock and rows in the inconsistency
// table; open() creates the list window as the error handling does.
class InconsistenciaFixture : public EmbeddedFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void addRow(int empresa, const QString &data, int chave, const QString &especie, const QString &documento,
        const QString &descricao);
    void setCurrentCompany(int code);
    TF_ProcessarContabilizacaoInconsistencia &open();
    // Where screenshots and documents go when MC_ARTIFACT_DIR is set; empty otherwise.
    static QString artifactPath(const QString &fileName);

    const QDateTime m_serverNow { QDate(2025, 3, 14), QTime(9, 30) };
};

} // namespace mc::test

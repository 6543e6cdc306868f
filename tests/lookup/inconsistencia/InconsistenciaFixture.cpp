/*
 * Sets up the database, formats, server clock and scripted dialogs that the inconsistency tests
 * run against, and clears up after each test. Clock, separators and dialogs are shared by the
 * whole process, so TearDown puts them back before the next test starts.
 */
#include "InconsistenciaFixture.h"

#include "Application.h"
#include "EmbeddedDatabase.h"
#include "FormatSettings.h"
#include "ScriptedDialogs.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>

namespace mc::test {

void InconsistenciaFixture::SetUp()
{
    EmbeddedFixture::SetUp();
    FormatSettings::instance().setShortDateFormat(QStringLiteral("dd/mm/yyyy"));
    FormatSettings::instance().setSeparators(QLatin1Char(','), QLatin1Char('.'));
    // The clock captures a copy of the time, so it does not depend on the fixture object staying
    // alive.
    const QDateTime now = m_serverNow;
    EmbeddedDatabase::setServerClock([now] { return now; });
    Application::instance().setDialogs(std::make_unique<ScriptedDialogs>());
    exec(QStringLiteral(
        "insert into EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values (7, 'Comércio de Peças Ação Ltda')"));
    setCurrentCompany(7);
}

void InconsistenciaFixture::TearDown()
{
    // The window goes first, while the database is still up, and the global is cleared so that no
    // later code reaches the deleted form.
    delete F_ProcessarContabilizacaoInconsistencia;
    F_ProcessarContabilizacaoInconsistencia = nullptr;
    EmbeddedDatabase::setServerClock({});
    FormatSettings::instance().resetSeparators();
    Application::instance().setDialogs(nullptr);
    EmbeddedFixture::TearDown();
}

// Values are bound by position, in the order of the column list. A failed ASSERT leaves just this
// helper, and the calling test carries on.
void InconsistenciaFixture::addRow(int empresa, const QString &data, int chave, const QString &especie,
    const QString &documento, const QString &descricao)
{
    QSqlQuery insert(connection());
    ASSERT_TRUE(insert.prepare(QStringLiteral("insert into INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA, "
                                              "DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                              "values (?, ?, ?, ?, ?, ?)")));
    for (const QVariant &value : { QVariant(empresa), QVariant(data), QVariant(chave), QVariant(especie),
             QVariant(documento), QVariant(descricao) })
        insert.addBindValue(value);
    ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
}

void InconsistenciaFixture::setCurrentCompany(int code)
{
    exec(QStringLiteral("select SET_EMPRESA(%1)").arg(code));
}

// The window is owned through the global pointer and deleted in TearDown, so callers must not
// delete it.
TF_ProcessarContabilizacaoInconsistencia &InconsistenciaFixture::open()
{
    return *Application::instance().createForm(F_ProcessarContabilizacaoInconsistencia);
}

QString InconsistenciaFixture::artifactPath(const QString &fileName)
{
    const QString dir = qEnvironmentVariable("MC_ARTIFACT_DIR");
    if (dir.isEmpty())
        return QString();
    QDir().mkpath(dir);
    return QDir(dir).filePath(fileName);
}

} // namespace mc::test

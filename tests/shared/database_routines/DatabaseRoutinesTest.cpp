/*
 * Runs the DatabaseRoutines functions against an embedded database that the fixture fills with
 * three companies and two branch records. The tests change rows, session values or the server
 * clock through SQL and static setters, call a routine, and read its return value or the tables it
 * wrote. Number separators and the clock are shared by the whole process, so the tear-down puts
 * them back. Some tests detach the database midway to show which routines can do without it.
 */
#include "DatabaseRoutines.h"
#include "EmbeddedDatabase.h"
#include "EmbeddedFixture.h"
#include "Error.h"
#include "FormatSettings.h"

#include <QBuffer>
#include <QImage>
#include <QSqlQuery>

using namespace mc;

namespace {

class DatabaseRoutinesTest : public test::EmbeddedFixture {
protected:
    // The base set-up must come first, because the inserts below run on the database it prepares.
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        // With comma and point set as separators, the 7.5 stored by the keyed list test must still
        // arrive as 7.5 in SQL.
        FormatSettings::instance().setSeparators(QLatin1Char(','), QLatin1Char('.'));
        exec(QStringLiteral("insert into EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) values "
                            "(1, 'Comércio de Peças Ltda'), (2, 'Filial Norte SA'), (3, 'Coligada ME')"));
        // Company 1 owns both records: company 2 as a plain branch and company 3 with COLIGADA
        // set.
        exec(QStringLiteral(
            "insert into FILIAL (ID_FILIAL, CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL, CODIGO_FILIAL, "
            "PADRAO, ATIVO, COLIGADA) values (1, 1, 2, 1, 1, 1, 0), (2, 1, 3, 2, 1, 1, 1)"));
    }
    void TearDown() override
    {
        // Both settings outlive the fixture object, so a value left here would leak into later
        // tests.
        FormatSettings::instance().resetSeparators();
        EmbeddedDatabase::setServerClock(nullptr);
        EmbeddedFixture::TearDown();
    }
};

TEST_F(DatabaseRoutinesTest, CompanyNameUpperCasesPlainLettersOnly)
{
    // The accented letters keep their lower case: "Comércio" becomes "COMéRCIO". An unknown code
    // gives an empty text, not an error.
    EXPECT_EQ(DatabaseRoutines::companyName(1), QStringLiteral("COMéRCIO DE PEçAS LTDA"));
    EXPECT_EQ(DatabaseRoutines::companyName(99), QString());
    m_database->detach(); // "<Todas>" needs no database
    EXPECT_EQ(DatabaseRoutines::companyName(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(DatabaseRoutines::companyName(-4), QStringLiteral("<Todas>"));
    // A positive code needs the lookup, so without a database it raises, while zero and negative
    // codes were answered above.
    EXPECT_THROW(DatabaseRoutines::companyName(1), Error);
}

TEST_F(DatabaseRoutinesTest, HeadOfficeIsTheOwnerOfTheBranchRecordElseTheCompany)
{
    // Companies 2 and 3 are found as branches and give their owner, 1. Company 1 has no branch
    // record and gives itself; 77 is in neither table and gives 0.
    EXPECT_EQ(DatabaseRoutines::headOfficeCompany(2), 1);
    EXPECT_EQ(DatabaseRoutines::headOfficeCompany(3), 1);
    EXPECT_EQ(DatabaseRoutines::headOfficeCompany(1), 1);
    EXPECT_EQ(DatabaseRoutines::headOfficeCompany(77), 0);
}

TEST_F(DatabaseRoutinesTest, CurrentCompanyAndServerClockComeFromTheSession)
{
    // Before SET_EMPRESA runs, the session has no company and the answer is 0.
    EXPECT_EQ(DatabaseRoutines::currentCompany(), 0);
    exec(QStringLiteral("select SET_EMPRESA(3)"));
    EXPECT_EQ(DatabaseRoutines::currentCompany(), 3);
    const QDateTime fixed(QDate(2024, 2, 29), QTime(23, 59, 58));
    // A fixed time makes an exact comparison possible, which a running clock would not.
    EmbeddedDatabase::setServerClock([fixed] { return fixed; });
    EXPECT_EQ(DatabaseRoutines::serverClock(), fixed);
}

TEST_F(DatabaseRoutinesTest, LogoOfTheCurrentCompanyOrNothing)
{
    exec(QStringLiteral("select SET_EMPRESA(1)"));
    // The company row exists but its LOGOTIPO was never filled.
    EXPECT_TRUE(DatabaseRoutines::companyLogo().isNull());
    // Width and height differ, so swapped dimensions would show up in the size check.
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    QSqlQuery update(connection());
    update.prepare(QStringLiteral("update EMPRESA set LOGOTIPO = ? where CODIGO_EMPRESA = 1"));
    update.addBindValue(png);
    ASSERT_TRUE(update.exec());
    const QImage logo = DatabaseRoutines::companyLogo();
    ASSERT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(8, 4));
    // Four bytes that form no picture: data that cannot be decoded gives a null image instead of
    // an error.
    exec(QStringLiteral("update EMPRESA set LOGOTIPO = x'00010203' where CODIGO_EMPRESA = 1"));
    EXPECT_TRUE(DatabaseRoutines::companyLogo().isNull());
    m_database->detach(); // errors become "no logo" as well
    EXPECT_TRUE(DatabaseRoutines::companyLogo().isNull());
}

TEST_F(DatabaseRoutinesTest, KeyedListTakesNumbersDatesAndTextsOnly)
{
    // The value's type picks the column: numbers go to NUMERO, dates to DATA and texts to
    // CARACTER, which is why one key can hold a date and a text.
    DatabaseRoutines::addToKeyedList(1, 7);
    DatabaseRoutines::addToKeyedList(1, 7.5);
    DatabaseRoutines::addToKeyedList(2, QDate(2024, 3, 1));
    DatabaseRoutines::addToKeyedList(2, QStringLiteral("abc"));
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from CLAUSULA_IN where CHAVE = 1 and NUMERO = 7")).toInt(), 1);
    EXPECT_EQ(
        scalar(QStringLiteral("select count(*) from CLAUSULA_IN where CHAVE = 1 and NUMERO = 7.5")).toInt(),
        1);
    EXPECT_EQ(scalar(QStringLiteral("select DATA from CLAUSULA_IN where CHAVE = 2 and DATA is not null"))
                  .toString()
                  .left(10),
        QStringLiteral("2024-03-01"));
    EXPECT_EQ(
        scalar(QStringLiteral("select CARACTER from CLAUSULA_IN where CHAVE = 2 and CARACTER is not null")),
        QStringLiteral("abc"));

    // The type must match exactly: a qint64 or quint32 of 5 is refused although an int is
    // accepted. The variant built from QMetaType::Int has the right type but no value, and is
    // refused too.
    for (const QVariant &invalid : { QVariant(true), QVariant(qint64(5)), QVariant(quint32(5)), QVariant(),
             QVariant(QMetaType(QMetaType::Int)), QVariant(QStringList {}) }) {
        try {
            DatabaseRoutines::addToKeyedList(3, invalid);
            ADD_FAILURE() << "accepted " << invalid.typeName();
        } catch (const Error &error) {
            EXPECT_EQ(error.message(), QStringLiteral("Tipo de dado inválido!"));
        }
    }
    // A refused value must leave no row behind.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CLAUSULA_IN where CHAVE = 3")).toInt(), 0);

    DatabaseRoutines::clearKeyedList(1);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CLAUSULA_IN where CHAVE = 1")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from CLAUSULA_IN where CHAVE = 2")).toInt(), 2);
}

TEST_F(DatabaseRoutinesTest, SessionRowsAreReadInOrderAndDeleted)
{
    // N_VALUE differs from the insertion order, so the result shows which one sorts the rows.
    exec(QStringLiteral("insert into KORVA_SESSION (NAME, C_VALUE, N_VALUE) values "
                        "('*BDE*LANGUAGE', '3', 2), ('*BDE*USER NAME', 'KORVA', 1), ('X*BDE*Y', '1', 0), "
                        "('*BDE*A*BDE*', 'dois', 3), ('*BDE*LANGUAGE', '2', 4), ('OUTRO', 'x', 5)"));
    // Names must start with *BDE*, and the marker is removed wherever it occurs, so *BDE*A*BDE*
    // becomes A. Repeated names are kept: LANGUAGE appears for N_VALUE 2 and again for 4.
    EXPECT_EQ(DatabaseRoutines::readSessionParameters(),
        QStringLiteral("USER NAME=KORVA\nLANGUAGE=3\nA=dois\nLANGUAGE=2\n"));
    // X*BDE*Y and OUTRO lack the prefix and stay. The four rows that were read are gone, so a
    // second read is empty.
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from KORVA_SESSION")).toInt(), 2);
    EXPECT_EQ(DatabaseRoutines::readSessionParameters(), QString());
}

} // namespace

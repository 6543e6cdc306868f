#include "PasswordMask.h"

#include <gtest/gtest.h>

using mc::PasswordMask;

namespace {

struct MaskCase {
    const char *name;
    const char *text;
    const char *shown;
};

const MaskCase kCases[] = {
    { "UserPassword", "postgresql://contador:segredo@servidor:5432/erp",
        "postgresql://contador:***@servidor:5432/erp" },
    { "InsideAMessage", "Argumento inesperado: \"postgres://u:segredo@h/d\".",
        "Argumento inesperado: \"postgres://u:***@h/d\"." },
    // The user part ends at the authority's last '@', as URL readers take it.
    { "AtSignInThePassword", "postgresql://u:seg@redo@h/d", "postgresql://u:***@h/d" },
    { "ColonInThePassword", "postgresql://u:se:gredo@h", "postgresql://u:***@h" },
    // The server's client library reads the user part up to the '@' even past a '?' or '#'.
    { "HashBeforeTheAtSign", "postgresql://u#x:segredo@h/d", "postgresql://u#x:***@h/d" },
    { "QuestionMarkBeforeTheAtSign", "postgresql://u?x:segredo@h/d", "postgresql://u?x:***@h/d" },
    { "EmptyUser", "postgresql://:segredo@h/d", "postgresql://:***@h/d" },
    { "QueryOption", "postgresql://u@h/d?sslmode=require&password=segredo&x=1",
        "postgresql://u@h/d?sslmode=require&password=***&x=1" },
    { "OptionAnyCase", "--db=postgresql://h/d?PassWord=segredo", "--db=postgresql://h/d?PassWord=***" },
    { "ConnectionStringKey", "DSN=erp;PWD=x;password = segredo;", "DSN=erp;PWD=***;password = ***;" },
    { "TwoAddresses", "a://u:s1@h e b://v:s2@k/x", "a://u:***@h e b://v:***@k/x" },
    { "NoPasswordStaysAsItIs", "postgresql://contador@servidor:5432/erp?sslmode=require",
        "postgresql://contador@servidor:5432/erp?sslmode=require" },
    // A colon after the authority is no password: "host:port/path:x@y".
    { "ColonAfterThePath", "postgresql://h:5432/a:b@c", "postgresql://h:5432/a:b@c" },
    { "PlainText", "Mês inválido: \"13\" (use 1 a 12).", "Mês inválido: \"13\" (use 1 a 12)." },
};

class PasswordMaskTest : public ::testing::TestWithParam<MaskCase> { };

TEST_P(PasswordMaskTest, HidesEveryPasswordAndKeepsTheRest)
{
    EXPECT_EQ(PasswordMask::hidden(QString::fromUtf8(GetParam().text)), QString::fromUtf8(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(Texts, PasswordMaskTest, ::testing::ValuesIn(kCases),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace

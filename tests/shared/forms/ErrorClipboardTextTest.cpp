/*
 * Pins the exact bytes of the text that ErrorClipboardText::build makes from a shown and a
 * technical message. Each row of the table becomes one test, which compares the result as UTF-8,
 * so line ends and the accented heading count too. The shown text gets a CR LF after each line,
 * while the technical text keeps its own line feeds.
 */
#include "ErrorClipboardText.h"

#include <gtest/gtest.h>

using mc::ErrorClipboardText;

namespace {

struct ClipboardCase {
    const char *name;
    QString shown;
    QString technical;
    QByteArray expectedUtf8;
};

class ErrorClipboardTextCases : public ::testing::TestWithParam<ClipboardCase> { };

TEST_P(ErrorClipboardTextCases, BuildsTheTextByteForByte)
{
    const ClipboardCase &c = GetParam();
    EXPECT_EQ(ErrorClipboardText::build(c.shown, c.technical).toUtf8(), c.expectedUtf8);
}

// The heading's literal is split after \xa9 because a hex escape takes in every hex digit that
// follows, and the c of "cnica" is one. Two empty lines part the sections, so "x" gives
// x\r\n\r\n\r\n, and an empty shown text leaves just \r\n\r\n.
const ClipboardCase clipboardCases[] = {
    { "OneShownLine", "Registro duplicado.", "ORA-00001: unique constraint violated",
        "****** Mensagem Exibida ******\r\nRegistro duplicado.\r\n\r\n\r\n"
        "****** Mensagem T\xc3\xa9"
        "cnica ******\r\nORA-00001: unique constraint violated\r\n" },
    { "EachShownLineEndsWithCrLf", "linha 1\nlinha 2", "tecnica",
        "****** Mensagem Exibida ******\r\nlinha 1\r\nlinha 2\r\n\r\n\r\n"
        "****** Mensagem T\xc3\xa9"
        "cnica ******\r\ntecnica\r\n" },
    { "EmptyShownTextHasNoLines", "", "tecnica",
        "****** Mensagem Exibida ******\r\n\r\n\r\n"
        "****** Mensagem T\xc3\xa9"
        "cnica ******\r\ntecnica\r\n" },
    { "TechnicalTextIsCopiedAsItStands", "x", "ORA-20001: a\nORA-06512: at line 1",
        "****** Mensagem Exibida ******\r\nx\r\n\r\n\r\n"
        "****** Mensagem T\xc3\xa9"
        "cnica ******\r\nORA-20001: a\nORA-06512: at line 1\r\n" },
};

INSTANTIATE_TEST_SUITE_P(Texts, ErrorClipboardTextCases, ::testing::ValuesIn(clipboardCases),
    [](const ::testing::TestParamInfo<ClipboardCase> &info) { return std::string(info.param.name); });

} // namespace

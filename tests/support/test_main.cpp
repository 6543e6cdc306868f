#include "RuntimeDirectory.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widgets need a QApplication; without a display the tests run offscreen.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mc::RuntimeDirectory::ensure();
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

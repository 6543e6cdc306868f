#include "StderrCapture.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

dev_t deviceOfStderr(ino_t *inode)
{
    struct stat info { };
    fstat(STDERR_FILENO, &info);
    *inode = info.st_ino;
    return info.st_dev;
}

// What a C library prints, buffered or straight to the descriptor, is caught and standard error is
// the same file again afterwards.
TEST(StderrCaptureTest, CatchesBothWaysOfPrintingAndPutsStderrBack)
{
    ino_t inodeBefore = 0;
    const dev_t deviceBefore = deviceOfStderr(&inodeBefore);
    mc::StderrCapture capture;
    std::fprintf(stderr, "[ERROR][packager.c:1]: buffered\n");
    const char direct[] = "straight to the descriptor\n";
    ASSERT_EQ(write(STDERR_FILENO, direct, sizeof direct - 1), ssize_t(sizeof direct - 1));
    const QByteArray caught = capture.finish();
    EXPECT_EQ(caught, QByteArray("[ERROR][packager.c:1]: buffered\nstraight to the descriptor\n"));
    ino_t inodeAfter = 0;
    EXPECT_EQ(deviceOfStderr(&inodeAfter), deviceBefore);
    EXPECT_EQ(inodeAfter, inodeBefore);
    EXPECT_TRUE(capture.finish().isEmpty());
}

} // namespace

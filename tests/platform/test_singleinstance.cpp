// One copy of the program owns the station: a second process is told so, and
// the lock goes with the process that held it.
#include "platform/singleinstance.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

class SingleInstanceTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(runtime.path()).constData(), 0700), 0);
        saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved); }

    // Exit status of a child process that tries to take the lock itself:
    // 0 when it became the first copy, 1 when it was told it is second.
    static int secondProcessStatus()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            platform::SingleInstance other;
            const bool first = other.acquire();
            ::_exit(first == other.isFirst() ? (first ? 0 : 1) : 2);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    QTemporaryDir runtime;
    QByteArray saved;
};

TEST_F(SingleInstanceTest, SecondProcessIsNotFirst)
{
    platform::SingleInstance instance;
    EXPECT_FALSE(instance.isFirst());
    ASSERT_TRUE(instance.acquire());
    EXPECT_TRUE(instance.isFirst());
    EXPECT_TRUE(instance.acquire());
    EXPECT_EQ(QFileInfo(platform::SingleInstance::lockFile()).absoluteFilePath(),
              QFileInfo(runtime.filePath(QStringLiteral("ZIZ"))).absoluteFilePath());

    EXPECT_EQ(secondProcessStatus(), 1);
    EXPECT_TRUE(instance.isFirst());
}

TEST_F(SingleInstanceTest, LockGoesWhenTheFirstProcessEnds)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        platform::SingleInstance first;
        const char taken = first.acquire() ? 'y' : 'n';
        (void)!::write(ready[1], &taken, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char taken = 0;
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(taken, 'y');

    platform::SingleInstance second;
    EXPECT_FALSE(second.acquire());
    EXPECT_FALSE(second.isFirst());

    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);

    EXPECT_TRUE(second.acquire());
    EXPECT_TRUE(second.isFirst());
}

} // namespace

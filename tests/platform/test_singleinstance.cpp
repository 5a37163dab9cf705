// One copy of the program owns the station: a second process is told so, and
// the lock goes with the process that held it. Named mutexes are found by a
// later creation of the same name, in this process or in another.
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
    // 0 when it took it (the first copy), 1 when it was told it is second.
    static int secondProcessStatus()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            platform::SingleInstance other;
            ::_exit(other.anotherCopyHolds() ? 1 : 0);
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
    // Not yet taken here: another process takes it (and lets it go).
    EXPECT_EQ(secondProcessStatus(), 0);
    ASSERT_FALSE(instance.anotherCopyHolds());
    EXPECT_FALSE(instance.anotherCopyHolds()); // held already
    EXPECT_EQ(QFileInfo(platform::SingleInstance::lockFile()).absoluteFilePath(),
              QFileInfo(runtime.filePath(QStringLiteral("ZIZ"))).absoluteFilePath());

    EXPECT_EQ(secondProcessStatus(), 1);
    EXPECT_FALSE(instance.anotherCopyHolds());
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
        const char taken = first.anotherCopyHolds() ? 'n' : 'y';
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
    EXPECT_TRUE(second.anotherCopyHolds());

    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);

    EXPECT_FALSE(second.anotherCopyHolds());
    EXPECT_EQ(secondProcessStatus(), 1);
}

TEST_F(SingleInstanceTest, ANamedMutexIsFoundByEveryLaterCreationOfItsName)
{
    struct Case {
        const char *name;
        bool existed;
    };
    const Case cases[] = {
        {"STATION-A", false},                           // made here, held from now on
        {"STATION-A", true},  {"", false}, {"", false}, // a mutex without a name is never found
        {"../../ZIZ", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(platform::createNamedMutex(QString::fromLatin1(c.name)), c.existed) << c.name;
    EXPECT_EQ(QFileInfo(platform::namedMutexFile(QStringLiteral("../../ZIZ"))).absolutePath(),
              QFileInfo(runtime.path()).absoluteFilePath())
        << "a name never leaves the runtime folder";

    // One that another process made is found while that process runs.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(ready[0]);
        const char made = platform::createNamedMutex(QStringLiteral("STATION-B")) ? 'n' : 'y';
        (void)!::write(ready[1], &made, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char made = 0;
    ASSERT_EQ(::read(ready[0], &made, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(made, 'y');
    EXPECT_TRUE(platform::createNamedMutex(QStringLiteral("STATION-B")));
    ASSERT_EQ(::kill(holder, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    EXPECT_FALSE(platform::createNamedMutex(QStringLiteral("STATION-B"))) << "gone with it";
}

} // namespace

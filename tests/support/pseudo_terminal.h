#pragma once
// A pseudo-terminal pair made by a test to stand for a device on a port:
// the program opens the slave side as its device, the test reads what
// arrived from the master side and answers on it as the device would. The line is raw (bytes pass
// unchanged) and the test keeps the slave open itself, so what the program wrote stays readable
// after the program has let the port go.
#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace testsupport
{

class PseudoTerminal
{
  public:
    PseudoTerminal()
    {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
            return;
        slave_ = QString::fromLocal8Bit(::ptsname(master_));
        held_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        termios line{};
        if (::tcgetattr(held_, &line) == 0) {
            ::cfmakeraw(&line);
            ::tcsetattr(held_, TCSANOW, &line);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PseudoTerminal()
    {
        if (held_ >= 0)
            ::close(held_);
        if (master_ >= 0)
            ::close(master_);
    }
    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool valid() const { return held_ >= 0; }
    // The device path the program opens.
    const QString &device() const { return slave_; }
    // Everything that arrived since the last call. The terminal passes bytes
    // on a moment after they are written, and on a loaded machine (all the
    // test programs at once, under the sanitizers) that moment can be long,
    // so this waits up to a second for the first and then until nothing more
    // has come for a fifth of a second.
    QByteArray received()
    {
        QByteArray bytes;
        char buffer[512];
        for (;;) {
            pollfd waiting{master_, POLLIN, 0};
            if (::poll(&waiting, 1, bytes.isEmpty() ? 1000 : 200) <= 0)
                break;
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
        }
        return bytes;
    }

    // Sends bytes to the program, as the device answering; true when all went.
    bool send(const QByteArray &bytes)
    {
        return ::write(master_, bytes.constData(), size_t(bytes.size())) == bytes.size();
    }

  private:
    int master_ = -1;
    int held_ = -1;
    QString slave_;
};

} // namespace testsupport

/*
 * Gives the tables two retry loops, one for locks and one for appends, which end only in success
 * or when the user gives up. Each takes the attempt as a callable, so record and file locks share
 * one loop and both ADDREC forms the other. Record copying builds on ADDREC, and a list of
 * registered servers lets a failed open check close every table.
 */
#include "tables/locks.h"

#include <QList>
#include <QVariant>

#include "common/clock.h"
#include "common/messages.h"
#include "tables/dbserver.h"

namespace
{

// Built on first use, so a server that registers early still finds the list ready. The pointers
// are not owned: a server must unregister before it is destroyed.
QList<DBSERVER *> &openServers()
{
    static QList<DBSERVER *> servers;
    return servers;
}

// Tries `lock` at once and then once a second; after `timeout` seconds asks
// the user, and Retry starts a new full time-out. Elapsed time is measured
// on the clock's running count, so midnight inside a wait does not matter.
template <typename Lock>
bool lockWithRetry(QWidget *owner, Lock lock, double timeout, const QString &title,
                   const QString &text)
{
    Clock &clock = service<Clock>();
    double start = clock.elapsed();
    for (;;) {
        if (lock())
            return true;
        // The comparison is strict: with a time-out of 10 and rounds of exactly one second, the
        // attempts at 0 to 10 seconds fail silently and the one at 11 brings the prompt.
        if (clock.elapsed() - start > timeout) {
            if (!NETMSG(owner, title, text))
                return false;
            // Taken after the reply, so the time the prompt stood open does not count against the
            // new time-out.
            start = clock.elapsed();
        }
        clock.wait(1);
    }
}

// The values of fields 1 to n of the current record, by position.
QList<QVariant> recordValues(const DBSERVER &server)
{
    QList<QVariant> values;
    const int n = server.FCount();
    values.reserve(n);
    // Field positions start at 1 while the list starts at 0, so field 1 becomes values[0];
    // putValues shifts back by one.
    for (int i = 1; i <= n; ++i)
        values.append(server.FieldGet(i));
    return values;
}

void putValues(DBSERVER &server, const QList<QVariant> &values)
{
    for (int i = 0; i < values.size(); ++i)
        server.FieldPut(i + 1, values.at(i));
}

} // namespace

bool NETMSG(QWidget *owner, const QString &title, const QString &text)
{
    // Style 37: the question icon with Retry and Cancel.
    return showMessageBox(owner, MessageIcon::Question, MessageButtons::RetryCancel, title, text) ==
           MessageReply::Retry;
}

bool RECLOCK(QWidget *owner, DBSERVER &server, double timeout)
{
    // Only 0 selects the default; a negative time-out would prompt after the first failed attempt.
    return lockWithRetry(
        owner, [&] { return server.RLock(); }, timeout == 0 ? 60 : timeout,
        QStringLiteral("RECORD BUSY"),
        QStringLiteral("That item is already in use by another user."));
}

bool FILELOCK(QWidget *owner, DBSERVER &server, double timeout)
{
    return lockWithRetry(
        owner, [&] { return server.FLock(); }, timeout == 0 ? 10 : timeout,
        QStringLiteral("SHARED FILE"),
        QStringLiteral("Cannot lock this file. It is being shared by another user or program."));
}

namespace
{
template <class AppendOnce>
bool addRecordWithRetry(QWidget *owner, DBSERVER &server, double timeout, AppendOnce appendOnce)
{
    if (timeout == 0)
        timeout = 60;
    Clock &clock = service<Clock>();
    double start = clock.elapsed();
    // Done once, before the first attempt; the retries do not repeat it. Callers lose their place
    // in the table as well as their locks.
    server.Unlock();
    server.GoBottom();
    for (;;) {
        if (appendOnce())
            return true;
        // Unlike the lock loop, this one asks after every failure. Yes does not restart the time,
        // and the wait for an answer counts: with a time-out of 60, a Yes given after 70 seconds
        // makes the next failure show "FILE LOCKED".
        if (clock.elapsed() - start <= timeout) {
            if (!MSG_YN(QStringLiteral("Windows is reporting a file error when attempting to add "
                                       "a new record. Do you want to try again?"),
                        QStringLiteral("ERROR ADDING RECORD")))
                return false;
        } else {
            if (!NETMSG(owner, QStringLiteral("FILE LOCKED"),
                        QStringLiteral("Cannot add a new record because the file is locked by "
                                       "another program or user.")))
                return false;
            start = clock.elapsed();
        }
        clock.wait(1);
    }
}
} // namespace

bool ADDREC(QWidget *owner, DBSERVER &server, double timeout)
{
    return addRecordWithRetry(owner, server, timeout, [&] { return server.Append(false); });
}

bool ADDREC(QWidget *owner, DBSERVER &server, const DBSERVER::FieldValues &values, double timeout)
{
    return addRecordWithRetry(owner, server, timeout,
                              [&] { return server.AppendRecord(values, false); });
}

bool MYDBAPPEND(QWidget *owner, DBSERVER &server)
{
    // The setup table is always copied from its first record, the default
    // location's.
    if (server.FileSpec().contains(QLatin1String("SETUP"), Qt::CaseSensitive))
        server.GoTop();
    // Read before ADDREC, which moves the table to the new blank record.
    const QList<QVariant> values = recordValues(server);
    if (!ADDREC(owner, server, 10))
        return false;
    putValues(server, values);
    return true;
}

bool MYDBCOPYREC(QWidget *owner, DBSERVER &source, DBSERVER &target)
{
    const QList<QVariant> values = recordValues(source);
    if (!ADDREC(owner, target, 10))
        return false;
    putValues(target, values);
    return true;
}

bool TESTOPEN(DBSERVER &server)
{
    server.GoTop();
    if (!server.HasStatus())
        return true;
    // The status text is put into the message before the tables are closed, while it still
    // describes this failure.
    MSG(QStringLiteral("A data file was busy. Please try again later. Extended message "
                       "follows:\r\rServer Status: ") +
            server.Status(),
        QStringLiteral("FILE BUSY"));
    CLOSEALLTABLES();
    return false;
}

void registerOpenServer(DBSERVER *server)
{
    // A server registered twice is kept once, so it is closed and committed once per pass.
    if (!openServers().contains(server))
        openServers().append(server);
}

void unregisterOpenServer(DBSERVER *server)
{
    // Does nothing for a server that is not in the list.
    openServers().removeAll(server);
}

void CLOSEALLTABLES()
{
    // Close() unregisters, so work on a copy.
    const QList<DBSERVER *> servers = openServers();
    for (DBSERVER *s : servers)
        s->Close();
}

void COMMITALLTABLES()
{
    const QList<DBSERVER *> servers = openServers();
    for (DBSERVER *s : servers)
        s->Commit();
}

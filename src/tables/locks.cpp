#include "tables/locks.h"

#include <QList>

#include "tables/dbserver.h"

namespace {
QList<DBSERVER *> &openServers()
{
    static QList<DBSERVER *> servers;
    return servers;
}
} // namespace

void registerOpenServer(DBSERVER *server)
{
    if (!openServers().contains(server))
        openServers().append(server);
}

void unregisterOpenServer(DBSERVER *server) { openServers().removeAll(server); }

void CLOSEALLTABLES()
{
    // Close() unregisters, so work on a copy.
    const QList<DBSERVER *> servers = openServers();
    for (DBSERVER *s : servers)
        s->Close();
}

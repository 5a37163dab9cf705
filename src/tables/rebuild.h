#pragma once
// The rebuild of flagged tables: each table of a group is copied into a fresh
// table made from its current layout, packed, and put in place of the old
// file, with its memo file beside it. The copy is built and checked beside
// the original before anything is replaced, and the old files are only
// removed once the new ones are in place, so a rebuild that stops half way
// leaves every table readable and whole.
#include <QString>
#include <functional>

#include "xbase/service.h"

class QWidget;

// Rebuilds every group whose entry of RebuildFlags is set, and the group named
// by `key` ("inventory", "invoice", "setup", "client", "RMA", "numbers",
// "supplier", "saleslog", "exit totals", "back orders"; compared exactly).
// With no key the user is asked first to confirm that nobody else is working.
// True when every table it attempted was rebuilt, or when the last damage
// check it ran succeeded; false otherwise. Tables are opened exclusively by
// default while it runs; shared opening is the default again afterwards.
bool REBUILDDATA(const QString &key = {}, QWidget *owner = nullptr);

// The rebuild as the backup window and the shell call it, as a service
// (xbase/service.h), so that a test can see the keys asked for; the default
// runs REBUILDDATA.
class TableRebuilder
{
  public:
    virtual ~TableRebuilder() = default;
    virtual bool rebuild(const QString &key, QWidget *owner) = 0;
};
template <> TableRebuilder &defaultService<TableRebuilder>();

// How a file is moved into its new name during the swap, as a service; the
// default is QFile::rename (a test puts in its own to make a step fail).
class RebuildFileMover
{
  public:
    virtual ~RebuildFileMover() = default;
    virtual bool move(const QString &from, const QString &to) = 0;
};
template <> RebuildFileMover &defaultService<RebuildFileMover>();

#pragma once
// The records a reader of a table's order meets: a filter of the table that
// notes every record it is asked about (keeping those `keep` keeps, all
// without one). The table engine asks the filter of each record a walk of the
// order, a seek or a move to either end stands on, so the records noted are
// the records read from the order; a move to one record by its number is no
// walk and asks nothing.
#include <QSet>
#include <functional>

#include "tables/dbserver.h"

namespace testsupport
{

class WalkedRecords
{
  public:
    explicit WalkedRecords(DBSERVER &table, std::function<bool(const DBSERVER &)> keep = {})
        : table_(table)
    {
        table_.SetFilter([this, keep = std::move(keep)](const DBSERVER &t) {
            seen_.insert(t.RecNo());
            return !keep || keep(t);
        });
    }
    ~WalkedRecords() { table_.ClearFilter(); }
    WalkedRecords(const WalkedRecords &) = delete;
    WalkedRecords &operator=(const WalkedRecords &) = delete;

    // How many records were met since the start or the last clear().
    int count() const { return int(seen_.size()); }
    void clear() { seen_.clear(); }

  private:
    DBSERVER &table_;
    QSet<quint32> seen_;
};

} // namespace testsupport

#include "tables/photocopy.h"

#include "tables/dbserver.h"

bool PHOTOCOPY(DBSERVER &source, DBSERVER &target, bool append)
{
    // The pairs of fields with one name and one type, in the source's order.
    QList<QPair<int, int>> pairs;
    for (int i = 1; i <= source.FCount(); ++i) {
        const int t = target.FieldPos(source.FieldName(i));
        if (t > 0 && target.FieldType(t) == source.FieldType(i))
            pairs.append({i, t});
    }
    if (pairs.isEmpty())
        return false;
    if (!append && target.RecCount() < 1)
        append = true;
    if (append && !target.Append())
        return false;
    // A record that cannot be locked is not written: in a shared table the
    // writes would be refused one by one, leaving a half-copied record.
    const bool lockedBefore = target.RecordLocked();
    if (!lockedBefore && !target.RLock())
        return false;
    bool ok = true;
    for (const auto &p : pairs)
        ok = target.FieldPut(p.second, source.FieldGet(p.first)) && ok;
    target.Unlock(target.RecNo());
    // A value the target's narrower field could not hold was not copied:
    // the record is not a whole copy, and the caller is told so.
    return ok;
}

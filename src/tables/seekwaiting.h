#pragma once
// A seek that waits out a busy table. A seek the table layer cannot make
// (an index lock another station holds past the layer's wait, a read
// refused while another station writes, an index being repaired) is not a
// key that is absent: it is made again until the table layer's lock wait
// has passed once more, and only a seek that still fails is a failure.
#include <QVariant>

#include "tables/dbserver.h"

// Seeks `key` in the current order of `server`, exactly. True when the
// seek was made, whether the key is there or not (Found() tells); false
// when it still failed after the wait, with the table layer's description
// in Status().
bool seekWaiting(DBSERVER &server, const QVariant &key);

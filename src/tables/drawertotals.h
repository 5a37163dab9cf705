#pragma once
// The drawer totals of several stations added up into one list, for the
// accounting link's deposit of all the takings.
#include <QList>
#include <QString>
#include <QStringList>

// One row of the combined totals: its label and the sum of its column.
struct CombinedTotal {
    QString label;
    double amount = 0;
};

// Adds up every record of every listed drawer-totals table (layout EXITOT)
// into 22 rows in a fixed order: the tender slots 1 to 8, "On Account ",
// "Layaway    ", "Customer Credits", the add-on charge, the two sale taxes,
// "Cash Pay Out", "Cash Pay In", "Total", "Cost Of Goods Sold",
// "Non Taxable Sales", "Customer Count", "Bottle Return" and "Average Sale".
// Names of tenders, the charge and the taxes are in proper case with their
// blanks kept. Each entry of `files` is a directory-listing row whose first
// element is a file name in DataFolder; each table is opened exclusively
// while it is summed and is not changed. A table that cannot be opened adds
// nothing.
QList<CombinedTotal> COMBINETOTALS(const QList<QStringList> &files);

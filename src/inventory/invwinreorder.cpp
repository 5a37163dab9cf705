// The reorder-values dialog.
#include "inventory/invwinreorder.h"

#include "common/messages.h"
#include "common/text.h"
#include "controls/dialogbuilder.h"
#include "controls/windowhelpers.h"
#include "inventory/invwin.h"
#include "tables/dbserver.h"

#include <QLabel>
#include <QLineEdit>
#include <cmath>
#include <optional>

std::optional<double> reorderEntryValue(const QString &text)
{
    // The fields hold whole numbers: a fraction is dropped.
    const double number = std::trunc(NUMERIC(text));
    // Zero counts only when the entry is exactly "0". "12.7" gives 12, while "0.5" is cut to zero
    // and, like "00" or an empty entry, gives nothing.
    if (number != 0 || text == QLatin1String("0"))
        return number;
    return std::nullopt;
}

SETREORDERPOINTS::SETREORDERPOINTS(INVWIN *owner) : QDialog(owner), owner_(owner)
{
    setObjectName(QStringLiteral("SETREORDERPOINTS"));
    // Creates the controls, so it has to run before the lookups by name below.
    controls::buildDialog(QStringLiteral("SETREORDERPOINTS"), this, this);
    base_ = controls::namedControl<QLineEdit>(this, "SLEBASESTOCK");
    point_ = controls::namedControl<QLineEdit>(this, "SLEREORDERPOINT");
    quantity_ = controls::namedControl<QLineEdit>(this, "SLEREORDERQTY");
    // The two lines of guidance wrap within their width.
    for (const char *name : {"FIXEDTEXT103", "FIXEDTEXT102"})
        controls::namedControl<QLabel>(this, name)->setWordWrap(true);
    WINCENTER(this);
}

void SETREORDERPOINTS::OKBUTTON()
{
    // The entries are read once, before the walk, so each item gets the same values. Their order
    // must match that of the field names below: values[1] goes to ROP.
    const std::optional<double> values[] = {reorderEntryValue(base_->text()),
                                            reorderEntryValue(point_->text()),
                                            reorderEntryValue(quantity_->text())};
    const char *const fields[] = {"BASTOCK", "ROP", "ROQ"};
    // With no condition passed, changeFlagged takes the flagged items.
    const int count = owner_->changeFlagged([&](DBSERVER &t) {
        bool changed = false;
        for (int i = 0; i < 3; ++i)
            if (values[i]) {
                // Only fields with a value are written. With entries "5", "" and "0", BASTOCK
                // becomes 5, ROP is kept and ROQ becomes 0.
                t.FieldPut(QString::fromLatin1(fields[i]), *values[i]);
                changed = true;
            }
        // False when all three entries were left out, so the message then reports 0 items.
        return changed;
    });
    MSG(QString::number(count) + QStringLiteral(" items were modified."), QStringLiteral("DONE"));
    accept();
}

void SETREORDERPOINTS::CLOSEBUTTON()
{
    reject();
}

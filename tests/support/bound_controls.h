#pragma once
// The controls of a record page that stand for fields of its table: its
// edits, check boxes and lists named after a field (in capitals). Memo edits
// are left out: a page binds them only when it asks to.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QWidget>

#include "controls/recordpage.h"
#include "tables/dbserver.h"

namespace testsupport
{

inline QStringList fieldControlNames(const controls::RecordPage &page)
{
    QStringList names;
    DBSERVER *server = page.Server();
    if (!server)
        return names;
    for (QWidget *child : page.findChildren<QWidget *>()) {
        const QString name = child->objectName().toUpper();
        if (name.isEmpty() || server->FieldPos(name) == 0 || names.contains(name))
            continue;
        if (qobject_cast<QLineEdit *>(child) || qobject_cast<QCheckBox *>(child) ||
            qobject_cast<QComboBox *>(child))
            names << name;
    }
    names.sort();
    return names;
}

} // namespace testsupport

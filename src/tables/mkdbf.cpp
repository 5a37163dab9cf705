// MKDBF: an empty table from a named layout.
#include "tables/mkdbf.h"

#include <QFile>

#include "common/messages.h"
#include "platform/paths.h"
#include "tables/layouts.h"
#include "xbase/dbf.h"

void MKDBF(const QString &layout, const QString &file)
{
    const std::vector<xbase::FieldDef> fields = layoutFieldDefs(layout);
    const QString path = platform::resolvePath(file);
    // The engine takes a byte string, so the resolved path is converted to the file system's
    // encoding first.
    const xbase::Status status =
        xbase::Table::create(QFile::encodeName(path).toStdString(), fields);
    // The message shows the name as the caller gave it, not the resolved path.
    if (!status.ok())
        MSG(QStringLiteral("Failed to create a new data file: ") + QChar(13) + QChar(13) + file,
            QStringLiteral("FILE CREATE ERROR"));
}

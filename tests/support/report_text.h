#pragma once
// A report's text as its text export writes it: the report exported to a
// scratch file and read back from the file's Windows-1252 bytes. Empty when
// the report cannot run.
#include "reports/rpreport.h"
#include "xbase/codepage.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace testsupport
{

inline QString reportText(RpReport &report)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.txt"));
    if (!dir.isValid() || !report.PrintExport(RpExportKind::Text, path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromStdString(xbase::cp1252ToUtf8(file.readAll().toStdString()));
}

} // namespace testsupport

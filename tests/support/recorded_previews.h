#pragma once
// Stands in for the preview of the report work table: records each window
// that asked for one and the lines the work table held then (each trimmed),
// so a test reads what a print-out would have shown.
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/globals.h"
#include "tables/dbserver.h"
#include "tables/documents.h"

class RecordedPreviews : public PrintFilePreview
{
  public:
    bool preview(QWidget *owner, const QString &) override
    {
        owners.push_back(owner);
        DBSERVER work(PrintFile, false, true);
        QStringList lines;
        for (work.GoTop(); !work.EOF_(); work.Skip(1))
            lines << work.FieldGet(QStringLiteral("LINE")).toString().trimmed();
        shown << lines;
        return true;
    }
    // Preview `i` as one text, each line ended by a line feed.
    QString text(qsizetype i) const
    {
        QString joined;
        for (const QString &line : shown.at(i))
            joined += line + QLatin1Char('\n');
        return joined;
    }

    std::vector<QWidget *> owners;
    QList<QStringList> shown;
};

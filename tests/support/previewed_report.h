#pragma once
// What the report writer's preview showed: queues a dialog step that takes
// the previewed report's plain text and caption, then closes the preview.
#include "reports/rpreport.h"
#include "support/report_text.h"
#include "support/scripted_dialogs.h"

#include <QDialog>
#include <QString>

struct PreviewedReport {
    QString text;
    QString caption;

    // The next dialog `dialogs` runs is taken as the preview.
    void expect(ScriptedDialogs &dialogs)
    {
        dialogs.then([this](QDialog *d) {
            if (RpReport *report = RpReport::previewing()) {
                text = testsupport::reportText(*report);
                caption = d->windowTitle();
            }
            d->reject();
            return int(QDialog::Rejected);
        });
    }
};

#pragma once
// What the report writer's preview showed: queues a dialog step that takes
// the text the previewed report prints and the preview's caption, then
// closes the preview.
#include "support/printed_pages.h"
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
            text = testsupport::printedPages(d).text();
            caption = d->windowTitle();
            d->reject();
            return int(QDialog::Rejected);
        });
    }
};

// The run of the program from its start to the end of the message loop.
#include "shell/app.h"
#include "shell/shellwindow.h"
#include "shell/splashscreen.h"

#include "common/globals.h"
#include "common/messages.h"
#include "reports/preports.h"

#include <QApplication>

int APP::START()
{
    setTableDefaults();
    // Every print-out of text goes through the report work table's preview.
    installReportPreview();
    INITIALIZE();
    const bool secondCopy = ALREADYEXISTS();

    // The construction runs the login when one is due; a login that signs
    // nobody in has already closed the window and ends the program.
    auto *shell = new STANDARDSHELLWINDOW();
    shell->setAttribute(Qt::WA_DeleteOnClose);
    if (shell->isShutDown()) {
        delete shell;
        return 0;
    }
    QObject::connect(shell, &QObject::destroyed, qApp, &QCoreApplication::quit);
    shell->showRestored();

    if (PosOnStartup && !ActiveInventoryFile.isEmpty()) {
        shell->OPENPOS();
    } else if (!PasswordsRequired && !secondCopy) {
        // It ends itself when its time is up.
        auto *splash = new SPLASHSCREEN(this);
        splash->SHOW();
    }

    if (secondCopy) {
        MSG(ProductCaption +
                QStringLiteral(" is already running! Check the task bar at the bottom of your "
                               "screen."),
            QStringLiteral("SORRY"));
        delete shell;
        return 0;
    }
    return QApplication::exec();
}

// A pending-sale file left by a save that was stopped, as the register reads
// it at its next start: the sale, its marks and the state of each step.
// Tables the file names are opened in the run's folder.
#include <QDir>
#include <QString>
#include <cstdint>

#include "fuzz_input.h"
#include "register/save/possave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool inFolder = QDir::setCurrent(QString::fromStdString(fuzzinput::folder()));
    (void)inFolder;
    const QString file =
        QString::fromStdString(fuzzinput::writeFile("PENDING001-1.SAV", data, size));
    PendingSale pending;
    if (!pending.load(file))
        return 0;
    (void)pending.data();
    const QStringList steps = pending.doneSteps() + pending.uncertainSteps();
    for (const QString &step :
         steps + QStringList{QStringLiteral("LOG"), QStringLiteral("DRAWER")}) {
        (void)pending.state(step);
        (void)pending.doneValue(step);
        (void)pending.expected(step);
        (void)pending.phaseBegun(PendingSale::phaseOf(step));
    }
    (void)pending.stepsToCheckAfterRestart();
    return 0;
}

#include "common/modal.h"

#include <QDialog>

namespace
{
ModalRunner &runner()
{
    static ModalRunner r;
    return r;
}
} // namespace

int runModal(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    if (runner())
        return runner()(dialog);
    return dialog->exec();
}

void setModalRunner(ModalRunner r)
{
    runner() = std::move(r);
}

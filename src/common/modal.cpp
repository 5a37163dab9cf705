/*
 * Passes a dialog to the runner in force; a null dialog and the default runner both give 0,
 * QDialog::Rejected.
 */
#include "common/modal.h"

namespace
{

class RejectAll : public ModalRunner
{
  public:
    int run(QDialog *) override { return 0; }
};

} // namespace

template <> ModalRunner &defaultService<ModalRunner>()
{
    static RejectAll runner;
    return runner;
}

int runModal(QDialog *dialog)
{
    return dialog ? service<ModalRunner>().run(dialog) : 0;
}

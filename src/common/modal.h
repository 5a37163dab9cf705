#pragma once
// Every modal dialog an operation opens is run through one hook, so that a
// test can fill in and close the dialog it expects instead of a user. The
// default runs the dialog's own event loop (QDialog::exec).
#include <functional>

class QDialog;

// Runs `dialog` modally and returns its result (QDialog::Accepted or
// Rejected, or what the dialog's done() was given).
int runModal(QDialog *dialog);

// Installs the runner every modal dialog goes through; an empty function
// puts the default back. The runner is given the dialog, built and ready,
// and returns its result; it may call the dialog's operations, accept() or
// reject() it.
using ModalRunner = std::function<int(QDialog *dialog)>;
void setModalRunner(ModalRunner runner);

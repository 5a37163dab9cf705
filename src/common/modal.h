#pragma once
// Every modal dialog an operation opens is run through one service
// (xbase/service.h), so that a test can fill in and close the dialog it
// expects instead of a user. The program installs the runner that runs the
// dialog's own event loop at start (controls/widgetservices.h).
#include "xbase/service.h"

class QDialog;

// Runs one dialog, built and ready, and returns its result; it may call the
// dialog's operations, accept() or reject() it.
class ModalRunner
{
  public:
    virtual ~ModalRunner() = default;
    virtual int run(QDialog *dialog) = 0;
};

// The default runs nothing: without a window system every dialog is
// rejected.
template <> ModalRunner &defaultService<ModalRunner>();

// Runs `dialog` modally through the runner and returns its result
// (QDialog::Accepted or Rejected, or what the dialog's done() was given).
// A null dialog is rejected.
int runModal(QDialog *dialog);

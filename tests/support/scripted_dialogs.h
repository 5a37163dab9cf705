#pragma once
// A modal-dialog runner for tests: each dialog an operation opens is handed
// to the next step the test queued, which may fill in fields, call the
// dialog's operations and return its result. A dialog with no step queued
// fails the test and is rejected; steps never used fail it as well.
#include "common/modal.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QString>
#include <deque>
#include <functional>

#include <gtest/gtest.h>

class ScriptedDialogs : public ModalRunner
{
  public:
    using Step = std::function<int(QDialog *)>;

    ScriptedDialogs() : previous_(installService<ModalRunner>(this)) {}
    ~ScriptedDialogs() override
    {
        installService<ModalRunner>(previous_);
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " queued dialog step(s) never used";
    }
    ScriptedDialogs(const ScriptedDialogs &) = delete;
    ScriptedDialogs &operator=(const ScriptedDialogs &) = delete;

    void then(Step step) { steps_.push_back(std::move(step)); }
    // Names (objectName, else class name) of the dialogs run so far.
    const QStringList &shown() const { return shown_; }

    int run(QDialog *dialog) override
    {
        shown_ << (dialog->objectName().isEmpty()
                       ? QString::fromLatin1(dialog->metaObject()->className())
                       : dialog->objectName());
        if (steps_.empty()) {
            ADD_FAILURE() << "unexpected dialog " << shown_.last().toStdString();
            return QDialog::Rejected;
        }
        Step step = std::move(steps_.front());
        steps_.pop_front();
        return step(dialog);
    }

  private:
    ModalRunner *previous_;
    std::deque<Step> steps_;
    QStringList shown_;
};

// What a test saw of the file chooser's dialog (common/filechooser.h).
struct ChooserSeen {
    QString title;
    QString folder; // the folder it opened in
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    QStringList filters;
};

// A step that answers the file chooser's dialog: it notes what the dialog
// showed in *seen (when given) and chooses `path`, or cancels when `path` is
// empty.
inline ScriptedDialogs::Step choosePath(const QString &path, ChooserSeen *seen = nullptr)
{
    return [path, seen](QDialog *d) {
        auto *dialog = qobject_cast<QFileDialog *>(d);
        EXPECT_NE(dialog, nullptr) << "the dialog is not a file chooser";
        if (!dialog)
            return int(QDialog::Rejected);
        if (seen) {
            seen->title = dialog->windowTitle();
            seen->folder = dialog->directory().absolutePath();
            seen->acceptMode = dialog->acceptMode();
            seen->fileMode = dialog->fileMode();
            seen->filters = dialog->nameFilters();
        }
        if (path.isEmpty())
            return int(QDialog::Rejected);
        // As the user picks it: a folder without its trailing separator.
        dialog->selectFile(QDir::cleanPath(path));
        return int(QDialog::Accepted);
    };
}

#pragma once
// MYOPENDIALOG: the dialog in which the user picks a file to open. It is the
// standard file dialog (the widget-based one, so that it can be placed),
// which moves itself to the centre of the screen's work area (the part the
// task bar leaves free) when it opens. A folder it is given is found
// whatever the case of its name, as the platform's dialog finds it.
#include <QFileDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Where a dialog of `size` stands when centred in `workArea`: both halves
// rounded down, so a dialog larger than the area gets a negative origin.
QPoint centredInWorkArea(const QRect &workArea, const QSize &size);

// A file-name mask ("???inv.dbf", "*.DBF"; several separated by blanks or
// ";") as a name filter of the dialog that matches without regard to case.
QString caseFreeNameFilter(const QString &masks);
// The file kinds of a file chooser ("PDF files (*.pdf)", several split by
// ";;", or bare masks) as name filters of the dialog: each kind keeps its
// description and its masks match without regard to case.
QStringList caseFreeNameFilters(const QString &kinds);

class MYOPENDIALOG : public QFileDialog
{
    Q_OBJECT
  public:
    // `fileName` is a file name or a mask of the files to offer.
    explicit MYOPENDIALOG(QWidget *owner = nullptr, const QString &fileName = QString());

    // Settings, before Show().
    void InitialDirectory(const QString &folder);
    void Caption(const QString &caption) { setWindowTitle(caption); }
    // The standard dialog's "open as read-only" choice: hidden, or offered.
    // The widget dialog has no such box, so the choice is always "no" and
    // there is nothing to hide; the dialog never renames or deletes files.
    void HideReadOnly(bool) {}

    // Runs the dialog (through runModal, common/modal.h); true when a file
    // was chosen.
    bool Show();
    // The chosen file with its full path; empty when none was chosen.
    QString FileName() const { return chosen_; }

  protected:
    void showEvent(QShowEvent *event) override;

  private:
    QString chosen_;
};

// The main window's open-file hook over MYOPENDIALOG: the chosen file, or
// empty when cancelled.
QString openWithMyOpenDialog(QWidget *owner, const QString &folder, const QString &filter,
                             const QString &caption, bool hideReadOnly);

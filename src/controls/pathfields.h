#pragma once
// Small edit fields built on RIGHTSLE, each with one job: a file name with
// the open-file or save-as dialog (FILESLE, PBFILESLE with a folder button),
// a folder name with the folder dialog (FOLDERSLE, PBFOLDERSLE), a search
// field whose magnifier button hands its text to its owner (SEARCHSLE), and
// a running clock or stopwatch (TIMERSLE). A click on a field's button
// reaches the field as a double click, so the button does what a double
// click does.
#include "controls/rightsle.h"

#include <QStringList>
#include <QVariant>

class FILESLE : public RIGHTSLE
{
    Q_OBJECT
  public:
    explicit FILESLE(QWidget *owner = nullptr);
    FILESLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);

    // 1 the open-file dialog, anything else the save-as dialog.
    int DIALOGTYPE() const { return dialogType_; }
    void DIALOGTYPE(int type) { dialogType_ = type; }
    // A pattern or a list of patterns, and their descriptions. Once a filter
    // is given (even an empty text) it replaces "All Files" ("*.*").
    void FILTER(const QVariant &filter) { XFILTER = filter; }
    void FILTERDESCRIPTION(const QVariant &descriptions) { XFILTERDESC = descriptions; }
    void INITIALDIRECTORY(const QString &folder) { SINITDIR = folder; }
    void TITLE(const QString &title) { STITLE = title; }

    // Opens the file dialog and takes the chosen name into the field.
    Q_INVOKABLE void SHOWFILEDIALOG();
    bool DISPATCH(QEvent *event) override;

    QVariant XFILTER;
    QVariant XFILTERDESC;
    QString SINITDIR;
    QString STITLE;

  private:
    int dialogType_ = 1;
};

class PBFILESLE : public FILESLE
{
    Q_OBJECT
  public:
    explicit PBFILESLE(QWidget *owner = nullptr);
    PBFILESLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
};

class FOLDERSLE : public RIGHTSLE
{
    Q_OBJECT
  public:
    explicit FOLDERSLE(QWidget *owner = nullptr);
    FOLDERSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);

    void INITIALDIRECTORY(const QString &folder) { XSTARTFOLDER = folder; }
    void TITLE(const QString &title) { XTITLE = title; }

    // Opens the folder dialog at the field's folder (the root of the drive
    // when the field is empty) and takes the chosen folder into the field.
    Q_INVOKABLE void SHOWFOLDERDIALOG();
    bool DISPATCH(QEvent *event) override;

    QString XSTARTFOLDER;
    QString XTITLE = QStringLiteral("Enter Folder");
};

class PBFOLDERSLE : public FOLDERSLE
{
    Q_OBJECT
  public:
    explicit PBFOLDERSLE(QWidget *owner = nullptr);
    PBFOLDERSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
};

// A double click or the magnifier button calls the owner's invokable
// sleSearch(RIGHTSLE *field, QString text) when it has one.
class SEARCHSLE : public RIGHTSLE
{
    Q_OBJECT
  public:
    explicit SEARCHSLE(QWidget *owner = nullptr);
    SEARCHSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
    bool DISPATCH(QEvent *event) override;
};

class TIMERSLE : public RIGHTSLE
{
    Q_OBJECT
  public:
    explicit TIMERSLE(QWidget *owner = nullptr);
    TIMERSLE(QWidget *owner, int id, const QPoint &origin, const QSize &size);
    ~TIMERSLE() override;

    // Runs the clock (resuming where it stopped), pauses it, clears it.
    void START();
    void STOP();
    void RESET();
    // One tick: the field shows, by STYLE, 0 the time of day, 1 elapsed
    // seconds, 2 elapsed whole minutes, 3 elapsed minutes with hundredths.
    void SLETIMER();
    void STYLE(int style) { style_ = style; }
    void INTERVAL(int milliseconds) { interval_ = milliseconds; }
    int interval() const { return interval_; }
    bool DISPATCH(QEvent *event) override;

  private:
    int timerId_ = 0;
    qint64 accumulated_ = 0;
    double startTime_ = 0;
    int style_ = 1;
    int interval_ = 500;
};

#pragma once
// The FTP window "FTPWIN" ("INTERNET CONNECTIONS"): the local files on the
// left, the FTP server's on the right, and the exchanges the other windows
// open it for. The caller names the exchange in DialogText (a mode word or
// the path of a file to send) and reads the result back from DialogText
// and DialogNumber when the window has closed:
//
// - "UPR": the update table received ("UPD....DBF" with its memo file);
//   DialogText its name in the folder left current, DialogNumber 1.
// - "TRANS_IN": the location's transfer table, memo and index received into
//   DataFolder + "TRANSIN/" (made when missing), never over the location's
//   own list; DialogText that folder as a plain path, DialogNumber 1.
// - "SALESREAD", "LEVELSREAD": a sales log or stock-level file received.
// - a path: the file (and its companions) offered for sending.
//
// The mode is told by the file name part of DialogText, never by its
// folders: a folder of the path (the user's home, a folder the user chose)
// can hold a mode's word, such as "UPD" or "SALES". Received files are written to a temporary file
// and put in place only when they came whole; a file is reported sent only when every byte was. The
// connection, MYFTP, is platform/ftpclient.h's.
#include "controls/windowargs.h"
#include "platform/ftpclient.h"

#include <QDate>
#include <QDialog>
#include <QTreeWidget>
#include <QVariant>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;

// One row of a file list: name, size (a number, or "<Dir>"), date, time,
// attributes ("D" for a folder).
struct FileRow {
    QString name;
    QVariant size;
    QDate date;
    QString time;
    QString attributes;
};

// The FTP connection of the program's windows; its status notices go to
// the handler its owner gives (the FTP window's status line).
class MYFTP : public platform::FtpClient
{
  public:
    explicit MYFTP(std::function<void(const QString &)> status = {});
    virtual ~MYFTP() = default;
    virtual bool isHttp() const { return false; }
    // The status line text of a notice code; empty for a code that shows
    // nothing.
    static QString INTERNETSTATUS(int code);
};

// The same connection through the proxy as an HTTP proxy; the FTP window
// uses it for listing and receiving only. It gives no status notices.
class MYHTTP : public MYFTP
{
  public:
    MYHTTP() : MYFTP() {}
    bool isHttp() const override { return true; }
};

// The text for an error number; "Internet Error " + number when there is
// none; empty for 0.
QString INETERRORMSG(int number);
// The text itself when it has at most n characters, else "..." and its last
// n + 1 characters.
QString __ADJUSTNAME(const QString &text, int n);
// The size of the first row of that name; 0 when none.
qint64 __GETSIZE(const QList<FileRow> &rows, const QString &name);

// A report-style file list with Name, Ext, Size, Date, Time and Attr,
// sorted by a clicked column (the same column again reverses the order).
class MYLISTVIEW : public QTreeWidget
{
    Q_OBJECT
  public:
    enum Column { NAME, EXT, SIZE, DATE, TIME, ATTR };
    explicit MYLISTVIEW(QWidget *parent);
    void FILLUSING(const QList<FileRow> &rows);
    void COLUMNNAME(int column);
    int sortColumn() const { return column_; }
    bool ascending() const { return ascending_; }
    int MYSORT(const FileRow &a, const FileRow &b) const;
    QString GETITEMVALUE() const;
    int CURRENTITEMNO() const;
    void CURRENTITEMNO(int position);
    QList<FileRow> shownRows() const;

  private:
    void __NEWITEM(const FileRow &row);
    int column_ = NAME;
    bool ascending_ = true;
};

// Arguments of "NEWDIRDIALOG": the names of the pane's rows; the chosen
// name is left in *chosen (empty when cancelled).
struct NewDirArgs {
    QStringList names;
    QString *chosen = nullptr;
};

class NEWDIRDIALOG : public QDialog
{
    Q_OBJECT
  public:
    NEWDIRDIALOG(QWidget *owner, const NewDirArgs &args);
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
    QString NEWDIR() const { return newDir_; }

  private:
    NewDirArgs args_;
    QString newDir_;
};

// The form: fields, buttons, the two lists and the settings file.
class FTPWINFORM : public QDialog
{
    Q_OBJECT
  public:
    explicit FTPWINFORM(QWidget *owner);
    Q_INVOKABLE void OKBUTTON();
    Q_INVOKABLE void CANCELBUTTON();
    Q_INVOKABLE void HB_INTERNETSETUP();
    Q_INVOKABLE void HB_INTERNETFILES();
    Q_INVOKABLE virtual void SAVESETUP();
    void POSTINIT();
    void reject() override { CANCELBUTTON(); }

    QLineEdit *proxyField() const { return proxy_; }
    QLineEdit *localDirField() const { return localDir_; }
    QLabel *FTPSTATUS() const { return status_; }
    void FTPSTATUS(const QString &text);
    QLabel *FTPMESSAGE() const { return message_; }
    QProgressBar *FTPBAR() const { return bar_; }
    MYLISTVIEW *LOCALBOX() const { return localBox_; }
    MYLISTVIEW *FILEBOX() const { return fileBox_; }
    QString CINI() const { return ini_; }

  protected:
    QString ini_;
    QString ccurDir_;
    QLineEdit *server_ = nullptr;
    QLineEdit *proxy_ = nullptr;
    QLineEdit *user_ = nullptr;
    QLineEdit *password_ = nullptr;
    QCheckBox *useHttp_ = nullptr;
    QLineEdit *localDir_ = nullptr;
    QLineEdit *curDir_ = nullptr;
    QLabel *status_ = nullptr;
    QLabel *message_ = nullptr;
    QProgressBar *bar_ = nullptr;
    MYLISTVIEW *localBox_ = nullptr;
    MYLISTVIEW *fileBox_ = nullptr;
};

class FTPWIN : public FTPWINFORM
{
    Q_OBJECT
  public:
    FTPWIN(QWidget *owner, const FtpWindowArgs &args);
    ~FTPWIN() override;

    Q_INVOKABLE void FTPCONNECT();
    Q_INVOKABLE void FTPDISCONNECT();
    Q_INVOKABLE void FTPGETFILE();
    Q_INVOKABLE void FTPPUTFILE();
    Q_INVOKABLE void FTPDELETEFILE();
    Q_INVOKABLE void FTPCREATEDIR();
    Q_INVOKABLE void FTPREMOVEDIR();
    Q_INVOKABLE void DELETEFILE();
    Q_INVOKABLE void CREATEDIR();
    Q_INVOKABLE void REMOVEDIR();
    void SAVESETUP() override;
    void READSETUP();

    void __FILLFILEBOX(const QString &folder = {}, bool toTop = false);
    void __FILLLOCALBOX(const QString &folder = {}, bool toTop = false);
    static QList<FileRow> __GETDIR(const QList<FileRow> &listing);
    QString CURRENTREMOTEFILE(bool folders, qint64 *size = nullptr) const;
    QString CURRENTLOCALFILE(bool folders, qint64 *size = nullptr) const;
    bool GETLOWLEVEL(const QString &name, qint64 size);
    bool PUTLOWLEVEL(const QString &name, qint64 size);
    QString GETDIRNAME(const QList<FileRow> &rows);
    // Opens the folder entry at the position (1 for the first) of a list.
    void openFolderEntry(MYLISTVIEW *list, int position);
    int RAISEFTPERROR();
    void BAILOUT(const QString &name);

    QString CURDIR() const { return ccurDir_; }
    void CURDIR(const QString &folder);
    QString LOCALDIR() const { return clocalDir_; }
    void LOCALDIR(const QString &folder);
    MYFTP *connection() const { return ftp_.get(); }
    QList<FileRow> remoteListing() const { return aremote_; }
    QList<FileRow> localListing() const { return alocal_; }

  private:
    // True when a remote folder or file command may run: a connection is
    // open and it is not the proxy's HTTP one; otherwise says why.
    bool remoteCommandPossible();
    QString modeText() const;
    QString modeFolder() const;
    QList<FileRow> modeListing(const QString &folder) const;
    QString connectInstruction() const;
    void searchListing();
    void transferExchange();
    void afterReceive(const QString &name);
    bool selectFirstContaining(const QString &text);
    void closeByItself();
    void showFolder(QLineEdit *field, const QString &folder);

    std::unique_ptr<MYFTP> ftp_;
    bool connected_ = false;
    bool closing_ = false;
    bool exchangeDone_ = false;
    QString clocalDir_;
    QList<FileRow> aremote_;
    QList<FileRow> alocal_;
};

// The web-shop host's connection settings, section "EC_FTP" of TOLVFTP.INI.
class FTPSETTINGS : public QDialog
{
    Q_OBJECT
  public:
    explicit FTPSETTINGS(QWidget *owner);
    Q_INVOKABLE void SAVESETUP();
    Q_INVOKABLE void CLOSEBUTTON();
    Q_INVOKABLE void HB_INTERNETSETUP();
    void POSTINIT();
    void READSETUP();
    QString CINI() const { return ini_; }

  private:
    QString ini_;
};

void registerFtpWindows();

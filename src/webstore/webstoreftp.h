#pragma once
// The web-shop inventory upload "WEBSTOREFTP" ("Web Shop Inventory Update"):
// writes the flagged items and those marked for web deletion into
// INVENTORY.XML in the program's E_COMMERCE folder, optionally copies their
// photos shrunk to at most 800 pixels on the longer side into its PHOTOS
// folder (only a regular file, links followed, that reads as a picture: a
// picture path may come from another location), and sends the file and
// the photos to the web-shop host named in
// section EC_FTP of TOLVFTP.INI. The inventory is only read.
//
// The file is UTF-8, as its declaration says; every text element is
// escaped with SUBCHAR and characters XML does not allow are left out. A
// run that cannot write the whole file stops before connecting; "Completed"
// shows only when every file went whole, otherwise the ones not sent are
// named.
#include <QDialog>
#include <QString>
#include <functional>

#include <memory>

class INVENTORYSERVER;
class MYFTP;
class QLabel;
class QProgressBar;

// "&" "\"" "'" "<" ">" as entities, the ampersand first.
QString SUBCHAR(const QString &text);
// The whole text of INVENTORY.XML for the taken items of the inventory, in
// its current order. `visit` is told of each record before its item is
// written: whether it is taken and, if so, its number among the taken.
QByteArray inventoryXml(INVENTORYSERVER &inventory, int *taken = nullptr,
                        const std::function<void(bool taken, int n)> &visit = {});
// Shrinks the picture to at most 800 pixels on its longer side and saves it
// as JPEG at the same path; a smaller picture or a file that is no picture
// stays as it is. False when a picture could not be written.
bool REDUCEIMAGE(const QString &path);

class WEBSTOREFTP : public QDialog
{
    Q_OBJECT
  public:
    explicit WEBSTOREFTP(QWidget *owner);
    ~WEBSTOREFTP() override;
    Q_INVOKABLE void SENDINV();
    Q_INVOKABLE void EXITBUTTON();
    Q_INVOKABLE void FTPWEBSETUP();
    Q_INVOKABLE void HB_WEB_UPLOAD();
    void POSTINIT();
    bool FTPCONNECT();
    bool PUTLOWLEVEL();
    int RAISEFTPERROR();
    void reject() override { EXITBUTTON(); }

    QLabel *FTPPROCESS() const { return process_; }
    QLabel *FTPSTATUS() const { return status_; }
    static QString localFile();
    static QString photoFolder();

  private:
    bool openInventory();
    bool writeFile();
    // How one file went: sent whole, not sent, or its local file could not
    // be opened (which ends the sending).
    enum class Sent { Whole, Not, Unopened };
    Sent sendOne(const QString &local, const QString &remote);

    std::unique_ptr<INVENTORYSERVER> inventory_;
    std::unique_ptr<MYFTP> ftp_;
    bool connected_ = false;
    bool updatePhotos_ = false;
    QString ini_;
    QLabel *process_ = nullptr;
    QLabel *status_ = nullptr;
    QProgressBar *bar_ = nullptr;
    int barSteps_ = 0; // the progress bar's steps of the files sent so far in the run
};

void registerUploadWindow();

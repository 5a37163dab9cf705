#pragma once
// The Notes page of the inventory window (NOTESTAB): the item's free-text
// notes and the path of its picture file, and the picture itself beside the
// notes. "&Show Photos" shows the picture of the path (storing a changed
// path at once) and switches photo display on for as long as the page
// lives: from then on every move to another item redraws the picture. The
// picture file is read where the path points, or from the program's PICS
// folder when the program does not run from a local drive; it is never
// copied or changed. A file that is missing, too large or damaged shows no
// picture.
#include "inventory/invpage.h"

#include <QImage>

class PBFILESLE;
class QLabel;
class QPlainTextEdit;

class NOTESTAB : public ITEMPAGE
{
    Q_OBJECT
  public:
    explicit NOTESTAB(QWidget *owner, int controlId = 0, DBSERVER *server = nullptr);

    ITEMPAGE_ACCESSOR(PLU)
    ITEMPAGE_ACCESSOR(PROD)
    ITEMPAGE_ACCESSOR(PICPATH)
    ITEMPAGE_ACCESSOR(PRTFLAG)
    // The notes are a multi-line edit, bound here rather than by the page
    // base: shown at every move, written through the record server when the
    // edit is left.
    QVariant NOTES() const;
    QVariant NOTES(const QVariant &value);

    QPlainTextEdit *ODCNOTES() const { return notes_; }
    PBFILESLE *ODCPICPATH() const { return path_; }
    QLabel *ODCBMPPICT() const { return picture_; }
    // Photo display switched on.
    bool LGETPHOTOS() const { return getPhotos_; }

  public slots:
    void GETPHOTOBUTTON();
    void HB_NOTESTAB();
    void HB_INVENTORYPHOTOS();
    void NOTIFY(int code, const QVariant &description) override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

  private:
    void showNotes();
    void takeNotes();
    void hidePicture();

    QPlainTextEdit *notes_ = nullptr;
    PBFILESLE *path_ = nullptr;
    QLabel *picture_ = nullptr;
    QImage image_;
    bool getPhotos_ = false;
};

#pragma once
// Push buttons that show bitmaps: WMNEWBITMAPBUTTON (a bitmap from the
// program's resources or from a ".bmp" file), the edit-field button
// SLEBUTTON that signals its field with a double click, the owner-drawn
// WMBITMAPBUTTON with separate up and down bitmaps and an optional toggle
// behaviour, the edit-field button built on it (SLEBUTTONOLD), and
// WMBITMAPFROMDISK, a bitmap read from a file.
//
// Bitmap resources live in ":/bitmaps/" under upper-case names; a name is
// matched without regard to case.
#include <QIcon>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>

class RIGHTSLE;

// The bitmap resource of that name (":/bitmaps/NAME.xpm", NAME upper case);
// a null pixmap when there is none.
QPixmap loadBitmapResource(const QString &name);
// The image a resource names: the bitmap of that name, else the program's
// icon of that name (":/icons/NAME" with ".png", ".ico" or ".xpm"); a null
// pixmap when there is neither.
QPixmap loadImageResource(const QString &name);

// A bitmap loaded from a file at its natural size.
class WMBITMAPFROMDISK : public QPixmap
{
  public:
    explicit WMBITMAPFROMDISK(const QString &fileName);
};

class WMNEWBITMAPBUTTON : public QPushButton
{
    Q_OBJECT
  public:
    explicit WMNEWBITMAPBUTTON(QWidget *owner = nullptr);

    // Where ASSIGNBITMAP takes a bitmap named by text: true the program's
    // resources, false a ".bmp" file.
    void USERESOURCE(bool on) { useResource_ = on; }
    bool useResource() const { return useResource_; }
    // Shows the bitmap on the button (caption emptied) and returns it. A name
    // is a resource (USERESOURCE on) or the file NAME.bmp; the empty name
    // changes nothing and gives a null pixmap.
    QPixmap ASSIGNBITMAP(const QString &name);
    QPixmap ASSIGNBITMAP(const QPixmap &bitmap);
    // Shows the icon resource of that name when it loads; returns it either way.
    QIcon ASSIGNICON(const QString &name);

  private:
    bool useResource_ = false;
};

// The button at the right end of an edit field: a click (press and release
// on the button) sets the field's LSENDFROMBUTTON and posts it a left-button
// double click.
class SLEBUTTON : public WMNEWBITMAPBUTTON
{
    Q_OBJECT
  public:
    SLEBUTTON(QWidget *owner, int id, const QPoint &origin, const QSize &size, RIGHTSLE *field);

    int controlId() const { return id_; }
    // The message posted to the field on a click: 515, a left double click.
    // Qt events carry no message numbers, so a click always posts the field
    // a left double click, the one message this value names.
    unsigned NMESSAGE = 515;
    virtual bool DISPATCH(QEvent *event);

  protected:
    bool event(QEvent *event) override;

  private:
    QPointer<RIGHTSLE> field_;
    int id_;
    bool pressed_ = false;
};

// An owner-drawn button: HBITMAPDOWN while pressed, else HBITMAPUP, copied
// one to one from their top-left corner. With LTWOSTATE each complete click
// toggles it between up and down.
class WMBITMAPBUTTON : public QPushButton
{
    Q_OBJECT
  public:
    explicit WMBITMAPBUTTON(QWidget *owner = nullptr);

    bool LDOWN = false;
    QPixmap HBITMAPUP;
    QPixmap HBITMAPDOWN;
    bool LTWOSTATE = false;
    bool LINSTATE = false;

    // The set-state message: pressed true (wParam 1) or released.
    void SETSTATE(bool pressed);
    virtual bool DISPATCH(QEvent *event);

  protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// The edit-field button on the owner-drawn button: clicks signal the field as
// SLEBUTTON does.
class SLEBUTTONOLD : public WMBITMAPBUTTON
{
    Q_OBJECT
  public:
    SLEBUTTONOLD(QWidget *owner, int id, const QPoint &origin, const QSize &size, RIGHTSLE *field);

    unsigned NMESSAGE = 515;
    bool DISPATCH(QEvent *event) override;

  private:
    QPointer<RIGHTSLE> field_;
    int id_;
    bool pressed_ = false;
};

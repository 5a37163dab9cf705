#pragma once
// The alternate tax list, ProgramFolder + "taxlist.cfg": up to 12 tax
// setups (location, tax 1 name and rate, tax 2 name and rate) that the
// register offers in place of the location's taxes for one sale. The text
// has no line ends: each record is preceded by "|", its five fields are
// separated by ",". Its editor is the dialog "TAXLIST" with the grid
// TAXLISTBROWSER; Save And Exit replaces the file only once written whole
// (a file that cannot be written keeps its old list and says so).
#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

class ARRAYSERVER;
class DBBROWSER;

// The lines of a list text: every part between "|" that holds more than
// blanks, split at ","; its first five fields, trimmed (missing ones empty).
// No "|" at all gives no lines.
QList<QStringList> readTaxListText(const QString &text);
// The file text of the lines: lines without a location or tax 1 name are
// left out; names in capitals, rates reduced to digits and ".", a tax 2
// named "TAX 2 NAME" or rated below 0.001 left empty.
QString taxListText(const QList<QStringList> &lines);

class TAXLISTBROWSER : public QWidget
{
    Q_OBJECT
  public:
    explicit TAXLISTBROWSER(QWidget *owner);
    ~TAXLISTBROWSER() override;

    DBBROWSER *grid() const { return grid_; }
    ARRAYSERVER *server() const { return server_.get(); }
    // Puts the lines into the grid's server; the first becomes current.
    void load(const QList<QStringList> &lines);
    // The lines on the list, deleted ones left out.
    QList<QStringList> lines() const;
    QString READMATRIX();
    void MATRIXREFRESH();

  private:
    DBBROWSER *grid_ = nullptr;
    std::unique_ptr<ARRAYSERVER> server_;
};

class TAXLIST : public QDialog
{
    Q_OBJECT
  public:
    explicit TAXLIST(QWidget *owner);

  public slots:
    void ADDLINEBUTTON();
    void DELETELINEBUTTON();
    void SAVEBUTTON();
    void CANCELBUTTON();
    void BROWSERREFRESH();
    void BROWSEFIX();

  private:
    void POSTINIT();
    TAXLISTBROWSER *browser_ = nullptr;
};

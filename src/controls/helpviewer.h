#pragma once
// The program's help window: the help pages compiled in from resources/help,
// opened at a topic. The topic map ("topics.map" in the help folder) names
// the page of each topic, one "Topic=page.html" or "Topic=page.html#section"
// line each (the section is an anchor of the page, <a name="section">, which
// the window scrolls to); a topic that has no page opens the contents page.
// Links to other help pages are followed in the window (a topic of the
// contents page opens on one click); http, https and mailto links go to the
// desktop; nothing else is opened. Esc closes the window.
#include <QHash>
#include <QString>
#include <QUrl>
#include <QWidget>

#include "xbase/service.h"

class QKeyEvent;
class QTextBrowser;

namespace controls
{

// Where the help pages and the topic map are read from: a service
// (xbase/service.h) whose default is ":/help/", the compiled-in pages; tests
// point the help window at pages of their own.
class HelpFolder
{
  public:
    virtual ~HelpFolder() = default;
    virtual QString folder() const = 0;
};

class HelpViewer : public QWidget
{
    Q_OBJECT

  public:
    // The contents page, shown for topics without a page of their own.
    static const QString ContentsPage; // "contents.html"

    explicit HelpViewer(QWidget *owner = nullptr);

    // Shows the page of the topic at its section (the topic matched without
    // regard to case and outer blanks), or the contents page.
    void showTopic(const QString &topic);

    // The folder the pages and the topic map are read from (the HelpFolder
    // service's; ":/help/" when it gives none); ends with "/".
    static QString helpFolder();

  protected:
    void keyPressEvent(QKeyEvent *event) override;

  private:
    void loadTopicMap();
    QUrl pageUrl(const QString &page) const;
    void followLink(const QUrl &link);

    QTextBrowser *browser_ = nullptr;
    QString folder_;
    QHash<QString, QString> topics_; // upper-case topic -> page, "#" section
};

} // namespace controls

template <> controls::HelpFolder &defaultService<controls::HelpFolder>();

/*
 * Shows help pages in a text browser, reading a topic map from the help folder once at
 * construction. showTopic looks a topic up in that map and falls back to the contents page, while
 * clicked links go through followLink, which hands web and mail addresses to the desktop and keeps
 * other links within the folder. Both build their addresses with pageUrl, so compiled-in and
 * on-disk folders work alike.
 */
#include "controls/helpviewer.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/launcher.h"

namespace controls
{

namespace
{

const QString kCompiledInHelp = QStringLiteral(":/help/");

class CompiledInHelp : public HelpFolder
{
  public:
    QString folder() const override { return kCompiledInHelp; }
};

// Used both when the map is filled and when it is searched; the two must normalise alike or topics
// would not be found.
QString topicKey(const QString &topic)
{
    return topic.trimmed().toUpper();
}

} // namespace

const QString HelpViewer::ContentsPage = QStringLiteral("contents.html");

// The folder is fetched once here, before loadTopicMap needs it; a HelpFolder service changed
// later does not affect this window.
HelpViewer::HelpViewer(QWidget *owner) : QWidget(owner, Qt::Window), folder_(helpFolder())
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Tolvane Help"));
    resize(720, 560);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    // Links are checked here before anything is opened.
    browser_->setOpenLinks(false);
    browser_->setOpenExternalLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &link) { followLink(link); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    loadTopicMap();
}

void HelpViewer::keyPressEvent(QKeyEvent *event)
{
    // Esc closes the help window, as it closes a dialog; the pages leave the
    // key to their window.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString HelpViewer::helpFolder()
{
    QString folder = service<HelpFolder>().folder();
    if (folder.isEmpty())
        folder = kCompiledInHelp;
    // The closing slash lets page names be appended directly and keeps followLink's prefix test
    // from accepting a sibling such as "/helpers/".
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void HelpViewer::loadTopicMap()
{
    QFile map(folder_ + QStringLiteral("topics.map"));
    // Without a map topics_ stays empty, and each topic opens the contents page.
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    while (!map.atEnd()) {
        const QString line = QString::fromUtf8(map.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines with no "=" and lines with nothing before it.
        if (equals <= 0)
            continue;
        const QString target = line.mid(equals + 1).trimmed();
        const QString page = target.section(QLatin1Char('#'), 0, 0).trimmed();
        // Pages are bare names inside the help folder.
        if (page.isEmpty() || page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\')))
            continue;
        const QString section = target.section(QLatin1Char('#'), 1).trimmed();
        // "Orders = orders.html#new" is stored as ORDERS with "orders.html#new". A later line for
        // the same topic replaces the earlier one.
        topics_.insert(topicKey(line.left(equals)),
                       section.isEmpty() ? page : page + QLatin1Char('#') + section);
    }
}

QUrl HelpViewer::pageUrl(const QString &page) const
{
    const QString path = folder_ + page;
    // The browser needs a URL, while QFile takes the ":" form: ":/help/a.html" becomes
    // "qrc:/help/a.html".
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(path);
}

void HelpViewer::showTopic(const QString &topic)
{
    const QString target = topics_.value(topicKey(topic));
    QString page = target.section(QLatin1Char('#'), 0, 0);
    QString section = target.section(QLatin1Char('#'), 1);
    // The map may name a page that does not exist; its section is dropped too, as it belongs to
    // that page.
    if (page.isEmpty() || !QFile::exists(folder_ + page)) {
        page = ContentsPage;
        section.clear();
    }
    QUrl url = pageUrl(page);
    if (!section.isEmpty())
        url.setFragment(section);
    browser_->setSource(url);
}

void HelpViewer::followLink(const QUrl &link)
{
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto")) {
        platform::openAddress(link);
        return;
    }
    // Relative links, including a bare "#section", are resolved against the page now shown.
    const QUrl target = browser_->source().resolved(link);
    const QUrl folder = pageUrl(QString());
    // Only pages of the help folder itself are shown.
    if (target.scheme() != folder.scheme() || !target.path().startsWith(folder.path()) ||
        target.path().mid(folder.path().size()).contains(QLatin1Char('/')))
        return;
    browser_->setSource(target);
}

} // namespace controls

template <> controls::HelpFolder &defaultService<controls::HelpFolder>()
{
    static controls::CompiledInHelp compiledIn;
    return compiledIn;
}

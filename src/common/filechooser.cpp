/*
 * Packs the arguments of the three public functions into one request and passes it to the chooser
 * service in use at the time of the call; its answer goes back unchanged. The default chooser
 * answers with empty text, which callers see as a cancelled choice.
 */
#include "common/filechooser.h"

namespace
{

class ChooseNothing : public FileChooser
{
  public:
    QString choose(const ChooserRequest &) override { return QString(); }
};

QString choose(ChooserKind kind, QWidget *owner, const QString &caption, const QString &folder,
               const QString &filter)
{
    ChooserRequest request;
    request.kind = kind;
    request.owner = owner;
    request.caption = caption;
    request.folder = folder;
    request.filter = filter;
    return service<FileChooser>().choose(request);
}

} // namespace

template <> FileChooser &defaultService<FileChooser>()
{
    static ChooseNothing chooser;
    return chooser;
}

QString chooseFileToOpen(QWidget *owner, const QString &caption, const QString &folder,
                         const QString &filter)
{
    return choose(ChooserKind::OpenFile, owner, caption, folder, filter);
}

QString chooseFileToSave(QWidget *owner, const QString &caption, const QString &folder,
                         const QString &filter)
{
    return choose(ChooserKind::SaveFile, owner, caption, folder, filter);
}

QString chooseFolder(QWidget *owner, const QString &caption, const QString &folder)
{
    // A folder choice has no file kinds to offer, so the filter is left empty.
    return choose(ChooserKind::Folder, owner, caption, folder, QString());
}

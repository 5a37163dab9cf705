// The alternate tax list "taxlist.cfg" as another station or an editor left
// it: read by the register's tax dialog and by the settings window's editor,
// and written back as the editor writes it.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string_view>

#include "register/tender/postaxes.h"
#include "settings/taxlist.h"
#include "xbase/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Both read the file's first 4000 bytes.
    const QByteArray bytes =
        QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)).left(4000);
    for (const QStringList &setup : taxSetups(QString::fromLatin1(bytes)))
        (void)taxSetupCaption(setup);
    const QString text = QString::fromStdString(
        xbase::cp1252ToUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))));
    const QList<QStringList> lines = readTaxListText(text);
    (void)readTaxListText(taxListText(lines));
    return 0;
}

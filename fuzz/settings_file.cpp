// A settings file as another station or an editor left it: its sections,
// keys and values read, then one value and one section written back, which
// rewrites the file around what it already holds.
#include <QString>
#include <cstdint>
#include <string>

#include "common/inifile.h"
#include "fuzz_input.h"
#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = QString::fromStdString(fuzzinput::writeFile("FUZZ.INI", data, size));
    const QString section = QStringLiteral("POS");
    (void)platform::getPrivateProfileString(section, QStringLiteral("Station"), QString(), 250,
                                            path);
    (void)platform::getPrivateProfileInt(section, QStringLiteral("Drawer"), 7, path);
    (void)platform::getPrivateProfileSection(section, 2500, path);
    (void)platform::getPrivateProfileSectionNames(250, path);

    INIFILESPEC file(path);
    for (const QString &name : file.GETSECTIONNAMES())
        (void)file.GETSECTION(name);
    (void)file.WRITESTRING(section, QStringLiteral("Station"), QStringLiteral("2"));
    (void)platform::writePrivateProfileString(QStringLiteral("Other"), QStringLiteral("Key"),
                                              std::nullopt, path);
    (void)platform::writePrivateProfileSection(QStringLiteral("New"), QStringLiteral("A=1"), path);
    (void)file.GETINT(section, QStringLiteral("Station"));
    return 0;
}

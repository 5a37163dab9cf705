#pragma once
// The registry classes: one object holds a root key and a working subkey;
// every operation opens the key it needs, does one read, write, listing or
// deletion, and keeps the status (0 for success, else a Windows error code)
// in LASTERROR().
//
// The registry area is a QSettings store of the user's (Tolvane/Registry in
// the user's config folder; a test points it elsewhere with
// QSettings::setPath). Each root is a top-level group, each key a group
// under it, each value an entry of its group; key and value names match
// without regard to case and keep the spelling they were first written with.
// Values are stored as "sz:" + text, "expand_sz:" + text or "dword:" +
// decimal number; an entry without one of these prefixes reads as a string.
//
// The "App Paths" keys of the viewers the program starts (AcroRd32.exe,
// AcroRd64.exe, Excel.exe under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER
// "Software\Microsoft\Windows\CurrentVersion\App Paths\") answer, when the
// store holds nothing for them, from the programs found on PATH: "Path" is
// the folder of the viewer (ending with "/"), the default value its full
// path.
#include <QString>
#include <QStringList>

// Root keys, with the values Windows gives them.
using RegistryRoot = quint32;
inline constexpr RegistryRoot HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr RegistryRoot HKEY_CURRENT_USER = 0x80000001u;
inline constexpr RegistryRoot HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr RegistryRoot HKEY_USERS = 0x80000003u;
inline constexpr RegistryRoot HKEY_PERFORMANCE_DATA = 0x80000004u;
inline constexpr RegistryRoot HKEY_CURRENT_CONFIG = 0x80000005u;
inline constexpr RegistryRoot HKEY_DYN_DATA = 0x80000006u;

// Status codes.
inline constexpr qint32 ERROR_SUCCESS = 0;
inline constexpr qint32 ERROR_FILE_NOT_FOUND = 2;
inline constexpr qint32 ERROR_ACCESS_DENIED = 5;
inline constexpr qint32 ERROR_INVALID_PARAMETER = 87;
inline constexpr qint32 ERROR_MORE_DATA = 234;
inline constexpr qint32 ERROR_NO_MORE_ITEMS = 259;
inline constexpr qint32 ERROR_BADDB = 1009;

// The base registry class, spelled without the leading underscore of its
// stored name: C++ reserves names that begin with an underscore and a capital.
class CLASS_REGISTRY
{
  public:
    CLASS_REGISTRY() = default;
    virtual ~CLASS_REGISTRY() = default;

    QString WORKING_SUBKEY() const { return workingSubkey_; }
    // Stores the subkey trimmed of blanks, then of trailing and leading
    // backslashes while more than one character is left.
    QString WORKING_SUBKEY(const QString &subkey);

    RegistryRoot HKEY() const { return hkey_; }
    // Stores a predefined root; any other value (HKEY_PERFORMANCE_DATA
    // included) stores HKEY_LOCAL_MACHINE.
    virtual RegistryRoot HKEY(RegistryRoot root);

    qint32 LASTERROR() const { return lastError_; }
    qint32 LASTERROR(qint32 status) { return lastError_ = status; }

    // The subkey (trimmed of blanks and outer backslashes) under the working
    // subkey; an empty subkey or a lone "\" gives the working subkey.
    QString BUILD_FULL_SUBKEY(const QString &subkey) const;

    // A string value (at most 2,047 characters, trailing blanks removed);
    // empty text when missing or of another type.
    QString GETSTRING(const QString &subkey, const QString &valueName);
    // A 32-bit number value; 0 when missing or of another type.
    qint32 GETINT(const QString &subkey, const QString &valueName);
    // Creates the key and the missing keys above it; the status.
    qint32 CREATEKEY(const QString &subkey);
    qint32 CREATESUBKEY(const QString &subkey) { return CREATEKEY(subkey); }
    // Stores a string value (its first 2,046 characters), creating the key
    // when missing; the status.
    qint32 WRITESTRING(const QString &subkey, const QString &valueName, const QString &value);
    qint32 WRITEINT(const QString &subkey, const QString &valueName, qint32 number);
    // The names of the keys directly under the key, in alphabetical order.
    QStringList GET_SUBKEY_VALUENAMES(const QString &subkey);
    qint32 DELETEVALUE(const QString &subkey, const QString &valueName);
    qint32 DELETEVALUENAME(const QString &subkey, const QString &valueName)
    {
        return DELETEVALUE(subkey, valueName);
    }
    // Removes the key; a key with keys under it is refused.
    qint32 DELETESUBKEY(const QString &subkey);
    // Writes pending changes to disk.
    qint32 FLUSH();

  protected:
    QString workingSubkey_;
    QString class_; // class text for new keys; always empty
    qint32 lastError_ = ERROR_SUCCESS;
    RegistryRoot hkey_ = HKEY_LOCAL_MACHINE;
};

// The same with a fixed root: assigning HKEY() leaves the root unchanged.
class CLASS_HKLM : public CLASS_REGISTRY
{
  public:
    CLASS_HKLM() { hkey_ = HKEY_LOCAL_MACHINE; }
    using CLASS_REGISTRY::HKEY;
    RegistryRoot HKEY(RegistryRoot) override { return hkey_; }
};

class CLASS_HKCU : public CLASS_REGISTRY
{
  public:
    CLASS_HKCU() { hkey_ = HKEY_CURRENT_USER; }
    using CLASS_REGISTRY::HKEY;
    RegistryRoot HKEY(RegistryRoot) override { return hkey_; }
};

class CLASS_HKCR : public CLASS_REGISTRY
{
  public:
    CLASS_HKCR() { hkey_ = HKEY_CLASSES_ROOT; }
    using CLASS_REGISTRY::HKEY;
    RegistryRoot HKEY(RegistryRoot) override { return hkey_; }
};

// The full path of the program on PATH that stands in for a Windows program
// the "App Paths" keys name ("AcroRd32.exe", "Excel.exe", any case); empty
// when none is found or the name is not one of the known viewers.
QString appPathsProgram(const QString &windowsProgram);

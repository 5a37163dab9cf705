#pragma once
// Settings files in the profile (INI) format: "[Section]" header lines, each
// followed by "key=value" lines. INIFILESPEC keeps no copy of the file: every
// operation reads or rewrites the file itself, so a value written through one
// object is seen at once by the next read, by another object on the same file
// and by any other program that reads it.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <utility>

// A file name split into drive ("C:" or empty), folder (ending with "\" or
// "/", or empty), bare name and extension (with its dot, or empty), spelled
// as given. Setting the full path or the extension keeps the other parts
// consistent.
class FILESPEC
{
  public:
    FILESPEC() = default;
    explicit FILESPEC(const QString &name);
    virtual ~FILESPEC() = default;

    QString FULLPATH() const;
    void setFULLPATH(const QString &name);
    QString DRIVE() const { return drive_; }
    QString PATH() const { return path_; }
    QString FILENAME() const { return fileName_; }
    QString EXTENSION() const { return extension_; }
    // Takes the extension with or without its leading dot.
    void setEXTENSION(const QString &extension);

  private:
    QString drive_;
    QString path_;
    QString fileName_;
    QString extension_;
};

// One line of a section: key and value.
using IniPair = std::pair<QString, QString>;
using IniPairs = QList<IniPair>;

class INIFILESPEC : public FILESPEC
{
  public:
    // A full path, or a bare name. An extension other than exactly ".INI" is
    // replaced by ".INI"; a bare name with the extension ".INI" names the
    // station settings file, SettingsFolder + "Tolvane40.ini".
    explicit INIFILESPEC(const QString &fileName);

    // The key's value, at most 249 characters; empty text when the key, the
    // section or the file is missing, and whenever the station settings file
    // does not exist.
    QString GETSTRING(const QString &section, const QString &key) const;
    // The key's value read as a whole number (leading digits, optional sign);
    // 0 when missing, not a number, or while LFILEEXISTS() is false.
    int GETINT(const QString &section, const QString &key) const;
    // Every line of the section in file order (all lines together at most
    // 2,500 characters); empty while LFILEEXISTS() is false.
    IniPairs GETSECTION(const QString &section) const;
    // The names of all sections in file order (all names together at most
    // 250 characters); empty while LFILEEXISTS() is false.
    QStringList GETSECTIONNAMES() const;

    // Writes keep every other section, key and line of the file as it was.
    // Each returns whether the file was written and stores that in
    // LFILEEXISTS().
    bool WRITESTRING(const QString &section, const QString &key, const QString &value);
    bool WRITEINT(const QString &section, const QString &key, quint32 number);
    // Replaces the whole section with the pairs (keys and values trimmed).
    bool WRITESECTION(const QString &section, const IniPairs &pairs);

    // Removal; nothing happens while LFILEEXISTS() is false.
    INIFILESPEC &DELETEENTRY(const QString &section, const QString &key);
    INIFILESPEC &DELETESECTION(const QString &section);

    // An array as the whole content of a section, one key per element: ".1",
    // ".2", ... and ".3.1", ".3.2", ... for the elements of a nested array.
    // Elements: QString (C), QDate (D, in the program's date format), bool
    // (L), numbers (N), QVariantList (A); anything else is stored as
    // "Unknown".
    bool WRITEARRAY(const QString &section, const QVariantList &array);
    QVariantList GETARRAY(const QString &section) const;

    bool LFILEEXISTS() const { return fileExists_; }

  private:
    bool write(const QString &section, const QString *key, const QString *value);
    void writeArrayLevel(const QString &section, const QString &prefix, const QVariantList &array);
    QVariantList readArrayLevel(const IniPairs &lines, const QString &prefix) const;

    bool fileExists_ = true;
    // The file the operations work on: FULLPATH(), or the caller's spelling
    // when only the case of the extension was changed. An existing file is
    // found whatever the case of its name; a new one gets this name.
    QString fileName_;
};

#pragma once
// The users table USERS.DBF in the program folder: one record per person who
// may sign in, with the user name, the one-way value of the password, the
// access level (1 to 4) and the right to change one's own password.
#include "tables/dbserver.h"

// The field descriptions of the users table: upper-case text of the
// field's width for the name and password, nothing further checked.
struct USERS_USERNAM : FIELDSPEC {
    USERS_USERNAM();
};
struct USERS_P_WORD : FIELDSPEC {
    USERS_P_WORD();
};
struct USERS_PRV : FIELDSPEC {
    USERS_PRV();
};
struct USERS_PWCHANGE : FIELDSPEC {
    USERS_PWCHANGE();
};

class USERS : public DBSERVER
{
    Q_OBJECT
  public:
    // Opens the users table: `file` (drive, folder and name may each be
    // missing; the name defaults to "USERS.DBF") or, without one, USERS.DBF
    // in the program folder as it is when the object is created. `shared`
    // unset opens shared unless exclusive opening is the default. A table
    // that cannot be opened leaves the object unopened with the status set.
    explicit USERS(const QString &file = {}, std::optional<bool> shared = std::nullopt,
                   std::optional<bool> readOnly = std::nullopt, const QString &driver = {});

    QList<FIELDSPEC> FIELDDESC() const override;
    QList<INDEXENTRY> INDEXLIST() const override;

    // Fields of the current record. The writers neither lock nor commit
    // (the caller's part) and return whether the value was stored.
    QString USERNAM() const;
    bool USERNAM(const QString &value);
    // The stored one-way value, never the password itself.
    QString P_WORD() const;
    // Stores passwordValue(entry) for this table's folder; an empty entry
    // empties the field. False, with nothing stored, when no value can be
    // made.
    bool P_WORD(const QString &entry);
    int PRV() const;
    bool PRV(int level);
    bool PWCHANGE() const;
    bool PWCHANGE(bool allowed);
};

#pragma once
// The transport of the accounting link: conversations with the accounting
// package's request processor (platform/requestprocessor.h).
//
// `QUICKBOOKSSDK` owns one request-processor object and calls it, keeping
// the result code (HRESULT) of the last call, the creation included; every
// value other than 0 is a failure. Without an object (the component is not
// installed, as on this platform) no call is made and the creation's code
// stays.
//
// `QBWRAPPER` is one conversation: `SBOMAKECONNECTION` opens the connection
// and begins the session, `SBOPROCESSREQUEST` sends one request,
// `SBOCLOSECONNECTION` ends the session and closes the connection, and
// `SBOGETRETURNCODE` reads a status out of the response by plain text
// search. Every operation of the link makes its own conversation and
// closes it at its end.
//
// `GETQBERROR` gives the words for the last five of an HRESULT's eight
// hexadecimal digits; `INITPROC` makes the start-up object the program keeps
// for its whole run (`StartupRequestProcessor`).
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace platform
{
class RequestProcessorObject;
}

class QUICKBOOKSSDK
{
  public:
    QUICKBOOKSSDK();
    virtual ~QUICKBOOKSSDK();
    QUICKBOOKSSDK(const QUICKBOOKSSDK &) = delete;
    QUICKBOOKSSDK &operator=(const QUICKBOOKSSDK &) = delete;

    std::int32_t OPENCONNECTION(const QString &applicationId, const QString &applicationName);
    QString BEGINSESSION(const QString &companyFile, std::int32_t openMode);
    QString PROCESSREQUEST(const QString &ticket, const QString &request);
    std::int32_t ENDSESSION(const QString &ticket);
    std::int32_t CLOSECONNECTION();
    QString GETCURRENTCOMPANYFILENAME(const QString &ticket);
    QStringList QBXMLVERSIONSFORSESSION(const QString &ticket);
    std::int16_t MAJORVERSION();
    std::int16_t MINORVERSION();
    std::int16_t RELEASENUMBER();
    std::int32_t RELEASELEVEL();

    std::int32_t GET_HRESULT() const { return hresult_; }

  protected:
    std::int32_t hresult_ = 0;
    std::unique_ptr<platform::RequestProcessorObject> object_;
};

class QBWRAPPER : public QUICKBOOKSSDK
{
  public:
    QBWRAPPER();

    bool SBOMAKECONNECTION(const QString &companyFile);
    bool SBOMAKECONNECTION(const QString &companyFile, const QString &applicationCode,
                           const QString &applicationName);
    QString SBOPROCESSREQUEST(const QString &request);
    bool SBOCLOSECONNECTION();
    // The statusCode of the n-th status of the response (counted from 1),
    // or, with `fromPosition`, of the first status after the character
    // position n (counted from 1); its statusMessage goes to CRETURNMESSAGE.
    QString SBOGETRETURNCODE(qsizetype n = 1, bool fromPosition = false);
    QString SBOGETRETURNMESSAGE() const { return CRETURNMESSAGE; }
    QString SBOGETMESSAGESTATUSCODE() const;
    static QString CHECKCHARENCODING(const QString &text);
    std::int32_t SBOGETHRESULT() const { return hresult_; }

    QString APPNAME() const { return appName_; }
    void APPNAME(const QString &value) { appName_ = value; }
    QString APPCODE() const { return appCode_; }
    void APPCODE(const QString &value) { appCode_ = value; }
    std::int32_t COMPANYOPENMODE() const { return openMode_; }
    void COMPANYOPENMODE(std::int32_t value) { openMode_ = value; }
    bool SHOWQUERYDIALOG() const { return showQueryDialog_; }
    void SHOWQUERYDIALOG(bool value) { showQueryDialog_ = value; }
    bool DEBUGYN() const { return debug_; }
    void DEBUGYN(bool value) { debug_ = value; }

    QString CREQUESTXML;
    QString CRESPONSEXML;
    QString CRETURNCODE;
    QString CRETURNMESSAGE;

  private:
    QString ticket_;
    bool showQueryDialog_ = true;
    QString appName_;
    QString appCode_;
    std::int32_t openMode_ = 3;
    bool debug_ = false;
};

// Reads the n-th status (or the first after position n) out of a response
// text as QBWRAPPER::SBOGETRETURNCODE does; for readers that hold only the
// text.
QString readReturnCode(const QString &response, qsizetype n, bool fromPosition,
                       QString *message = nullptr);

// The HRESULT as the eight hexadecimal digits it is shown with (capitals).
QString hresultDigits(std::int32_t hresult);

// The words for the code (the last five hexadecimal digits of an HRESULT).
QString GETQBERROR(const QString &code);

// The values every conversation of the link opens with, set by each window
// that talks to the accounting package when it opens: the company file
// ([POS] "QuickBooks Path"), and the application code and name given to the
// request processor (the product's display name).
extern QString QBCompanyFile;
extern QString QBAppCode;
extern QString QBAppName;
// Sets the three from the station settings and the product's name.
void setAccountingLinkValues();

// The company file the station's settings name ([POS] "QuickBooks Path"),
// empty when none is chosen or there are no settings.
QString qbCompanyFilePath();
// True when the named company file is there; else says what is missing
// ("NO QB COMPANY FILE" or "QB COMPANY FILE MISSING") and gives false.
bool qbCompanyFileReady(const QString &path);

// The request-processor object made at start-up; nothing reads it.
extern std::unique_ptr<QUICKBOOKSSDK> StartupRequestProcessor;
void INITPROC();

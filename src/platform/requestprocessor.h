#pragma once
// The accounting package's request processor: an outside component that
// takes one qbXML request text and gives back one response text inside a
// session on a company file. The program reaches it only through this
// service. `RequestProcessor::create` makes one processor object and gives
// the result code of its creation; every call of the object gives its own
// result code (0 is success, any other value a failure) and, where the
// component returns a value, fills it only on success.
//
// Text crosses to the component as wide (UTF-16) strings: the program's
// text is taken as the Windows-1252 single-byte text it stands for, so a
// character that has no place there does not come back unchanged
// (`toWideText`, `fromWideText`).
//
// This platform ships no request processor: the default service's creation
// always fails with REGDB_E_CLASSNOTREG (0x80040154) and makes no object.
// Tests install a scripted one.
#include "xbase/service.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform
{

using HResult = std::int32_t;

// The result code of a component that is not installed.
inline constexpr HResult kClassNotRegistered = static_cast<HResult>(0x80040154u);

// One request-processor object; its calls are those the component publishes.
class RequestProcessorObject
{
  public:
    virtual ~RequestProcessorObject() = default;
    virtual HResult OpenConnection(const std::u16string &applicationId,
                                   const std::u16string &applicationName) = 0;
    virtual HResult BeginSession(const std::u16string &companyFile, std::int32_t openMode,
                                 std::u16string &ticket) = 0;
    virtual HResult ProcessRequest(const std::u16string &ticket, const std::u16string &request,
                                   std::u16string &response) = 0;
    virtual HResult EndSession(const std::u16string &ticket) = 0;
    virtual HResult CloseConnection() = 0;
    virtual HResult GetCurrentCompanyFileName(const std::u16string &ticket,
                                              std::u16string &fileName) = 0;
    virtual HResult QBXMLVersionsForSession(const std::u16string &ticket,
                                            std::vector<std::u16string> &versions) = 0;
    virtual HResult MajorVersion(std::int16_t &value) = 0;
    virtual HResult MinorVersion(std::int16_t &value) = 0;
    virtual HResult ReleaseNumber(std::int16_t &value) = 0;
    virtual HResult ReleaseLevel(std::int32_t &value) = 0;
};

// The result of making an object: its creation code, and the object only
// when that code is 0.
struct CreatedRequestProcessor {
    HResult hresult = kClassNotRegistered;
    std::unique_ptr<RequestProcessorObject> object;
};

class RequestProcessor
{
  public:
    virtual ~RequestProcessor() = default;
    virtual CreatedRequestProcessor create() = 0;
};

// The program's text as the wide text the component takes: each character
// is first put into Windows-1252 (one that has no place there becomes "?").
std::u16string toWideText(const QString &text);

// The component's wide text back as the program's text, through
// Windows-1252 in the same way.
QString fromWideText(const std::u16string &text);

} // namespace platform

template <> platform::RequestProcessor &defaultService<platform::RequestProcessor>();

#include "accounting/customerlistwindow.h"

#include "common/globals.h"
#include "common/inifile.h"
#include "common/messages.h"
#include "common/qbconnection.h"
#include "common/qbxml.h"
#include "controls/dialogbuilder.h"
#include "controls/windowargs.h"
#include "controls/windowhelpers.h"
#include "controls/windows.h"

#include <QCloseEvent>
#include <QPushButton>

CUSTOMERLISTWINDOW::CUSTOMERLISTWINDOW(QWidget *owner) : QWidget(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    controls::DialogResource resource;
    controls::loadDialogResource(QStringLiteral("CUSTOMERLISTWINDOW"), resource);
    controls::buildDialog(resource, this, this);
    // The help button opens its topic by its own name.
    if (auto *help = findChild<QPushButton *>(QStringLiteral("HB_QBUPDATE"))) {
        help->disconnect(this);
        QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
        connect(help, &QAbstractButton::clicked, this, &CUSTOMERLISTWINDOW::HB_QBUPDATE);
    }
    POSTINIT();
}

void CUSTOMERLISTWINDOW::POSTINIT()
{
    setAccountingLinkValues();
    CQBCOUNTRY = SettingsIni
                     ? SettingsIni->GETSTRING(QStringLiteral("POS"), QStringLiteral("QBVersion"))
                     : QString();
    const QString version = GETQBVER();
    if (version.contains(QLatin1String("ERROR")))
        MSG_STOP(QStringLiteral("No connection to QuickBooks is available. Please check the setup "
                                "requirements and try again."),
                 QStringLiteral("Could Not Connect QuickBooks"));
    else
        MSG(version, QStringLiteral("SUCCESS"));
}

QString CUSTOMERLISTWINDOW::GETQBVER()
{
    QBWRAPPER conversation;
    if (!conversation.SBOMAKECONNECTION(QBCompanyFile, QBAppCode, QBAppName)) {
        DISPLAYMESSAGE(this, QStringLiteral("Could not make a connection with QuickBooks"));
        return QStringLiteral("ERROR");
    }
    XMLDOCUMENTRQ document;
    document.LDEBUG = true;
    document.STARTDOCUMENTRQ();
    document.ADDMSGRQ(QStringLiteral("stopOnError"));
    document.ADDQBTAGVALUE(QStringLiteral("HostQueryRq"));
    document.BUILDRQXMLDOCUMENT(&conversation);

    CLASTXMLREQUEST = conversation.CREQUESTXML;
    conversation.CRESPONSEXML = conversation.SBOPROCESSREQUEST(conversation.CREQUESTXML);
    CLASTXMLRESPONSE = conversation.CRESPONSEXML;

    if (conversation.GET_HRESULT() != 0) {
        const QString digits = hresultDigits(conversation.GET_HRESULT());
        DISPLAYMESSAGE(this, QStringLiteral("An error has occurred communicating with "
                                            "QuickBooks.\r\nError: ") +
                                 digits + QStringLiteral("\r\r") + GETQBERROR(digits.right(5)));
        conversation.SBOCLOSECONNECTION();
        return QStringLiteral("ERROR");
    }
    const QString code = conversation.SBOGETRETURNCODE();
    if (code == QLatin1String("0")) {
        const QString product = GETRESPONSETAG(CLASTXMLRESPONSE, QStringLiteral("ProductName"));
        const QString major = GETRESPONSETAG(CLASTXMLRESPONSE, QStringLiteral("MajorVersion"));
        conversation.SBOCLOSECONNECTION();
        return QStringLiteral("Connected to ") + product + QStringLiteral(" Version ") + major;
    }
    if (code == QLatin1String("1"))
        DISPLAYMESSAGE(this, QStringLiteral("Host query error - no QuickBooks version information "
                                            "available. Please check the setup requirements and "
                                            "try again."));
    else
        DISPLAYMESSAGE(
            this, QStringLiteral("The QuickBooks connection could not be completed because: ") +
                      conversation.SBOGETRETURNMESSAGE());
    conversation.SBOCLOSECONNECTION();
    return QStringLiteral("ERROR");
}

void CUSTOMERLISTWINDOW::VIEWREQUESTBUTTON()
{
    QBVIEWREQUEST(this, CLASTXMLREQUEST);
}

void CUSTOMERLISTWINDOW::VIEWRESPONSEBUTTON()
{
    QBVIEWRESPONSE(this, CLASTXMLRESPONSE);
}

void CUSTOMERLISTWINDOW::notBuilt(const QString &transfer)
{
    MSG(QStringLiteral("The ") + transfer +
            QStringLiteral(" transfer is not available in this version yet."),
        QStringLiteral("NOT AVAILABLE"));
}

void CUSTOMERLISTWINDOW::PUTCLIENTS()
{
    notBuilt(QStringLiteral("customer"));
}

void CUSTOMERLISTWINDOW::PUTINVOICES()
{
    notBuilt(QStringLiteral("invoice"));
}

void CUSTOMERLISTWINDOW::PUTINVENTORY()
{
    notBuilt(QStringLiteral("inventory"));
}

void CUSTOMERLISTWINDOW::PUTSUPPLIERS()
{
    notBuilt(QStringLiteral("vendor"));
}

void CUSTOMERLISTWINDOW::UPDATEREVENUE()
{
    notBuilt(QStringLiteral("POS revenue"));
}

void CUSTOMERLISTWINDOW::GETSUPPLIERS()
{
    notBuilt(QStringLiteral("vendor"));
}

void CUSTOMERLISTWINDOW::GETINVENTORY()
{
    notBuilt(QStringLiteral("inventory"));
}

void CUSTOMERLISTWINDOW::GETCUSTOMERSBUTTON()
{
    notBuilt(QStringLiteral("customer"));
}

void CUSTOMERLISTWINDOW::HB_QBUPDATE()
{
    TVHELP(this, QStringLiteral("QuickBooks Update"));
}

void CUSTOMERLISTWINDOW::CLOSEBUTTON()
{
    close();
}

void CUSTOMERLISTWINDOW::CLOSE()
{
    CLASTXMLREQUEST.clear();
    CLASTXMLRESPONSE.clear();
}

void CUSTOMERLISTWINDOW::closeEvent(QCloseEvent *event)
{
    CLOSE();
    event->accept();
}

void QBVIEWREQUEST(QWidget *owner, const QString &text)
{
    controls::openWindow(QStringLiteral("VIEWXMLDIALOG"), owner, ViewXmlArgs{text});
}

void QBVIEWRESPONSE(QWidget *owner, const QString &text)
{
    QBVIEWREQUEST(owner, text);
}

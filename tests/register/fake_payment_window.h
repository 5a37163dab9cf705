#pragma once
// The payment window as the card paths see it, with plain fields: what the
// path wrote, where the focus went, and what the cashier does in the
// split-tender window.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

#include "register/cards/xcharge.h"

// The payment window as the card path sees it.
class FakePaymentWindow : public CardPaymentWindow
{
  public:
    QWidget *widget() override { return &widget_; }
    QString firstAmount() override { return first; }
    void setFirstAmount(const QString &text) override { first = text; }
    QString secondAmount() override { return second; }
    void setSecondAmount(const QString &text) override { second = text; }
    QString firstMethod() override { return method; }
    void setFirstMethod(const QString &text) override { method = text; }
    QString secondMethod() override { return method2; }
    void setSecondMethod(const QString &text) override { method2 = text; }
    void setCopies(const QString &text) override { copies = text; }
    void focusFirstAmount() override { focus = QStringLiteral("first amount"); }
    void focusSecondMethod() override { focus = QStringLiteral("second method"); }
    void buttonsOff() override { ++buttonsOffCount; }
    void buttonsOn() override { ++buttonsOnCount; }
    void recalculate() override { ++recalculated; }
    void complete() override { ++completed; }
    void poleDisplay(const QString &text) override { pole << text; }
    void openSplitWindow(double amount) override
    {
        splitAmounts << amount;
        if (split)
            split(amount);
    }
    QString transactionId() override { return id; }
    void setTransactionId(const QString &value) override { id = value; }
    QString approvedAmount() override { return approved; }
    void setApprovedAmount(const QString &value) override { approved = value; }
    QString invoiceNumber() override { return invoice; }
    void setInvoiceNumber(const QString &value) override { invoice = value; }
    double unpaidBalance() override { return unpaid; }
    void setUnpaidBalance(double value) override { unpaid = value; }

    QString first, second, method, method2, copies, focus, id, approved, invoice;
    double unpaid = 0;
    int buttonsOffCount = 0, buttonsOnCount = 0, recalculated = 0, completed = 0;
    QStringList pole;
    QList<double> splitAmounts;
    // What the cashier does in the split-tender window.
    std::function<void(double)> split;

  private:
    QWidget widget_;
};

#pragma once
// Makes the page of the settings window of a class name: the class's own
// page when it is built, otherwise a plain page of that name.
#include <QString>

class QWidget;
class SETUPPAGE;

SETUPPAGE *makeSetupPage(QWidget *owner, const QString &className);

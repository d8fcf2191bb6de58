/*
 * Holds the body and title of the proxy area warning and passes both to the error reporter at
 * warning severity.
 */
#include "ProxyAreaWarning.h"

#include "platform/ErrorReporter.h"

#include <QCoreApplication>

const QString &proxyAreaWarningText()
{
    // Built once and returned by reference, as the text does not depend on the language.
    static const QString text = QStringLiteral(
        "<p>Search Engines should be assigned to proxy area value first, if you update profile in proxy mode and do "
        "not assign a proxy area for your current Search Engines, the rank result will be incorrect as your "
        "expect.</p>Goto <b>Tool->Proxy Manage->Set Proxy Area</b>, then set your proxy area for Search Engines, will "
        "be alright!<br><br>Note: Pollwick is in Proxy Mode now, to disable Proxy Mode, you could click the <b>Proxy "
        "Mode</b> button which is on the toolbar once again.");
    return text;
}

QString proxyAreaWarningTitle()
{
    // Looked up on each call, so it follows the translators installed at that moment.
    return QCoreApplication::translate("MainWindow", "Proxy Area Assigned Warning");
}

void showProxyAreaWarning()
{
    ErrorReporter::report(ErrorReporter::Severity::Warning, proxyAreaWarningTitle(), proxyAreaWarningText());
}

/*
 * Puts the caller's text and the database path into one translated warning with a single OK
 * button.
 */
#include "WriteFailureBox.h"

#include "model/SqlDb.h"
#include "settings/GuiUtilities.h"

#include <QCoreApplication>

void showWriteFailure(QWidget *parent, const QString &title, const QString &what)
{
    // One arg() call fills both places, so a "%2" inside `what` is left alone.
    showMessageBox(parent, QMessageBox::Warning, title,
                   QCoreApplication::translate("MainWindow",
                                               "%1<br><br>Nothing was changed. Please make sure the database file "
                                               "<b>%2</b> can be written, then try again.")
                       .arg(what, SqlDb::instance()->getPath().toHtmlEscaped()),
                   QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
}

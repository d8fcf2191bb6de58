#include "ErrorBoxes.h"

#include "app/LoadingSplash.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace {

// The window a box belongs to: the active one, else the main window.
QWidget *ownerWindow()
{
    if (QWidget *active = QApplication::activeWindow())
        return active;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(widget) && widget->isVisible())
            return widget;
    }
    return nullptr;
}

void showNotice(const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, ownerWindow());
    box->setObjectName(QLatin1String(ErrorBoxes::noticeName));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

} // namespace

void ErrorBoxes::show(ErrorReporter::Severity severity, const QString &title, const QString &text)
{
    if (severity == ErrorReporter::Severity::Notice) {
        // Shown once the event loop runs: a notice raised while the main
        // window is being built then lies above it rather than behind it.
        QMetaObject::invokeMethod(
            qApp, [title, text] { showNotice(title, text); }, Qt::QueuedConnection);
        return;
    }

    // The start-up splash stays on top and would hide the box.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *splash = qobject_cast<LoadingSplash *>(widget))
            splash->hide();
    }
    QWidget *parent = QApplication::activeWindow();
    switch (severity) {
    case ErrorReporter::Severity::Information:
    case ErrorReporter::Severity::Notice:
        QMessageBox::information(parent, title, text);
        break;
    case ErrorReporter::Severity::Warning:
        QMessageBox::warning(parent, title, text);
        break;
    case ErrorReporter::Severity::Critical:
        QMessageBox::critical(parent, title, text);
        break;
    case ErrorReporter::Severity::Fatal:
        QMessageBox::critical(nullptr, title, text, QMessageBox::Cancel);
        break;
    }
}

void ErrorBoxes::install()
{
    ErrorReporter::setHandler(&ErrorBoxes::show);
}

#include "GuiUtilities.h"

#include "Utilities.h"

#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QUrl>

bool openUrl(QString text)
{
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

bool openLocalFile(QString path)
{
    // fromLocalFile keeps "#", "?" and "%" in names as part of the path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(toForwardSlashes(path)));
}

bool openLocalPath(QString path)
{
    return openLocalFile(path);
}

namespace {
std::function<int(QDialog *)> &dialogRunner()
{
    static std::function<int(QDialog *)> runner;
    return runner;
}
} // namespace

int execDialog(QDialog *dialog)
{
    if (!dialog)
        return QDialog::Rejected;
    if (dialogRunner())
        return dialogRunner()(dialog);
    return dialog->exec();
}

void setDialogRunner(std::function<int(QDialog *)> runner)
{
    dialogRunner() = std::move(runner);
}

namespace {
OpenFileChooser &openFileChooser()
{
    static OpenFileChooser chooser;
    return chooser;
}
} // namespace

QString chooseOpenFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (openFileChooser())
        return openFileChooser()(caption, folder, filter);
    return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

void setOpenFileChooser(OpenFileChooser chooser)
{
    openFileChooser() = std::move(chooser);
}

namespace {
std::function<QAction *(QMenu *)> &menuRunner()
{
    static std::function<QAction *(QMenu *)> runner;
    return runner;
}
} // namespace

QAction *execMenu(QMenu *menu, const QPoint &screenPos)
{
    if (!menu)
        return nullptr;
    if (menuRunner())
        return menuRunner()(menu);
    return menu->exec(screenPos);
}

void setMenuRunner(std::function<QAction *(QMenu *)> runner)
{
    menuRunner() = std::move(runner);
}

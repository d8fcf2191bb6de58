#include "GuiUtilities.h"

#include "Utilities.h"
#include "platform/Platform.h"
#include "views/ElidedLabel.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <QWindow>

#include <algorithm>

bool openUrl(QString text)
{
    const QUrl url(text, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}

QUrl strictWebLink(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QUrl();
    return url;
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
std::function<QAction *(QMenu *)> &menuRunner()
{
    static std::function<QAction *(QMenu *)> runner;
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
OpenFileChooser &saveFileChooser()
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

QString chooseSaveFile(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    if (saveFileChooser())
        return saveFileChooser()(caption, folder, filter);
    return QFileDialog::getSaveFileName(parent, caption, folder, filter);
}

void setSaveFileChooser(OpenFileChooser chooser)
{
    saveFileChooser() = std::move(chooser);
}

QMessageBox::StandardButton showMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                           const QString &text, QMessageBox::StandardButtons buttons,
                                           QMessageBox::StandardButton defaultButton, Qt::TextFormat format)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setTextFormat(format);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // Escape and the window's close button end a box as its Cancel, No or
    // Close button does; a box without one (OK beside Open) ends as OK.
    if (buttons.testFlag(QMessageBox::Ok) &&
        !(buttons & (QMessageBox::Cancel | QMessageBox::No | QMessageBox::Close | QMessageBox::Abort)))
        box.setEscapeButton(QMessageBox::Ok);
    const int result = execDialog(&box);
    // A runner may answer with a dialog result instead of a button.
    const auto button = static_cast<QMessageBox::StandardButton>(result);
    return buttons.testFlag(button) ? button : QMessageBox::NoButton;
}

namespace {

// A box wraps its text at about 500 pixels, its icon beside it: in its font,
// in bold as most boxes show names, this many average characters fit one of
// its lines.
constexpr int kBoxLineCharacters = 50;

QFont boxNameFont()
{
    QFont font = QApplication::font("QMessageBox");
    font.setBold(true);
    return font;
}

int boxLineWidth(const QFontMetrics &metrics)
{
    return kBoxLineCharacters * metrics.averageCharWidth();
}

} // namespace

QString boxName(const QString &name)
{
    const QFont font = boxNameFont();
    ElidedLabel line;
    line.setFont(font);
    line.setTextFormat(Qt::PlainText);
    line.setWordWrap(true);
    line.setNames(QStringLiteral("%1"), {name});
    return line.fittedText(boxLineWidth(QFontMetrics(font)));
}

namespace {

// The text with places to break a line, zero-width spaces, where a run of it
// before `end` with no such place is longer than a line of a box: such a run
// would widen the box to its length. Runs from `end` on are left as they are.
QString withLineBreaks(const QString &text, qsizetype end)
{
    const QFontMetrics metrics(boxNameFont());
    const int width = boxLineWidth(metrics);
    QString shown;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype start = 0;
    for (qsizetype runEnd = breaks.toNextBoundary(); runEnd > 0; runEnd = breaks.toNextBoundary()) {
        qsizetype line = start; // where the run's part on this line starts
        qsizetype fits = start; // where the longest part that fits a line ends
        for (qsizetype at = start + 1; at <= runEnd && line < end; ++at) {
            // Never within a character.
            if (at < runEnd && (text.at(at).isLowSurrogate() || text.at(at).isMark()))
                continue;
            if (fits > line && metrics.horizontalAdvance(text.mid(line, at - line)) > width) {
                const qsizetype cut = std::min(fits, end);
                shown += text.mid(line, cut - line) + QChar(0x200B);
                line = cut;
            }
            fits = at;
        }
        shown += text.mid(line, runEnd - line);
        start = runEnd;
    }
    return shown;
}

} // namespace

QString boxPath(const QString &path)
{
    // The file name's runs fit a line already.
    const qsizetype fileStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    return withLineBreaks(path.left(fileStart) + boxName(path.mid(fileStart)), fileStart);
}

QString boxFolder(const QString &text)
{
    return withLineBreaks(text, text.size());
}

namespace {

// The input's own label would widen the box to the whole of a long name and
// read an "&" in a name as the mark of a shortcut letter: a label that
// shortens names takes its place. The own label stays, hidden, with the whole
// text, as the box's labelText.
void showLabel(QInputDialog &dialog, const QString &format, const QStringList &names, Qt::TextFormat textFormat)
{
    // The box makes its layout, around its own label, when first measured.
    dialog.setLabelText(format);
    (void)dialog.minimumSizeHint();
    auto *own = dialog.findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    if (!own || !dialog.layout())
        return;
    auto *label = new ElidedLabel(&dialog);
    label->setTextFormat(textFormat);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    label->setBuddy(own->buddy());
    label->setNames(format, names);
    own->setBuddy(nullptr);
    own->setTextFormat(label->textFormat());
    own->setText(label->fullText());
    own->hide();
    delete dialog.layout()->replaceWidget(own, label);
}

// A closed list draws its current item cut at its edge: this one shortens it
// around "…" instead, as the open list does an item wider than the screen.
class ShortenedItemList final : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void initStyleOption(QStyleOptionComboBox *option) const override
    {
        QComboBox::initStyleOption(option);
        QRect field = style()->subControlRect(QStyle::CC_ComboBox, option, QStyle::SC_ComboBoxEditField, this);
        if (!option->currentIcon.isNull())
            field.setLeft(field.left() + option->iconSize.width() + 4);
        // The styles keep the text a pixel inside the field on each side.
        option->currentText =
            fontMetrics().elidedText(option->currentText, Qt::ElideMiddle, std::max(0, field.width() - 2));
    }
};

// Such a list takes the place of the box's own, which stays, hidden, on the
// same items and always at the same one: the box reads its choice from it.
void showItemList(QInputDialog &dialog)
{
    auto *own = dialog.findChild<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
    if (!own || !dialog.layout())
        return;
    auto *list = new ShortenedItemList(&dialog);
    list->setModel(own->model());
    list->setCurrentIndex(own->currentIndex());
    // Nor does a long item widen the box: the list asks room for a set
    // number of characters, whatever its items.
    list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    list->setMinimumContentsLength(20);
    QObject::connect(list, &QComboBox::currentIndexChanged, own, &QComboBox::setCurrentIndex);
    QObject::connect(own, &QComboBox::currentIndexChanged, list, &QComboBox::setCurrentIndex);
    own->setFocusProxy(list);
    own->hide();
    delete dialog.layout()->replaceWidget(own, list);
}

} // namespace

bool askText(QWidget *parent, const QString &title, const QString &label, QString *text, Qt::TextFormat labelFormat,
             const QStringList &names)
{
    QInputDialog dialog(parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    if (text)
        dialog.setTextValue(*text);
    // The format is given: a name holding markup never turns the label into
    // rich text.
    showLabel(dialog, label, names, labelFormat);
    if (execDialog(&dialog) != QDialog::Accepted)
        return false;
    if (text)
        *text = dialog.textValue();
    return true;
}

bool askItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items, QString *item,
             const QStringList &names)
{
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setComboBoxItems(items);
    dialog.setComboBoxEditable(false);
    if (!items.isEmpty())
        dialog.setTextValue(items.first());
    showLabel(dialog, label, names, Qt::AutoText);
    showItemList(dialog);
    if (execDialog(&dialog) != QDialog::Accepted || dialog.textValue().isEmpty())
        return false;
    if (item)
        *item = dialog.textValue();
    return true;
}

QColor askColor(QWidget *parent, const QColor &initial)
{
    QColorDialog dialog(initial, parent);
    if (execDialog(&dialog) != QDialog::Accepted)
        return QColor();
    // The current colour is the choice both when the dialog was accepted by
    // its button and when an answerer accepted it unseen.
    return dialog.currentColor();
}

QAction *execMenu(QMenu *menu, const QPoint &globalPos)
{
    if (!menu)
        return nullptr;
    if (!menuRunner())
        return menu->exec(globalPos);
    // As a chosen entry of a shown menu is triggered.
    QAction *chosen = menuRunner()(menu);
    if (chosen)
        chosen->trigger();
    return chosen;
}

void setMenuRunner(std::function<QAction *(QMenu *)> runner)
{
    menuRunner() = std::move(runner);
}

namespace {
FolderChooser &folderChooser()
{
    static FolderChooser chooser;
    return chooser;
}
} // namespace

QString chooseFolder(QWidget *parent, const QString &caption, const QString &folder, bool toolkitDialog)
{
    if (folderChooser())
        return folderChooser()(caption, folder);
    QFileDialog::Options options = QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks;
    if (toolkitDialog)
        options |= QFileDialog::DontUseNativeDialog;
    return QFileDialog::getExistingDirectory(parent, caption, folder, options);
}

void setFolderChooser(FolderChooser chooser)
{
    folderChooser() = std::move(chooser);
}

QString readyExportFolder(QWidget *parent, const QString &folder)
{
    QString wanted = folder.trimmed();
    QString reason;
    while (!Platform::makeUserFolder(wanted, &reason)) {
        QMessageBox box(
            QMessageBox::Warning, QCoreApplication::translate("GuiUtilities", "Invalid Export Folder"),
            QCoreApplication::translate("GuiUtilities",
                                        "Pollwick cannot create the export folder <b>%1</b>: %2.<br><br>"
                                        "Click <b>Choose Folder</b> to export to another folder.")
                .arg(boxFolder(QDir::toNativeSeparators(wanted)).toHtmlEscaped(), boxFolder(reason).toHtmlEscaped()),
            QMessageBox::Open | QMessageBox::Cancel, parent);
        box.setTextFormat(Qt::RichText);
        box.button(QMessageBox::Open)->setText(QCoreApplication::translate("GuiUtilities", "Choose Folder..."));
        box.setDefaultButton(QMessageBox::Open);
        if (execDialog(&box) != QMessageBox::Open)
            return QString();
        wanted =
            chooseFolder(parent, QCoreApplication::translate("GuiUtilities", "Choose Export Folder"), QDir::homePath())
                .trimmed();
        if (wanted.isEmpty())
            return QString();
    }
    return wanted;
}

namespace {

// The window's frame around its contents: the platform's once it knows it,
// else a title bar and borders as the style draws them for inner windows.
QMargins frameAround(const QWidget *window)
{
    if (const QWindow *handle = window->windowHandle()) {
        const QMargins margins = handle->frameMargins();
        if (!margins.isNull())
            return margins;
    }
    const QStyle *style = window->style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
    return QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window), border, border);
}

} // namespace

void placeWindowOnScreen(QWidget *window, const QPoint &pos, const QSize &size, const QRect &fallback)
{
    const QMargins frame = frameAround(window);
    const QSize frameSize = size.grownBy(frame);
    const QRect stored(pos, frameSize);
    QRegion onScreens;
    QRect area = fallback;
    qint64 mostShown = 0;
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect available = screen->availableGeometry();
        onScreens += available;
        const QRect shown = available.intersected(stored);
        const qint64 shownArea = qint64(shown.width()) * shown.height();
        if (shownArea > mostShown) {
            mostShown = shownArea;
            area = available;
        }
    }
    QRect placed = stored;
    if (!QRegion(stored).subtracted(onScreens).isEmpty()) {
        placed.setSize(frameSize.boundedTo(area.size()));
        placed.moveTo(qBound(area.left(), stored.left(), area.left() + area.width() - placed.width()),
                      qBound(area.top(), stored.top(), area.top() + area.height() - placed.height()));
    }
    window->resize(placed.size().shrunkBy(frame));
    window->move(placed.topLeft());
}

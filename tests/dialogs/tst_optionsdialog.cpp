// The options window on a real settings database: its pages and tree, the
// controls filled from the options and written back by OK with their
// conversions, the captions, pickers, links and notices, the start-with-the-
// system entry, and the main window's OK path with the credential store.

#include "app/MainWindow.h"
#include "app/ScheduleItem.h"
#include "app/ScheduleThread.h"
#include "app/Startup.h"
#include "dialogs/DialogOptions.h"
#include "platform/Platform.h"
#include "settings/GuiUtilities.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsDatabase.h"
#include "support/DialogAnswerer.h"
#include "support/FolderAnswerer.h"
#include "support/FormChild.h"
#include "support/LogCatcher.h"
#include "support/ModalBoxAnswerer.h"
#include "support/OpenFileAnswerer.h"
#include "support/RankDbFixture.h"
#include "support/SecretServiceProbe.h"
#include "support/TestClock.h"
#include "support/UrlCatcher.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDirIterator>
#include <QGroupBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTextCodec>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUuid>

#include <algorithm>
#include <memory>

namespace {

const QDateTime kNow(QDate(2015, 3, 5), QTime(15, 0));

ProgramOptions *options()
{
    return ProgramOptions::instance();
}

// A value as the settings file holds it, then loaded as at a start.
void store(const QString &name, const QVariant &value)
{
    options()->getSettingsDatabase()->setValue(QStringLiteral("configuration/") + name, value);
    options()->load();
}

// Answers the text input of a caption button while it lives: records the
// title, label and prefilled text, then enters a text or cancels.
class InputAnswerer : public QObject
{
public:
    // A null text cancels.
    explicit InputAnswerer(const QString &answer)
        : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            if (!input)
                return;
            asked.append({input->windowTitle(), input->labelText(), input->textValue()});
            if (m_answer.isNull()) {
                input->reject();
            } else {
                input->setTextValue(m_answer);
                input->accept();
            }
        });
        m_timer.start(10);
    }

    QList<QStringList> asked;

private:
    QString m_answer;
    QTimer m_timer;
};

// What a control shows, as text: a box "checked" or "unchecked", a combo box
// its current text (empty without a current item), a field its text.
QString shown(const QWidget *control)
{
    if (auto *box = qobject_cast<const QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto *group = qobject_cast<const QGroupBox *>(control))
        return group->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    if (auto *spin = qobject_cast<const QSpinBox *>(control))
        return QString::number(spin->value());
    if (auto *time = qobject_cast<const QTimeEdit *>(control))
        return time->time().toString(Qt::ISODate);
    if (auto *field = qobject_cast<const QLineEdit *>(control))
        return field->text();
    return QString();
}

// Every control that holds a setting, by object name, as shown.
QMap<QString, QString> controls(const DialogOptions &dialog)
{
    QMap<QString, QString> state;
    for (QWidget *widget : dialog.findChildren<QWidget *>()) {
        const bool holdsValue = qobject_cast<QCheckBox *>(widget) || qobject_cast<QComboBox *>(widget) ||
                                qobject_cast<QSpinBox *>(widget) || qobject_cast<QTimeEdit *>(widget) ||
                                (qobject_cast<QGroupBox *>(widget) && qobject_cast<QGroupBox *>(widget)->isCheckable());
        const bool field =
            qobject_cast<QLineEdit *>(widget) && widget->objectName().startsWith(QLatin1String("lineEdit"));
        if (holdsValue || field)
            state.insert(widget->objectName(), shown(widget));
    }
    return state;
}

// Every setting by name, as text.
QMap<QString, QString> settings()
{
    QMap<QString, QString> values;
    for (const ProgramOptions::SettingInfo &info : ProgramOptions::settings())
        values.insert(QLatin1String(info.name), options()->value(QLatin1String(info.name)).toString());
    return values;
}

// The names whose values differ.
QStringList changed(const QMap<QString, QString> &before, const QMap<QString, QString> &after)
{
    QStringList names;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (after.value(it.key()) != it.value())
            names.append(it.key());
    }
    return names;
}

// Changes what every control shows to another value it can hold.
void changeEveryControl(const DialogOptions &dialog)
{
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>())
        box->toggle();
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (group->isCheckable())
            group->setChecked(!group->isChecked());
    }
    for (QSpinBox *spin : dialog.findChildren<QSpinBox *>())
        spin->setValue(spin->value() == spin->minimum() + 1 ? spin->minimum() + 2 : spin->minimum() + 1);
    for (QComboBox *combo : dialog.findChildren<QComboBox *>())
        combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
    for (QLineEdit *field : dialog.findChildren<QLineEdit *>()) {
        if (field->objectName().startsWith(QLatin1String("lineEdit")))
            field->setText(field->text() + QStringLiteral("-changed"));
    }
    QTimeEdit *time = formChild<QTimeEdit>(dialog, QStringLiteral("timeEditScheduleTime"));
    time->setTime(time->time().addSecs(3600));
}

// The arguments of a desktop entry's Exec value as the desktop reads them:
// the value's escapes first, then the quoting of its arguments.
QStringList execArguments(const QString &value)
{
    QString text;
    for (int i = 0; i < value.size(); ++i) {
        if (value[i] == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[++i];
            text += next == QLatin1Char('s')   ? QChar(QLatin1Char(' '))
                    : next == QLatin1Char('n') ? QChar(QLatin1Char('\n'))
                    : next == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                    : next == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                                               : next;
        } else {
            text += value[i];
        }
    }
    QStringList arguments;
    QString current;
    bool quoted = false;
    bool inArgument = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('\\') && i + 1 < text.size() && QStringLiteral("\"`$\\").contains(text[i + 1]))
                current += text[++i];
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                current += c;
        } else if (c == QLatin1Char('"')) {
            quoted = inArgument = true;
        } else if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('%') && i + 1 < text.size() && text[i + 1] == QLatin1Char('%')) {
            current += text[++i];
            inArgument = true;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

QString execValue(const QString &entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Exec=")))
            return line.mid(5);
    }
    return QString();
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestOptionsDialog : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // Pages and tree
    void pageIndexChoosesThePage_data();
    void pageIndexChoosesThePage();
    void clickingAnItemMovesTheBold();
    void okKeepsThePageShownCancelRejects();

    // Controls as the form gives them
    void spinBoxesStayInTheirRange_data();
    void spinBoxesStayInTheirRange();
    void checkableGroupsSwitchTheirControls_data();
    void checkableGroupsSwitchTheirControls();
    void exportFolderIsOnlyChosen();
    void apiKeysAreMasked();
    void everyPictureIsThere();
    void captionsAreSpeltRight();
    void focusFollowsTheForm();

    // Construction and slots
    void captionButtonsChangeTheirSettingAtOnce_data();
    void captionButtonsChangeTheirSettingAtOnce();
    void captionInput_data();
    void captionInput();
    void captionShowsAsTyped();
    void sortNotices_data();
    void sortNotices();
    void dateExample_data();
    void dateExample();
    void exportFolderPicker_data();
    void exportFolderPicker();
    void logoPicker_data();
    void logoPicker();
    void signUpLinks_data();
    void signUpLinks();
    void encodingList();

    // Loading and saving
    void conversions_data();
    void conversions();
    void scheduleTime_data();
    void scheduleTime();
    void okWithoutChangesKeepsEverySetting();
    void everyControlRoundTrips();
    void cancelAfterChangingEveryControlChangesNothing_data();
    void cancelAfterChangingEveryControlChangesNothing();
    void startWithTheSystem();
    void startWithTheSystemSaysWhenItWouldNotStart_data();
    void startWithTheSystemSaysWhenItWouldNotStart();

    // The main window's OK path
    void okFromTheMainWindowIsSavedAndUsed();
    void apiKeyTypedReachesOnlyTheCredentialStore();

    void renderEveryPage();

private:
    std::unique_ptr<RankDbFixture> m_db;
    std::unique_ptr<TestClock> m_clock;
    UrlCatcher m_catcher;
};

void TestOptionsDialog::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("connectSlotsByName")));
    m_db = std::make_unique<RankDbFixture>();
    m_clock = std::make_unique<TestClock>(kNow);
    options()->load();
    options()->setCheckForUpdatesOnStartup(false);
    options()->save();
    m_catcher.opened.clear();
}

void TestOptionsDialog::cleanup()
{
    m_clock.reset();
    m_db.reset();
}

void TestOptionsDialog::pageIndexChoosesThePage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("bold");

    QTest::newRow("General") << 0 << 0 << 0;
    QTest::newRow("Report") << 4 << 4 << 4;
    QTest::newRow("Advanced") << 6 << 6 << 6;
    QTest::newRow("the form's page") << -1 << 3 << -1;
}

void TestOptionsDialog::pageIndexChoosesThePage()
{
    QFETCH(int, index);
    QFETCH(int, page);
    QFETCH(int, bold);

    DialogOptions dialog(options(), index);
    const auto *tree = formChild<QTreeWidget>(dialog, QStringLiteral("treeWidget"));
    QCOMPARE(tree->topLevelItemCount(), 7);
    QStringList texts;
    for (int i = 0; i < 7; ++i) {
        const QTreeWidgetItem *item = tree->topLevelItem(i);
        texts.append(item->text(0));
        QVERIFY2(!item->icon(0).pixmap(48).isNull(), qPrintable(item->text(0)));
        QCOMPARE(item->font(0).bold(), i == bold);
    }
    QCOMPARE(texts, (QStringList{"General", "Automatic", "Schedule", "API Key", "Report", "Updates", "Advanced"}));
    QVERIFY(tree->isHeaderHidden());
    QCOMPARE(formChild<QStackedWidget>(dialog, QStringLiteral("stackedWidget"))->currentIndex(), page);
    QCOMPARE(dialog.getCurrentPageIndex(), page);
    QCOMPARE(tree->currentItem(), bold < 0 ? nullptr : tree->topLevelItem(bold));
    if (index < 0)
        QVERIFY(tree->topLevelItem(0)->isSelected());
}

void TestOptionsDialog::clickingAnItemMovesTheBold()
{
    DialogOptions dialog(options(), 4);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tree = formChild<QTreeWidget>(dialog, QStringLiteral("treeWidget"));
    QTreeWidgetItem *advanced = tree->topLevelItem(6);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(advanced).center());

    QCOMPARE(formChild<QStackedWidget>(dialog, QStringLiteral("stackedWidget"))->currentWidget()->objectName(),
             QStringLiteral("pageAdvanced"));
    for (int i = 0; i < 7; ++i)
        QCOMPARE(tree->topLevelItem(i)->font(0).bold(), i == 6);
}

void TestOptionsDialog::okKeepsThePageShownCancelRejects()
{
    {
        DialogOptions dialog(options(), 0);
        auto *tree = formChild<QTreeWidget>(dialog, QStringLiteral("treeWidget"));
        tree->setCurrentItem(tree->topLevelItem(5));
        formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.getCurrentPageIndex(), 5);
    }
    DialogOptions dialog(options(), 2);
    auto *tree = formChild<QTreeWidget>(dialog, QStringLiteral("treeWidget"));
    tree->setCurrentItem(tree->topLevelItem(5));
    dialog.setResult(-1);
    formChild<QPushButton>(dialog, QStringLiteral("pushButtonCancel"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Nobody reads the page after Cancel; it is the page opened on.
    QCOMPARE(dialog.getCurrentPageIndex(), 2);
}

void TestOptionsDialog::spinBoxesStayInTheirRange_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");

    QTest::newRow("check delay") << "spinBoxCheckKeywordDelay"
                                 << "checkKeywordDelay" << 3 << 99;
    QTest::newRow("keywords per cycle") << "spinBoxNumberKeywordsCycle"
                                        << "numberOfKeywordsInCycle" << 5 << 999;
    QTest::newRow("minutes between cycles") << "spinBoxNumberMinuteCycle"
                                            << "minutesOfPerCycle" << 1 << 99;
    QTest::newRow("popup time") << "spinBoxPopupMessageSecs"
                                << "popupMessageDisplayTime" << 1 << 3600;
}

void TestOptionsDialog::spinBoxesStayInTheirRange()
{
    QFETCH(QString, control);
    QFETCH(QString, setting);
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    // A stored value outside the range is shown, and saved, as its bound.
    for (const auto &[stored, bound] : {std::pair{minimum - 1, minimum}, std::pair{maximum + 1, maximum}}) {
        store(setting, stored);
        DialogOptions dialog(options(), 0);
        QCOMPARE(formChild<QSpinBox>(dialog, control)->value(), bound);
        formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
        QCOMPARE(options()->value(setting).toInt(), bound);
    }

    // Typing cannot leave the range either.
    DialogOptions dialog(options(), 0);
    auto *spin = formChild<QSpinBox>(dialog, control);
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(maximum) + QLatin1Char('9'));
    QVERIFY(spin->value() >= minimum && spin->value() <= maximum);
}

void TestOptionsDialog::checkableGroupsSwitchTheirControls_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("controls");

    QTest::newRow("advanced delay") << "groupBoxAdvancedDelay"
                                    << QStringList{"labelNumberKeywordsCycle", "spinBoxNumberKeywordsCycle",
                                                   "labelNumberMinutesCycle", "spinBoxNumberMinuteCycle"};
    QTest::newRow("schedule") << "groupBoxScheduleEnabled"
                              << QStringList{"comboBoxScheduleDay", "timeEditScheduleTime"};
    QTest::newRow("Google API") << "groupBoxUseGoogleApi"
                                << QStringList{"lineEditGoogleApiKey", "commandLinkButtonCreateGoogleApiKey"};
    QTest::newRow("Yahoo API") << "groupBoxUseYahooApi"
                               << QStringList{"lineEditYahooApiKey", "commandLinkButtonCreateYahooAccount"};
    QTest::newRow("Bing API") << "groupBoxUseBingApi"
                              << QStringList{"lineEditBingApiKey", "commandLinkButtonGetBingApiKey"};
    QTest::newRow("updates") << "groupBoxCheckUpdatesStartup" << QStringList{"comboBoxCheckUpdatesDuration"};
}

void TestOptionsDialog::checkableGroupsSwitchTheirControls()
{
    QFETCH(QString, group);
    QFETCH(QStringList, controls);

    DialogOptions dialog(options(), 0);
    auto *box = formChild<QGroupBox>(dialog, group);
    for (bool on : {true, false, true}) {
        box->setChecked(on);
        for (const QString &name : std::as_const(controls))
            QVERIFY2(formChild<QWidget>(dialog, name)->isEnabled() == on, qPrintable(name));
    }
}

void TestOptionsDialog::exportFolderIsOnlyChosen()
{
    options()->setAutoExportLocation(QStringLiteral("/srv/exports"));
    DialogOptions dialog(options(), 1);
    auto *field = formChild<QLineEdit>(dialog, QStringLiteral("lineEditExportFileLocation"));
    QCOMPARE(field->text(), QStringLiteral("/srv/exports"));
    QTest::keyClicks(field, QStringLiteral("typed"));
    QCOMPARE(field->text(), QStringLiteral("/srv/exports"));
}

void TestOptionsDialog::apiKeysAreMasked()
{
    options()->setGoogleApiKey(QStringLiteral("g-key"));
    options()->setYahooApiKey(QStringLiteral("y-key"));
    options()->setBingApiKey(QStringLiteral("b-key"));
    DialogOptions dialog(options(), 3);
    for (const auto &[name, key] :
         {std::pair{"lineEditGoogleApiKey", "g-key"}, std::pair{"lineEditYahooApiKey", "y-key"},
          std::pair{"lineEditBingApiKey", "b-key"}}) {
        auto *field = formChild<QLineEdit>(dialog, QLatin1String(name));
        QCOMPARE(field->echoMode(), QLineEdit::PasswordEchoOnEdit);
        QCOMPARE(field->text(), QLatin1String(key));
        QVERIFY(!field->displayText().contains(QLatin1String(key)));
    }
}

void TestOptionsDialog::everyPictureIsThere()
{
    DialogOptions dialog(options(), 0);
    QVERIFY(!dialog.windowIcon().isNull());
    QVERIFY(!formChild<QToolButton>(dialog, QStringLiteral("toolButtonExportLocation"))->icon().isNull());
    auto *formats = formChild<QComboBox>(dialog, QStringLiteral("comboBoxExportFormat"));
    for (int i = 0; i < formats->count(); ++i)
        QVERIFY2(!formats->itemIcon(i).pixmap(16).isNull(), qPrintable(formats->itemText(i)));
    for (const char *link : {"commandLinkButtonCreateGoogleApiKey", "commandLinkButtonCreateYahooAccount",
                             "commandLinkButtonGetBingApiKey"})
        QVERIFY2(!formChild<QCommandLinkButton>(dialog, QLatin1String(link))->icon().pixmap(16).isNull(), link);
}

void TestOptionsDialog::captionsAreSpeltRight()
{
    DialogOptions dialog(options(), 0);
    QCOMPARE(formChild<QCheckBox>(dialog, QStringLiteral("checkBoxIsInsertLogo"))->text(),
             QStringLiteral("Insert company logo in report (Please choose your logo in company profile information "
                            "settings first)"));
    QCOMPARE(formChild<QCheckBox>(dialog, QStringLiteral("checkBoxGroupEngineMode"))->text(),
             QStringLiteral("Enable different Search Engine settings for groups in keywords update. (Requires "
                            "relaunch)"));
}

void TestOptionsDialog::focusFollowsTheForm()
{
    const QStringList chained = {"treeWidget",
                                 "checkBoxRunAppOnStartup",
                                 "checkBoxAutoUpdateAllProfiles",
                                 "checkBoxAutoPopupMessage",
                                 "spinBoxPopupMessageSecs",
                                 "checkBoxAutoMinimizeToTray",
                                 "spinBoxCheckKeywordDelay",
                                 "comboBoxApplyDelayOnEngine",
                                 "comboBoxResultDepth",
                                 "comboBoxDefaultDateRange",
                                 "comboBoxProfileListSort",
                                 "groupBoxScheduleEnabled",
                                 "comboBoxScheduleDay",
                                 "timeEditScheduleTime",
                                 "groupBoxUseGoogleApi",
                                 "lineEditGoogleApiKey",
                                 "commandLinkButtonCreateGoogleApiKey",
                                 "groupBoxUseYahooApi",
                                 "lineEditYahooApiKey",
                                 "commandLinkButtonCreateYahooAccount",
                                 "groupBoxUseBingApi",
                                 "lineEditBingApiKey",
                                 "commandLinkButtonGetBingApiKey",
                                 "groupBoxCheckUpdatesStartup",
                                 "comboBoxCheckUpdatesDuration",
                                 "pushButtonOk",
                                 "pushButtonCancel"};
    DialogOptions dialog(options(), 0);
    // The chain from the tree, the listed controls in their order.
    QStringList order;
    QWidget *start = formChild<QWidget>(dialog, QStringLiteral("treeWidget"));
    QWidget *widget = start;
    do {
        if (chained.contains(widget->objectName()))
            order.append(widget->objectName());
        widget = widget->nextInFocusChain();
    } while (widget != start);
    QCOMPARE(order, chained);
}

void TestOptionsDialog::captionButtonsChangeTheirSettingAtOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setting");

    QTest::newRow("address") << "pushButtonAddress"
                             << "addressText";
    QTest::newRow("telephone") << "pushButtonTel"
                               << "telText";
    QTest::newRow("e-mail") << "pushButtonEmail"
                            << "emailText";
    QTest::newRow("report title") << "pushButtonBasicKPRF"
                                  << "kprfText";
    QTest::newRow("overview") << "pushButtonBasicKPO"
                              << "kpoText";
    QTest::newRow("search engine") << "pushButtonBasicSE"
                                   << "seText";
    QTest::newRow("top 10") << "pushButtonBasicIT10"
                            << "inTop10Text";
    QTest::newRow("top 30") << "pushButtonBasicIT30"
                            << "inTop30Text";
    QTest::newRow("top 100") << "pushButtonBasicIT100"
                             << "inTop100Text";
    QTest::newRow("not in 100") << "pushButtonBasicNI100"
                                << "notInTop100Text";
    QTest::newRow("keyword") << "pushButtonBasicK"
                             << "keywordText";
}

void TestOptionsDialog::captionButtonsChangeTheirSettingAtOnce()
{
    QFETCH(QString, button);
    QFETCH(QString, setting);

    store(setting, QStringLiteral("Stored %1").arg(setting));
    DialogOptions dialog(options(), 4);
    auto *push = formChild<QPushButton>(dialog, button);
    QCOMPARE(push->text(), QStringLiteral("Stored %1").arg(setting));

    InputAnswerer input(QStringLiteral("  New caption  "));
    push->click();
    QCOMPARE(input.asked, (QList<QStringList>{{"Enter a New Value", "Please enter a new value: ",
                                               QStringLiteral("Stored %1").arg(setting)}}));
    QCOMPARE(push->text(), QStringLiteral("New caption"));
    QCOMPARE(options()->value(setting).toString(), QStringLiteral("New caption"));
}

void TestOptionsDialog::captionInput_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("caption");

    QTest::newRow("blanks trimmed") << " \tRang  "
                                    << "Rang";
    QTest::newRow("empty accepted") << ""
                                    << "";
    QTest::newRow("cancelled") << QString() << "Keyword";
}

void TestOptionsDialog::captionInput()
{
    QFETCH(QString, answer);
    QFETCH(QString, caption);

    DialogOptions dialog(options(), 4);
    auto *push = formChild<QPushButton>(dialog, QStringLiteral("pushButtonBasicK"));
    {
        InputAnswerer input(answer);
        push->click();
        QCOMPARE(input.asked.size(), 1);
    }
    QCOMPARE(push->text(), caption);
    // Cancel of the options window does not take it back.
    formChild<QPushButton>(dialog, QStringLiteral("pushButtonCancel"))->click();
    QCOMPARE(options()->getKeywordText(), caption);
}

void TestOptionsDialog::captionShowsAsTyped()
{
    // A button reads "&" as the mark of a shortcut letter.
    const QString address = QStringLiteral("Smith & Sons, 1 High St");
    store(QStringLiteral("addressText"), address);
    DialogOptions dialog(options(), 4);
    auto *push = formChild<QPushButton>(dialog, QStringLiteral("pushButtonAddress"));
    QCOMPARE(QAccessible::queryAccessibleInterface(push)->text(QAccessible::Name), address);
    // Offered for a change as typed, and a new one shown as typed.
    InputAnswerer input(QStringLiteral("Smith && Sons & Co"));
    push->click();
    QCOMPARE(input.asked.value(0).value(2), address);
    QCOMPARE(QAccessible::queryAccessibleInterface(push)->text(QAccessible::Name),
             QStringLiteral("Smith && Sons & Co"));
    QCOMPARE(options()->getAddressText(), QStringLiteral("Smith && Sons & Co"));
}

void TestOptionsDialog::sortNotices_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QList<int>>("chosen");
    QTest::addColumn<QStringList>("titles");

    QTest::newRow("built on Customized") << 2 << QList<int>{} << QStringList{};
    QTest::newRow("Customized chosen") << 0 << QList<int>{2} << QStringList{"Sort by Customized"};
    QTest::newRow("between the other two") << 0 << QList<int>{1} << QStringList{"Sort Settings Changed"};
    QTest::newRow("away from Customized")
        << 2 << QList<int>{0, 2} << QStringList{"Sort Settings Changed", "Sort by Customized"};
}

void TestOptionsDialog::sortNotices()
{
    QFETCH(int, stored);
    QFETCH(QList<int>, chosen);
    QFETCH(QStringList, titles);

    store(QStringLiteral("sortProfileListBy"), stored);
    ModalBoxAnswerer boxes;
    DialogOptions dialog(options(), 0);
    auto *combo = formChild<QComboBox>(dialog, QStringLiteral("comboBoxProfileListSort"));
    QCOMPARE(combo->currentIndex(), stored);
    for (int index : std::as_const(chosen))
        combo->setCurrentIndex(index);

    QStringList shownTitles;
    for (const ModalBoxAnswerer::Box &box : boxes.boxes())
        shownTitles.append(box.title);
    QCOMPARE(shownTitles, titles);
    if (titles.contains(QStringLiteral("Sort by Customized"))) {
        QCOMPARE(boxes.boxes().constLast().text,
                 QStringLiteral("You could customize the profiles and keywords order by clicking menu <b>Tools -> "
                                "Manage Profiles and Keywords Order</b> on main window."));
    }
}

void TestOptionsDialog::dateExample_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("example");

    QTest::newRow("ISO") << 0 << "Example: 2015-03-05";
    QTest::newRow("United States") << 1 << "Example: 03-05-2015";
    QTest::newRow("European") << 2 << "Example: 05-03-2015";
    QTest::newRow("no such format") << 7 << "Example: 2015-03-05";
}

void TestOptionsDialog::dateExample()
{
    QFETCH(int, stored);
    QFETCH(QString, example);

    store(QStringLiteral("reportdateformat"), stored);
    DialogOptions dialog(options(), 4);
    auto *label = formChild<QLabel>(dialog, QStringLiteral("labelDateFormatExample"));
    QCOMPARE(label->text(), example);
    QCOMPARE(formChild<QLabel>(dialog, QStringLiteral("labelSimpleNameExample"))->text(),
             QStringLiteral("<b>(Example: example_com_report0305)</b>"));

    // The example follows the choice; the date is "today" of the clock.
    m_clock->setNow(QDateTime(QDate(2016, 12, 31), QTime(9, 0)));
    auto *combo = formChild<QComboBox>(dialog, QStringLiteral("comboBoxDateFormat"));
    combo->setCurrentIndex(stored == 1 ? 2 : 1);
    QCOMPARE(label->text(),
             stored == 1 ? QStringLiteral("Example: 31-12-2016") : QStringLiteral("Example: 12-31-2016"));
}

void TestOptionsDialog::exportFolderPicker_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("field");

    QTest::newRow("chosen") << "/home/me/My Reports"
                            << "/home/me/My Reports";
    QTest::newRow("cancelled") << ""
                               << "/srv/exports";
}

void TestOptionsDialog::exportFolderPicker()
{
    QFETCH(QString, answer);
    QFETCH(QString, field);

    options()->setAutoExportLocation(QStringLiteral("/srv/exports"));
    DialogOptions dialog(options(), 1);
    FolderAnswerer chooser(answer);
    formChild<QToolButton>(dialog, QStringLiteral("toolButtonExportLocation"))->click();
    QCOMPARE(chooser.asked(), (QList<QStringList>{{"Select Export Directory", QDir::currentPath()}}));
    QCOMPARE(formChild<QLineEdit>(dialog, QStringLiteral("lineEditExportFileLocation"))->text(), field);
    formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(options()->getAutoExportLocation(), field);
}

void TestOptionsDialog::logoPicker_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("field");

    QTest::newRow("starts at the stored logo") << "/srv/art/logo.png"
                                               << "/srv/art/new.png"
                                               << "/srv/art"
                                               << "/srv/art/new.png";
    QTest::newRow("built-in logo has no folder") << ":pollwick.png"
                                                 << "/srv/art/new.png" << QDir::currentPath() << "/srv/art/new.png";
    QTest::newRow("no logo") << ""
                             << "/srv/art/new.png" << QDir::currentPath() << "/srv/art/new.png";
    QTest::newRow("cancelled") << "/srv/art/logo.png"
                               << ""
                               << "/srv/art"
                               << "/srv/art/logo.png";
}

void TestOptionsDialog::logoPicker()
{
    QFETCH(QString, stored);
    QFETCH(QString, answer);
    QFETCH(QString, folder);
    QFETCH(QString, field);

    options()->setCompanyLogo(stored);
    DialogOptions dialog(options(), 4);
    // The stored setting decides where to start, not what the field holds.
    formChild<QLineEdit>(dialog, QStringLiteral("lineEditLogo"))->setText(stored);
    OpenFileAnswerer chooser(answer);
    formChild<QToolButton>(dialog, QStringLiteral("toolButtonChooseCompanyLogo"))->click();
    QCOMPARE(chooser.asked(), (QList<QStringList>{{"Choose Logo", folder, "Images (*.png *.jpeg *.jpg)"}}));
    QCOMPARE(formChild<QLineEdit>(dialog, QStringLiteral("lineEditLogo"))->text(), field);
}

void TestOptionsDialog::signUpLinks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("opened");

    QTest::newRow("Google") << "commandLinkButtonCreateGoogleApiKey"
                            << "googleApiSignupUrl"
                            << "https://pollwick.example.org/signup/google-api" << true;
    QTest::newRow("Yahoo") << "commandLinkButtonCreateYahooAccount"
                           << "yahooApiSignupUrl"
                           << "https://pollwick.example.org/signup/yahoo-api" << true;
    QTest::newRow("Bing") << "commandLinkButtonGetBingApiKey"
                          << "bingApiSignupUrl"
                          << "https://pollwick.example.org/signup/bing-api" << true;
    QTest::newRow("not a web page") << "commandLinkButtonGetBingApiKey"
                                    << "bingApiSignupUrl"
                                    << "file:///etc/passwd" << false;
}

void TestOptionsDialog::signUpLinks()
{
    QFETCH(QString, button);
    QFETCH(QString, setting);
    QFETCH(QString, address);
    QFETCH(bool, opened);

    if (!opened)
        store(setting, address);
    DialogOptions dialog(options(), 3);
    // The groups start as stored; a link works while its group is on.
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (group->isCheckable())
            group->setChecked(true);
    }
    formChild<QCommandLinkButton>(dialog, button)->click();
    QCOMPARE(m_catcher.opened, opened ? QList<QUrl>{QUrl(address)} : QList<QUrl>{});
}

void TestOptionsDialog::encodingList()
{
    QList<int> mibs = QTextCodec::availableMibs();
    std::sort(mibs.begin(), mibs.end());
    std::stable_partition(mibs.begin(), mibs.end(), [](int mib) { return mib >= 0; });
    QStringList expected;
    for (int mib : std::as_const(mibs)) {
        QTextCodec *codec = QTextCodec::codecForMib(mib);
        QString text = QString::fromLatin1(codec->name());
        for (const QByteArray &alias : codec->aliases())
            text += QStringLiteral(" / ") + QString::fromLatin1(alias);
        expected.append(text);
    }

    const auto itemsOf = [](const QComboBox *combo) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    };
    {
        // The default names no codec: the locale's is chosen, and OK stores its name.
        DialogOptions dialog(options(), 4);
        auto *combo = formChild<QComboBox>(dialog, QStringLiteral("comboBoxReportEncodingList"));
        QVERIFY(formChild<QGroupBox>(dialog, QStringLiteral("groupBoxReportEncoding"))->isHidden());
        QCOMPARE(itemsOf(combo), expected);
        QVERIFY(combo->currentText().startsWith(QString::fromLatin1(QTextCodec::codecForLocale()->name())));
        formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
        QCOMPARE(options()->getReportEncoding(), QString::fromLatin1(QTextCodec::codecForLocale()->name()));
    }
    // A stored name or alias finds its codec, saved by its own name.
    store(QStringLiteral("reportEncoding"), QStringLiteral("latin1"));
    DialogOptions dialog(options(), 4);
    QVERIFY(formChild<QComboBox>(dialog, QStringLiteral("comboBoxReportEncodingList"))
                ->currentText()
                .startsWith(QLatin1String("ISO-8859-1")));
    formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(options()->getReportEncoding(), QStringLiteral("ISO-8859-1"));
}

void TestOptionsDialog::conversions_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<QVariant>("saved");

    const auto row = [](const char *name, const char *setting, const QVariant &stored, const char *control,
                        const char *shownText, const QVariant &saved) {
        QTest::newRow(name) << QString::fromLatin1(setting) << stored << QString::fromLatin1(control)
                            << QString::fromLatin1(shownText) << saved;
    };
    // Updates are loaded as the remainder of 7 and saved as 0 or 8.
    row("updates 0", "checkForUpdatesEvery", 0, "comboBoxCheckUpdatesDuration", "Daily", 0);
    row("updates 1", "checkForUpdatesEvery", 1, "comboBoxCheckUpdatesDuration", "Weekly", 8);
    row("updates 7", "checkForUpdatesEvery", 7, "comboBoxCheckUpdatesDuration", "Daily", 0);
    row("updates 8", "checkForUpdatesEvery", 8, "comboBoxCheckUpdatesDuration", "Weekly", 8);
    row("updates 14", "checkForUpdatesEvery", 14, "comboBoxCheckUpdatesDuration", "Daily", 0);
    row("updates 3", "checkForUpdatesEvery", 3, "comboBoxCheckUpdatesDuration", "", 8);
    row("updates -1", "checkForUpdatesEvery", -1, "comboBoxCheckUpdatesDuration", "", 8);
    // Keywords sorted by creation time only for 0.
    row("keyword order 0", "sortKeywordsBy", 0, "checkBoxSortKeywordsByCreatedTime", "checked", 0);
    row("keyword order 1", "sortKeywordsBy", 1, "checkBoxSortKeywordsByCreatedTime", "unchecked", 99);
    row("keyword order 99", "sortKeywordsBy", 99, "checkBoxSortKeywordsByCreatedTime", "unchecked", 99);
    // The depth by the item's text.
    row("depth 100", "resultDepth", 100, "comboBoxResultDepth", "100", 100);
    row("depth 30", "resultDepth", 30, "comboBoxResultDepth", "30", 30);
    row("depth 60 kept", "resultDepth", 60, "comboBoxResultDepth", "", 60);
    // Schedule days as the item's position + 1.
    row("every day", "checkForScheduleEvery", 1, "comboBoxScheduleDay", "Day", 1);
    row("every week", "checkForScheduleEvery", 7, "comboBoxScheduleDay", "Week", 7);
    row("every 0 days kept", "checkForScheduleEvery", 0, "comboBoxScheduleDay", "", 0);
    row("every 9 days kept", "checkForScheduleEvery", 9, "comboBoxScheduleDay", "", 9);
    // The export format by the item's text, exactly.
    row("export PDF", "autoExportFormat", "PDF", "comboBoxExportFormat", "PDF", "PDF");
    row("export pdf kept", "autoExportFormat", "pdf", "comboBoxExportFormat", "", "pdf");
    // Positions.
    row("date range 1y", "defaultDateRange", 4, "comboBoxDefaultDateRange", "1y", 4);
    row("date range 9 kept", "defaultDateRange", 9, "comboBoxDefaultDateRange", "", 9);
    row("delay on all", "applayDelayIndex", 1, "comboBoxApplyDelayOnEngine", "Apply delay on all search engines", 1);
    row("delay -1 kept", "applayDelayIndex", -1, "comboBoxApplyDelayOnEngine", "", -1);
    row("profile order 5 kept", "sortProfileListBy", 5, "comboBoxProfileListSort", "", 5);
    row("date format 3 kept", "reportdateformat", 3, "comboBoxDateFormat", "", 3);
    row("date format European", "reportdateformat", 2, "comboBoxDateFormat", "The European format", 2);
}

void TestOptionsDialog::conversions()
{
    QFETCH(QString, setting);
    QFETCH(QVariant, stored);
    QFETCH(QString, control);
    QFETCH(QString, shownText);
    QFETCH(QVariant, saved);

    store(setting, stored);
    DialogOptions dialog(options(), 0);
    QCOMPARE(shown(formChild<QWidget>(dialog, control)), shownText);
    formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(options()->value(setting).toString(), saved.toString());
}

void TestOptionsDialog::scheduleTime_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("period");
    QTest::addColumn<QTime>("edited");
    QTest::addColumn<QString>("saved");

    // OK on 12 April 2015 at 15:00.
    QTest::newRow("new time of day, same day") << "2015-04-20T08:00:00" << 6 << QTime(9, 30) << "2015-04-20T09:30:00";
    QTest::newRow("none stored") << "" << 1 << QTime(12, 0) << "2015-04-14T12:00:00";
    QTest::newRow("unreadable") << "next Monday" << 6 << QTime(7, 15) << "2015-04-19T07:15:00";
    QTest::newRow("same time kept") << "2015-04-20T08:00:00" << 2 << QTime(8, 0) << "2015-04-20T08:00:00";
    QTest::newRow("past date kept") << "2015-01-01T08:00:00" << 0 << QTime(8, 0) << "2015-01-01T08:00:00";
}

void TestOptionsDialog::scheduleTime()
{
    QFETCH(QString, stored);
    QFETCH(int, period);
    QFETCH(QTime, edited);
    QFETCH(QString, saved);

    m_clock->setNow(QDateTime(QDate(2015, 4, 12), QTime(15, 0)));
    store(QStringLiteral("lastScheduleTime"), stored);
    DialogOptions dialog(options(), 2);
    auto *time = formChild<QTimeEdit>(dialog, QStringLiteral("timeEditScheduleTime"));
    const QDateTime storedTime = QDateTime::fromString(stored, Qt::ISODate);
    QCOMPARE(time->time(), storedTime.isValid() ? storedTime.time() : QTime(12, 0));
    formChild<QComboBox>(dialog, QStringLiteral("comboBoxScheduleDay"))->setCurrentIndex(period);
    time->setTime(edited);
    formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(options()->getLastScheduleTime(), saved);
}

void TestOptionsDialog::okWithoutChangesKeepsEverySetting()
{
    // Values that every control can show, none of them a default.
    ModalBoxAnswerer boxes;
    DialogOptions first(options(), 0);
    changeEveryControl(first);
    formChild<QPushButton>(first, QStringLiteral("pushButtonOk"))->click();
    const QMap<QString, QString> before = settings();

    DialogOptions dialog(options(), 0);
    formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
    QCOMPARE(changed(before, settings()), QStringList{});

    // The defaults: only the listed conversions.
    m_db.reset();
    m_db = std::make_unique<RankDbFixture>();
    m_clock->setNow(QDateTime(QDate(2015, 4, 12), QTime(15, 0)));
    options()->load();
    const QMap<QString, QString> defaults = settings();
    DialogOptions fresh(options(), 0);
    formChild<QPushButton>(fresh, QStringLiteral("pushButtonOk"))->click();
    const QMap<QString, QString> after = settings();
    QCOMPARE(changed(defaults, after), (QStringList{"checkForUpdatesEvery", "lastScheduleTime", "reportEncoding"}));
    QCOMPARE(after.value(QStringLiteral("checkForUpdatesEvery")), QStringLiteral("8"));
    QCOMPARE(after.value(QStringLiteral("lastScheduleTime")), QStringLiteral("2015-04-13T12:00:00"));
    QCOMPARE(after.value(QStringLiteral("reportEncoding")), QString::fromLatin1(QTextCodec::codecForLocale()->name()));
}

void TestOptionsDialog::everyControlRoundTrips()
{
    ModalBoxAnswerer boxes;
    const QMap<QString, QString> before = settings();
    QMap<QString, QString> chosen;
    {
        DialogOptions dialog(options(), 0);
        const QMap<QString, QString> loaded = controls(dialog);
        changeEveryControl(dialog);
        chosen = controls(dialog);
        // Each control now shows something else.
        QCOMPARE(changed(loaded, chosen).size(), loaded.size());
        formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
    }
    // Every control reached a setting, and a new window shows what was chosen.
    DialogOptions reopened(options(), 0);
    QCOMPARE(controls(reopened), chosen);
    const QStringList settingsChanged = changed(before, settings());
    for (const char *name : {"runOnWindowsStartup",
                             "autoUpdateOnStartup",
                             "showPopupAfterProfilesAutoUpdated",
                             "popupMessageDisplayTime",
                             "minimizeToSystemTray",
                             "checkKeywordDelay",
                             "applayDelayIndex",
                             "isUseAdvancedDelay",
                             "numberOfKeywordsInCycle",
                             "minutesOfPerCycle",
                             "resultDepth",
                             "defaultDateRange",
                             "sortProfileListBy",
                             "isLoadLastCategory",
                             "autoExportProfilesData",
                             "autoExportProfilesDataBySchedule",
                             "autoExportLocation",
                             "autoExportFormat",
                             "isUseSimpleNameForAutoReport",
                             "isAddWeekMonthColumnForAutoReport",
                             "scheduleEnabled",
                             "checkForScheduleEvery",
                             "lastScheduleTime",
                             "isUseGoogleApi",
                             "googleApiKey",
                             "isUseYahooApi",
                             "yahooApiKey",
                             "isUseBingApi",
                             "bingApiKey",
                             "companyName",
                             "companyEmail",
                             "companyLogo",
                             "companyAddress",
                             "companyTelephone",
                             "companyWebsite",
                             "reportdateformat",
                             "isinsertlogo",
                             "reportEncoding",
                             "checkForUpdatesOnStartup",
                             "sortKeywordsBy",
                             "isEnableCompetitorMode",
                             "isEnableGroupEngineMode"})
        QVERIFY2(settingsChanged.contains(QLatin1String(name)), name);
    QVERIFY(Platform::startsWithSystem());
    QVERIFY(Platform::setStartWithSystem(false));
}

void TestOptionsDialog::cancelAfterChangingEveryControlChangesNothing_data()
{
    QTest::addColumn<bool>("escape");

    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestOptionsDialog::cancelAfterChangingEveryControlChangesNothing()
{
    QFETCH(bool, escape);

    ModalBoxAnswerer boxes;
    const QMap<QString, QString> before = settings();
    DialogOptions dialog(options(), 0);
    changeEveryControl(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        formChild<QPushButton>(dialog, QStringLiteral("pushButtonCancel"))->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.isHidden());
    QCOMPARE(changed(before, settings()), QStringList{});
    QVERIFY(!QFile::exists(Platform::autostartEntryPath()));
}

void TestOptionsDialog::startWithTheSystem()
{
    // Where the desktop looks: the configuration folder the user's
    // environment names, inside the test's HOME.
    const QString config = m_db->env().homeFolder() + QStringLiteral("/xdg config");
    qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
    QStandardPaths::setTestModeEnabled(false);
    const QString program = m_db->env().homeFolder() + QStringLiteral("/My Apps/\"Poll\" $wick\\bin/pollwick");
    Platform::setStartWithSystemProgram(program);
    const auto restore = qScopeGuard([] {
        Platform::setStartWithSystemProgram(QString());
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("XDG_CONFIG_HOME");
    });
    const QString entry = config + QStringLiteral("/autostart/pollwick.desktop");
    QCOMPARE(Platform::autostartEntryPath(), entry);

    const auto run = [](bool checked, const char *button) {
        DialogOptions dialog(options(), 0);
        formChild<QCheckBox>(dialog, QStringLiteral("checkBoxRunAppOnStartup"))->setChecked(checked);
        formChild<QPushButton>(dialog, QLatin1String(button))->click();
    };

    run(true, "pushButtonOk");
    QVERIFY(options()->getRunOnWindowsStartup());
    QCOMPARE(execArguments(execValue(entry)), (QStringList{program, "-db"}));
    const QByteArray written = fileBytes(entry);

    // Cancel touches nothing, whatever the box shows.
    run(false, "pushButtonCancel");
    QCOMPARE(fileBytes(entry), written);
    QVERIFY(options()->getRunOnWindowsStartup());

    // Every OK writes it, also when the box did not change.
    QVERIFY(QFile::remove(entry));
    run(true, "pushButtonOk");
    QCOMPARE(fileBytes(entry), written);

    run(false, "pushButtonOk");
    QVERIFY(!QFile::exists(entry));
    QVERIFY(!options()->getRunOnWindowsStartup());
    run(false, "pushButtonCancel");
    QVERIFY(!QFile::exists(entry));
}

void TestOptionsDialog::startWithTheSystemSaysWhenItWouldNotStart_data()
{
    QTest::addColumn<QString>("appData"); // below HOME
    QTest::addColumn<bool>("warned");

    QTest::newRow("a link without % starts it") << "/data" << false;
    QTest::newRow("no link without % can be made") << "/data 50%" << true;
}

// A program path holding "%" is one the desktop never starts: the entry names
// a link instead, and when that cannot help either the user is told.
void TestOptionsDialog::startWithTheSystemSaysWhenItWouldNotStart()
{
    QFETCH(QString, appData);
    QFETCH(bool, warned);

    const QString home = m_db->env().homeFolder();
    QVERIFY(QDir().mkpath(home + appData));
    const QByteArray appDataBefore = qgetenv("APPDATA");
    qputenv("APPDATA", QFile::encodeName(home + appData));
    const QString program = home + QStringLiteral("/100% apps/pollwick");
    Platform::setStartWithSystemProgram(program);
    const auto restore = qScopeGuard([&appDataBefore] {
        Platform::setStartWithSystem(false);
        Platform::setStartWithSystemProgram(QString());
        qputenv("APPDATA", appDataBefore);
    });

    ModalBoxAnswerer boxes;
    {
        DialogOptions dialog(options(), 0);
        formChild<QCheckBox>(dialog, QStringLiteral("checkBoxRunAppOnStartup"))->setChecked(true);
        formChild<QPushButton>(dialog, QStringLiteral("pushButtonOk"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
    const QString started = execArguments(execValue(Platform::autostartEntryPath())).value(0);
    QCOMPARE(started.contains(QLatin1Char('%')), warned);
    QCOMPARE(boxes.count(), warned ? 1 : 0);
    if (warned) {
        QCOMPARE(boxes.boxes().at(0).title, QStringLiteral("Start with the System"));
        QVERIFY(boxes.boxes().at(0).text.contains(QStringLiteral("<b>%1</b>").arg(program.toHtmlEscaped())));
    } else {
        QCOMPARE(QFileInfo(started).symLinkTarget(), program);
    }
}

void TestOptionsDialog::okFromTheMainWindowIsSavedAndUsed()
{
    {
        MainWindow window;
        QList<int> openedOn;
        DialogAnswerer answerer([&openedOn](QDialog *opened) {
            auto *dialog = qobject_cast<DialogOptions *>(opened);
            if (!dialog)
                return int(QDialog::Rejected); // the new-profile question of an empty rank file
            openedOn.append(dialog->getCurrentPageIndex());
            formChild<QGroupBox>(*dialog, QStringLiteral("groupBoxScheduleEnabled"))->setChecked(true);
            formChild<QComboBox>(*dialog, QStringLiteral("comboBoxScheduleDay"))->setCurrentIndex(2);
            formChild<QTimeEdit>(*dialog, QStringLiteral("timeEditScheduleTime"))->setTime(QTime(9, 30));
            formChild<QComboBox>(*dialog, QStringLiteral("comboBoxResultDepth"))->setCurrentIndex(1);
            formChild<QComboBox>(*dialog, QStringLiteral("comboBoxExportFormat"))->setCurrentIndex(2);
            auto *tree = formChild<QTreeWidget>(*dialog, QStringLiteral("treeWidget"));
            tree->setCurrentItem(tree->topLevelItem(5));
            formChild<QPushButton>(*dialog, QStringLiteral("pushButtonOk"))->click();
            return dialog->result();
        });
        window.findChild<QAction *>(QStringLiteral("action_Schedule"))->trigger();
        window.findChild<QAction *>(QStringLiteral("action_Options"))->trigger();
        // The second opening is on the page shown at the first OK.
        QCOMPARE(openedOn, (QList<int>{2, 5}));

        // Used: the scheduler runs on the new time and period.
        QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("scheduleButton"))->text(),
                 QStringLiteral("Next schedule time: 2015-03-08 09:30:00  "));
        const QList<ScheduleThread *> threads = window.findChildren<ScheduleThread *>();
        QCOMPARE(threads.size(), 1);
        QVERIFY(threads.constFirst()->isRunning());
        QCOMPARE(threads.constFirst()->scheduleItem()->dateTime(), QDateTime(QDate(2015, 3, 8), QTime(9, 30)));
        QCOMPARE(threads.constFirst()->intervalDays(), 3);
    }

    // Saved: a new start reads it from the settings file.
    ProgramOptions::destroyInstance();
    options()->load();
    QCOMPARE(options()->getScheduleEnabled(), true);
    QCOMPARE(options()->getCheckForScheduleEvery(), 3);
    QCOMPARE(options()->getLastScheduleTime(), QStringLiteral("2015-03-08T09:30:00"));
    QCOMPARE(options()->getResultDepth(), 50);
    QCOMPARE(options()->getAutoExportFormat(), QStringLiteral("HTML"));
}

void TestOptionsDialog::apiKeyTypedReachesOnlyTheCredentialStore()
{
    KeychainSecretStore keychain;
    POLLWICK_REQUIRE_SECRET_SERVICE(keychain);
    SecretStore::setInstance(&keychain);
    const QString entry = QStringLiteral("configuration/googleApiKey");
    const auto restore = qScopeGuard([this, &keychain, entry] {
        keychain.remove(entry);
        SecretStore::setInstance(&m_db->env().secrets());
    });

    const LogCatcher log;

    const QString key = QStringLiteral("AIza-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        DialogAnswerer answerer([&key](QDialog *opened) {
            auto *dialog = qobject_cast<DialogOptions *>(opened);
            if (!dialog)
                return int(QDialog::Rejected); // the new-profile question of an empty rank file
            formChild<QGroupBox>(*dialog, QStringLiteral("groupBoxUseGoogleApi"))->setChecked(true);
            auto *field = formChild<QLineEdit>(*dialog, QStringLiteral("lineEditGoogleApiKey"));
            field->setFocus();
            QTest::keyClicks(field, key);
            formChild<QPushButton>(*dialog, QStringLiteral("pushButtonOk"))->click();
            return dialog->result();
        });
        MainWindow window;
        // As a user meets it: loaded. Otherwise the start-up load's timer fires
        // in the first event loop that runs, the credential store's own while
        // it saves the key, and its new-profile question comes amid the save.
        QSignalSpy loaded(&window, &MainWindow::historyLoadFinished);
        window.show();
        QVERIFY(loaded.wait());
        window.findChild<QAction *>(QStringLiteral("actionAPI_Key"))->trigger();
        QCOMPARE(answerer.dialogs(),
                 (QStringList{QStringLiteral("DialogNewProject"), QStringLiteral("DialogOptions")}));
    }

    QString stored;
    QCOMPARE(keychain.read(entry, &stored), SecretStore::Status::Ok);
    QCOMPARE(stored, key);
    // A new start reads it back.
    ProgramOptions::destroyInstance();
    options()->load();
    QCOMPARE(options()->getGoogleApiKey(), key);
    QVERIFY(options()->getIsUseGoogleApi());

    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(key), qPrintable(line));
    ProgramOptions::destroyInstance();
    int read = 0;
    for (const QString &folder : {m_db->env().path(), m_db->env().homeFolder()}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(!file.readAll().contains(key.toLatin1()), qPrintable(file.fileName()));
            ++read;
        }
    }
    // The settings file is among them.
    QVERIFY(read > 0);
}

void TestOptionsDialog::renderEveryPage()
{
    // As the program shows it: with its style sheet.
    qApp->setStyleSheet(Startup::readStyleSheet(options()->getStyleFile()));
    const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
    DialogOptions dialog(options(), 0);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *tree = formChild<QTreeWidget>(dialog, QStringLiteral("treeWidget"));
    auto *report = formChild<QTabWidget>(dialog, QStringLiteral("tabWidgetReport"));
    const auto save = [&dialog](const QString &name) {
        // Layouts and scroll bars settle through posted events.
        QCoreApplication::processEvents();
        const QImage image = dialog.grab().toImage();
        QCOMPARE(image.size(), dialog.size() * image.devicePixelRatio());
        QVERIFY(image.save(QDir::current().absoluteFilePath(QStringLiteral("tst_optionsdialog_%1.png").arg(name))));
    };
    for (int page = 0; page < 7; ++page) {
        tree->setCurrentItem(tree->topLevelItem(page));
        save(QStringLiteral("page%1").arg(page));
        // Each titled box holds its controls below its title, on every page.
        for (const QGroupBox *box : dialog.findChildren<QGroupBox *>()) {
            if (box->isVisible() && !box->title().isEmpty())
                QVERIFY2(box->contentsMargins().top() >= box->fontMetrics().height(), qPrintable(box->objectName()));
        }
    }
    tree->setCurrentItem(tree->topLevelItem(4));
    for (int tab = 1; tab < report->count(); ++tab) {
        report->setCurrentIndex(tab);
        save(QStringLiteral("page4_tab%1").arg(tab));
    }
}

QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"

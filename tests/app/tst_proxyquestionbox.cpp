// The box that asks the user what to do when no assigned proxy works.

#include "app/ProxyQuestionBox.h"
#include "check/ProxyQuestion.h"
#include "support/TestEnvironment.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

Q_DECLARE_METATYPE(ProxyQuestion::Answer)

class TstProxyQuestionBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<TestEnvironment>(); }

    void answers_data();
    void answers();

private:
    std::unique_ptr<TestEnvironment> m_env;
};

void TstProxyQuestionBox::answers_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<ProxyQuestion::Answer>("answer");
    QTest::newRow("Ignore") << "Ignore" << ProxyQuestion::Answer::Ignore;
    QTest::newRow("Cancel") << "Cancel" << ProxyQuestion::Answer::Cancel;
    QTest::newRow("Enter takes the default") << "Enter" << ProxyQuestion::Answer::Cancel;
    QTest::newRow("closed with Escape") << "Escape" << ProxyQuestion::Answer::Cancel;
}

void TstProxyQuestionBox::answers()
{
    QFETCH(QString, how);
    QFETCH(ProxyQuestion::Answer, answer);
    const ProxyQuestion::Handler previous = ProxyQuestion::setHandler({});
    ProxyQuestionBox::install();

    QString title;
    QString text;
    QList<QMessageBox::StandardButton> buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer answerer;
    answerer.setInterval(10);
    connect(&answerer, &QTimer::timeout, this, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        answerer.stop();
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton *button : box->buttons())
            buttons << box->standardButton(button);
        defaultButton = box->standardButton(box->defaultButton());
        icon = box->icon();
        if (how == QLatin1String("Enter"))
            QTest::keyClick(box, Qt::Key_Return);
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(how == QLatin1String("Ignore") ? QMessageBox::Ignore : QMessageBox::Cancel)->click();
    });
    answerer.start();

    const ProxyQuestion::Answer given =
        ProxyQuestion::ask(QStringLiteral("Proxy Mode Error"), QStringLiteral("None works.<br>Click <b>Cancel</b>."));
    ProxyQuestion::setHandler(previous);

    QCOMPARE(given, answer);
    QCOMPARE(title, QStringLiteral("Proxy Mode Error"));
    QCOMPARE(text, QStringLiteral("None works.<br>Click <b>Cancel</b>."));
    std::sort(buttons.begin(), buttons.end());
    QCOMPARE(buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Ignore, QMessageBox::Cancel}));
    QCOMPARE(defaultButton, QMessageBox::Cancel);
    QCOMPARE(icon, QMessageBox::Information);
}

QTEST_MAIN(TstProxyQuestionBox)
#include "tst_proxyquestionbox.moc"

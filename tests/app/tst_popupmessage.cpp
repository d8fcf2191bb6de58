#include "app/PopupMessage.h"
#include "support/TestEnvironment.h"

#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <limits>
#include <memory>

namespace {

QIcon bulb()
{
    return QIcon(QStringLiteral(":bulb green.png"));
}

// Every place the notice is moved to, so no step of the slide is missed.
class MoveRecorder : public QObject
{
public:
    explicit MoveRecorder(QWidget *watched) { watched->installEventFilter(this); }
    int leftmost() const { return m_leftmost; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            m_leftmost = std::min(m_leftmost, static_cast<QWidget *>(watched)->x());
        return false;
    }

private:
    int m_leftmost = std::numeric_limits<int>::max();
};

// Runs the event loop until the condition holds. QTRY_* would sleep 10 ms
// between rounds and so slow the 2 ms slide down fivefold.
template<typename Condition> bool spinUntil(Condition condition, int timeoutMs = 10000)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start(1);
    loop.exec();
    return condition();
}

QString titleOf(const PopupMessage &popup)
{
    return popup.findChild<QLabel *>(QStringLiteral("labelTitle"))->text();
}

} // namespace

class TestPopupMessage : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_owner = std::make_unique<QWidget>();
        m_popup = new PopupMessage(m_owner.get());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        m_startX = area.x() + area.width();
        m_restX = m_startX - m_popup->width();
        m_bottom = area.y() + area.height();
    }
    void cleanup()
    {
        m_owner.reset();
        m_env.reset();
    }

    void slidesInStaysAndSlidesOut();
    void closeClickedSlidesOutAtOnce();
    void nextNoticeStartsOverFromTheEdge_data();
    void nextNoticeStartsOverFromTheEdge();

private:
    std::unique_ptr<TestEnvironment> m_env;
    std::unique_ptr<QWidget> m_owner;
    PopupMessage *m_popup = nullptr;
    int m_startX = 0;
    int m_restX = 0;
    int m_bottom = 0;
};

void TestPopupMessage::slidesInStaysAndSlidesOut()
{
    const MoveRecorder moves(m_popup);
    m_popup->setDisplayTime(30);
    m_popup->showMessage(bulb(), QStringLiteral("<b>Alert</b>"), QStringLiteral("Rankings update finished!"));

    // It starts just outside the right edge of the work area, resting on its bottom.
    QVERIFY(m_popup->isVisible());
    QCOMPARE(m_popup->x(), m_startX);
    QCOMPARE(m_popup->y() + m_popup->height(), m_bottom);
    QCOMPARE(m_popup->findChild<QLabel *>(QStringLiteral("labelIcon"))->pixmap().size(), QSize(48, 48));

    QVERIFY(spinUntil([this] { return !m_popup->isVisible(); }));
    // It came fully in, right edge on the work area's right edge, and went out again.
    QCOMPARE(moves.leftmost(), m_restX);
    QCOMPARE(m_popup->x(), m_startX);
    QCOMPARE(m_popup->state(), PopupMessage::Shown);
}

void TestPopupMessage::closeClickedSlidesOutAtOnce()
{
    m_popup->setDisplayTime(60 * 60 * 1000);
    m_popup->showMessage(bulb(), QStringLiteral("Title"), QStringLiteral("Message"));
    QVERIFY(spinUntil([this] { return m_popup->state() == PopupMessage::Shown; }));
    QCOMPARE(m_popup->x(), m_restX);

    QVERIFY(QMetaObject::invokeMethod(m_popup, "closeClicked"));
    QCOMPARE(m_popup->state(), PopupMessage::SlidingOut);
    QVERIFY(spinUntil([this] { return !m_popup->isVisible(); }));
}

void TestPopupMessage::nextNoticeStartsOverFromTheEdge_data()
{
    QTest::addColumn<bool>("hideWhileSlidingIn");

    QTest::newRow("after Hide while sliding in") << true;
    QTest::newRow("while the first is in place") << false;
}

void TestPopupMessage::nextNoticeStartsOverFromTheEdge()
{
    QFETCH(bool, hideWhileSlidingIn);

    m_popup->setDisplayTime(60 * 60 * 1000);
    m_popup->showMessage(bulb(), QStringLiteral("First"), QStringLiteral("one"));
    if (hideWhileSlidingIn) {
        QVERIFY(spinUntil([this] { return m_popup->x() < m_startX; }));
        m_popup->findChild<QPushButton *>(QStringLiteral("pushButtonHide"))->click();
        QVERIFY(!m_popup->isVisible());
    } else {
        QVERIFY(spinUntil([this] { return m_popup->state() == PopupMessage::Shown; }));
    }

    m_popup->showMessage(bulb(), QStringLiteral("Second"), QStringLiteral("two"));
    QVERIFY(m_popup->isVisible());
    QCOMPARE(m_popup->x(), m_startX);
    QCOMPARE(titleOf(*m_popup), QStringLiteral("Second"));
    QVERIFY(spinUntil([this] { return m_popup->state() == PopupMessage::Shown; }));
    QCOMPARE(m_popup->x(), m_restX);
}

QTEST_MAIN(TestPopupMessage)
#include "tst_popupmessage.moc"

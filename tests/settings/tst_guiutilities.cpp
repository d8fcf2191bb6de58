#include <QTest>
class Tst : public QObject { Q_OBJECT private slots: void nothing() {} };
QTEST_MAIN(Tst)
#include "tst_guiutilities.moc"

#include <QtTest>
#include "support/testmain.h"
class TstRankingWindows : public QObject {
    Q_OBJECT
private slots:
    void placeholder() {}
};
TORVEL_TEST_CLASS(TstRankingWindows)
#include "tst_ranking_windows.moc"

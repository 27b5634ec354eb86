// The digest the repair knows files by is SHA-256 whichever way it is made (the processor's SHA
// instructions or Qt's), whatever the length and however the bytes are given: a note a repair
// wrote is read by the next run, and a backup or a copy is kept only when its digest is the one
// noted.
#include <QtTest>

#include <QCryptographicHash>
#include <QRandomGenerator>

#include "shell/resum.h"
#include "support/testmain.h"

class TstResum : public QObject {
    Q_OBJECT

private slots:
    void sameDigestEveryWay_data()
    {
        QTest::addColumn<bool>("instruccions");
        QTest::newRow("the processor's instructions") << true;
        QTest::newRow("Qt's") << false;
    }
    void sameDigestEveryWay()
    {
        QFETCH(bool, instruccions);
        if (instruccions && !shell::Resum::ambInstruccions())
            QSKIP("this processor has no SHA instructions");
        shell::Resum::senseInstruccions() = !instruccions;
        QRandomGenerator atzar(104);
        // Lengths about a block's end and the padding's (55/56 bytes leave no room for the length),
        // given whole, byte by byte, in pieces that straddle blocks, and in large reads.
        for (const int mida : {0, 1, 3, 55, 56, 57, 63, 64, 65, 119, 120, 127, 128, 129, 191, 4096, 100003, 3 << 20}) {
            QByteArray bytes(mida, Qt::Uninitialized);
            for (char &c : bytes)
                c = char(atzar.bounded(256));
            const QByteArray esperat = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
            for (const int tros : {1, 7, 64, 65, 1 << 20}) {
                if (tros == 1 && mida > 4096)
                    continue;
                shell::Resum r;
                for (int i = 0; i < mida; i += tros)
                    r.addData(QByteArrayView(bytes.constData() + i, qMin(tros, mida - i)));
                QVERIFY2(r.resultHex() == esperat, qPrintable(QStringLiteral("%1 bytes in pieces of %2").arg(mida).arg(tros)));
            }
        }
        shell::Resum::senseInstruccions() = false;
    }
};

TORVEL_TEST_CLASS(TstResum)
#include "tst_resum.moc"

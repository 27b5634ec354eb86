// Two scoring desks and the judges' phones on one shared competition file for a long run: two desk
// processes (one of them the control computer that imports the phones' marks, loses a reply every
// twelfth pass and then fetches every mark again), random lookups, corrections, acceptances, follows
// of exercises accepted elsewhere and answers to the question about them, and each computer's list
// changing bibs under the desks (bibs changed, given away or to a namesake, renumbering, the order
// of passage saved, deletions and newcomers, some agreeing in every field with a participant without
// a licence). The run lasts the number of seconds given as the first
// argument (600 when none), over the number of gymnasts given as the second (30 when none), from the
// seed given as the third (the clock's when none). Prints what the desks did and what the checks found.
//
// Target, each participant found by a tag of the harness's own: no accepted result changed unless a desk that changed
// it asked or had loaded it as it stood; every typed mark ended on the row of the gymnast it was
// typed for, or was named (or asked about); no desk wrote on another gymnast's row; every acceptance
// stored the total its strip showed or said why not; every accepted row's participant shows its
// total, every state an accepted row took has the totals its marks give, and no re-fetch wrote a
// phone mark over a scorer's stored correction.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <cstdio>

#include "support/desksoak.h"
#include "support/testenv.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("BENCH_SOAK_FITXER")) {
        testsupport::TestEnv env(false);
        return testsupport::soak::estacio(qEnvironmentVariable("BENCH_SOAK_FITXER"), qEnvironmentVariableIntValue("BENCH_SOAK_QUI"),
                                          qEnvironmentVariableIntValue("BENCH_SOAK_GIMNASTES"), 0,
                                          qEnvironmentVariable("BENCH_SOAK_MS").toLongLong(),
                                          quint32(qEnvironmentVariableIntValue("BENCH_SOAK_LLAVOR")));
    }
    bool ok1 = true, ok2 = true, ok3 = true;
    const int segons = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt(&ok1) : 600;
    const int gimnastes = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt(&ok2) : 30;
    const quint32 llavor = argc > 3 ? QString::fromLocal8Bit(argv[3]).toUInt(&ok3) : quint32(QDateTime::currentSecsSinceEpoch());
    if (!ok1 || !ok2 || !ok3 || segons <= 0 || gimnastes <= 0) {
        std::fprintf(stderr, "usage: bench_desksoak [seconds [gymnasts [seed]]]\n");
        return 2;
    }
    testsupport::TestEnv env;
    const QString path = env.path(QStringLiteral("soak.mdb"));
    testsupport::soak::prepararFitxer(path, gimnastes);
    QElapsedTimer rellotge;
    rellotge.start();
    QList<QProcess *> procs;
    for (int qui = 1; qui <= 2; ++qui) {
        auto *p = new QProcess(&app);
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert(QStringLiteral("BENCH_SOAK_FITXER"), path);
        e.insert(QStringLiteral("BENCH_SOAK_QUI"), QString::number(qui));
        e.insert(QStringLiteral("BENCH_SOAK_GIMNASTES"), QString::number(gimnastes));
        e.insert(QStringLiteral("BENCH_SOAK_MS"), QString::number(qint64(segons) * 1000));
        e.insert(QStringLiteral("BENCH_SOAK_LLAVOR"), QString::number(llavor));
        p->setProcessEnvironment(e);
        p->start(QCoreApplication::applicationFilePath(), {});
        procs << p;
    }
    QList<QByteArray> sortides;
    bool processos = true;
    for (QProcess *p : procs) {
        p->waitForFinished(-1);
        sortides << p->readAllStandardOutput();
        const QByteArray err = p->readAllStandardError();
        // The messages a desk did not expect, for the faults below.
        for (const QByteArray &l : err.split('\n'))
            if (l.startsWith("message: "))
                std::printf("%s\n", l.constData());
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0) {
            processos = false;
            std::printf("a desk process failed (%d): %s\n", p->exitCode(), err.constData());
        }
    }
    const double durada = rellotge.elapsed() / 1000.0;
    const testsupport::soak::Resultat r = testsupport::soak::comprovar(path, sortides);
    std::printf("two desks and phones on one file: %d gymnasts, %.0f s, seed %u\n", gimnastes, durada, llavor);
    for (auto it = r.xifres.cbegin(); it != r.xifres.cend(); ++it)
        std::printf("  %-28s %lld\n", qPrintable(it.key()), it.value());
    std::printf("faults found: %lld\n", qint64(r.faltes.size()));
    for (const QString &f : r.faltes.mid(0, 20))
        std::printf("  %s\n", qPrintable(f));
    const bool met = processos && r.faltes.isEmpty();
    std::printf("target: by tag, no accepted result replaced without the question, every typed mark on its "
                "gymnast's row or named, no write on another gymnast, every acceptance of the total shown, the list's "
                "mark the TOTAL, every accepted row's totals made from its marks, no stored correction replaced by the "
                "re-fetch: %s\n",
                met ? "met" : "not met");
    return 0;
}

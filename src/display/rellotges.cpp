/*
 * Works out what the clocks show and how the Go/Stop cycle moves, purely from the times and states
 * passed in; it neither reads the time nor draws. Cronometre holds the one lasting state, and
 * iniciar must set its origin before segons means anything. The seconds then go through caraGo or
 * caraExercici to become digits, while the countdown alternates seguentCompte and caraCrono.
 * clicGoStop and menuGoStop describe a transition that the caller has to carry out.
 */
#include "rellotges.h"

namespace display {

int longitudRellotge(int segons)
{
    return segons > 0 ? segons : 30;
}

Banda bandaGo(qint64 segons, int limit)
{
    // The division drops the fraction. With a limit of 30, 19 s is 63 % and keeps the base colour,
    // 20 s is 66 % and turns yellow, 25 s is 83 % and turns orange, and 30 s is red.
    const qint64 p = 100 * segons / longitudRellotge(limit);
    if (p <= 65)
        return Banda::Base;
    if (p <= 80)
        return Banda::Groc;
    if (p <= 99)
        return Banda::Taronja;
    return Banda::Vermell;
}

Banda bandaCrono(int queden, int longitud)
{
    // The widening comes before the product, so a large count cannot overflow int. With a length
    // of 30, 11 left is 36 % (base), 10 is 33 % (yellow), 5 is 16 % (orange).
    const qint64 p = 100 * qint64(queden) / longitudRellotge(longitud);
    if (p >= 35)
        return Banda::Base;
    if (p >= 20)
        return Banda::Groc;
    if (p >= 1)
        return Banda::Taronja;
    return Banda::Vermell;
}

qint64 colorBanda(Banda banda, qint64 base)
{
    switch (banda) {
    case Banda::Base: return base;
    case Banda::Groc: return ColorGroc;
    case Banda::Taronja: return ColorTaronja;
    case Banda::Vermell: return ColorVermell;
    }
    return base;
}

qint64 segonsSencers(qint64 ms)
{
    const bool negatiu = ms < 0;
    const qint64 a = negatiu ? -ms : ms;
    qint64 s = a / 1000;
    const qint64 resta = a % 1000;
    // The sign was taken off first, so halves behave alike on both sides of zero: 2500 gives 2,
    // 3500 gives 4, -2500 gives -2.
    if (resta > 500 || (resta == 500 && (s % 2) == 1))
        ++s;
    return negatiu ? -s : s;
}

void Cronometre::iniciar(qint64 araMs, bool actiu)
{
    m_inici = araMs;
    m_correccio = 0;
    m_actiu = actiu;
}

void Cronometre::commutar(qint64 araMs, bool actiu)
{
    // Started at 0 and paused at 10000, the correction is 10000, the time counted. Resumed at
    // 15000 it becomes 5000, the time paused, so at 20000 segons gives 15. Pauses and resumes must
    // alternate, since each call swaps the two meanings, and segons gives the count only while the
    // clock runs.
    m_correccio = (araMs - m_inici) - m_correccio;
    m_actiu = actiu;
}

qint64 Cronometre::segons(qint64 araMs) const
{
    return segonsSencers((araMs - m_inici) - m_correccio);
}

namespace {

QString dosDigits(qint64 n)
{
    // Two is a minimum width: 7 gives "07", 125 gives "125".
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

}  // namespace

CaraGo caraGo(qint64 segons, int limit)
{
    const int l = longitudRellotge(limit);
    CaraGo c;
    qint64 s = qMax<qint64>(0, segons);
    if (s >= l) {
        // A late tick past the limit still shows the limit.
        s = l;
        c.aturar = true;
    }
    const QString d = dosDigits(s);
    if (s >= 10) {
        // All digits but the last go to the tens cell, so 125 s shows "12" and "5".
        c.desenes = d.left(d.size() - 1);
        c.posarDesenes = true;
    }
    c.unitats = d.right(1);
    c.banda = bandaGo(s, l);
    return c;
}

CaraExercici caraExercici(qint64 segons)
{
    const qint64 t = qMax<qint64>(0, segons);
    const QString s = dosDigits(t % 60);
    return {QString::number(t / 60), s.left(1), s.right(1)};
}

int seguentCompte(int queden, int longitud)
{
    // The 0 is shown for a tick of its own: 1, 0, then 30 for a length of 30.
    return queden > 0 ? queden - 1 : longitudRellotge(longitud);
}

CaraCrono caraCrono(int queden, int longitud)
{
    CaraCrono c;
    const QString v = QString::number(qMax(0, queden));
    if (v.size() >= 2) {
        c.primer = v.left(1);
        c.segon = v.mid(1, 1);
    } else {
        c.unDigit = true;
        c.segon = v;
    }
    c.banda = bandaCrono(qMax(0, queden), longitud);
    return c;
}

// ---- Go/Stop ----------------------------------------------------------------------------

QString captioEtapa(Etapa e)
{
    switch (e) {
    case Etapa::Stop: return QStringLiteral("Stop");
    case Etapa::Go: return QStringLiteral("Go");
    case Etapa::GoExercici: return QStringLiteral("Go exercise");
    case Etapa::FiExercici: return QStringLiteral("End exercise");
    }
    return QString();
}

// Compares with the exact texts of captioEtapa, so a caption must be changed in both places or it
// will be read as FiExercici.
Etapa etapaDeCaptio(const QString &c)
{
    if (c == QLatin1String("Stop"))
        return Etapa::Stop;
    if (c == QLatin1String("Go"))
        return Etapa::Go;
    if (c == QLatin1String("Go exercise"))
        return Etapa::GoExercici;
    return Etapa::FiExercici;
}

TransicioGo clicGoStop(const EstatGoStop &e)
{
    TransicioGo t;
    // A refused click returns the defaults, where nova is Stop; the caller must test actua before
    // using the other fields.
    if (!e.notesSenseNota || e.compteEnrere || !e.preparat)
        return t;
    if (e.ocupat && e.etapa != Etapa::Stop)
        return t;
    t.actua = true;
    t.prendreGimnasta = true;
    switch (e.etapa) {
    case Etapa::Stop:
        t.paraula = QStringLiteral("Stop");
        // A layout without the Go clock skips that step and offers the exercise next.
        t.nova = e.timeGoVisible ? Etapa::Go : Etapa::GoExercici;
        break;
    case Etapa::Go:
        t.paraula = QStringLiteral("Go");
        t.nova = Etapa::GoExercici;
        t.rellotge = AccioRellotge::IniciarGo;
        t.recolorarGo = true;
        break;
    case Etapa::GoExercici:
        t.paraula = QStringLiteral("GoExercici");
        t.nova = Etapa::FiExercici;
        t.rellotge = AccioRellotge::IniciarExercici;
        break;
    case Etapa::FiExercici:
        t.nova = Etapa::Stop;
        t.rellotge = AccioRellotge::Aturar;
        break;
    }
    return t;
}

TransicioGo menuGoStop(int entrada, const EstatGoStop &e)
{
    TransicioGo t;
    if (!e.notesSenseNota || !e.preparat || entrada < 1 || entrada > 5)
        return t;
    // While another bib's cycle is under way, just "Stop" and "Reset" pass. The current step
    // e.etapa is not consulted, so the menu can jump to any point of the cycle.
    if (e.ocupat && entrada != 1 && entrada != 5)
        return t;
    t.actua = true;
    t.prendreGimnasta = entrada <= 4;
    switch (entrada) {
    case 1:
        t.paraula = QStringLiteral("Stop");
        t.nova = Etapa::Go;
        break;
    case 2:
        t.paraula = QStringLiteral("Go");
        t.nova = Etapa::GoExercici;
        t.rellotge = AccioRellotge::IniciarGo;
        break;
    case 3:
        t.paraula = QStringLiteral("GoExercici");
        t.nova = Etapa::FiExercici;
        t.rellotge = AccioRellotge::IniciarExercici;
        break;
    case 4:
        t.nova = Etapa::Stop;
        t.rellotge = AccioRellotge::Aturar;
        break;
    case 5:
        t.paraula = QStringLiteral("Black");
        t.nova = Etapa::Stop;
        t.rellotge = AccioRellotge::Aturar;
        t.buidarSequencia = true;
        break;
    }
    return t;
}

}  // namespace display

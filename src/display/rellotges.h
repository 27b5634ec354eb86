#pragma once

#include <QString>
#include <QtGlobal>

// The clocks the competition window runs for the public display: the Go clock (seconds since the
// "Go" signal, coloured by the share of the allowed time used, stopping at its limit), the exercise
// clock (minutes and seconds, with pause and resume) and the training countdown (coloured by the
// share of time left, starting over after 0); and the Go/Stop cycle of the display tab's clock
// toolbar that starts and stops them.
namespace display {

// The fixed colours of the clocks, as stored colour values (red in the low byte).
constexpr qint64 ColorGroc = 0x00FFFF;
constexpr qint64 ColorTaronja = 0x0080FF;
constexpr qint64 ColorVermell = 0x0000FF;

// The length of a clock in seconds as the settings give it: a key that holds no number, 0 or less
// counts as the default 30, so no share is ever computed over nothing.
int longitudRellotge(int segons);

// The colour band of a clock's digits.
enum class Banda { Base, Groc, Taronja, Vermell };
// The Go clock by the share of its limit used: up to 65 % the layout's colour, 66-80 yellow,
// 81-99 orange, then red.
Banda bandaGo(qint64 segons, int limit);
// The countdown by the share of its length left: 35 % and more the layout's colour, 20-34 yellow,
// 1-19 orange, 0 red.
Banda bandaCrono(int queden, int longitud);
// The colour of a band; base is the layout's colour.
qint64 colorBanda(Banda banda, qint64 base);

// Milliseconds as whole seconds, a half going to the even neighbour.
qint64 segonsSencers(qint64 ms);

// The exercise clock's count over a monotonic clock in milliseconds: started from zero, paused
// and resumed (the time spent paused is left out), stopped.
class Cronometre {
public:
    // From zero: actiu says whether it counts (a layout without the exercise clock keeps it still).
    void iniciar(qint64 araMs, bool actiu = true);
    // Pause (actiu false) or resume (actiu true): the correction becomes the time counted so far
    // while paused, and the time spent paused once resumed.
    void commutar(qint64 araMs, bool actiu);
    void aturar() { m_actiu = false; }
    bool actiu() const { return m_actiu; }
    // The whole seconds counted at araMs.
    qint64 segons(qint64 araMs) const;

private:
    qint64 m_inici = 0;
    qint64 m_correccio = 0;
    bool m_actiu = false;
};

// What one tick of the Go clock draws. The Go clock counts the whole seconds elapsed, so limits
// of a minute and more work; it stops at its limit and shows the limit itself.
struct CaraGo {
    QString desenes;            // the tens cell; untouched below 10 (posarDesenes false)
    bool posarDesenes = false;
    QString unitats;
    Banda banda = Banda::Base;
    bool aturar = false;        // the limit was reached: the clock stops after this tick
};
CaraGo caraGo(qint64 segons, int limit);

// What one tick of the exercise clock draws: minutes (all their digits), then the two digits of
// the seconds.
struct CaraExercici {
    QString minuts, desenes, unitats;
};
CaraExercici caraExercici(qint64 segons);

// The countdown: the seconds left after one tick (down by one; after 0 the full length again).
int seguentCompte(int queden, int longitud);
// What the countdown shows: two digits, or one digit alone (centred, the first cell hidden).
struct CaraCrono {
    QString primer, segon;
    bool unDigit = false;
    Banda banda = Banda::Base;
};
CaraCrono caraCrono(int queden, int longitud);

// ---- The Go/Stop cycle of the clock toolbar ------------------------------------------------

// The step the cycle button names (its caption always names the next step).
enum class Etapa { Stop, Go, GoExercici, FiExercici };
QString captioEtapa(Etapa e);          // "Stop", "Go", "Go exercise", "End exercise"
Etapa etapaDeCaptio(const QString &c); // any other caption is "End exercise"

enum class AccioRellotge { Cap, IniciarGo, IniciarExercici, Aturar };

// What the window and the display state allow: the score layer shown without its final mark, the
// countdown running, the desk ready (exercise found, judges counted), a cycle under way for
// another bib.
struct EstatGoStop {
    Etapa etapa = Etapa::Stop;
    bool notesSenseNota = true;
    bool compteEnrere = false;
    bool preparat = true;
    bool ocupat = false;
    bool timeGoVisible = true;   // the layout shows the Go clock
};

struct TransicioGo {
    bool actua = false;
    QString paraula;             // the word left for the display; "" sends nothing
    Etapa nova = Etapa::Stop;
    AccioRellotge rellotge = AccioRellotge::Cap;
    bool recolorarGo = false;    // the Go clock's digits take the layout's colour first
    bool prendreGimnasta = false; // the cycle takes the display's bib and apparatus
    bool buidarSequencia = false; // no cycle under way any more
};

// A click of the cycle button.
TransicioGo clicGoStop(const EstatGoStop &e);
// A choice from its drop-down: 1 "Stop", 2 "Go", 3 "Go exercise", 4 "End exercise", 5 "Reset".
// A running countdown does not block the menu.
TransicioGo menuGoStop(int entrada, const EstatGoStop &e);

}  // namespace display

#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <stdexcept>

class QWidget;

// The guarded steps of the scoring desk. Each statement of such a step runs through a Guard: an
// error is written to the error log and, when it is a database error (numbers 2420 to 3623), the
// scorer is asked Abort / Retry / Ignore under the title "Control" with the step's prefix, the
// error number and its description. Abort ends the step and closes the competition window, Retry
// runs the failed statement again, Ignore goes on with the next one; other errors are logged and
// passed over.
namespace scoring {

struct PasGuardat {
    QString logEvent;        // event part of the log line (" Evento : ACEPTAR")
    QString prefix;          // question prefix ("ACEPTAR: ")
    QVector<int> endsOn;     // error numbers that end the step without log or question
    QVector<int> passesOver; // error numbers passed over without log or question
};

namespace passos {
const PasGuardat &acceptar();             // AcceptarExercici
const PasGuardat &buscarNum();            // the lookup of a bib
const PasGuardat &passarGimnasta();       // PasarGimnastaOrdrePas
const PasGuardat &mantenLoad();           // the competition window's load
const PasGuardat &notaD();                // a D box getting the focus
const PasGuardat &notaE();                // an artistry or execution box getting the focus
PasGuardat penal(int numero);             // penalty box 1-3 getting the focus
}  // namespace passos

// An error raised by the desk's own code with an engine-style number.
class ErrorDesk : public std::runtime_error {
public:
    ErrorDesk(int number, const QString &description);
    int number() const { return m_number; }
    QString description() const { return m_description; }

private:
    int m_number;
    QString m_description;
};

// Thrown by a Guard to end its step; `tancar` asks for the competition window to close (Abort).
struct PasAcabat {
    bool tancar = false;
};

// True for the database engine's error numbers (2420 to 3623).
bool esErrorBaseDades(int number);

class Guard {
public:
    // bib: the text of the bib box at the time of the step (written in the log line).
    Guard(const PasGuardat &pas, const QString &bib, QWidget *parent = nullptr);

    // Runs one statement. Returns true when it ran to the end (also after a retry), false when it
    // failed and the step goes on with the next statement. Throws PasAcabat to end the step.
    bool operator()(const std::function<void()> &statement);

    void setBib(const QString &bib) { m_bib = bib; }
    // The errors logged so far by this guard (tests and callers that report).
    int errorsLogged() const { return m_logged; }

private:
    // Handles one error; returns true to retry.
    bool handle(int number, const QString &description);

    const PasGuardat m_pas;
    QString m_bib;
    QWidget *m_parent;
    int m_logged = 0;
};

}  // namespace scoring

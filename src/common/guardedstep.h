#pragma once

#include <QString>
#include <QVector>
#include <functional>
#include <stdexcept>

// Guarded steps. Each statement of such a step runs through a Guard: an error is written to the
// error log and, when it is a database error (numbers 2420 to 3623), the user is asked Abort /
// Retry / Ignore under the title "Control" with the step's prefix, the error number and its
// description. Abort ends the step (and asks for the window to close), Retry runs the failed
// statement again, Ignore goes on with the next one; other errors are logged and passed over.
//
// The Guard itself shows nothing: it asks its question through the function it is given, so an
// engine can run guarded steps and the window that hosts it answers (common/ui/guard.h asks with a
// message box).
namespace common {

// An error that carries an engine-style number and its description (database errors, and errors
// a step raises itself). The description is the engine's own text, for the error log; what the
// user reads is made from the number (common::causaErrorBaseDades) with the name the error is
// about (objecte: a file, a table, a field, an expression; "" when none). An error whose
// description is already the user's text in the user's language says so (textUsuari).
class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, const QString &description, const QString &objecte = QString());
    int number() const { return m_number; }
    QString description() const { return m_description; }
    QString objecte() const { return m_objecte; }
    bool textUsuari() const { return m_textUsuari; }
    void setTextUsuari(bool b) { m_textUsuari = b; }

private:
    int m_number;
    QString m_description;
    QString m_objecte;
    bool m_textUsuari = false;
};

struct PasGuardat {
    QString logEvent;        // event part of the log line (" Evento : ACEPTAR")
    QString prefix;          // question prefix ("ACEPTAR: ")
    QVector<int> endsOn;     // error numbers that end the step without log or question
    QVector<int> passesOver; // error numbers passed over without log or question
};

// Thrown by a Guard to end its step; `tancar` asks for the window to close (Abort).
struct PasAcabat {
    bool tancar = false;
};

// True for the database engine's error numbers (2420 to 3623).
bool esErrorBaseDades(int number);

// The user's answer to a database error inside a guarded step.
enum class RespostaControl { Avortar, Reintentar, Ignorar };

// Asks the user about a database error: the title ("Control") and the text (prefix, number,
// description). The message box has the buttons Abort, Retry and Ignore, Abort the default.
using PreguntaControl = std::function<RespostaControl(const QString &title, const QString &text)>;

class Guard {
public:
    // bib: the text of the bib box at the time of the step (written in the log line). Without a
    // question function every database error is answered Abort.
    Guard(const PasGuardat &pas, const QString &bib, PreguntaControl pregunta);

    // Runs one statement. Returns true when it ran to the end (also after a retry), false when it
    // failed and the step goes on with the next statement. Throws PasAcabat to end the step.
    bool operator()(const std::function<void()> &statement);

    void setBib(const QString &bib) { m_bib = bib; }
    // The language the question tells a database error's cause in (1-4); 0 tells the engine's own
    // description.
    void setIdioma(int idioma) { m_idioma = idioma; }
    // The errors this guard wrote to the error log so far.
    int errorsLogged() const { return m_logged; }

private:
    // Handles one error; returns true to retry.
    bool handle(int number, const QString &description, const QString &causa);

    const PasGuardat m_pas;
    QString m_bib;
    PreguntaControl m_pregunta;
    int m_logged = 0;
    int m_idioma = 0;
};

}  // namespace common

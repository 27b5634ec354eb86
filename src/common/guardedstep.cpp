/*
 * Runs statements so that a failure becomes a decision: end the step, go on, or try again.
 * operator() reduces an exception to a number, a description and a cause, and handle() picks the
 * outcome from the step's lists, the number's range and the user's answer.
 */
#include "common/guardedstep.h"

#include "common/causaerror.h"
#include "common/errorlog.h"

namespace common {

NumberedError::NumberedError(int number, const QString &description, const QString &objecte)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description), m_objecte(objecte)
{
}

bool esErrorBaseDades(int number)
{
    return number >= 2420 && number <= 3623;
}

Guard::Guard(const PasGuardat &pas, const QString &bib, PreguntaControl pregunta)
    : m_pas(pas), m_bib(bib), m_pregunta(std::move(pregunta))
{
}

bool Guard::operator()(const std::function<void()> &statement)
{
    // A retry runs the whole statement from its start, so whatever it did before failing is done
    // again.
    for (;;) {
        int number = 0;
        QString description;
        QString causa;
        try {
            statement();
            return true;
        } catch (const PasAcabat &) {
            throw;
        } catch (const NumberedError &e) {
            // This handler must precede the std::exception one, which would also catch a
            // NumberedError and lose its number.
            number = e.number();
            description = e.description();
            causa = m_idioma ? causaErrorBaseDades(e, m_idioma) : description;
        } catch (const std::exception &e) {
            // Anything else is an invalid call inside the program: logged, then passed over.
            number = 5;
            description = QString::fromLocal8Bit(e.what());
            causa = description;
        }
        if (!handle(number, description, causa))
            return false;
    }
}

bool Guard::handle(int number, const QString &description, const QString &causa)
{
    // Checked before logging so that listed numbers leave no entry; a number in both lists ends
    // the step.
    if (number == 0 || m_pas.endsOn.contains(number))
        throw PasAcabat{false};
    if (m_pas.passesOver.contains(number))
        return false;
    // Each failed attempt is logged and counted, so a retry that fails again adds another entry.
    ErrorLog::write(m_bib, m_pas.logEvent, number, description);
    ++m_logged;
    if (!esErrorBaseDades(number))
        return false;
    const RespostaControl r =
        m_pregunta ? m_pregunta(QStringLiteral("Control"), m_pas.prefix + QString::number(number) + QLatin1Char(' ') + causa)
                   : RespostaControl::Avortar;
    if (r == RespostaControl::Reintentar)
        return true;
    if (r == RespostaControl::Ignorar)
        return false;
    throw PasAcabat{true};
}

}  // namespace common

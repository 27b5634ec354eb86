#include "scoring/guard.h"

#include "common/ui/dialogs.h"
#include "common/errorlog.h"
#include "store/storeerror.h"

namespace scoring {

namespace passos {

const PasGuardat &acceptar()
{
    static const PasGuardat p{QStringLiteral(" Evento : ACEPTAR"), QStringLiteral("ACEPTAR: "), {}, {}};
    return p;
}

const PasGuardat &buscarNum()
{
    static const PasGuardat p{QStringLiteral(" Evento : BUSCAR NUM:"), QStringLiteral("BUSCAR NUM: "), {20}, {3020, 3021, 94}};
    return p;
}

const PasGuardat &passarGimnasta()
{
    static const PasGuardat p{QStringLiteral(" Evento : PASSARGIMNASTAORDREDEPAS"), QStringLiteral("PASSARGIMNASTAORDREDEPAS: "), {5}, {}};
    return p;
}

const PasGuardat &mantenLoad()
{
    static const PasGuardat p{QStringLiteral(" Evento : MANTEN_LOAD:"), QStringLiteral("MANTEN_LOAD"), {}, {}};
    return p;
}

const PasGuardat &notaD()
{
    static const PasGuardat p{QStringLiteral(" Evento : TXD EXP GOTFOCUS:"), QStringLiteral("NOTA D GOTFOCUS: "), {}, {}};
    return p;
}

const PasGuardat &notaE()
{
    static const PasGuardat p{QStringLiteral(" Evento : TXE EXP GOTFOCUS:"), QStringLiteral("NOTA E GOTFOCUS: "), {}, {}};
    return p;
}

PasGuardat penal(int numero)
{
    return {QStringLiteral(" Evento : PENAL %1 GOTFOCUS").arg(numero), QStringLiteral("PENAL%1GOTFOCUS: ").arg(numero), {}, {}};
}

}  // namespace passos

ErrorDesk::ErrorDesk(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

bool esErrorBaseDades(int number)
{
    return number >= 2420 && number <= 3623;
}

Guard::Guard(const PasGuardat &pas, const QString &bib, QWidget *parent) : m_pas(pas), m_bib(bib), m_parent(parent)
{
}

bool Guard::operator()(const std::function<void()> &statement)
{
    for (;;) {
        int number = 0;
        QString description;
        try {
            statement();
            return true;
        } catch (const PasAcabat &) {
            throw;
        } catch (const store::StoreError &e) {
            number = e.number();
            description = e.description();
        } catch (const ErrorDesk &e) {
            number = e.number();
            description = e.description();
        } catch (const std::exception &e) {
            // Anything else is an invalid call inside the program: logged, then passed over.
            number = 5;
            description = QString::fromLocal8Bit(e.what());
        }
        if (!handle(number, description))
            return false;
    }
}

bool Guard::handle(int number, const QString &description)
{
    if (number == 0 || m_pas.endsOn.contains(number))
        throw PasAcabat{false};
    if (m_pas.passesOver.contains(number))
        return false;
    common::ErrorLog::write(m_bib, m_pas.logEvent, number, description);
    ++m_logged;
    if (!esErrorBaseDades(number))
        return false;
    const QMessageBox::StandardButton b = common::Dialogs::message(
        m_parent, QMessageBox::Critical, QStringLiteral("Control"),
        m_pas.prefix + QString::number(number) + QLatin1Char(' ') + description,
        QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QMessageBox::Abort);
    if (b == QMessageBox::Retry)
        return true;
    if (b == QMessageBox::Ignore)
        return false;
    throw PasAcabat{true};
}

}  // namespace scoring

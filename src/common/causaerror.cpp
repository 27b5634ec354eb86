#include "common/causaerror.h"

#include "common/guardedstep.h"
#include "common/messages.h"

namespace common {

namespace {

// The engine's numbers (as store::jet names them; the engine library is not seen from here).
constexpr int CodiAltre = 1578;
constexpr int CodiCompany = 1579;
constexpr int CodiIndexAlie = 1637;       // a file at the name of its log's index that is not one
constexpr int CodiDiariNoFet = 1636;      // its journal could not be made: the folder takes no new file
constexpr int CodiCompanyEscrivint = 1619;  // a write meets at its journal's name a file it did not leave
constexpr int CodiDiariNoEsborrat = 1620;   // a journal played back that its folder will not let be removed
constexpr int CodiNomDiariLlarg = 1621;     // its journal's name is longer than its folder takes
constexpr int CodiCompanyNoFitxer = 1624;   // at its journal's or log's name is a folder or a pipe

struct Causa {
    int number;
    int code;
};

constexpr Causa causes[] = {
    {3024, 1555},  // file not found
    {3051, 1556},  // cannot open (no permission, or opened exclusively)
    {3045, 1557},  // file in use
    {3044, 1558},  // invalid path
    {3022, 1559},  // duplicate key
    {3011, 1560},  // no such table or query
    {3010, 1561},  // already exists
    {3265, 1562},  // no such field
    {3380, 1563},  // field exists
    {3021, 1564},  // no current record
    {3260, 1565},  // locked by another user
    {3218, 1565},  // could not update: locked
    {3049, 1566},  // damaged
    {3343, 1567},  // unrecognized format
    {3027, 1568},  // read-only
    {3043, 1569},  // disk or network error
    {3035, 1570},  // resources exceeded (disk full)
    {3075, 1571},  // syntax error in an expression
    {3314, 1572},  // Null not allowed
    {3464, 1573},  // type mismatch
    {3251, 1574},  // operation not supported
    {3141, 1575},  // malformed SELECT
    {3167, 1576},  // record deleted
    {3055, 1577},  // file replaced or removed meanwhile
    {3420, 1592},  // the connection was closed
    {3317, 1593},  // a trigger of the file refused the change (its own words named)
    {3000, CodiAltre},
};

// The name's place in a text, quoted as its language quotes it.
const QString llocsNom[] = {QStringLiteral("«%1»"), QStringLiteral("'%1'")};

// The text without the name's place (and the blank that joins it), its first letter raised.
QString senseNom(QString t)
{
    for (const QString &lloc : llocsNom) {
        const int i = t.indexOf(lloc);
        if (i < 0)
            continue;
        if (i > 0 && t.at(i - 1) == QLatin1Char(' '))
            t.remove(i - 1, lloc.size() + 1);
        else if (i + lloc.size() < t.size() && t.at(i + lloc.size()) == QLatin1Char(' '))
            t.remove(i, lloc.size() + 1);
        else
            t.remove(i, lloc.size());
        break;
    }
    if (!t.isEmpty())
        t[0] = t.at(0).toUpper();
    return t;
}

}  // namespace

int codiCausaErrorBaseDades(int number)
{
    for (const Causa &c : causes)
        if (c.number == number)
            return c.code;
    return 0;
}

QString causaErrorBaseDades(int number, const QString &objecte, const QString &detall, int language)
{
    // A file that cannot be opened because of what lies at its journal's or log's name names that.
    const bool company = number == 3051 && (objecte.endsWith(QLatin1String("-journal")) || objecte.endsWith(QLatin1String("-wal")));
    const bool index = number == 3051 && objecte.endsWith(QLatin1String("-shm"));
    // Read-only, about its journal: the journal could not be made in the file's folder.
    const bool noFet = number == 3027 && objecte.endsWith(QLatin1String("-journal"));
    // A bad path, about its journal: the file's name leaves no room for its journal's.
    const bool nomLlarg = number == 3044 && objecte.endsWith(QLatin1String("-journal"));
    // The store's own words tell a write from a read, and a journal played back from one not made.
    const bool escrivint = detall.startsWith(QLatin1String("Cannot write"));
    const bool noFitxer = company && detall.contains(QLatin1String("no file but a folder or a pipe"));
    const int code = noFitxer ? CodiCompanyNoFitxer
                     : company ? (escrivint ? CodiCompanyEscrivint : CodiCompany)
                     : index ? CodiIndexAlie
                     : nomLlarg ? CodiNomDiariLlarg
                     : noFet ? (detall.startsWith(QLatin1String("Cannot read")) ? CodiDiariNoEsborrat : CodiDiariNoFet)
                             : codiCausaErrorBaseDades(number);
    const QString text = code ? MissatgeOBuit(code, language) : QString();
    if (text.isEmpty())
        return detall;
    if (code == CodiAltre)
        return text.arg(detall.isEmpty() ? objecte : detall);
    if (text.contains(QLatin1String("%1")))
        return objecte.isEmpty() ? senseNom(text) : QString(text).replace(QLatin1String("%1"), objecte);
    if (objecte.isEmpty())
        return text;
    // A cause that has no place for a name tells it after, before its full stop.
    const bool punt = text.endsWith(QLatin1Char('.'));
    return (punt ? text.chopped(1) : text) + QStringLiteral(" (") + objecte + QLatin1Char(')') + (punt ? QStringLiteral(".") : QString());
}

QString causaErrorBaseDades(const NumberedError &e, int language)
{
    if (e.textUsuari())
        return e.description();
    return causaErrorBaseDades(e.number(), e.objecte(), e.description(), language);
}

}  // namespace common

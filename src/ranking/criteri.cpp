/*
 * Selects the participants whose value in one column meets an operator, and tidies the values
 * typed for that test. A fixed table of columns drives the work: it links a caption code, a gim
 * column and a kind of entry, and the kind decides whether seleccionarCriteri compares dates or
 * texts. Both ways end in a three-way comparison result, which compleix turns into yes or no.
 * Marks are compared as texts, so a typed mark needs the form that normalitzarValor gives it.
 */
#include "ranking/criteri.h"

#include <QDate>
#include <QRegularExpression>

#include "common/dates.h"
#include "common/marks.h"
#include "common/messages.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"

namespace ranking {

const QVector<ColumnaCriteri> &columnesCriteri()
{
    // Built once and kept until the program ends, which is why the two lookups below can return
    // pointers into it.
    static const QVector<ColumnaCriteri> columnes{
        {115, QString(), QStringLiteral("Categoria"), 2, EntradaCriteri::Llista},
        {234, QString(), QStringLiteral("Dataneix"), 3, EntradaCriteri::Data},
        {117, QString(), QStringLiteral("Club"), 4, EntradaCriteri::Llista},
        {235, QString(), QStringLiteral("Grup"), 5, EntradaCriteri::Llista},
        {65, QString(), QStringLiteral("Corda"), 6, EntradaCriteri::Nota},
        {831, QString(), QStringLiteral("Aro"), 7, EntradaCriteri::Nota},
        {833, QString(), QStringLiteral("Pilota"), 8, EntradaCriteri::Nota},
        {68, QStringLiteral(" nº1"), QStringLiteral("Masses"), 9, EntradaCriteri::Nota},
        {68, QStringLiteral(" nº2"), QStringLiteral("salt2"), 10, EntradaCriteri::Nota},
        {67, QString(), QStringLiteral("Cinta"), 11, EntradaCriteri::Nota},
        {66, QString(), QStringLiteral("Mans"), 12, EntradaCriteri::Nota},
        {125, QString(), QStringLiteral("Total"), 13, EntradaCriteri::Total},
    };
    return columnes;
}

QString nomColumnaCriteri(const ColumnaCriteri &c, int idioma)
{
    return common::MissatgeOBuit(c.missatge, idioma) + c.sufix;
}

const ColumnaCriteri *columnaPerCamp(const QString &camp)
{
    for (const ColumnaCriteri &c : columnesCriteri())
        if (c.camp.compare(camp, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const ColumnaCriteri *columnaPerCodi(int codi)
{
    for (const ColumnaCriteri &c : columnesCriteri())
        if (c.codi == codi)
            return &c;
    return nullptr;
}

bool compleixCriteri(const QString &valor, int operador, const QString &criteri)
{
    // Texts compare as the file compares them, without regard to case.
    return compleix(store::jetCompare(valor, criteri), operador);
}

bool compleix(int c, int operador)
{
    // The comparison result has the value on the left: -1, a value below the criterion, meets
    // operators 1 and 3 but not 0 or 2. An unknown operator is met by nothing.
    switch (operador) {
    case 0:
        return c == 0;
    case 1:
        return c != 0;
    case 2:
        return c >= 0;
    case 3:
        return c <= 0;
    default:
        return false;
    }
}

QVector<int> seleccionarCriteri(store::Database &db, const QString &camp, int operador, const QString &valor,
                                const QString &ordre, QVector<qint64> *claus)
{
    QVector<int> files;
    if (claus)
        claus->clear();
    const ColumnaCriteri *columna = columnaPerCamp(camp);
    // The column name in the SQL text comes from the table above, but ordre is inserted as it was
    // given, so its characters are checked first: "Cognoms, Club" passes and "Cognoms;" selects
    // nothing.
    static const QRegularExpression ordreValid(QStringLiteral("^[A-Za-z0-9_, ]+$"));
    if (valor.isEmpty() || !columna || !ordreValid.match(ordre).hasMatch())
        return files;
    // Birth dates compare as dates, whatever form the file keeps them in.
    const bool data = columna->entrada == EntradaCriteri::Data;
    const QDate dataCriteri = data ? common::dataTeclejada(valor) : QDate();
    // Text that cannot be read as a date leaves nothing to compare with, so the selection is empty
    // for each operator, including "different".
    if (data && !dataCriteri.isValid())
        return files;
    // The rows and the order of the competition window's list, from gim itself unless its indexes
    // were found whole: a participant an index lost would be missing from the selection.
    store::Transaction lectura(db, false);
    {
        // The inner block ends the query before the transaction is committed. Rows with an empty
        // or Null Cognoms are left out here and so take up no position in the list.
        store::Query q = db.query(QStringLiteral("select ") + columna->camp + QStringLiteral(", IdGim from ")
                                  + store::taulaSencera(db, QStringLiteral("gim")) + QStringLiteral(" where Cognoms <> '' order by ") + ordre);
        int posicio = 0;
        while (q.next()) {
            const QVariant v = q.value(0);
            bool compleixFila = false;
            if (data) {
                const QDate d = common::dataDesada(v);
                // The two dates are reduced to -1, 0 or 1 to share the operator test with the
                // texts: 01/01/2010 against 02/01/2010 gives -1, which meets operator 3 but not 2.
                // A stored value that is no date fails even operator 1.
                compleixFila = d.isValid() && compleix(d < dataCriteri ? -1 : d > dataCriteri ? 1 : 0, operador);
            } else {
                compleixFila = !v.isNull() && compleixCriteri(v.toString(), operador, valor);
            }
            if (compleixFila) {
                files << posicio;
                if (claus)
                    *claus << q.value(1).toLongLong();
            }
            // Rows that do not match are counted as well, so matches in the first and third rows
            // give positions 0 and 2.
            ++posicio;
        }
    }
    lectura.commit();
    return files;
}

QString normalitzarValor(EntradaCriteri entrada, const QString &text)
{
    const QString t = text.trimmed();
    switch (entrada) {
    case EntradaCriteri::Llista:
        // A choice from a list keeps its blanks, since it is compared with the stored text.
        return text;
    case EntradaCriteri::Data: {
        const QDate d = common::dataTeclejada(t);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : text;
    }
    case EntradaCriteri::Nota:
    case EntradaCriteri::Total: {
        // A decimal comma is accepted: "9,5" is read as "9.5", which is 9500 thousandths.
        const qint64 mil = common::markThousandths(QString(t).replace(QLatin1Char(','), QLatin1Char('.')));
        if (mil == 0)
            return text;
        const QString f = common::formatThousandths(mil, 3, 2);
        // The third character tells the width: in "09.500" it is the point, in "100.500" a digit.
        // A total below 100 becomes " 09.500", as long as one from 100 up.
        if (f.size() > 2 && f.at(2).isDigit())
            return f;
        return entrada == EntradaCriteri::Total ? QLatin1Char(' ') + f : f;
    }
    }
    return text;
}

bool valorAdequat(EntradaCriteri entrada, const QString &text)
{
    if (text.size() < 3)
        return false;
    const ushort c = text.at(2).unicode();
    if (entrada == EntradaCriteri::Data)
        return c == '/';
    // Codes 58 to 122 run from the colon to z and 33 to 45 from the exclamation mark to the
    // hyphen, so a point, a digit or a blank passes. "09.500" suits these kinds, while
    // "12/05/2008" suits only Data.
    return c != '/' && !(c >= 58 && c <= 122) && !(c >= 33 && c <= 45);
}

}  // namespace ranking

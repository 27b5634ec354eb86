/*
 * Works out the next step of an automatic tour through the rankings: another page of the same
 * list, or another category once the list has been shown.
 */
#include "paginacio.h"

#include "common/apparatus.h"
#include "store/database.h"

namespace display {

PasPagina pasPagina(int primeraFila, int files, int perPagina, bool ultimaMostrada)
{
    PasPagina r;
    if (perPagina <= 0 || files <= perPagina)
        return r;
    const int darrera = qMin(primeraFila + perPagina, files) - 1;   // the last row drawn
    if (darrera + 1 == files && ultimaMostrada)
        return r;
    // With 25 rows, 10 to a page, row 0 leads to a full page at 10; from there 19 + 10 passes the
    // end, so the last page starts at 15 and overlaps the one before.
    if (darrera + perPagina < files) {
        r.tipus = PasPagina::Endavant;
        r.primeraFila = primeraFila + perPagina;
    } else {
        r.tipus = PasPagina::Darrera;
        r.primeraFila = qMax(0, qMin(primeraFila + perPagina, files - perPagina));
    }
    return r;
}

int seguentCategoria(store::Database &db, const QStringList &entrades, int actual, int vista)
{
    QString columna;
    if (vista == 2)
        columna = QStringLiteral("ClasMillor");
    else if (vista >= 3 && vista <= 8)
        columna = common::apparatusColumn(vista - 2);
    else
        columna = QStringLiteral("Total");
    const int k = int(entrades.size());
    int i = actual;
    for (int provades = 0; provades < k - 1; ++provades) {
        // Wraps from the last entry to 1, skipping entry 0.
        i = i < k - 1 ? i + 1 : 1;
        // With nothing selected (-1) the step lands on 0 and the search ends.
        if (i < 1 || i >= k)
            return -1;
        const QVariant n = db.scalar(
            QStringLiteral("Select Count(*) from gim where Categoria = ? and Isnull(%1) = false").arg(columna),
            {entrades[i]});
        if (n.toInt() != 0)
            return i;
    }
    return -1;
}

}  // namespace display

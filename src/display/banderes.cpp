/*
 * Finds the picture for a federation code and keeps a copy scaled to the requested size, so later
 * calls can reuse it. crearBanderes runs banderaEnCau once for each distinct code the query
 * returns.
 */
#include "banderes.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include "common/paths.h"
#include "store/database.h"

namespace display {

namespace {

// The code becomes part of a file name that is read and written, so separators and ".." are
// refused to keep the path inside the flag folders.
bool codiNet(const QString &codi)
{
    return !codi.isEmpty() && !codi.contains(QLatin1Char('/')) && !codi.contains(QLatin1Char('\\')) &&
           !codi.contains(QLatin1String(".."));
}

}  // namespace

Bandera banderaEnCau(const QString &codi, const QSize &mida)
{
    Bandera b;
    const QString c = codi.trimmed();
    if (!codiNet(c) || mida.isEmpty())
        return b;
    QString font;
    for (const QString &rel : {QStringLiteral("Flags/") + c + QStringLiteral(".bmp"),
                               QStringLiteral("Flags/Country/") + c + QStringLiteral(".bmp")}) {
        const QString path = common::Paths::parentFile(rel);
        if (QFileInfo(path).isFile()) {
            font = path;
            break;
        }
    }
    if (font.isEmpty())
        return b;
    const QString carpeta = common::Paths::parentFile(QStringLiteral("Flags/System"));
    const QString cau = QDir(carpeta).filePath(c.toUpper() + QStringLiteral(".bmp"));
    const QImage existent(cau);
    // Only the size is compared: a new source picture does not replace a cached copy that already
    // has the right size.
    if (!existent.isNull() && existent.size() == mida) {
        b.fitxer = cau;
        return b;
    }
    const QImage origen(font);
    if (!origen.isNull()) {
        // The aspect ratio is ignored so that the result has exactly the requested size. Keeping
        // it would turn 300x200 into 60x40 for a 60x60 request, and the size test above would fail
        // on every call.
        const QImage escalada = origen.scaled(mida, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (QDir().mkpath(carpeta) && escalada.save(cau, "BMP")) {
            b.fitxer = cau;
            b.regenerada = true;
            return b;
        }
    }
    // The cache could not be written: the earlier cached flag, else the source picture.
    b.fitxer = existent.isNull() ? font : cau;
    return b;
}

QMap<QString, Bandera> crearBanderes(store::Database &db, const QSize &mida)
{
    QMap<QString, Bandera> banderes;
    store::Query q = db.query(QStringLiteral("Select Fed from gim where Fed <> '' group by Fed"));
    while (q.next()) {
        const QString codi = q.text(0);
        banderes.insert(codi.toUpper(), banderaEnCau(codi, mida));
    }
    return banderes;
}

}  // namespace display

#include "import_export/nomimportat.h"

#include "participants/noms.h"

namespace import_export {

QString treureApostrof(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QChar(0x00B4));
    return t;
}

QString nomImportat(const QStringList &recepta, bool receptaActiva, const QString &nom, const QString &cognoms,
                    bool nomMapejat, bool cognomsMapejat, const TriadorCognom &triar)
{
    if (!nomMapejat)
        return QString();
    participants::noms::Persona p;
    p.nom = nom;
    p.cognoms = cognomsMapejat ? cognoms : QString();
    p.nomLlista = p.cognoms.isEmpty() ? nom : p.cognoms + QStringLiteral(", ") + nom;
    if (p.nomLlista.isEmpty() || !receptaActiva)
        return p.nomLlista;
    return participants::noms::construir(recepta, p, triar, participants::noms::ReglaCognoms::Importacio).nom;
}

}  // namespace import_export

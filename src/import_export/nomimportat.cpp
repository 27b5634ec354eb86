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
    // Each part without the blanks around it, so that none is left inside the name composed.
    p.nom = nom.trimmed();
    p.cognoms = cognomsMapejat ? cognoms.trimmed() : QString();
    p.nomLlista = p.cognoms.isEmpty() ? p.nom : p.cognoms + QStringLiteral(", ") + p.nom;
    if (p.nomLlista.isEmpty() || !receptaActiva)
        return p.nomLlista;
    return participants::noms::construir(recepta, p, triar, participants::noms::ReglaCognoms::Importacio).nom;
}

}  // namespace import_export

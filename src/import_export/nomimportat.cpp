#include "import_export/nomimportat.h"

#include "participants/noms.h"

namespace import_export {

QString treureApostrof(const QString &text)
{
    QString t = text;
    t.replace(u'\'', QChar(0x00B4));
    return t;
}

namespace {

// The blanks of a text at which it can be cut, in order.
QList<int> blancsNi(const QString &s)
{
    QList<int> out;
    for (int i = 0; i < s.size(); ++i)
        if (s.at(i) == u' ')
            out << i;
    return out;
}

struct CognomsNi {
    QString s;  // the whole surnames
    QString t;  // what is left after a choice among candidates
    const TriadorCognom &triar;

    QString primer()
    {
        // After a choice among candidates the rest of the surnames is taken whole.
        if (!t.isEmpty())
            return t;
        const QList<int> b = blancsNi(s);
        if (b.size() <= 1)
            return b.isEmpty() ? s : s.left(b.first()).trimmed();
        QStringList candidats;
        for (int i : b) {
            if (candidats.size() >= 101)
                break;
            candidats << s.left(i);
        }
        const QString f = triar ? triar(true, candidats) : candidats.value(0);
        t = s.mid(f.size()).trimmed();
        return f;
    }

    QString segon()
    {
        if (!t.isEmpty())
            return t;
        const QList<int> b = blancsNi(s);
        if (b.isEmpty())
            return s;
        if (b.size() == 1)
            return s.mid(b.first() + 1).trimmed();
        QStringList candidats;
        for (int i : b) {
            if (candidats.size() >= 101)
                break;
            candidats << s.mid(i + 1);
        }
        const QString g = triar ? triar(false, candidats) : candidats.value(0);
        t = s.left(s.size() - g.size()).trimmed();
        return g;
    }
};

}  // namespace

QString nomImportat(const QStringList &recepta, bool receptaActiva, const QString &nom, const QString &cognoms,
                    bool nomMapejat, bool cognomsMapejat, const TriadorCognom &triar)
{
    const QString s = cognomsMapejat ? cognoms : QString();
    const QString n = nom;
    if (!nomMapejat)
        return QString();
    const QString d = s.isEmpty() ? n : s + QStringLiteral(", ") + n;
    if (d.isEmpty() || !receptaActiva || recepta.isEmpty() || participants::noms::codiToken(recepta.first()) == 1)
        return d;
    QString r;
    bool segonPermes = true;
    CognomsNi c{s, QString(), triar};
    auto afegir = [&r](const QString &part) { r = r.isEmpty() ? part : r + u' ' + part; };
    for (const QString &fila : recepta) {
        const int codi = participants::noms::codiToken(fila);
        switch (codi) {
        case 1: r += d; break;
        case 2: r += participants::noms::capitalitzar(n); break;
        case 3: r += n.toLower(); break;
        case 4: r += n.toUpper(); break;
        case 5:
        case 6:
        case 7: {
            QString f = c.primer();
            if (codi == 6)
                f = f.toLower();
            else if (codi == 7)
                f = f.toUpper();
            afegir(f);
            if (codi == 7 && r.size() == cognoms.size())
                segonPermes = false;
            break;
        }
        case 8:
        case 9:
        case 10: {
            if (!segonPermes)
                break;
            QString g = c.segon();
            if (codi == 9)
                g = g.toLower();
            else if (codi == 10)
                g = g.toUpper();
            afegir(g);
            break;
        }
        case 11:
            if (!r.isEmpty())
                r += u' ';
            break;
        default:
            if (!r.isEmpty())
                r = r.trimmed() + fila.mid(5);
            break;
        }
    }
    return r;
}

}  // namespace import_export

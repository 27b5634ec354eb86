#include "llocs.h"

namespace display {

namespace {

bool senseNota(const QVariant &nota)
{
    return nota.isNull() || nota.toString().trimmed().isEmpty();
}

bool senseRang(const QVariant &rang)
{
    return rang.isNull() || rang.toString().isEmpty();
}

// Walks the places: calls lloc(n, s, comenca) for each marked row (n and s counted from 1), and
// stops when lloc returns false or at the first row without a mark. Returns the rows walked.
template<typename F>
int recorrer(const QVector<FilaLloc> &files, bool desempat, F lloc)
{
    QString anterior, rangLloc;
    int s = 0;
    int n = 0;
    for (const FilaLloc &f : files) {
        if (senseNota(f.nota))
            break;
        ++n;
        const QString nota = f.nota.toString();
        bool comenca = n == 1 || nota != anterior;
        if (!comenca && desempat && !senseRang(f.rang) && f.rang.toString() != rangLloc)
            comenca = true;
        if (comenca) {
            s = n;
            rangLloc = f.rang.toString();
        }
        if (!lloc(n, s, comenca))
            return n - 1;
        anterior = nota;
    }
    return n;
}

}  // namespace

int tallPodi(const QVector<FilaLloc> &files, bool desempat)
{
    return recorrer(files, desempat, [](int n, int, bool comenca) { return !(comenca && n >= 4); });
}

QStringList textosRang(const QVector<FilaLloc> &files, bool desempat, bool podi)
{
    QStringList textos(files.size());
    recorrer(files, desempat, [&](int n, int s, bool comenca) {
        if (comenca)
            textos[n - 1] = QStringLiteral(" %1.-").arg(n);
        else if (podi)
            textos[n - 1] = QStringLiteral(" %1.-").arg(s);
        return true;
    });
    return textos;
}

}  // namespace display

// Finishing a repair that a stopped run left under way, at start and at every opening of the file.
// The note is read as input anyone may have made or damaged: only what it records and what is on
// the disk agree on is acted on, through the one swap every repair uses (repairswap.h).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <unistd.h>

#include "shell/repair.h"
#include "shell/repairswap.h"

namespace shell {

namespace {

// The names an older version's note gives (its backup and its copy), those that are files beside
// path: told to the user, never acted on.
QStringList nomsNotaAntiga(const QString &path)
{
    QFile f(notaReparacio(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(f.read(8192)).split(QLatin1Char('\n'));
    const QDir dir = QFileInfo(path).absoluteDir();
    QStringList out;
    for (int i = 1; i <= 2 && i < lines.size(); ++i) {
        const QString name = lines.at(i);
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) || name.size() > 255)
            continue;
        const QString full = dir.filePath(name);
        if (full != QFileInfo(path).absoluteFilePath() && QFileInfo(full).isFile())
            out << full;
    }
    return out;
}

// The copy takes an empty name without ever replacing a file that came there meanwhile.
bool posarAlNomBuit(const QString &copy, const QString &path)
{
    const QByteArray from = QFile::encodeName(copy), to = QFile::encodeName(path);
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        syncCarpeta(path);
        return true;
    }
    if (errno == EEXIST || QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        return false;
    if (std::rename(from.constData(), to.constData()) != 0)
        return false;
    syncCarpeta(path);
    return true;
}

}  // namespace

RecuperacioReparacio recuperarReparacio(const QString &path)
{
    RecuperacioReparacio out;
    out.path = path;
    NotaReparacio nota;
    const LecturaNota lectura = llegirNotaReparacio(path, &nota);
    if (lectura == LecturaNota::Cap)
        return out;
    auto tancar = [&] {
        esborrarNotaReparacio(path);
        anotarReparacioPendent(path, false);
    };
    if (lectura != LecturaNota::Valida) {
        // Nothing it names is moved or removed: it cannot show which files it was made for.
        out.estat = RecuperacioReparacio::Estat::NotaRefusada;
        if (lectura == LecturaNota::Antiga)
            out.noms = nomsNotaAntiga(path);
        tancar();
        return out;
    }
    if (nota.fase == NotaReparacio::Fase::Copia) {
        // A copy being made, or waiting for the user's word: a run still at it holds the file.
        const FitxerRetingut viu(path, 0, true);
        if (viu.estat() == FitxerRetingut::Estat::EnUs) {
            out.estat = RecuperacioReparacio::Estat::EnCurs;
            return out;
        }
        esborrarCopiaFeta(nota.copia, nota.identitatCopia);
        tancar();
        return out;
    }

    const Identitat aLaName = identitatFitxer(path, false);
    // The copy has the name already: only the note was left.
    if (aLaName.mateixLloc(nota.identitatCopia)) {
        tancar();
        return out;
    }
    const bool copiaFeta = identitatFitxer(nota.copia).mateix(nota.identitatCopia);
    out.copiaSeguretat = copiaSeguretatDe(path, nota.copiaSeguretat, nota.identitatDanyat.resum);
    auto deixada = [&] {
        out.estat = RecuperacioReparacio::Estat::Deixada;
        if (copiaFeta)
            out.copia = nota.copia;
        tancar();
        return out;
    };
    auto acabada = [&] {
        out.estat = RecuperacioReparacio::Estat::Acabada;
        tancar();
        return out;
    };
    if (!copiaFeta)
        return deixada();
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return posarAlNomBuit(nota.copia, path) ? acabada() : deixada();
    // Only the damaged file itself gives way: at its place, with the bytes the repair read, read
    // under its lock.
    if (!aLaName.mateixLloc(nota.identitatDanyat))
        return deixada();
    const FitxerRetingut retingut(path, 0, true);
    if (retingut.estat() == FitxerRetingut::Estat::EnUs) {
        out.estat = RecuperacioReparacio::Estat::EnCurs;
        out.copiaSeguretat.clear();
        return out;
    }
    if (retingut.estat() != FitxerRetingut::Estat::Retingut || !retingut.identitat().mateix(nota.identitatDanyat))
        return deixada();
    if (out.copiaSeguretat.isEmpty()) {
        QString feta;
        if (!retingut.copiarA(nomLliure(nota.copiaSeguretat), nota.identitatDanyat.resum, &feta))
            return deixada();
        out.copiaSeguretat = feta;
    }
    if (posarCopiaAlLloc(path, retingut, nota.identitatDanyat, nota.copia, nota.identitatCopia) != Substitucio::Feta)
        return deixada();
    return acabada();
}

QVector<RecuperacioReparacio> recuperarReparacionsPendents()
{
    QVector<RecuperacioReparacio> out;
    for (const QString &path : reparacionsPendents()) {
        const RecuperacioReparacio r = recuperarReparacio(path);
        if (r.estat != RecuperacioReparacio::Estat::EnCurs && !QFileInfo::exists(notaReparacio(path)))
            anotarReparacioPendent(path, false);
        if (r.avisar())
            out << r;
    }
    return out;
}

}  // namespace shell

#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct sqlite3;

// Putting a repaired copy at a competition's name, the one place where a repair (or the finishing
// of a stopped one, at start and at an opening) moves a file: only over the very damaged file it
// read, only the very copy it made, the damaged file kept byte for byte beside them first.
namespace shell {

// What a file is: its place on the disk and its bytes.
struct Identitat {
    quint64 dispositiu = 0;
    quint64 inode = 0;
    qint64 naixement = 0;  // when the disk says the file was made (ns), 0 where it does not keep it
    qint64 mida = -1;
    QByteArray resum;  // SHA-256 of the bytes, in hex; empty when only the place is known
    bool valida() const { return mida >= 0; }
    // The same file on the disk (device and inode, and its making: a file made at a freed inode is
    // another file).
    bool mateixLloc(const Identitat &o) const
    {
        return valida() && o.valida() && dispositiu == o.dispositiu && inode == o.inode && naixement == o.naixement;
    }
    // The same file holding the same bytes.
    bool mateix(const Identitat &o) const { return mateixLloc(o) && mida == o.mida && !resum.isEmpty() && resum == o.resum; }
    QString text() const;
    static Identitat deText(const QString &text);
};

// The regular file at path (never through a symbolic link): its place, and its bytes' digest when
// ambResum. Invalid when no regular file is there.
Identitat identitatFitxer(const QString &path, bool ambResum = true);

// A damaged file held for a repair: opened through the engine, which keeps it locked against
// every other connection (another computer, another run of this one) until it is released, so
// that nothing writes it between its reading and the moment its copy takes its name. Its bytes are
// read through the engine's own handle (opening the file any other way would give the lock away).
class FitxerRetingut {
public:
    enum class Estat { Retingut, EnUs, NoEsPot };
    // Opens path and takes its lock, waiting at most esperaMs for another holder to let it go.
    // writableSchema: the file is read even when rows of its schema do not parse (a trigger or a
    // view garbled), for the copy of its rows.
    FitxerRetingut(const QString &path, int esperaMs, bool writableSchema);
    ~FitxerRetingut();
    FitxerRetingut(const FitxerRetingut &) = delete;
    FitxerRetingut &operator=(const FitxerRetingut &) = delete;

    Estat estat() const { return m_estat; }
    QString error() const { return m_error; }
    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }
    // The file held: the place it had at the name when it was taken, and its bytes as they are now.
    Identitat identitat() const;
    // Writes the held bytes to a file of a free name from the wanted one on (never over a file that
    // is there), synced; *escollit is the name taken. False (nothing left behind) when it cannot.
    bool copiarA(const QString &wanted, const QByteArray &resumEsperat, QString *escollit) const;

private:
    bool llegir(const std::function<bool(const char *, int)> &take) const;
    QString m_path;
    Identitat m_lloc;
    sqlite3 *m_db = nullptr;
    Estat m_estat = Estat::NoEsPot;
    QString m_error;
};

// The note beside a competition of a repair under way: what it was made for. While the copy is
// made: only the copy's name and place (so that a stop leaves no copy nobody knows about). Once the
// user took it: the backup's name, the copy's and the damaged file's identities.
struct NotaReparacio {
    enum class Fase { Copia, Substitucio };
    Fase fase = Fase::Copia;
    QString copia, copiaSeguretat;  // absolute paths, in the competition's folder
    Identitat identitatCopia, identitatDanyat;
};
bool escriureNotaReparacio(const QString &path, const NotaReparacio &nota);
enum class LecturaNota { Cap, Valida, Antiga, Refusada };
// Reads the note beside path as what it is: input that may be damaged or made by anyone. Valida
// only when every name in it is a plain name of a file beside path, none the competition itself,
// the backup not the copy, and the identities it needs are there; Antiga: a note of an older
// version, which records no identity.
LecturaNota llegirNotaReparacio(const QString &path, NotaReparacio *nota);
void esborrarNotaReparacio(const QString &path);
// The competitions with a repair under way on this computer (in the settings).
QStringList reparacionsPendents();
void anotarReparacioPendent(const QString &path, bool pendent);

// A name from wanted on ("comp.bak", "comp1.bak", ...) that no file takes, nor the journal or
// log SQLite would keep beside a database of that name.
QString nomLliure(const QString &wanted);
// Removes a copy this repair made (still the file made: same place), with the journal SQLite
// left beside it; anything else of that name stays.
void esborrarCopiaFeta(const QString &copy, const Identitat &feta);
void syncCarpeta(const QString &path);
// A file that holds the damaged file's bytes (resum): preferida, or one of the backup names of
// path ("comp.bak", "comp1.bak", ...); "" when none does.
QString copiaSeguretatDe(const QString &path, const QString &preferida, const QByteArray &resum);

enum class Substitucio { Feta, FitxerCanviat, CopiaCanviada, Error };
// The copy takes path's name in one step, only while the file at path is still the damaged one
// (danyat: the same place and bytes, held) and the copy still the one made (feta). Nothing is
// moved otherwise.
Substitucio posarCopiaAlLloc(const QString &path, const FitxerRetingut &retingut, const Identitat &danyat,
                             const QString &copy, const Identitat &feta);

}  // namespace shell

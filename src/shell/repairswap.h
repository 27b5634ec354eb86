#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

struct sqlite3;

// Putting a repaired copy at a competition's name, the one place where a repair (or the finishing
// of a stopped one, at start and at an opening) moves a file: only over the very damaged file it
// read, only the very copy it made, the damaged file kept byte for byte beside them first.
namespace shell {

// Tests: while set, the disk is taken for one without second names (hard links), and the hook is
// called with the name a file is about to be renamed to, right before that rename.
std::function<void(const QString &)> &enllacosHook();
// Tests: while it answers an error (errno) other than 0, a write of the damaged file's backup
// fails with it.
std::function<int()> &escripturaHook();
// Tests: while it answers an error (errno) other than 0 for a step, the making of the repaired copy
// fails there with it: "fitxer", its file; "nom", its taking the name it waits under; once its rows
// are copied, "commit" (the row-by-row copy's last write), "completar" (the shipped indexes and
// triggers made), "posteriors" (the views and triggers added to the file made again), "verificar"
// (its check, and its indexes made again), "index" (once its rows refused one of them made with
// the others, each index made again alone); and "substitucio", the copy taking the file's name.
std::function<int(const char *)> &copiaReparadaHook();
// Whether a write error (errno) is a full disk (or the user's quota).
bool discPle(int error);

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
    bool mateix(const Identitat &o) const { return mateixLloc(o) && mateixosBytes(o); }
    // The same bytes, wherever they are. What a note beside the file is checked by: another
    // computer may see other places (devices, inodes) for the very same file, never other bytes.
    bool mateixosBytes(const Identitat &o) const
    {
        return valida() && o.valida() && mida == o.mida && !resum.isEmpty() && resum == o.resum;
    }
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
    // view garbled), for the copy of its rows. comprovar: once held, the file is checked as the
    // open checks it with the engine (its schema read as it stands, its pages), see sa().
    FitxerRetingut(const QString &path, int esperaMs, bool writableSchema, bool comprovar = false);
    ~FitxerRetingut();
    FitxerRetingut(const FitxerRetingut &) = delete;
    FitxerRetingut &operator=(const FitxerRetingut &) = delete;

    Estat estat() const { return m_estat; }
    QString error() const { return m_error; }
    // The engine's number of what kept it from being held, and the name it is about.
    int numeroError() const { return m_numeroError; }
    QString objecteError() const { return m_objecteError; }
    // The file beside it at its journal's name that the engine did not write, which kept it from
    // being held ("" when none did).
    QString diariAlie() const { return m_diariAlie; }
    QString path() const { return m_path; }
    sqlite3 *handle() const { return m_db; }
    // Held and checked (comprovar): the engine finds nothing wrong with it, so it opens as it is.
    bool sa() const { return m_sa; }
    // The place the held file had at the name when it was taken (the same file the handle reads).
    const Identitat &lloc() const { return m_lloc; }
    // The system's error (errno) of the last copiarA that failed to make or name its file, 0 when
    // none did.
    int errorEscriptura() const { return m_errorEscriptura; }
    // The file held: its place, and its bytes as they are now (a copy of them in *bytes, when given).
    Identitat identitat(QByteArray *bytes = nullptr) const;
    // As identitat(bytes), its bytes read into memory of the engine's own (sqlite3_malloc64), *mida
    // of them handed over in *propis (freed with sqlite3_free; null when they cannot be read): an
    // in-memory database takes them as they are, where a copy would touch the whole file's size of
    // memory once more.
    Identitat identitat(unsigned char **propis, qint64 *mida) const;
    // Writes the held bytes to a file of a free name from the wanted one on (never over a file that
    // is there), synced, digesting them as they are written: the name is given only when they are
    // those of resumEsperat; *escollit is the name taken. False (nothing left behind) when it
    // cannot; *altresBytes then says whether the held file holds other bytes. pas, when given, is
    // told "copiantCopiaSeguretat" once the bytes are written, before they take a name.
    bool copiarA(const QString &wanted, const QByteArray &resumEsperat, QString *escollit, bool *altresBytes = nullptr,
                 const std::function<void(const char *)> &pas = {}) const;

private:
    bool llegir(const std::function<bool(const char *, int)> &take) const;
    QString m_path;
    Identitat m_lloc;
    sqlite3 *m_db = nullptr;
    mutable int m_errorEscriptura = 0;
    Estat m_estat = Estat::NoEsPot;
    bool m_sa = false;
    QString m_error;
    int m_numeroError = 0;
    QString m_objecteError;
    QString m_diariAlie;
};

// The note beside a competition of a repair under way: what it was made for. While the copy is
// made: the temporary file it is made in (so that a stop leaves no copy nobody knows about); once
// it is made, before the user is asked: its name and its bytes (a copy that holds others since was
// written by someone, and is theirs). Once the user took it: the backup's name, the copy's and the
// damaged file's identities.
struct NotaReparacio {
    enum class Fase { Copia, Substitucio };
    Fase fase = Fase::Copia;
    QString copia, copiaSeguretat;  // absolute paths, in the competition's folder
    Identitat identitatCopia, identitatDanyat;
};
// Writes the note; false when it could not be written, with the system's error (errno) in *error
// (EIO when the system kept none).
bool escriureNotaReparacio(const QString &path, const NotaReparacio &nota, int *error = nullptr);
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
// Removes a copy this repair made while it holds the very bytes made (feta), with the journal
// SQLite left beside it. A file of that name that holds other bytes was written by someone since:
// it stays, and false says so (true when nothing of the copy is left there).
bool esborrarCopiaFeta(const QString &copy, const Identitat &feta);
void syncCarpeta(const QString &path);
// A file that holds the damaged file's bytes (resum), never the file at path itself: preferida,
// or one of the backup names of path ("comp.bak", "comp1.bak", ...); "" when none does.
QString copiaSeguretatDe(const QString &path, const QString &preferida, const QByteArray &resum);

// The repair's own temporary files beside path (".comp.mdb.reparacio.XXXXXX"): the copy while it
// is made, the backup while its bytes are written, the note while it is written.
QString plantillaTemporal(const QString &path);
bool esTemporal(const QString &path, const QString &name);
// Removes every temporary file a repair of path left (and the journals SQLite left beside them).
// Only when no run is at it: the caller holds the file, or found nobody holding it.
void esborrarTemporals(const QString &path);
// Makes an empty temporary file beside path for a repair's copy; "" when it cannot (*error, when
// given, is then the system's error, errno).
QString ferTemporal(const QString &path, int *error = nullptr);
// Gives a made copy (the temporary file temp, holding the bytes of feta) a free name from path's
// copy name on, never over a file that is there, and notes it (its name and bytes) first; *copy
// is the name. False when it cannot (the temporary file is then still there; *error, when given,
// is the system's error).
bool anomenarCopia(const QString &path, const QString &temp, const Identitat &feta, QString *copy, int *error = nullptr);

enum class Substitucio { Feta, FitxerCanviat, CopiaCanviada, Error };
// The copy takes path's name in one step, only while the file at path is still the one held, the
// held bytes as last read through the lock (resumLlegit) those of the damaged file (resumDanyat),
// and the copy as last read (copiaLlegida) the bytes made (feta). Nothing is moved otherwise. On
// Error, *error (when given) is the system's error that kept the copy from the name.
Substitucio posarCopiaAlLloc(const QString &path, const FitxerRetingut &retingut, const QByteArray &resumLlegit,
                             const QByteArray &resumDanyat, const QString &copy, const Identitat &copiaLlegida,
                             const Identitat &feta, int *error = nullptr);

}  // namespace shell

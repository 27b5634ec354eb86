#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace store {
class Database;
}

namespace scoring {

// The participant whose all-around just changed, as the re-ranking needs it.
struct FilaRanquing {
    QVariant categoria;   // gim.Categoria of the row (Null or "" when it has none)
    bool conjunt = false; // the row is a group
};

// One tie-break round handed over by the re-ranking: the participants of one kind (and category,
// or the whole competition) whose score in columnaAparell equals valorEmpat share the place
// rangEmpat; `total` for the all-around.
struct Desempat {
    bool total = false;
    bool passadaConjunts = false;
    QString categoriaRanquing;  // a category, or ranking::marcadorTotaCompeticio()
    QString columnaAparell, columnaRang, valorEmpat;
    int rangEmpat = 0;
};

// What the re-ranking keeps between two acceptances on one connection: for each kind and category
// it ranked, the participants' marks and stored places in the order of every pass. The next
// re-ranking re-reads only the rows the connection changed since (store::Database::changedRows)
// and reads the whole category again only when that cannot be told (another computer wrote the
// file, the file was reopened, too much changed).
class MemoriaRanquing {
public:
    MemoriaRanquing();
    ~MemoriaRanquing();
    MemoriaRanquing(const MemoriaRanquing &) = delete;
    MemoriaRanquing &operator=(const MemoriaRanquing &) = delete;

    void oblidar();  // drops everything kept
    // How the last re-ranking got its rows (for tests and benchmarks).
    enum class Lectura { Cap, Completa, Canvis };
    Lectura darreraLectura() const { return m_darrera; }

private:
    friend QVector<Desempat> CrearRanquiMantenRed(store::Database &, const FilaRanquing &, const bool[6], bool,
                                                  bool, MemoriaRanquing *);
    struct Ambit;
    QHash<QString, Ambit *> m_ambits;
    Lectura m_darrera = Lectura::Cap;
};

// CrearRanquiMantenRed: re-ranks at once one kind of participant (groups or individuals, the kind
// of the row) within the row's category when ranking per category is on (perCategoria) and the
// row has one, else over the whole competition, on every apparatus this workstation shows
// (ocult[0..5] true = hidden, in apparatus order) and always on the all-around, writing RanCor ...
// RanTot. Equal scores share the place; with tie-breaks on (desempat) a tied score above zero is
// handed to a tie-break round instead, returned here in the order met. Only ranks that change are
// written. With `memoria` the rows are taken from what it kept, brought up to date; the places
// written are the same as without it.
//
// Reads and writes inside a write transaction of its own, a savepoint of the caller's when it runs
// inside one (an accepted exercise, its all-around and the ranks then reach the file together); the
// caller runs the tie-break rounds once it committed.
QVector<Desempat> CrearRanquiMantenRed(store::Database &db, const FilaRanquing &fila, const bool ocult[6],
                                       bool perCategoria, bool desempat, MemoriaRanquing *memoria = nullptr);

}  // namespace scoring

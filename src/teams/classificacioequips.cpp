#include "teams/classificacioequips.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "ranking/ordenar.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/storeerror.h"
#include "store/jetfunctions.h"
#include "teams/dadesequips.h"
#include "teams/modelequips.h"
#include "teams/valorsequip.h"

namespace teams {

// ---------------------------------------------------------------------------------------------
// Totals of the exercises

void TotalsRot::carregar()
{
    m_carregat = true;
    if (!m_db)
        return;
    try {
        if (!m_db->hasTable(QStringLiteral("Rot")))
            return;
        // The first exercise of a bib on an apparatus is the one that counts.
        QList<qint64> trobades;
        const auto llegir = [this, &trobades](store::Query &q) {
            while (q.next()) {
                trobades << q.value(4).toLongLong();
                if (q.value(0).isNull() || q.value(1).isNull())
                    continue;
                const qint64 clau = q.value(0).toLongLong() * 8 + q.value(1).toLongLong();
                if (m_totals.contains(clau))
                    continue;
                m_totals.insert(clau, {llegirMilesimes(q.value(2)), llegirMilesimes(q.value(3))});
            }
        };
        const QString select = QStringLiteral("select Num, Aparell, TOTALE, TOTALD, rowid from Rot where Conjunt = false");
        if (!m_perDorsal) {
            store::Query q = m_db->query(select + QStringLiteral(" order by rowid"));
            llegir(q);
            return;
        }
        // The bibs in slices of bound values; a bib's exercises all fall in its own slice. They are
        // found through the order's index: the rows it found must be the ones the table holds for
        // the slice, else an index that lost a bib's exercises, or leads one to another bib's row,
        // would give her totals of 0 or another's.
        std::optional<store::Transaction> lectura;
        if (!m_db->inTransaction())
            lectura.emplace(*m_db, false);
        QVector<qint64> dorsals(m_dorsals.cbegin(), m_dorsals.cend());
        std::sort(dorsals.begin(), dorsals.end());
        constexpr int Tall = 400;
        for (int i = 0; i < dorsals.size(); i += Tall) {
            const int n = qMin(Tall, int(dorsals.size()) - i);
            QVariantList valors;
            valors.reserve(n);
            for (int k = 0; k < n; ++k)
                valors << dorsals[i + k];
            QString marques(n * 2 - 1, QLatin1Char(','));
            for (int k = 0; k < n; ++k)
                marques[k * 2] = QLatin1Char('?');
            store::Query q = m_db->query(select + QStringLiteral(" and Num in (") + marques + QStringLiteral(") order by rowid"),
                                         valors);
            trobades.clear();
            llegir(q);
            store::confirmarFiles(*m_db, QStringLiteral("Rot"), QStringLiteral("Conjunt = false and Num in (") + marques + QLatin1Char(')'),
                                  valors, trobades);
        }
        if (lectura)
            lectura->commit();
    } catch (const store::StoreError &e) {
        // Without the exercises every execution and difficulty total counts 0; a damaged file is
        // told, never taken for one without them.
        if (e.number() == store::jet::Damaged)
            throw;
    }
}

QSet<qint64> TotalsRot::dorsalsDe(const ModelEquips &model)
{
    QSet<qint64> d;
    d.reserve(model.files.size());
    for (const FilaEquip &f : model.files)
        d.insert(f.dorsal);
    return d;
}

qint64 TotalsRot::execucio(qint64 dorsal, int aparell)
{
    if (!m_carregat)
        carregar();
    return m_totals.value(dorsal * 8 + aparell).first;
}

qint64 TotalsRot::dificultat(qint64 dorsal, int aparell)
{
    if (!m_carregat)
        carregar();
    return m_totals.value(dorsal * 8 + aparell).second;
}

// ---------------------------------------------------------------------------------------------
// The lists of groups still equal

namespace {

void buidarPendents(EstatEmpats &e, int llista)
{
    if (llista == 1) {
        e.empatsPendents.clear();
        e.ultimEmpatPendent = QStringLiteral("-1");
    } else {
        e.empatsPendents2.clear();
        e.ultimEmpatPendent2 = QStringLiteral("-1");
    }
}

void afegirPendent(EstatEmpats &e, int llista, int lloc)
{
    if (llista == 1) {
        e.empatsPendents.push_back(lloc);
        e.ultimEmpatPendent = QString::number(e.empatsPendents.size() - 1);
    } else {
        e.empatsPendents2.push_back(lloc);
        e.ultimEmpatPendent2 = QString::number(e.empatsPendents2.size() - 1);
    }
}

QVector<int> pendents(const EstatEmpats &e, int llista)
{
    return llista == 1 ? e.empatsPendents : e.empatsPendents2;
}

// ---------------------------------------------------------------------------------------------
// Teams of a ranking list

struct Equip {
    int ordreClub = 0;    // the club's place in the file's text order
    QVector<int> files;   // the team's rows in the list
    qint64 puntuacio = 0; // ClasMillor in thousandths
    QString textPuntuacio;
    int lloc = 0;
};

class Cascada {
public:
    Cascada(ModelEquips &model, QVector<Equip> &equips, TotalsRot &rot, bool consulta, EstatEmpats &estat)
        : m_model(model), m_equips(equips), m_rot(rot), m_consulta(consulta), m_e(estat)
    {
    }

    // DesempatEquips: the teams `empat` (indexes into equips) share the place rang.
    void DesempatEquips(const QVector<int> &empat, int rang);

private:
    using Valor = std::function<qint64(const Equip &)>;

    // One round over one group: each team's value into Desempat, then the places from `primer`.
    // Groups still equal go to list `sortida` (0: none recorded).
    void ronda(const QVector<int> &grup, int primer, const Valor &valor, int sortida);
    // One round over every group of list `entrada`.
    void rondaPendents(int entrada, const Valor &valor, int sortida);
    // The teams of the tie that stand at place `lloc`.
    QVector<int> grupAlLloc(int lloc) const;

    void DesempatEquipsTotals(bool execucio);  // DesempatEquipsE / DesempatEquipsD

    qint64 sumaAparells(const Equip &e, int millors);
    qint64 sumaRot(const Equip &e, int millors, bool execucio);
    qint64 millorGimnasta(const Equip &e) const;

    void escriure(const Equip &e, Columna c, const QString &v);

    ModelEquips &m_model;
    QVector<Equip> &m_equips;
    TotalsRot &m_rot;
    bool m_consulta;
    EstatEmpats &m_e;
    QVector<int> m_empat;
};

// The six sums of the team being compared, as marks.
void publicarSumes(EstatEmpats &e, const QVector<double> &milesimes)
{
    QVector<double> v(milesimes.size());
    for (int i = 0; i < v.size(); ++i)
        v[i] = milesimes[i] / 1000.0;
    e.notesAparellsEmpat = v;
}

// The best `millors` of six sums, sorted from the highest (all six when millors is 6).
qint64 millors(EstatEmpats &e, QVector<double> &sumes, int quants)
{
    ranking::OrdenarVector(sumes);
    publicarSumes(e, sumes);
    qint64 s = 0;
    for (int i = 0; i < quants && i < sumes.size(); ++i)
        s += qint64(sumes[i]);
    return s;
}

qint64 Cascada::sumaAparells(const Equip &e, int quants)
{
    QVector<double> sumes(6, 0.0);
    for (int i : e.files) {
        const FilaEquip &f = m_model.files[i];
        for (int a = 0; a < 6; ++a)
            if (!m_model.buit(f.valor[a]))
                sumes[a] += double(m_model.milesimes(f.valor[a]));
    }
    return millors(m_e, sumes, quants);
}

qint64 Cascada::sumaRot(const Equip &e, int quants, bool execucio)
{
    QVector<double> sumes(6, 0.0);
    for (int i : e.files) {
        const FilaEquip &f = m_model.files[i];
        for (int a = 0; a < 6; ++a)
            if (!m_model.buit(f.valor[a]))
                sumes[a] += double(execucio ? m_rot.execucio(f.dorsal, a + 1) : m_rot.dificultat(f.dorsal, a + 1));
    }
    if (quants >= 6) {
        publicarSumes(m_e, sumes);
        qint64 s = 0;
        for (double v : sumes)
            s += qint64(v);
        return s;
    }
    return millors(m_e, sumes, quants);
}

qint64 Cascada::millorGimnasta(const Equip &e) const
{
    qint64 millor = 0;
    bool primer = true;
    for (int i : e.files) {
        const qint64 v = m_model.milesimes(m_model.files[i].valor[EquipTot]);
        if (primer || v > millor)
            millor = v;
        primer = false;
    }
    return millor;
}

void Cascada::escriure(const Equip &e, Columna c, const QString &v)
{
    const teams::Valor valor = m_model.valor(v);
    for (int i : e.files)
        m_model.files[i].valor[c] = valor;
}

QVector<int> Cascada::grupAlLloc(int lloc) const
{
    QVector<int> g;
    for (int t : m_empat)
        if (m_equips[t].lloc == lloc)
            g.push_back(t);
    return g;
}

void Cascada::ronda(const QVector<int> &grup, int primer, const Valor &valor, int sortida)
{
    if (grup.isEmpty())
        return;
    QVector<QPair<qint64, int>> valors;
    for (int t : grup) {
        const qint64 v = valor(m_equips[t]);
        escriure(m_equips[t], Desempat, formatEquip(v));
        valors.push_back({v, t});
    }
    std::stable_sort(valors.begin(), valors.end(), [&](const QPair<qint64, int> &a, const QPair<qint64, int> &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return m_equips[a.second].ordreClub < m_equips[b.second].ordreClub;
    });
    int comptador = primer - 1;
    int compartit = 0;
    int ultimRegistrat = -1;
    for (int k = 0; k < valors.size(); ++k) {
        ++comptador;
        Equip &e = m_equips[valors[k].second];
        if (k == 0 || valors[k].first != valors[k - 1].first) {
            e.lloc = comptador;
            compartit = comptador;
        } else {
            e.lloc = compartit;
            if (sortida != 0 && compartit != ultimRegistrat) {
                afegirPendent(m_e, sortida, compartit);
                ultimRegistrat = compartit;
            }
            m_e.quedenEmpats = 0;
        }
        escriure(e, RanEquip, QString::number(e.lloc));
    }
}

void Cascada::rondaPendents(int entrada, const Valor &valor, int sortida)
{
    for (int lloc : pendents(m_e, entrada))
        ronda(grupAlLloc(lloc), lloc, valor, sortida);
}

void Cascada::DesempatEquipsTotals(bool execucio)
{
    // Six rounds, reading one list of open groups and filling the other; a round runs only while
    // the one before left a group equal.
    static const int millorsPerRonda[6] = {6, 5, 4, 3, 2, 1};
    int entrada = 1;
    for (int r = 0; r < 6; ++r) {
        const int sortida = entrada == 1 ? 2 : 1;
        m_e.quedenEmpats = -1;
        buidarPendents(m_e, sortida);
        const int quants = millorsPerRonda[r];
        rondaPendents(entrada, [&](const Equip &e) { return sumaRot(e, quants, execucio); }, sortida);
        if (m_e.quedenEmpats != 0)
            return;
        entrada = sortida;
    }
    // After the sixth round the open groups stand in EmpatsPendents.
}

void Cascada::DesempatEquips(const QVector<int> &empat, int rang)
{
    m_empat = empat;
    m_e.notesAparellsEmpat = QVector<double>(6, 0.0);
    m_e.quedenEmpats = 0;
    if (empat.isEmpty())
        return;

    // Best five apparatus over the whole tie.
    buidarPendents(m_e, 1);
    m_e.quedenEmpats = -1;
    ronda(empat, rang, [&](const Equip &e) { return sumaAparells(e, 5); }, 1);

    // Best four, three, two and the best apparatus over the groups still equal.
    int entrada = 1;
    for (int quants = 4; quants >= 1 && m_e.quedenEmpats == 0; --quants) {
        const int sortida = entrada == 1 ? 2 : 1;
        m_e.quedenEmpats = -1;
        buidarPendents(m_e, sortida);
        rondaPendents(entrada, [&](const Equip &e) { return sumaAparells(e, quants); }, sortida);
        entrada = sortida;
    }
    // entrada is list 1 again here: the open groups stand in EmpatsPendents.

    const bool consulta = m_consulta;
    if (m_e.quedenEmpats == 0 && !consulta)
        DesempatEquipsTotals(true);   // DesempatEquipsE
    if (m_e.quedenEmpats == 0 && !consulta)
        DesempatEquipsTotals(false);  // DesempatEquipsD

    // The best counted total of a single gymnast; teams still equal keep the shared place.
    if (m_e.quedenEmpats == 0) {
        m_e.quedenEmpats = -1;
        rondaPendents(1, [&](const Equip &e) { return millorGimnasta(e); }, 0);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Rank walk

void classificarLlista(ModelEquips &model, const QVector<int> &filesLlista, bool desempat, bool consulta, TotalsRot &rot,
                       EstatEmpats &estat)
{
    // Each row's score and counted total read once.
    struct Clau {
        qint64 puntuacio;
        qint64 total;
        int fila;
    };
    QVector<Clau> claus;
    claus.reserve(filesLlista.size());
    for (int i : filesLlista) {
        const FilaEquip &f = model.files[i];
        if (!model.buit(f.valor[ClasMillor]))
            claus.push_back({model.milesimes(f.valor[ClasMillor]), model.milesimes(f.valor[EquipTot]), i});
    }
    // Score descending (its numeric value), club, the gymnast's counted total descending, name.
    std::stable_sort(claus.begin(), claus.end(), [&](const Clau &ka, const Clau &kb) {
        if (ka.puntuacio != kb.puntuacio)
            return ka.puntuacio > kb.puntuacio;
        const FilaEquip &a = model.files[ka.fila];
        const FilaEquip &b = model.files[kb.fila];
        if (a.ordreClub != b.ordreClub)
            return a.ordreClub < b.ordreClub;
        if (ka.total != kb.total)
            return ka.total > kb.total;
        const int c = store::jetCompare(a.cognoms, b.cognoms);
        if (c != 0)
            return c < 0;
        return a.dorsal < b.dorsal;
    });

    // A team is a run of rows of one club.
    QVector<Equip> equips;
    for (const Clau &k : std::as_const(claus)) {
        const FilaEquip &f = model.files[k.fila];
        if (equips.isEmpty() || equips.last().ordreClub != f.ordreClub) {
            Equip e;
            e.ordreClub = f.ordreClub;
            e.puntuacio = k.puntuacio;
            e.textPuntuacio = model.text(f.valor[ClasMillor]);
            equips.push_back(e);
        }
        equips.last().files.push_back(k.fila);
    }

    // Places: equal scores share the place of the first of them; the counter grows by one per team.
    int grup = 0;
    for (int t = 0; t < equips.size(); ++t) {
        if (t == 0 || equips[t].puntuacio != equips[t - 1].puntuacio)
            grup = t + 1;
        equips[t].lloc = grup;
        const Valor lloc = model.valor(QString::number(grup));
        for (int i : equips[t].files)
            model.files[i].valor[RanEquip] = lloc;
    }

    if (!desempat)
        return;
    Cascada cascada(model, equips, rot, consulta, estat);
    for (int t = 0; t < equips.size();) {
        int fi = t + 1;
        while (fi < equips.size() && equips[fi].puntuacio == equips[t].puntuacio)
            ++fi;
        if (fi - t > 1 && equips[t].puntuacio > 0) {
            QVector<int> empat;
            for (int k = t; k < fi; ++k)
                empat.push_back(k);
            estat.valorEmpat = equips[t].textPuntuacio;
            estat.rangEmpat = equips[t].lloc;
            cascada.DesempatEquips(empat, equips[t].lloc);
        }
        t = fi;
    }
}

// ---------------------------------------------------------------------------------------------
// Procedures

common::CondicioSeleccio condicioEquips(bool consulta)
{
    if (consulta)
        return {QStringLiteral("isnull(ClasMillor)=false and ClasMillor<>'000,000'"), {}};
    return {QStringLiteral("isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000'"), {}};
}

bool classificarEquips(store::Database &db, const Opcions &opcions, EstatEmpats *estat)
{
    return dinsTransaccio(db, [&] {
        ModelEquips model;
        model.carregar(db);
        TotalsRot rot(&db);
        EstatEmpats e;
        for (const QVector<int> &unitat : unitatsDeTreball(model, opcions.perCategoria))
            classificarLlista(model, unitat, opcions.desempat, opcions.consulta, rot, e);
        if (estat)
            *estat = e;
        return model.desar(db) >= 0;
    });
}

bool classificarEquipsSeleccio(store::Database &db, const Opcions &opcions, const common::FiltreSeleccio &seleccio,
                               EstatEmpats *estat)
{
    return dinsTransaccio(db, [&] {
        ModelEquips model;
        model.carregar(db, seleccio.sql(), seleccio.values());
        const QVector<int> files = filesMembres(model, opcions.consulta);
        TotalsRot rot(&db, TotalsRot::dorsalsDe(model));
        EstatEmpats e;
        classificarLlista(model, files, opcions.desempat, opcions.consulta, rot, e);
        if (estat)
            *estat = e;
        return model.desar(db) >= 0;
    });
}

}  // namespace teams

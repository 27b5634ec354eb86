/*
 * Holds the gymnasts' gim rows in memory while the team columns are worked out, then writes the
 * differences back. carregar turns each mark and team column into a Valor and fills valor and
 * desat alike; the engines change valor, and desar compares the two to build one update per
 * changed row. Both have to run inside the same write transaction, which dinsTransaccio opens
 * around the step it is given. filesMembres picks the rows that take part, and agruparPerClub
 * splits them by the ordreClub that carregar has set.
 */
#include "teams/modelequips.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>

#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"
#include "teams/penalitzacions.h"
#include "teams/valorsequip.h"

namespace teams {

namespace {

// Must keep the order of the enum Columna: nomColumna indexes it by the enum, and carregar finds
// each value by the same position.
const char *const NomsColumnes[NumColumnes] = {"EquipCor", "EquipAro", "EquipPil", "EquipMas", "EquipCin", "EquipMan",
                                               "EquipTot", "EquipTotal", "ClasMillor", "RanEquip", "Desempat", "QEquip"};

// The order fixes the apparatus numbers 0 to 5 of FilaEquip::nota, which match EquipCor to
// EquipMan in the enum.
const char *const ColumnesNota[6] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans"};

bool cert(const QVariant &v)
{
    return !v.isNull() && v.toLongLong() != 0;
}

}  // namespace

QString nomColumna(Columna c)
{
    return QString::fromLatin1(NomsColumnes[c]);
}

// The class is compared before the value, so a blank text, {1, 0}, sorts after a real mark of 0,
// {0, 0}. Null does not come through here: its entry keeps the default class 2.
ClauNota clauNota(const QString &t)
{
    if (t.trimmed().isEmpty())
        return {1, 0};
    return {0, llegirMilesimes(t)};
}

ModelEquips::ModelEquips()
{
    // Nul is 0, so this entry has to be the first one in; its default text and key give Null its
    // empty text, reading 0 and last place.
    m_valors.push_back({});  // Nul
}

// Gives a text its position in m_valors, adding it when new, so that equality of stored values is
// an integer comparison. The exact text is the key: "9.5" and "9.50" get different numbers, and
// replacing one with the other counts as a change to write.
Valor ModelEquips::valor(const QString &text)
{
    auto it = m_index.constFind(text);
    if (it != m_index.constEnd())
        return *it;
    const QString nou = text;  // text may live in m_valors, which grows here
    const Valor v = Valor(m_valors.size());
    // Growing the vector may move its entries, so a reference obtained from text or clau must not
    // be kept across a call that can add a new text.
    m_valors.push_back({nou, llegirMilesimes(nou), clauNota(nou)});
    m_index.insert(nou, v);
    return v;
}

bool FilaEquip::membreEquip() const
{
    return !conjunt && !noEquip && teNom();
}

void ModelEquips::carregar(store::Database &db, const QString &where, const QVariantList &values)
{
    files.clear();
    // desar later compares this with the current transaction, and takes 0 as rows read outside
    // any.
    m_transaccio = db.transaccio();
    const QStringList present = db.columnNames(QStringLiteral("gim"));
    QSet<QString> lower;
    for (const QString &c : present)
        lower.insert(c.toLower());
    // A missing column is selected as a literal NULL, which keeps the positions below fixed: 0 to
    // 8 for the row's own data, 9 to 14 for the marks and from 15 on for the team columns.
    auto col = [&](const QString &name) { return lower.contains(name.toLower()) ? name : QStringLiteral("NULL"); };

    for (int c = 0; c < NumColumnes; ++c)
        m_present[c] = lower.contains(nomColumna(Columna(c)).toLower());
    m_teNoEquip = lower.contains(QStringLiteral("noequip"));
    QHash<QString, qint64> penalitzacions;
    // The table decides the penalties only if gim also has a PenEquip column to write them to.
    // Otherwise penValor stays equal to penDesat, and desar does not name the missing column.
    m_penTaula = lower.contains(QStringLiteral("penequip")) && db.hasTable(QStringLiteral("PenEquip"));
    if (m_penTaula)
        for (const PenalitzacioClub &p : penalitzacionsPerClub(db))
            penalitzacions.insert(p.clau, p.milesimes);

    QStringList select{QStringLiteral("rowid"), col(QStringLiteral("Dorsal")), col(QStringLiteral("Cognoms")),
                       col(QStringLiteral("Categoria")), col(QStringLiteral("Club")), col(QStringLiteral("Conjunt")),
                       col(QStringLiteral("NoEquip")), col(QStringLiteral("Total")), col(QStringLiteral("PenEquip"))};
    for (const char *n : ColumnesNota)
        select << col(QString::fromLatin1(n));
    for (int c = 0; c < NumColumnes; ++c)
        select << col(nomColumna(Columna(c)));

    QString from = QStringLiteral(" from gim");
    if (!where.trimmed().isEmpty())
        from += QStringLiteral(" where ") + where;
    // Room for every row of the file, counted without reading the rows themselves; a selection
    // (one category) grows as it reads, so that its cost follows its own rows.
    if (where.trimmed().isEmpty())
        files.reserve(qsizetype(db.scalar(QStringLiteral("select count(*) from gim")).toLongLong()));

    // Clubs and categories repeat from row to row: each spelling is folded once and its texts shared.
    struct Clau {
        QString text;
        QString clau;
    };
    QHash<QString, Clau> claus;
    // The reference points into the hash, and a later insertion can invalidate it, so the callers
    // below copy what they need before the next call.
    auto clauText = [&](const QVariant &v) -> const Clau & {
        const QString t = v.toString();
        auto it = claus.constFind(t);
        if (it == claus.constEnd())
            it = claus.insert(t, {t, store::jetClau(t)});
        return *it;
    };

    // The selection's rows and the table's own check, as one reading of the file.
    std::optional<store::Transaction> lectura;
    // Opened only when the caller has no transaction; inside one, the caller's already covers both
    // the reading and the check.
    if (!db.inTransaction())
        lectura.emplace(db, false);
    store::Query q = db.query(QStringLiteral("select ") + select.join(QStringLiteral(", ")) + from
                                  + QStringLiteral(" order by rowid"),
                              values);
    while (q.next()) {
        FilaEquip &f = files.emplace_back();
        f.rowid = q.value(0).toLongLong();
        const QVariant dorsal = q.value(1);
        // A row without a bib number takes its row id in its place.
        f.dorsal = dorsal.isNull() ? f.rowid : dorsal.toLongLong();
        f.cognoms = q.value(2).toString();
        const QVariant categoria = q.value(3);
        f.categoriaNull = categoria.isNull();
        if (!f.categoriaNull) {
            const Clau &c = clauText(categoria);
            f.categoria = c.text;
            f.clauCategoria = c.clau;
        }
        const QVariant club = q.value(4);
        if (!club.isNull())
            f.clauClub = clauText(club).clau;
        f.conjunt = cert(q.value(5));
        f.noEquip = cert(q.value(6));
        f.clauTotal = clau(valor(q.value(7)));
        f.penDesat = valor(q.value(8));
        if (m_penTaula) {
            // A club with no entry in the table has a penalty of 0, and so has a row without a
            // club.
            f.penEquip = club.isNull() ? 0 : penalitzacions.value(f.clauClub);
            f.penValor = valor(valorPenEquip(f.penEquip));
        } else {
            f.penEquip = llegirMilesimes(q.value(8));
            f.penValor = f.penDesat;
        }
        for (int n = 0; n < 6; ++n)
            f.nota[n] = valor(q.value(9 + n));
        // Both start equal, so a column counts as changed only once an engine gives valor another
        // number.
        for (int c = 0; c < NumColumnes; ++c)
            f.valor[c] = f.desat[c] = valor(q.value(15 + c));
    }
    // A selection is read through the table's indexes (a category's); one that lost a row's entry
    // after the file was opened, or leads it to another row, is the damaged file, never a member
    // left out or another's row taken for hers.
    if (!where.trimmed().isEmpty()) {
        QList<qint64> trobades;
        trobades.reserve(files.size());
        for (const FilaEquip &f : std::as_const(files))
            trobades << f.rowid;
        store::confirmarFiles(db, QStringLiteral("gim"), where, values, trobades);
    }
    if (lectura)
        lectura->commit();

    // The clubs' places in the file's text order.
    QVector<QString> clubs;
    QHash<QString, int> ordre;
    for (const FilaEquip &f : std::as_const(files))
        if (!ordre.contains(f.clauClub)) {
            // The 0 only marks the club as seen; its real place is set after the sort. Keys "b",
            // "a", "b" leave clubs as "a", "b", and the rows get 1, 0, 1.
            ordre.insert(f.clauClub, 0);
            clubs.push_back(f.clauClub);
        }
    std::sort(clubs.begin(), clubs.end(), clubAbans);
    for (int i = 0; i < clubs.size(); ++i)
        ordre[clubs[i]] = i;
    for (FilaEquip &f : files)
        f.ordreClub = ordre.value(f.clauClub);
}

int ModelEquips::filesCanviades() const
{
    int n = 0;
    for (const FilaEquip &f : files) {
        // The penalty needs no test for a missing column, since carregar lets the two differ only
        // when gim has it.
        bool canviada = f.penValor != f.penDesat;
        for (int c = 0; c < NumColumnes && !canviada; ++c)
            canviada = m_present[c] && f.valor[c] != f.desat[c];
        n += canviada ? 1 : 0;
    }
    return n;
}

int ModelEquips::desar(store::Database &db)
{
    // Row ids are good only for the transaction they were read in, so rows from another one, or
    // from none, are refused before anything is written.
    if (m_transaccio == 0 || db.transaccio() != m_transaccio)
        return -1;
    if (filesCanviades() == 0)
        return 0;
    int written = 0;
    try {
        store::Transaction tx(db);
        for (FilaEquip &f : files) {
            QStringList sets;
            QVariantList values;
            for (int c = 0; c < NumColumnes; ++c) {
                if (!m_present[c] || f.valor[c] == f.desat[c])
                    continue;
                sets << nomColumna(Columna(c)) + QStringLiteral(" = ?");
                const Valor v = f.valor[c];
                // QEquip is bound as an integer and the other columns as text, with a Null that
                // carries the string type.
                if (c == QEquip)
                    values << (v == Nul ? QVariant() : QVariant(text(v).toInt()));
                else
                    values << (v == Nul ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text(v)));
            }
            if (f.penValor != f.penDesat) {
                sets << QStringLiteral("PenEquip = ?");
                values << (f.penValor == Nul ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text(f.penValor)));
            }
            if (sets.isEmpty())
                continue;
            values << f.rowid;
            try {
                db.execute(QStringLiteral("update gim set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" where rowid = ?"),
                           values);
                ++written;
            } catch (const store::StoreError &) {
                continue;  // this row keeps its old values; the others are written
            }
        }
        tx.commit();
    } catch (const store::StoreError &) {
        return -1;
    }
    // Done after the commit, so that a -1 leaves the changes still pending in the model.
    for (FilaEquip &f : files) {
        for (int c = 0; c < NumColumnes; ++c)
            f.desat[c] = f.valor[c];
        f.penDesat = f.penValor;
    }
    return written;
}

QVector<int> filesMembres(const ModelEquips &model, bool consulta)
{
    QVector<int> out;
    for (int i = 0; i < model.files.size(); ++i) {
        const FilaEquip &f = model.files[i];
        if (!f.conjunt && f.teNom() && (consulta || !f.noEquip))
            out.push_back(i);
    }
    return out;
}

bool dinsTransaccio(store::Database &db, const std::function<bool()> &pas)
{
    try {
        store::Transaction tx(db);
        // Leaving without the commit drops what pas wrote, which is how a step that returns false
        // undoes its own work.
        if (!pas())
            return false;
        tx.commit();
        return true;
    } catch (const store::StoreError &) {
        return false;
    }
}

bool clubAbans(const QString &a, const QString &b)
{
    return a < b;
}

// Groups are first built in the order the clubs turn up, then put in order of ordreClub. Rows 0,
// 1, 2 with places 2, 0, 2 give the groups {0, 2} and {1}, which come out as {1}, {0, 2}.
QVector<QVector<int>> agruparPerClub(const ModelEquips &model, const QVector<int> &files)
{
    QHash<int, int> index;
    QVector<int> ordres;
    QVector<QVector<int>> grups;
    for (int i : files) {
        const int k = model.files[i].ordreClub;
        auto it = index.constFind(k);
        if (it == index.constEnd()) {
            it = index.insert(k, int(grups.size()));
            ordres.push_back(k);
            grups.push_back({});
        }
        grups[*it].push_back(i);
    }
    QVector<int> ordre(grups.size());
    for (int i = 0; i < ordre.size(); ++i)
        ordre[i] = i;
    // Positions are sorted instead of the groups, because ordres and grups have to stay in step.
    // Each position occurs once, so moving the groups out below empties none that is still needed.
    std::sort(ordre.begin(), ordre.end(), [&](int a, int b) { return ordres[a] < ordres[b]; });
    QVector<QVector<int>> out;
    out.reserve(grups.size());
    for (int i : ordre)
        out.push_back(std::move(grups[i]));
    return out;
}

}  // namespace teams

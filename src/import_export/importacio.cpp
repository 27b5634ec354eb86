#include "import_export/importacio.h"

#include "common/nombres.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <algorithm>
#include <cmath>
#include <limits>

#include "common/causaerror.h"
#include "common/messages.h"
#include "common/settings.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "store/jetfunctions.h"
#include "store/storeerror.h"

namespace import_export {

namespace {

QString mIm(int code, int idioma)
{
    return common::MissatgeOr(code, idioma, QString());
}

bool nul(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

QString textIm(const QVariant &v)
{
    if (nul(v))
        return QString();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(Qt::ISODate);
    return v.toString();
}

// A date as the competition and the registry keep it: the day alone ("2012-04-09"), whatever the
// source held (a date, a date and time, an ISO or dd/mm/yyyy text); a text that is no date stays.
QVariant dataPerDesar(const QVariant &v)
{
    if (nul(v))
        return QVariant();
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        return v.typeId() == QMetaType::QDate ? v : QVariant(v.toDateTime().date());
    const QString t = v.toString().trimmed();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (d.isValid())
        return d;
    const QDate d2 = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    return d2.isValid() ? QVariant(d2) : QVariant(t);
}

// A value as the comparison reads it: dates by their day, everything in upper case.
QString comparableIm(const QVariant &v)
{
    QString t = textIm(v).trimmed();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (d.isValid() && (t.size() == 10 || t.at(10) == u'T' || t.at(10) == u' '))
        t = d.toString(Qt::ISODate);
    return t.toUpper();
}

bool certIm(const QVariant &v)
{
    if (nul(v))
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    const QString t = v.toString().trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("yes") || (!t.isEmpty() && t != QLatin1String("0") && t != QLatin1String("false") && t.toDouble() != 0);
}

struct CandidatIm {
    qint64 rowid = 0;
    QVariant licencia, nom, cognom1, club, fed, categoria, categoria2, dataneix;

    QString entrada() const
    {
        QStringList camps;
        for (const QVariant &v : {licencia, nom, cognom1, club, fed, categoria, categoria2, dataneix})
            camps << textIm(v).toUpper();
        return camps.join(QStringLiteral(" / "));
    }
};

QList<CandidatIm> candidatsIm(store::Database &general, const QString &condicio, const QVariantList &params)
{
    QList<CandidatIm> out;
    try {
        const QList<QVariantList> files = general.rows(
            QStringLiteral("select rowid, licencia, Nom, Cognom1, Club, Fed, Categoria, Categoria2, Dataneix from gimnasta where ") +
                condicio + QStringLiteral(" and rit=true order by licencia"),
            params);
        for (const QVariantList &f : files) {
            CandidatIm c;
            c.rowid = f.value(0).toLongLong();
            c.licencia = f.value(1);
            c.nom = f.value(2);
            c.cognom1 = f.value(3);
            c.club = f.value(4);
            c.fed = f.value(5);
            c.categoria = f.value(6);
            c.categoria2 = f.value(7);
            c.dataneix = f.value(8);
            out << c;
        }
    } catch (const store::StoreError &) {
        // A lookup that cannot run finds nobody: the row counts as unmatched.
    }
    return out;
}

// Rows stored together. The rows so far are also stored before each progress report, so that
// nothing stays uncommitted while the window handles its events.
constexpr int FilesPerLot = 250;
// "Import stopped by the user; rows read:"
constexpr int MissatgeInterromput = 1112;
// The rows not inscribed because their code is not a whole number.
constexpr int MissatgeCodiNoValid = 1395;
// "Could not write to the competition:"
constexpr int MissatgeErrorEscriptura = 1114;

// A write error that ends the run, with its text for the summary.
struct FalladaEscriptura {
    QString text;
};

// The rows inscribed, written in transactions of a few hundred. A row the file refuses (a code
// already in the competition, a value its column does not take) is counted as refused; any other
// error stops the run: what was written before it is kept, and the count says what was kept.
class Escriptura {
public:
    Escriptura(store::Database &db, ResultatImportacio &res, int idioma) : m_db(db), m_res(res), m_idioma(idioma) {}
    ~Escriptura()
    {
        if (m_obert)
            m_db.rollback();
    }
    Escriptura(const Escriptura &) = delete;
    Escriptura &operator=(const Escriptura &) = delete;

    int pendents() const { return m_pendents; }

    // False when the file refuses the row.
    bool inserir(const QString &sql, const QVariantList &valors)
    {
        if (!m_obert) {
            try {
                m_db.beginTransaction();
            } catch (const store::StoreError &e) {
                throw FalladaEscriptura{text(e)};
            }
            m_obert = true;
        }
        try {
            m_db.execute(sql, valors);
        } catch (const store::StoreError &e) {
            if (e.number() == store::jet::DuplicateKey || e.number() == store::jet::NullNotAllowed ||
                e.number() == store::jet::TypeMismatch) {
                ++m_res.refusats;
                return false;
            }
            fallar(e);
        }
        ++m_pendents;
        ++m_res.inscrits;
        return true;
    }

    // Ends the run on an error that is not the file refusing one row: the rows so far are stored
    // (an error while storing them is the one reported), then the error is thrown.
    [[noreturn]] void fallar(const store::StoreError &e)
    {
        const FalladaEscriptura f{text(e)};
        try {
            desar();
        } catch (const FalladaEscriptura &) {
            // The first error is the one reported.
        }
        throw f;
    }

    void desar()
    {
        if (!m_obert)
            return;
        m_obert = false;
        try {
            m_db.commit();
        } catch (const store::StoreError &e) {
            // The commit rolled the batch back: its rows are not inscribed.
            m_res.inscrits -= m_pendents;
            m_pendents = 0;
            throw FalladaEscriptura{text(e)};
        }
        m_pendents = 0;
    }

private:
    QString text(const store::StoreError &e) const
    {
        return mIm(MissatgeErrorEscriptura, m_idioma) + u' ' + QString::number(e.number()) + u' ' + common::causaErrorBaseDades(e, m_idioma);
    }

    store::Database &m_db;
    ResultatImportacio &m_res;
    int m_idioma;
    bool m_obert = false;
    int m_pendents = 0;
};

// The window's questions, asked only once the rows so far are stored: a question may wait for
// the user a long time, and the shared file is not held meanwhile.
class InterlocutorDesant : public Interlocutor {
public:
    InterlocutorDesant(Interlocutor &ui, Escriptura &escriptura) : m_ui(ui), m_escriptura(escriptura) {}

    void codiDuplicat(const QString &text, const QString &titol) override
    {
        m_escriptura.desar();
        m_ui.codiDuplicat(text, titol);
    }
    bool seguirMostrantCodis(const QString &text, const QString &titol) override
    {
        m_escriptura.desar();
        return m_ui.seguirMostrantCodis(text, titol);
    }
    bool inscriureNomDuplicat(const QString &text, const QString &titol) override
    {
        m_escriptura.desar();
        return m_ui.inscriureNomDuplicat(text, titol);
    }
    bool donarDAlta(const QString &text, const QString &titol) override
    {
        m_escriptura.desar();
        return m_ui.donarDAlta(text, titol);
    }
    void triar(EstatTriador &estat, const QStringList &candidats, const QString &etiqueta) override
    {
        m_escriptura.desar();
        m_ui.triar(estat, candidats, etiqueta);
    }
    std::optional<RetornFitxa> fitxa(const DadesFitxa &dades) override
    {
        m_escriptura.desar();
        return m_ui.fitxa(dades);
    }
    Categoria preguntarCategoria(const QString &text, const QString &titol) override
    {
        m_escriptura.desar();
        return m_ui.preguntarCategoria(text, titol);
    }
    QString triarCognom(bool primer, const QStringList &candidats) override
    {
        m_escriptura.desar();
        return m_ui.triarCognom(primer, candidats);
    }
    bool progres(int fetes, int total) override
    {
        m_escriptura.desar();
        return m_ui.progres(fetes, total);
    }

private:
    Interlocutor &m_ui;
    Escriptura &m_escriptura;
};

// The registry's gymnasts by name, read once per run, so that a row without a code is matched
// without reading the whole registry again. The same rows, in the same order, as the look-ups
// "ucase(Gimnasta) = ?" and "ucase(Nom) = ? and ucase(Cognom1) = ?" among the gymnasts with Rit
// set, ordered by code; each candidate is then read afresh by its rowid.
class IndexNomsRegistre {
public:
    // Only the look-up the mapping uses is indexed: by display name when no surnames column is
    // mapped, else by first name and surnames.
    explicit IndexNomsRegistre(bool perNomVisible) : m_perNomVisible(perNomVisible) {}

    static QByteArray clauNomVisible(const QString &nom) { return store::jetKey(nom.toUpper()); }
    static QByteArray clauNomICognoms(const QString &nom, const QString &cognoms)
    {
        // The keys are made of 8-byte weights; all bits set is no weight, so it parts the two.
        return store::jetKey(nom.toUpper()) + QByteArray(8, '\xff') + store::jetKey(cognoms.toUpper());
    }

    QList<CandidatIm> candidats(store::Database &general, const QByteArray &clau)
    {
        llegir(general);
        QList<CandidatIm> out;
        for (const Entrada &e : m_perClau.value(clau))
            out << candidatsIm(general, QStringLiteral("rowid = ?"), {e.rowid});
        return out;
    }

    // A gymnast the registry card has just added.
    void afegir(store::Database &general, qint64 licencia)
    {
        if (!m_llegit)
            return;  // read with the others when first needed
        try {
            store::Query q = general.query(
                QStringLiteral("select rowid, licencia, Gimnasta, Nom, Cognom1 from gimnasta where licencia = ? and rit=true"), {licencia});
            while (q.next())
                afegirFila(q);
        } catch (const store::StoreError &) {
        }
    }

private:
    struct Entrada {
        qint64 licencia;  // the order of the look-up; a gymnast without a code comes first
        qint64 rowid;
    };

    void llegir(store::Database &general)
    {
        if (m_llegit)
            return;
        m_llegit = true;
        try {
            store::Query q = general.query(
                QStringLiteral("select rowid, licencia, Gimnasta, Nom, Cognom1 from gimnasta where rit=true order by licencia"));
            while (q.next())
                afegirFila(q);
        } catch (const store::StoreError &) {
            // A registry that cannot be read finds nobody: every row counts as unmatched.
        }
    }

    void afegirFila(const store::Query &q)
    {
        const QVariant lic = q.value(1);
        const Entrada e{lic.isNull() ? std::numeric_limits<qint64>::min() : lic.toLongLong(), q.value(0).toLongLong()};
        if (m_perNomVisible && !q.value(2).isNull())
            inserir(clauNomVisible(q.text(2)), e);
        else if (!m_perNomVisible && !q.value(3).isNull() && !q.value(4).isNull())
            inserir(clauNomICognoms(q.text(3), q.text(4)), e);
    }

    void inserir(const QByteArray &clau, const Entrada &e)
    {
        QVector<Entrada> &v = m_perClau[clau];
        auto on = std::upper_bound(v.begin(), v.end(), e.licencia, [](qint64 l, const Entrada &x) { return l < x.licencia; });
        v.insert(on, e);
    }

    bool m_perNomVisible;
    bool m_llegit = false;
    QHash<QByteArray, QVector<Entrada>> m_perClau;
};

struct Run {
    store::Database &comp;
    store::Database &general;
    const FilesFont &font;
    const OpcionsImportacio &o;
    Interlocutor &ui;

    Run(store::Database &c, store::Database &g, const FilesFont &f, const OpcionsImportacio &op, Interlocutor &u)
        : comp(c), general(g), font(f), o(op), ui(u)
    {
        // Each slot's column is found once, not for every row.
        for (int slot = 0; slot < NombreSlots; ++slot)
            columnes[slot] = mapejat(slot) ? font.columna(o.mapeig[slot]) : -1;
    }
    IndexNomsRegistre registre{!mapejat(SlotCognoms)};

    int fila = 0;
    std::optional<bool> alta;  // the answer to "add them to the registry?"
    EstatTriador triador;
    qint32 maximaLlicencia = 0;
    std::array<int, NombreSlots> columnes{};

    bool mapejat(int slot) const { return slotMapejat(o.mapeig[slot], o.textCap); }
    // A slot's value: invalid when it cannot be read (not mapped, or the column is missing).
    QVariant valor(int slot) const { return font.valor(fila, columnes[slot]); }
    bool llegible(int slot) const { return columnes[slot] >= 0; }
    QString text(int slot) const { return textIm(valor(slot)); }

    // Values to inscribe.
    qint64 insCodi = 0;
    QString insClub, insInst, insFed, insCat;
    QVariant insDat;
    QString nomVisible;

    void valorsImportats()
    {
        insClub = text(SlotEquip);
        insInst = text(SlotInstitucio);
        insFed = text(SlotFederacio);
        insCat = text(SlotCategoria);
        insDat = nul(valor(SlotDataNeix)) ? QVariant() : valor(SlotDataNeix);
    }

    bool difereix(const CandidatIm &c) const
    {
        auto diferent = [this](int slot, const QVariant &registre) {
            if (!llegible(slot))
                return true;
            const QVariant v = valor(slot);
            if (nul(v) || nul(registre))
                return false;
            return comparableIm(v) != comparableIm(registre);
        };
        if (diferent(SlotNom, c.nom) || diferent(SlotCognoms, c.cognom1) || diferent(SlotInstitucio, c.club) ||
            diferent(SlotFederacio, c.fed) || diferent(SlotDataNeix, c.dataneix))
            return true;
        if (!llegible(SlotCategoria))
            return true;
        const QVariant cat = valor(SlotCategoria);
        if (nul(cat) || nul(c.categoria))
            return false;
        if (store::jetCompare(cat.toString(), c.categoria.toString()) == 0)
            return false;
        if (!nul(c.categoria2) && store::jetCompare(cat.toString(), c.categoria2.toString()) == 0)
            return false;
        return true;
    }

    QString etiqueta() const
    {
        QString t = mapejat(SlotCodi) ? text(SlotCodi) : QString();
        for (int slot : {SlotNom, SlotCognoms, SlotInstitucio, SlotFederacio, SlotCategoria, SlotDataNeix})
            if (mapejat(slot))
                t += QStringLiteral(" / ") + text(slot);
        return t.toUpper();
    }

    void corregir(const CandidatIm &c, bool angles)
    {
        try {
            if (llegible(SlotInstitucio) && !nul(valor(SlotInstitucio)))
                general.execute(QStringLiteral("update gimnasta set Club = ? where rowid = ?"), {treureApostrof(text(SlotInstitucio)), c.rowid});
            if (llegible(SlotFederacio) && !nul(valor(SlotFederacio)))
                general.execute(QStringLiteral("update gimnasta set Fed = ? where rowid = ?"), {text(SlotFederacio), c.rowid});
            if (llegible(SlotDataNeix) && !nul(valor(SlotDataNeix)))
                general.execute(QStringLiteral("update gimnasta set Dataneix = ? where rowid = ?"), {dataPerDesar(valor(SlotDataNeix)), c.rowid});
            if (llegible(SlotCategoria) && !nul(valor(SlotCategoria))) {
                const QString cat = treureApostrof(text(SlotCategoria));
                Interlocutor::Categoria on = Interlocutor::Categoria::Primera;
                if (!nul(c.categoria2) && !c.categoria2.toString().isEmpty()) {
                    on = angles ? ui.preguntarCategoria(QStringLiteral("ATTENTION CATEGORY CHANGE\t\n\nYES: Change the first category of the "
                                                                       "gymnast's List\t\nNO: Change the second category of the gymnast's List"),
                                                        QStringLiteral("Control Category"))
                                : ui.preguntarCategoria(QStringLiteral("ATENCIÓ CAMBI DE CATEGORIA\t\n\nSI: Cambia la Primera Categoria de la "
                                                                       "Gimnasta del Llistat\t\nNO: Cambia la Segona Categoria de la Gimnasta del Llistat"),
                                                        QStringLiteral("Control Categoria"));
                }
                if (on == Interlocutor::Categoria::Primera)
                    general.execute(QStringLiteral("update gimnasta set Categoria = ? where rowid = ?"), {cat, c.rowid});
                else if (on == Interlocutor::Categoria::Segona)
                    general.execute(QStringLiteral("update gimnasta set Categoria2 = ? where rowid = ?"), {cat, c.rowid});
            }
        } catch (const store::StoreError &) {
            // The registry keeps what could be written.
        }
    }

    // The registry card for the row; true when it saved a gymnast (its values then stand).
    bool fitxa()
    {
        DadesFitxa d;
        const qint64 n = common::enterDeValor(valor(SlotCodi)).value_or(0);
        d.codi = n > 0 && n <= std::numeric_limits<qint32>::max() ? qint32(n) : 0;
        if (mapejat(SlotCognoms)) {
            d.nom = treureApostrof(text(SlotNom));
            d.cognoms = treureApostrof(text(SlotCognoms));
        } else {
            const QString v = text(SlotNom);
            int i = v.indexOf(u',');
            if (i < 0)
                i = v.indexOf(u';');
            if (i >= 0) {
                d.cognoms = treureApostrof(v.left(i).trimmed());
                d.nom = treureApostrof(v.mid(i + 1).trimmed());
            } else if ((i = v.indexOf(u' ')) >= 0) {
                d.nom = treureApostrof(v.left(i).trimmed());
                d.cognoms = treureApostrof(v.mid(i + 1).trimmed());
            } else {
                d.cognoms = treureApostrof(v);
                d.nomOmplert = false;
            }
        }
        d.categoria = treureApostrof(text(SlotCategoria));
        d.club = treureApostrof(text(SlotInstitucio));
        if (!nul(valor(SlotFederacio))) {
            d.fed = text(SlotFederacio).left(4);
        } else if (!d.club.isEmpty()) {
            try {
                d.fed = textIm(general.scalar(QStringLiteral("select Fed from club where club = ?"), {d.club}));
            } catch (const store::StoreError &) {
            }
        }
        d.dataNeix = valor(SlotDataNeix);
        d.maximaLlicencia = maximaLlicencia;
        const std::optional<RetornFitxa> r = ui.fitxa(d);
        if (!r || r->codi == 0)
            return false;
        insCodi = r->codi;
        insInst = r->inst;
        insFed = r->fed;
        insCat = r->cat;
        insDat = r->dat.isEmpty() ? QVariant() : QVariant(r->dat);
        maximaLlicencia = qMax(maximaLlicencia, r->codi);
        registre.afegir(general, r->codi);
        nomVisible = treureApostrof(nomImportat(o.recepta, o.receptaActiva, r->nom, r->cognoms, true, true,
                                                [this](bool primer, const QStringList &c) { return ui.triarCognom(primer, c); }));
        return true;
    }

    // Registry matching of an individual; false when the row is not inscribed.
    bool coincidir()
    {
        // The run has refused a code that is not a whole number before this.
        const qint64 codi = common::enterDeValor(valor(SlotCodi)).value_or(0);
        QList<CandidatIm> candidats;
        bool perCodi = false;
        if (codi > 0) {
            perCodi = true;
            candidats = candidatsIm(general, QStringLiteral("licencia = ?"), {codi});
        } else if (!mapejat(SlotCognoms)) {
            candidats = registre.candidats(general, IndexNomsRegistre::clauNomVisible(treureApostrof(text(SlotNom))));
        } else {
            candidats = registre.candidats(
                general, IndexNomsRegistre::clauNomICognoms(treureApostrof(text(SlotNom)), treureApostrof(text(SlotCognoms))));
        }
        bool usarFitxa = false;
        bool senseCodiCoincident = false;
        if (candidats.isEmpty()) {
            if (!alta)
                alta = ui.donarDAlta(mIm(1036, o.idioma), mIm(440, o.idioma));
            if (*alta)
                usarFitxa = true;
            else
                triador.opcio = 2;
        } else if (perCodi) {
            if (difereix(candidats.first())) {
                triador.actives[0] = triador.actives[1] = false;
                triador.actives[3] = true;
                if (triador.opcio == 0 || triador.opcio == 1) {
                    triador.opcio = 2;
                    triador.repetir = false;
                }
                triador.candidat = 0;
                actualitzarCategoriesTriador(triador, candidats.first().entrada());
                if (!triador.repetir)
                    ui.triar(triador, {candidats.first().entrada()}, etiqueta());
            } else {
                senseCodiCoincident = true;
            }
        } else {
            triador.actives[0] = triador.actives[1] = true;
            QStringList entrades;
            for (const CandidatIm &c : candidats)
                entrades << c.entrada();
            triador.candidat = 0;
            actualitzarCategoriesTriador(triador, entrades.first());
            if (difereix(candidats.first())) {
                triador.actives[3] = true;
            } else {
                triador.actives[1] = triador.actives[3] = false;
                if (triador.opcio == 1) {
                    triador.opcio = 0;
                    triador.repetir = false;
                }
                if (triador.opcio == 3) {
                    triador.opcio = 2;
                    triador.repetir = false;
                }
            }
            if (!triador.repetir)
                ui.triar(triador, entrades, etiqueta());
        }
        // A gymnast the registry already holds with the same data never opens a card for a
        // duplicate code: she is inscribed with her registry code.
        if (triador.opcio == 4 && senseCodiCoincident)
            return aplicarOpcio(0, candidats.value(0));
        if (triador.opcio == 4 && !candidats.isEmpty())
            usarFitxa = true;
        if (triador.opcio == 4 && candidats.isEmpty())
            usarFitxa = true;
        if (usarFitxa) {
            const int recordada = triador.opcio;
            const bool desada = fitxa();
            insClub = text(SlotEquip);
            if (desada) {
                insClub = treureApostrof(insClub);
                insInst = treureApostrof(insInst);
                insCat = treureApostrof(insCat);
                triador.opcio = recordada;
                return true;
            }
            const bool r = aplicarOpcio(2, CandidatIm());
            triador.opcio = recordada;
            return r;
        }
        const int idx = qBound(0, triador.candidat, qMax(0, int(candidats.size()) - 1));
        return aplicarOpcio(triador.opcio, candidats.value(idx));
    }

    bool aplicarOpcio(int opcio, const CandidatIm &c)
    {
        const qint64 codiImportat = common::enterDeValor(valor(SlotCodi)).value_or(0);
        switch (opcio) {
        case 0:
        case 1:
            insCodi = c.licencia.toLongLong();
            if (opcio == 1)
                corregir(c, true);
            valorsImportats();
            break;
        case 2:
        case 3:
            insCodi = codiImportat;
            if (opcio == 3)
                corregir(c, false);
            valorsImportats();
            break;
        case 5:
        case 6:
            insCodi = c.licencia.toLongLong();
            insClub = insInst = textIm(c.club);
            insFed = textIm(c.fed);
            insCat = textIm(opcio == 5 ? c.categoria : c.categoria2);
            insDat = nul(c.dataneix) ? QVariant() : c.dataneix;
            break;
        default:
            return false;  // option 7: not inscribed
        }
        insClub = treureApostrof(insClub);
        insInst = treureApostrof(insInst);
        insCat = treureApostrof(insCat);
        return true;
    }
};


}  // namespace

void actualitzarCategoriesTriador(EstatTriador &e, const QString &entrada)
{
    // The fields of an entry: code, name, surnames, club, federation, first and second category,
    // birth date. Counted from both ends, so that a "/" inside a club name does not move them.
    const QStringList camps = entrada.split(QStringLiteral(" / "));
    QString primera, segona;
    if (camps.size() >= 8) {
        primera = camps.at(camps.size() - 3);
        segona = camps.at(camps.size() - 2);
    }
    e.actives[5] = !primera.trimmed().isEmpty();
    e.actives[6] = !segona.trimmed().isEmpty();
    if (e.opcio == 5 && !e.actives[5] && e.actives[6])
        e.opcio = 6;
    else if (e.opcio == 6 && !e.actives[6] && e.actives[5])
        e.opcio = 5;
    else if ((e.opcio == 5 || e.opcio == 6) && !e.actives[5] && !e.actives[6])
        e.opcio = 2;
}

ResultatImportacio importar(store::Database &competicio, store::Database &general, const FilesFont &font,
                            const OpcionsImportacio &o, Interlocutor &preguntes)
{
    ResultatImportacio res;
    if (font.files.isEmpty())
        return res;
    res.ambFiles = true;
    res.total = int(font.files.size());
    Escriptura escriptura(competicio, res, o.idioma);
    InterlocutorDesant ui(preguntes, escriptura);
    Run run{competicio, general, font, o, ui};
    qint64 dorsal = 9;
    try {
        run.maximaLlicencia = qint32(general.scalar(QStringLiteral("select max(licencia) from gimnasta where rit=true")).toLongLong());
    } catch (const store::StoreError &) {
    }
    // The competition's participants by display name (the first by bib of each), read once and
    // kept up to date with the rows inscribed.
    QHash<QByteArray, QVariantList> perNom;
    const int colLliures[3] = {font.columna(QStringLiteral("free1")), font.columna(QStringLiteral("free2")),
                               font.columna(QStringLiteral("free3"))};
    enum class Codis { Pendent, Mostrar, Silenci } codis = Codis::Pendent;
    auto triarCognom = [&ui](bool primer, const QStringList &c) { return ui.triarCognom(primer, c); };
    QElapsedTimer rellotge;
    rellotge.start();
    try {
        // The bibs and names already in the competition: without them no row can be checked, so a
        // file that cannot be read stops the run before it starts.
        try {
            const QVariant m = competicio.scalar(QStringLiteral("select max(Dorsal) from gim"));
            if (!nul(m))
                dorsal = m.toLongLong();
            store::Query q = competicio.query(QStringLiteral("select Cognoms, Categoria, Institucio from gim order by Dorsal"));
            while (q.next()) {
                const QByteArray clau = store::jetKey(q.value(0).toString());
                if (!q.value(0).isNull() && !perNom.contains(clau))
                    perNom.insert(clau, {q.value(0), q.value(1), q.value(2)});
            }
        } catch (const store::StoreError &e) {
            escriptura.fallar(e);
        }
        for (run.fila = 0; run.fila < font.files.size(); ++run.fila) {
            if (run.fila > 0) {
                // Between rows: the rows so far stored now and then, and the progress shown.
                if (escriptura.pendents() >= FilesPerLot)
                    escriptura.desar();
                if (rellotge.elapsed() >= o.msEntreAvisos) {
                    if (!ui.progres(run.fila, res.total)) {
                        res.cancellat = true;
                        break;
                    }
                    rellotge.restart();
                }
            }
            res.fetes = run.fila + 1;
            const QVariant nomV = run.valor(SlotNom);
            if (nul(nomV) || textIm(nomV).isEmpty())
                continue;
            run.nomVisible = treureApostrof(nomImportat(o.recepta, o.receptaActiva, textIm(nomV),
                                                        run.mapejat(SlotCognoms) ? run.text(SlotCognoms) : QString(),
                                                        run.mapejat(SlotNom), run.mapejat(SlotCognoms), triarCognom));
            const bool conjunt = run.mapejat(SlotConjunt) && certIm(run.valor(SlotConjunt));
            // Duplicates: an individual with a code by the code; anyone else by the display name.
            // A code is the whole value as a whole number that the code's Long column holds, from 0
            // (none) up: one with a fraction or letters, a negative one or one too large is refused
            // and named in the summary, never stored as another number or as none.
            const QString codiText = run.text(SlotCodi);
            const std::optional<qint64> codiLlegit = common::enterDeValor(run.valor(SlotCodi));
            const bool codiValid = codiLlegit && *codiLlegit >= 0 && *codiLlegit <= common::MaximLong;
            if (!conjunt && run.mapejat(SlotCodi) && !codiText.trimmed().isEmpty() && !codiValid) {
                ++res.refusats;
                res.codisNoValids << codiText.trimmed() + u' ' + run.nomVisible.trimmed();
                continue;
            }
            const qint64 codi = codiLlegit.value_or(0);
            try {
                if (!conjunt && run.mapejat(SlotCodi) && !codiText.isEmpty() && codi > 0) {
                    // The rows the licence index finds are the table's own: one that lost her
                    // entry since the file was opened is the damaged file, never a code
                    // inscribed a second time.
                    QList<qint64> trobades;
                    for (const QVariantList &g : competicio.rows(QStringLiteral("select rowid from gim where Licencia = ?"), {codi}))
                        trobades << g.value(0).toLongLong();
                    store::confirmarFiles(competicio, QStringLiteral("gim"), QStringLiteral("Licencia = ?"), {codi}, trobades);
                    if (!trobades.isEmpty()) {
                        ++res.refusats;
                        if (codis != Codis::Silenci) {
                            const QString text = mIm(228, o.idioma) + QStringLiteral(":\t\n\n") + codiText + u' ' + textIm(nomV).toUpper() + u' ' +
                                                 run.text(SlotInstitucio).toUpper() + u' ' + run.text(SlotCategoria).toUpper() +
                                                 QStringLiteral(",\t\n\n") + mIm(229, o.idioma);
                            ui.codiDuplicat(text, mIm(230, o.idioma));
                            if (codis == Codis::Pendent)
                                codis = ui.seguirMostrantCodis(mIm(788, o.idioma), mIm(230, o.idioma)) ? Codis::Mostrar : Codis::Silenci;
                        }
                        continue;
                    }
                } else if (const auto igual = perNom.constFind(store::jetKey(run.nomVisible)); igual != perNom.constEnd()) {
                    const QVariantList &g = *igual;
                    const QString text = mIm(827, o.idioma) + QStringLiteral("\t\n\n") + textIm(g.value(0)) + u' ' + textIm(g.value(1)) + u' ' +
                                         textIm(g.value(2)) + QStringLiteral("\t\n") + run.nomVisible + u' ' + run.text(SlotCategoria) + u' ' +
                                         run.text(SlotInstitucio) + QStringLiteral("\t\n\n") + mIm(828, o.idioma);
                    if (!ui.inscriureNomDuplicat(text, mIm(435, o.idioma))) {
                        ++res.refusats;
                        continue;
                    }
                }
            } catch (const store::StoreError &e) {
                // Only the answer "already there" skips a row: a look-up that could not be made
                // (the file locked too long, unreadable) stops the run like a write error.
                escriptura.fallar(e);
            }
            run.insCodi = 0;
            if (conjunt) {
                run.valorsImportats();
                run.insClub = treureApostrof(run.insClub);
                run.insInst = treureApostrof(run.insInst);
                run.insCat = treureApostrof(run.insCat);
            } else if (!run.coincidir()) {
                continue;
            }
            if (run.nomVisible.trimmed().isEmpty())
                continue;
            QStringList columnes{QStringLiteral("Dorsal"), QStringLiteral("Cognoms")};
            QVariantList valors{dorsal + 1, run.nomVisible.trimmed()};
            auto afegir = [&](const char *col, const QVariant &v) {
                columnes << QString::fromLatin1(col);
                valors << v;
            };
            if (!conjunt && run.mapejat(SlotCodi) && run.insCodi > 0)
                afegir("Licencia", run.insCodi);
            if (run.mapejat(SlotEquip) && !run.insClub.isEmpty())
                afegir("Club", run.insClub.trimmed());
            if (run.mapejat(SlotInstitucio) && !run.insInst.isEmpty())
                afegir("Institucio", run.insInst.trimmed());
            if (run.mapejat(SlotFederacio)) {
                if (run.text(SlotFederacio).size() > 4)
                    afegir("Fed", run.insFed.left(4).toUpper());
                else if (!run.insFed.trimmed().isEmpty())
                    afegir("Fed", run.insFed.trimmed());
            }
            if (run.mapejat(SlotCategoria) && !run.insCat.isEmpty())
                afegir("Categoria", run.insCat.trimmed());
            if (run.mapejat(SlotDataNeix) && !nul(run.insDat) && !textIm(run.insDat).isEmpty())
                afegir("Dataneix", dataPerDesar(run.insDat));
            if (run.mapejat(SlotNoEquip))
                afegir("NoEquip", certIm(run.valor(SlotNoEquip)));
            if (run.mapejat(SlotConjunt))
                afegir("Conjunt", conjunt);
            static const char *const lliures[3] = {"free1", "free2", "free3"};
            for (int k = 0; k < 3; ++k) {
                const QVariant v = font.valor(run.fila, colLliures[k]);
                if (!nul(v))
                    afegir(lliures[k], textIm(v));
            }
            // Column names from the fixed list above; every value bound.
            QStringList marques;
            for (int i = 0; i < columnes.size(); ++i)
                marques << QStringLiteral("?");
            if (escriptura.inserir(QStringLiteral("insert into gim (") + columnes.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                                       marques.join(QStringLiteral(", ")) + QStringLiteral(")"),
                                   valors)) {
                ++dorsal;
                const QByteArray clau = store::jetKey(run.nomVisible.trimmed());
                if (!perNom.contains(clau))
                    perNom.insert(clau, {run.nomVisible.trimmed(), valors.value(columnes.indexOf(QStringLiteral("Categoria"))),
                                         valors.value(columnes.indexOf(QStringLiteral("Institucio")))});
            }
        }
        escriptura.desar();
    } catch (const FalladaEscriptura &f) {
        res.error = f.text;
    }
    res.titolResum = mIm(103, o.idioma) + u' ' + mIm(551, o.idioma) + u' ' + mIm(63, o.idioma);
    if (!res.error.isEmpty())
        res.resum = res.error + QStringLiteral("\t\n\n");
    // One participant is named in the singular.
    const auto noms = [&](int quants, bool iConjunts) {
        const QString gimnastes = mIm(quants == 1 ? 143 : 130, o.idioma).toLower();
        return iConjunts ? gimnastes + QStringLiteral(" - ") + mIm(quants == 1 ? 980 : 981, o.idioma).toLower() : gimnastes;
    };
    res.resum += mIm(554, o.idioma) + u' ' + QString::number(res.inscrits) + u' ' + noms(res.inscrits, true) + QStringLiteral(".\t\n");
    if (res.refusats != 0)
        res.resum += mIm(555, o.idioma) + u' ' + QString::number(res.refusats) + u' ' + noms(res.refusats, false) + u' ' + mIm(556, o.idioma);
    if (!res.codisNoValids.isEmpty())
        res.resum += QStringLiteral("\t\n\n") + mIm(MissatgeCodiNoValid, o.idioma) + QStringLiteral("\t\n") +
                     res.codisNoValids.join(QStringLiteral("\t\n"));
    if (res.cancellat)
        res.resum += QStringLiteral("\t\n\n") + mIm(MissatgeInterromput, o.idioma) + u' ' + QString::number(res.fetes) + QStringLiteral(" / ") +
                     QString::number(res.total) + u'.';
    return res;
}

}  // namespace import_export

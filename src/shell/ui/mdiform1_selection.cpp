// The category selector, the ranking commands by the marks of the selection, and the none group
// of the open competition.
#include <QApplication>
#include <QComboBox>
#include <QMap>
#include <QSet>
#include <QToolButton>
#include <algorithm>

#include "common/ui/current.h"
#include "common/settings.h"
#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "shell/ui/hooks.h"
#include "shell/ui/mdiform1.h"
#include "store/database.h"
#include "store/escripturaexacta.h"
#include "shell/ui/text.h"
#include "store/jetfunctions.h"

namespace shell {

namespace st = common::state;

namespace {

QString connectText(const QString &password)
{
    return common::connectText(password);
}

// Columns whose marks enable the ranking windows 1-7.
const char *const MarkColumns[] = {"Corda", "Aro", "Pilota", "Masses", "Cinta", "Mans", "Total"};

}  // namespace

void MDIForm1::CarregarCategories()
{
    m_cbCateg->clear();
    const QString totes = text(9);
    m_cbCateg->addItem(totes);

    QStringList categories;
    try {
        // gim itself unless its indexes were found whole: a category whose gymnasts a category index
        // lost would be missing from the selector.
        store::Database db = store::Database::open(st::NomBaseDades, connectText(st::ContrasenyaCompeticio));
        store::Transaction lectura(db, false);
        {
            store::Query q = db.query(QStringLiteral("Select Categoria from %1 where categoria <> '' group by categoria order by categoria;")
                                          .arg(store::taulaSencera(db, QStringLiteral("gim"))));
            while (q.next())
                categories << q.text(0);
        }
        lectura.commit();
    } catch (const store::StoreError &) {
    }

    // Groups of categories that hold at least two of the competition's categories.
    QStringList groups;
    if (!categories.isEmpty()) {
        try {
            store::Database general = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")),
                                                            connectText(st::Contrasenya));
            QHash<QString, QSet<QString>> members;  // group's key -> keys of the competition categories it holds
            QStringList order;
            for (const QString &category : std::as_const(categories)) {
                store::Query q = general.query(QStringLiteral("select Grup from categoriagrup where Categoria = ?"), {category});
                while (q.next()) {
                    const QString group = q.text(0);
                    if (group.isEmpty())
                        continue;
                    QSet<QString> &held = members[store::jetClau(group)];
                    held.insert(store::jetClau(category));
                    if (held.size() == 2)
                        order << group;
                }
            }
            for (const QString &g : std::as_const(order))
                groups << g.toUpper();
            std::sort(groups.begin(), groups.end(), [](const QString &a, const QString &b) { return store::jetCompare(a, b) < 0; });
            groups.erase(std::unique(groups.begin(), groups.end(),
                                     [](const QString &a, const QString &b) { return store::jetCompare(a, b) == 0; }),
                         groups.end());
        } catch (const store::StoreError &) {
        }
    }
    m_cbCateg->addItems(groups);
    m_cbCateg->addItems(categories);

    // Every selection runs the selector's Click.
    bool noCategory = false;
    if (!st::OpcioRanquinCat) {
        m_cbCateg->setCurrentIndex(0);
    } else {
        const int found = st::CategoriaSeleccio.isEmpty()
                              ? -1
                              : m_cbCateg->findText(st::CategoriaSeleccio, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (found >= 0) {
            m_cbCateg->setCurrentIndex(found);
        } else if (m_cbCateg->count() > 1) {
            m_cbCateg->setCurrentIndex(1);
        } else {
            // Ranks per category and no category at all: no category is selected.
            m_cbCateg->setCurrentIndex(0);
            noCategory = true;
        }
    }
    clicSelectorCategoria();
    if (noCategory)
        st::CategoriaSeleccio.clear();
    m_cbCateg->setEnabled(true);
}

void MDIForm1::clicSelectorCategoria()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    st::CategoriaSeleccio = m_cbCateg->currentText();
    ActivarClassificacions();
    st::NumFilesRanquing = NumGimnastesSeleccio;
    RankingWindows &rw = rankingWindows();
    const int modificacio = rw.modificacioNoEquip();
    if (modificacio == 1 || modificacio == 2)
        rw.loadOpcions();
    RefrescarLlistats = 1;
    refrescarFinestresRanquing(false);
    RefrescarLlistats = 0;
    QApplication::restoreOverrideCursor();
    activateWindow();
}

void MDIForm1::ActivarClassificacions()
{
    int count = 0;
    std::optional<store::Database> db;
    try {
        db.emplace(store::Database::open(st::NomBaseDades, connectText(st::ContrasenyaCompeticio)));
    } catch (const store::StoreError &) {
    }
    // A value over the selection's gymnasts, read from gim itself unless its indexes were found whole:
    // a gymnast a category index lost would be left out of the count and of the marks.
    auto sobreSeleccio = [&](const QString &abans, const QString &despres) {
        store::Transaction lectura(*db, false);
        const QVariant v = db->scalar(abans + store::taulaSencera(*db, QStringLiteral("gim")) + despres + st::FiltreSeleccio.sql(),
                                      st::FiltreSeleccio.values());
        lectura.commit();
        return v;
    };
    auto countSelection = [&] {
        count = 0;
        st::CondicioFiltre = common::CondicioSeleccio{QStringLiteral("Isnull(Cognoms) = false"), {}};
        try {
            if (hooks().construirSeleccio)
                hooks().construirSeleccio();
            if (db)
                count = sobreSeleccio(QStringLiteral("select count(*) from "), QStringLiteral(" where ")).toInt();
        } catch (const std::exception &) {
        }
    };
    countSelection();
    // A category without participants in the selected club widens the selection to every club.
    if (count == 0 && !st::CategoriaSeleccio.isEmpty()) {
        st::ClubSeleccio = text(10);
        countSelection();
    }
    NumGimnastesSeleccio = count;
    HiHaNotes = false;

    auto hasMarks = [&](const QString &sql) {
        try {
            if (!db)
                return false;
            const QVariant v = sobreSeleccio(sql, QStringLiteral(" where "));
            return !v.isNull() && v.toDouble() != 0;
        } catch (const std::exception &) {
            return false;
        }
    };
    if (count != 0) {
        for (int w = 1; w <= 7; ++w) {
            const QString column = QString::fromLatin1(MarkColumns[w - 1]);
            const bool marks = hasMarks(QStringLiteral("select sum(len(Trim(%1))<> 0) from ").arg(column));
            setRanquingActiu(w, marks);
            if (marks)
                HiHaNotes = true;
        }
    }
    // The team ranking: individuals only, and some all-around in the selection.
    if (st::ModeConjunts) {
        setRanquingActiu(RanquingEquips, false);
    } else {
        setRanquingActiu(RanquingEquips, hasMarks(QStringLiteral("select sum(val(not isnull(Total))) from ")));
    }
}

void MDIForm1::TraduirGrupsCompeticio()
{
    try {
        store::Database db = store::Database::open(st::NomBaseDades, connectText(st::ContrasenyaCompeticio));
        const QString none = common::Missatge(8);
        for (int language = 1; language <= 4; ++language) {
            if (language == st::Idioma)
                continue;
            try {
                db.execute(QStringLiteral("Update Grups set Grup= ? where Grup = ?"), {none, common::Missatge(8, language)});
            } catch (const std::exception &) {
            }
        }
        try {
            if (!db.scalar(QStringLiteral("select count(*) from Grups where Grup= ?"), {none}).toInt())
                db.execute(QStringLiteral("insert into Grups (Grup) values (?)"), {none});
        } catch (const std::exception &) {
        }
    } catch (const std::exception &) {
    }
}

}  // namespace shell

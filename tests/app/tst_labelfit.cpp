// Every window built so far shows its labels, buttons and column headers whole in each of the four
// languages, with the platform's font and with the larger one a desktop gives: each text's size hint
// fits the width the window gives it, and a window opens at the size its texts need (it does not grow
// once on screen, which a window manager makes it do only later, if at all); and no two of the
// controls a window answers to at once share an access key.
#include <QtTest>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenuBar>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/paths.h"
#include "common/settings.h"
#include "common/state.h"
#include "common/ui/dialogs.h"
#include "common/ui/tecles.h"
#include "display/ui/monitors.h"
#include "competition_window/hooks.h"
#include "competition_window/ui/form2.h"
#include "passage_order/ui/form21.h"
#include "passage_order/ui/form6.h"
#include "passage_order/ui/horari.h"
#include "competition_window/ui/form8.h"
#include "competition_window/ui/panels.h"
#include "competition_window/ui/restring.h"
#include "ranking_windows/ui/finestraranquing.h"
#include "ranking_windows/ui/finestres.h"
#include "ranking_windows/ui/form16.h"
#include "ranking_windows/ui/form3.h"
#include "ranking_windows/ui/form4.h"
#include "ranking_windows/ui/opcionsclassificacio.h"
#include "ranking/ui/concurso.h"
#include "printing/ui/form19.h"
#include "registry/ui/form7.h"
#include "shell/ui/form15.h"
#include "teams/ui/form31.h"
#include "teams/ui/noequip.h"
#include "shell/ui/form20.h"
#include "shell/ui/form23.h"
#include "shell/ui/form5.h"
#include "shell/ui/mdiform1.h"
#include "shell/ui/meuequip.h"
#include "shell/ui/prefedir.h"
#include "shell/ui/preferencies.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/testenv.h"
#include "participants/ui/dades.h"
#include "participants/ui/inscripcio.h"
#include "participants/ui/jutges.h"
#include "participants/ui/llistes.h"
#include "passage_order/ui/form28.h"
#include "registry/ui/fitxes.h"
#include "registry/ui/territorial.h"
#include "network/ui/buscar.h"
#include "network/ui/conectbd.h"
#include "network/ui/xarxa.h"
#include "queries/ui/consulcontrol.h"
#include "queries/ui/consulta.h"
#include "queries/ui/criteri.h"
#include "queries/ui/opconsul.h"
#include "ranking/ui/form9.h"
#include "registry/ui/cateauto.h"
#include "registry/ui/catconju.h"
#include "registry/ui/equipsclub.h"
#include "registry/ui/form29.h"
#include "import_export/ui/exportar.h"
#include "import_export/ui/importar.h"
#include "support/testmain.h"
#include "wiring.h"

namespace st = common::state;

namespace {

// The texts of a window (and of every page of its tab widgets) that do not fit their place.
QStringList retallats(QWidget *finestra)
{
    QStringList out;
    const auto nom = [finestra](QWidget *w) {
        return finestra->objectName() + QLatin1Char('/') + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    };
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(finestra) && !(w->parentWidget() && w->parentWidget()->parentWidget()
                                              && qobject_cast<QTabWidget *>(w->parentWidget()->parentWidget())))
            continue;
        if (auto *lb = qobject_cast<QLabel *>(w)) {
            if (lb->text().isEmpty() || !lb->pixmap().isNull() || lb->hasScaledContents())
                continue;
            if (lb->wordWrap()) {
                // A wrapped text needs the height of its lines at the label's width.
                if (lb->heightForWidth(lb->width()) > lb->height() + 1)
                    out << QStringLiteral("%1 \"%2\" height %3>%4").arg(nom(lb), lb->text()).arg(lb->heightForWidth(lb->width())).arg(lb->height());
                continue;
            }
            if (lb->sizeHint().width() > lb->width() + 1)
                out << QStringLiteral("%1 \"%2\" %3>%4").arg(nom(lb), lb->text()).arg(lb->sizeHint().width()).arg(lb->width());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (b->text().isEmpty())
                continue;
            // A push button's size hint has the style's minimum width: its text and picture are what
            // must fit.
            int needed = b->sizeHint().width();
            if (qobject_cast<QPushButton *>(b)) {
                QString t = b->text();
                t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
                needed = b->fontMetrics().horizontalAdvance(t) + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b)
                         + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
            }
            if (needed > b->width() + 1)
                out << QStringLiteral("%1 \"%2\" %3>%4").arg(nom(b), b->text()).arg(needed).arg(b->width());
        } else if (auto *tb = qobject_cast<QTabBar *>(w)) {
            // Every tab whole, and no scroll arrows hiding some.
            for (QToolButton *fletxa : tb->findChildren<QToolButton *>())
                if (fletxa->isVisibleTo(tb)) {
                    out << QStringLiteral("%1 scroll arrows").arg(nom(tb));
                    break;
                }
            for (int i = 0; i < tb->count(); ++i) {
                if (!tb->isTabVisible(i))
                    continue;
                QString t = tb->tabText(i);
                t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
                const int needed = tb->fontMetrics().horizontalAdvance(t)
                                   + tb->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tb);
                if (tb->tabRect(i).width() + 1 < needed || !tb->rect().contains(tb->tabRect(i)))
                    out << QStringLiteral("%1 tab \"%2\" %3>%4").arg(nom(tb), tb->tabText(i)).arg(needed).arg(tb->tabRect(i).width());
            }
        } else if (auto *h = qobject_cast<QHeaderView *>(w)) {
            if (h->orientation() != Qt::Horizontal || !h->model() || h->isHidden())
                continue;
            for (int s = 0; s < h->count(); ++s) {
                if (h->isSectionHidden(s) || h->sectionSize(s) <= 0)
                    continue;
                const QString text = h->model()->headerData(s, Qt::Horizontal).toString();
                if (text.isEmpty())
                    continue;
                const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
                // The caption of a column holding the selection is drawn in bold.
                QFont font = h->font();
                font.setBold(h->highlightSections() && h->selectionModel()
                             && h->selectionModel()->columnIntersectsSelection(s, h->rootIndex()));
                const int needed = QFontMetrics(font).horizontalAdvance(text) + 2 * margin;
                if (needed > h->sectionSize(s) + 1)
                    out << QStringLiteral("%1 column \"%2\" %3>%4").arg(nom(h), text).arg(needed).arg(h->sectionSize(s));
            }
        }
    }
    return out;
}

// The access keys that two controls of a window share among those it shows as it stands: its
// buttons, group boxes, the labels that lead to a control, the tabs and the menu bar's titles
// (also while one is disabled: it is enabled once the window has what it waits for).
QStringList teclesRepetides(QWidget *finestra)
{
    QMap<QChar, QStringList> per;
    const auto afegir = [&per](const QString &text, const QString &on) {
        const QChar c = common::teclaAcces(text);
        if (!c.isNull())
            per[c] << on + QStringLiteral(" \"") + text + QLatin1Char('"');
    };
    const auto actiu = [finestra](QWidget *w) { return w->isVisibleTo(finestra) && w->window() == finestra; };
    const auto nom = [](QWidget *w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        if (!actiu(w))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            afegir(b->text(), nom(b));
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            afegir(g->title(), nom(g));
        } else if (auto *lb = qobject_cast<QLabel *>(w)) {
            if (lb->buddy() && actiu(lb->buddy()))
                afegir(lb->text(), nom(lb));
        } else if (auto *tb = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < tb->count(); ++i)
                if (tb->isTabVisible(i))
                    afegir(tb->tabText(i), nom(tb));
        } else if (auto *mb = qobject_cast<QMenuBar *>(w)) {
            for (QAction *a : mb->actions())
                if (a->isVisible())
                    afegir(a->text(), nom(mb));
        }
    }
    QStringList out;
    for (auto it = per.cbegin(); it != per.cend(); ++it)
        if (it.value().size() > 1)
            out << finestra->objectName() + QStringLiteral(" Alt+") + it.key() + QStringLiteral(": ")
                       + it.value().join(QStringLiteral(", "));
    return out;
}

// The cells on view of a list or table that do not show whole: a text wider than its cell (or,
// wrapped, higher), or a cell that runs past the view's right edge.
QStringList celesRetallades(QAbstractItemView *v, const QString &nom)
{
    QStringList out;
    QAbstractItemModel *m = v->model();
    if (!m || !v->isVisible())
        return out;
    auto *taula = qobject_cast<QTableView *>(v);
    auto *llista = qobject_cast<QListView *>(v);
    const bool ajustat = (llista && llista->wordWrap()) || (taula && taula->wordWrap());
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < m->columnCount(); ++c) {
            if (taula && taula->isColumnHidden(c))
                continue;
            const QModelIndex i = m->index(r, c);
            const QString text = i.data().toString();
            const QRect rect = v->visualRect(i);
            if (text.trimmed().isEmpty() || !rect.isValid() || rect.top() >= v->viewport()->height())
                continue;
            QStyleOptionViewItem o;
            o.initFrom(v);
            o.rect = rect;
            o.font = v->font();
            o.widget = v;
            if (ajustat)
                o.features |= QStyleOptionViewItem::WrapText;
            const QSize cal = v->itemDelegateForIndex(i)->sizeHint(o, i);
            const bool ample = !ajustat && cal.width() > rect.width() + 1;
            const bool alt = ajustat && cal.height() > rect.height() + 1;
            if (ample || alt || rect.right() > v->viewport()->width())
                out << QStringLiteral("%1 cell %2,%3 \"%4\" %5x%6>%7x%8 (view %9)")
                           .arg(nom).arg(r).arg(c).arg(text).arg(cal.width()).arg(cal.height())
                           .arg(rect.width()).arg(rect.height()).arg(v->viewport()->width());
        }
    }
    return out;
}

// The print dialog loaded for an opener, as the program opens it (from the registry window, over
// the list that window shows once open).
QWidget *obrirImpressio(printing::ui::Obridor obridor)
{
    printing::ui::Obertura o;
    o.obridor = obridor;
    if (obridor == printing::ui::Obridor::Registre) {
        registry::ui::Form7 registre;
        // Shown here only to read its captions: not modal, so the watch for windows that open
        // modal on their own does not take it for one.
        registre.setWindowModality(Qt::NonModal);
        registre.show();
        QApplication::processEvents();
        o.registre.titol = registre.windowTitle();
        o.registre.ordre = registre.CbOrdre->currentText();
        o.registre.seleccio = registre.CbSelec->currentText();
        o.registre.nombre = QString::number(registre.DtLlistat().rowCount());
    }
    auto *f = new printing::ui::Form19(nullptr, o);
    f->carregar();
    return f;
}

// The texts a window shows or may show (its caption, menus, commands and their tips, labels,
// buttons, tabs, list items and column captions), each under the path of the control that holds it.
QMap<QString, QString> textsMostrats(QWidget *finestra)
{
    QMap<QString, QString> out;
    const auto lloc = [finestra](QObject *o) {
        QStringList parts;
        for (QObject *p = o; p && p != finestra; p = p->parent())
            parts.prepend(!p->objectName().isEmpty() ? p->objectName()
                                                     : QString::fromLatin1(p->metaObject()->className()) + QLatin1Char('#')
                                                           + QString::number(p->parent() ? p->parent()->children().indexOf(p) : 0));
        return parts.join(QLatin1Char('/'));
    };
    out.insert(QStringLiteral("caption"), finestra->windowTitle());
    for (QAction *a : finestra->findChildren<QAction *>()) {
        if (a->isSeparator())
            continue;
        out.insert(lloc(a), a->text());
        out.insert(lloc(a) + QStringLiteral(" tip"), a->toolTip());
        if (a->menu())
            out.insert(lloc(a) + QStringLiteral(" menu"), a->menu()->title());
    }
    for (QWidget *w : finestra->findChildren<QWidget *>()) {
        const QString k = lloc(w);
        if (!w->toolTip().isEmpty())
            out.insert(k + QStringLiteral(" tip"), w->toolTip());
        if (auto *lb = qobject_cast<QLabel *>(w)) {
            out.insert(k, lb->text());
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            out.insert(k, b->text());
        } else if (auto *p = qobject_cast<competition_window::PanelProgres *>(w)) {
            out.insert(k, p->text());
        } else if (auto *t = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.insert(k + QStringLiteral(" tab %1").arg(i), t->tabText(i));
        } else if (auto *l = qobject_cast<QListWidget *>(w)) {
            for (int i = 0; i < l->count(); ++i)
                out.insert(k + QStringLiteral(" item %1").arg(i), l->item(i)->text());
        } else if (auto *h = qobject_cast<QHeaderView *>(w); h && h->model() && h->orientation() == Qt::Horizontal) {
            for (int c = 0; c < h->count(); ++c)
                if (!h->isSectionHidden(c))
                    out.insert(k + QStringLiteral(" column %1").arg(c), h->model()->headerData(c, Qt::Horizontal).toString());
        }
    }
    return out;
}

}  // namespace

class TstLabelFit : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::TestEnv> env;
    QString path;
    QStringList modals;
    QPointer<QWidget> enProva;  // the window being checked (a modal dialog shown on purpose)
    QStringList repetides;      // access keys shared, in every window and page checked

    // The application's font at a size in points (0: the platform's own).
    class MidaLletra {
    public:
        explicit MidaLletra(int punts) : m_abans(QApplication::font())
        {
            if (punts > 0) {
                QFont f = m_abans;
                f.setPointSize(punts);
                QApplication::setFont(f);
            }
        }
        ~MidaLletra() { QApplication::setFont(m_abans); }

    private:
        QFont m_abans;
    };

    void idioma(int n)
    {
        st::Idioma = n;
        common::Settings::write(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(n));
    }

    // The main window in the language, at the size of a 1280x720 screen.
    void carregarPrincipal(shell::MDIForm1 &principal, int language)
    {
        idioma(language);
        modals.clear();
        principal.carregar();
        principal.resize(1280, 690);
    }

    // Shows the window, lets it lay itself out and checks it.
    QStringList comprovar(QWidget *w)
    {
        enProva = w;
        w->show();
        const QSize enMostrar = w->size();
        // Texts set while showing, or once the window is active, ask for a new layout: let it settle
        // (a window manager activates a window some time after it is mapped).
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
            (void)QTest::qWaitForWindowActive(w, 1000);
            QTest::qWait(100);
        }
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QStringList out = retallats(w);
        if (w->width() > enMostrar.width() || w->height() > enMostrar.height())
            out << QStringLiteral("%1 grows once shown: %2x%3>%4x%5")
                       .arg(w->objectName()).arg(w->width()).arg(w->height()).arg(enMostrar.width()).arg(enMostrar.height());
        repetides << teclesRepetides(w);
        // Every page of its tab widgets.
        for (QTabWidget *tabs : w->findChildren<QTabWidget *>()) {
            if (!tabs->isVisibleTo(w))
                continue;
            const int actual = tabs->currentIndex();
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i) || i == actual)
                    continue;
                tabs->setCurrentIndex(i);
                QApplication::processEvents();
                out << retallats(tabs->widget(i));
                repetides << teclesRepetides(w);
            }
            tabs->setCurrentIndex(actual);
        }
        // Every page of its stacked pages (the wizard's steps).
        for (QStackedWidget *pagines : w->findChildren<QStackedWidget *>()) {
            if (!pagines->isVisibleTo(w) || qobject_cast<QTabWidget *>(pagines->parentWidget()))
                continue;
            const int actual = pagines->currentIndex();
            for (int i = 0; i < pagines->count(); ++i) {
                if (i == actual)
                    continue;
                pagines->setCurrentIndex(i);
                QApplication::processEvents();
                out << retallats(pagines->widget(i));
                repetides << teclesRepetides(w);
            }
            pagines->setCurrentIndex(actual);
        }
        out.removeDuplicates();
        repetides.removeDuplicates();
        return out;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnv>();
        idioma(1);
        installProgramWiring();
        path = env->path(QStringLiteral("Fit.mdb"));
        testsupport::FixtureSpec spec;
        spec.individuals = 8;
        spec.groups = 2;
        spec.categories = 2;
        testsupport::buildCompetition(path, spec);
        // A complete organisation profile: the main window's first activation asks for nothing.
        store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
        db.execute(QStringLiteral("delete from [El Meu Equip]"));
        db.execute(QStringLiteral("insert into [El Meu Equip] (club, Fotos, Versio) values ('Club', ?, 5)"),
                   {QByteArray("logo")});
        // A window that opens modal on its own is closed (and named in the failure) so the walk goes on.
        auto *vigilant = new QTimer(this);
        connect(vigilant, &QTimer::timeout, this, [this] {
            QWidget *m = QApplication::activeModalWidget();
            if (m && m != enProva) {
                modals << m->objectName();
                m->close();
            }
        });
        vigilant->start(300);
    }

    // Each language with the platform's font (9 points here, offscreen as under X) and with the 10
    // points a desktop's own settings commonly give (KDE Plasma, Xfce).
    void everyWindowInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<int>("points");
        const char *const noms[] = {"ca", "es", "en", "pt"};
        for (int punts : {0, 10})
            for (int idioma = 1; idioma <= 4; ++idioma)
                QTest::addRow("%s%s", noms[idioma - 1], punts ? " 10pt" : "") << idioma << punts;
    }
    void everyWindowInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(int, points);
        MidaLletra lletra(points);
        common::ScopedScriptedDialogs dialogs;
        QStringList clipped;
        repetides.clear();
        shell::MDIForm1 principal;
        carregarPrincipal(principal, language);
        dialogs->answerFile(path);
        principal.OBRIRCOMPETICIO(shell::CallerObrir::OrdreObrir);
        clipped << comprovar(&principal);

        // The record cards work over a registry browser.
        auto navegador = std::make_unique<registry::ui::Form7>();
        QString nomCriteri;
        const QList<std::pair<const char *, std::function<QWidget *()>>> finestres = {
            {"Preferencies", [] { return new shell::Preferencies(false); }},
            {"MeuEquip", [] { return new shell::MeuEquip; }},
            {"Form23", [] { return new shell::Form23(shell::CallerImatge::MeuEquip, {}); }},
            {"Form5", [] { return new shell::Form5; }},
            {"Form15", [] { return new shell::Form15; }},
            {"Form20", [] { return new shell::Form20; }},
            {"PrefeDir", [] { return new shell::PrefeDir; }},
            {"Form7", [] { return new registry::ui::Form7; }},
            // The print dialog as each of its openers loads it.
            {"Form19", [] { return obrirImpressio(printing::ui::Obridor::Principal); }},
            {"Form19", [] { return obrirImpressio(printing::ui::Obridor::Competicio); }},
            {"Form19", [] { return obrirImpressio(printing::ui::Obridor::Registre); }},
            {"Form19", [] { return obrirImpressio(printing::ui::Obridor::Ranquing); }},
            {"Form31", [] { return new teams::Form31; }},
            {"NoEquip", [] { return new teams::NoEquip(nullptr, teams::NoEquip::Altre); }},
            // The organiser and the schedule as they open: their texts are set by their loading.
            {"Form21", [] {
                 auto *f = new passage_order::ui::Form21;
                 f->Form_Load();
                 return f;
             }},
            {"Form6", [] { return new passage_order::ui::Form6(QStringLiteral("Order")); }},
            {"Horari", [] {
                 auto *h = new passage_order::ui::Horari;
                 h->Form_Load();
                 return h;
             }},
            {"Form8", [] { return new competition_window::Form8; }},
            {"Form3", [] { return new ranking_windows::ui::Form3(1); }},
            {"Form4", [] { return new ranking_windows::ui::Form4; }},
            {"Form16", [] { return new ranking_windows::ui::Form16; }},
            {"Form10", [] { return new ranking_windows::ui::OpcionsClassificacio(ranking_windows::Dialeg::Principal); }},
            {"Form100", [] { return new ranking_windows::ui::Form100(3); }},
            {"Form100", [] { return new ranking_windows::ui::Form100(5); }},
            {"Concurso", [] { return new ranking::Concurso({}); }},
            {"Form9", [] { return new ranking::Form9(nullptr, QStringLiteral("&Criteri")); }},
            {"Dades", [] { return new participants::ui::Dades(participants::Participant{}); }},
            {"Form14", [] { return new participants::ui::Form14(QStringLiteral("Jutges")); }},
            {"Entrena", [] { return new participants::ui::Entrena(QStringLiteral("Entrenadors")); }},
            {"Form12", [] { return new participants::ui::Form12(QStringLiteral("Grups")); }},
            {"Baixes", [] { return new participants::ui::Baixes(QStringLiteral("Baixes")); }},
            {"IncriureGim", [] {
                 participants::ui::EntradaInscripcio e;
                 e.captio = QStringLiteral("&Inscripcio");
                 participants::inscripcio::Persona p;
                 p.nom = QStringLiteral("Anna");
                 p.club = QStringLiteral("Club");
                 p.categoria = QStringLiteral("Aleví");
                 e.seleccio = {p};
                 return new participants::ui::IncriureGim(e, {});
             }},
            {"InscriureOpcions", [] { return new participants::ui::InscriureOpcions; }},
            {"Territorial", [] { return new registry::ui::Territorial(QStringLiteral("ESP"), QStringLiteral("ESP")); }},
            // The correction of the gymnasts the category control could not place.
            {"CateControl", [] {
                 store::Database db = store::Database::open(common::Paths::programFile(QStringLiteral("General.mdb")));
                 db.execute(QStringLiteral("delete from Gimnasta where licencia = 9901"));
                 db.execute(QStringLiteral("insert into Gimnasta (licencia, Gimnasta, Club, Categoria, Rit) "
                                           "values (9901, '%Serra, Laia', 'Club', 'Aleví', true)"));
                 return new registry::ui::CateControl(QStringLiteral("Categoria"));
             }},
            {"Form29", [] { return new registry::ui::Form29(QStringLiteral("Base")); }},
            {"CateAuto", [&] { return new registry::ui::CateAuto(navegador.get()); }},
            {"CatConju", [] { return new registry::ui::CatConju(registry::ui::CatConju::Mode::Registre, QStringLiteral("Aleví"), -1); }},
            {"FitxesEquips", [] { return new registry::ui::FitxesEquips(3, QStringLiteral("Club")); }},
            {"ImCate", [] { return new printing::ui::ImCate(nullptr, QStringLiteral("Equips"), QStringLiteral("Equip"), {QStringLiteral("A"), QStringLiteral("B")}); }},
            {"BuscarCog", [] { return new participants::ui::BuscarCog(true, {QStringLiteral("SERRA, Laia"), QStringLiteral("SERRA, Anna")}); }},
            {"FitxesGim", [&] { return new registry::ui::FitxesGim(navegador.get(), 0); }},
            {"FitxesJut", [&] { return new registry::ui::FitxesJut(navegador.get(), 0); }},
            {"FitxesEnt", [&] { return new registry::ui::FitxesEnt(navegador.get(), 0); }},
            {"FitxesClub", [&] { return new registry::ui::FitxesClub(navegador.get(), 0); }},
            {"Form28", [] { return new passage_order::ui::Form28(passage_order::Agrupament::Club, QStringLiteral("Club")); }},
            {"Monitors", [] { return new display::ui::Monitors; }},
            {"Consulta", [] { return new queries::Consulta; }},
            {"OpConsul", [] { return new queries::OpConsul(nullptr, [] { return 3; }); }},
            {"OpConCate", [] { return new queries::OpConCate(nullptr, QStringLiteral("D")); }},
            {"Criteri", [&] { return new queries::Criteri(nullptr, nomCriteri); }},
            {"ConsulControl", [] { return new queries::ConsulControl(nullptr, QString(), {}, true); }},
            {"ConectBD", [] { return new network::ui::ConectBD(QStringLiteral("Usuaris"), QString(), 15); }},
            {"Buscar", [] { return new network::ui::Buscar(5); }},
            {"Exportar", [] { return new import_export::ui::Exportar; }},
            {"Importar", [] { return new import_export::ui::Importar({}); }},
            {"ImportarBus", [] { return new import_export::ui::ImportarBus; }},
        };
        for (const auto &[nom, crear] : finestres) {
            std::unique_ptr<QWidget> w(crear());
            if (w->objectName().isEmpty())
                w->setObjectName(QString::fromLatin1(nom));
            clipped << comprovar(w.get());
        }

        // The competition window at the size of a 1280x720 screen.
        QPointer<competition_window::Form2> f = competition_window::openForm2(&principal);
        QVERIFY(f);
        f->resize(1280, 690);
        clipped << comprovar(f.data());
        // The workstation options.
        {
            auto restring = std::make_unique<competition_window::Restring>(f.data());
            clipped << comprovar(restring.get());
        }
        // The network panel's three pages.
        for (const char *pagina : {"Key", "Exp", "Des"}) {
            network::ui::obrirPanelPas(*f, QString::fromLatin1(pagina));
            clipped << comprovar(f->panelPas());
        }
        network::ui::amagarPanelPas(*f);
        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());

        QVERIFY2(modals.isEmpty(), qPrintable(modals.join(QLatin1Char(' '))));
        const QStringList faltes = clipped + repetides;
        for (const QString &f : faltes)
            qWarning().noquote() << f;
        QVERIFY2(faltes.isEmpty(), qPrintable(QStringLiteral("%1 texts clipped, %2 access keys shared").arg(clipped.size()).arg(repetides.size())));
    }

    // The ranking windows as the main window opens them, and the competition window's tasks
    // checklist, show their texts and the cells of their lists whole at their opening size.
    void rankingWindowsAndTasks_data() { everyWindowInEveryLanguage_data(); }
    void rankingWindowsAndTasks()
    {
        QFETCH(int, language);
        QFETCH(int, points);
        MidaLletra lletra(points);
        common::ScopedScriptedDialogs dialogs;
        QStringList clipped;
        shell::MDIForm1 principal;
        carregarPrincipal(principal, language);
        principal.show();
        principal.obrirCami(path);
        QCOMPARE(st::NomBaseDades, path);
        ranking_windows::ui::Finestres *obertes = ranking_windows::ui::finestres();
        QVERIFY(obertes);
        for (int finestra : {int(shell::RanquingIndividual), int(shell::RanquingEquips), int(shell::RanquingCorda)}) {
            principal.menuRanquing(finestra);
            ranking_windows::ui::FinestraRanquing *w = obertes->finestraOberta(finestra);
            QVERIFY(w);
            for (int i = 0; i < 3; ++i)
                QApplication::processEvents();
            clipped << retallats(w->parentWidget());
            QTableView *grid = w->Grid;
            QVERIFY2(grid && grid->model()->rowCount() > 0, qPrintable(w->objectName()));
            clipped << celesRetallades(grid, w->objectName());
            obertes->close(finestra);
        }

        QPointer<competition_window::Form2> f = competition_window::openForm2(&principal);
        QVERIFY(f);
        f->resize(1280, 690);
        f->show();
        auto *tasques = f->findChild<QListWidget *>(QStringLiteral("LsTareas"));
        QVERIFY(tasques);
        if (!tasques->isVisible())
            f->findChild<QAction *>(QStringLiteral("MnuOpcionsTasques"))->trigger();
        if (auto *pestanyes = f->findChild<QTabWidget *>(QStringLiteral("PnClas")))
            pestanyes->setCurrentWidget(pestanyes->widget(1));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QVERIFY(tasques->isVisible() && tasques->count() > 0);
        clipped << celesRetallades(tasques, QStringLiteral("LsTareas"));
        f->Variables.ExerciciModificat = 0;
        f->close();
        QTRY_VERIFY(f.isNull());

        QVERIFY2(modals.isEmpty(), qPrintable(modals.join(QLatin1Char(' '))));
        QVERIFY2(clipped.isEmpty(), qPrintable(QStringLiteral("\n") + clipped.join(QLatin1Char('\n'))));
    }

    // Every text of the competition window comes from the message table in the language: the
    // window in English shows no text it shows in Catalan, apart from the words that read the same
    // in both and the fixed texts (the display clock's commands, the register's short headings).
    void competitionWindowSpeaksTheLanguage()
    {
        const QSet<QString> iguals = {QStringLiteral("Total"), QStringLiteral("Control"), QStringLiteral("Web"),
                                      QStringLiteral("Sub."), QStringLiteral("Rot."), QStringLiteral("Stop"),
                                      QStringLiteral("Go"), QStringLiteral("Go exercise"), QStringLiteral("End exercise"),
                                      QStringLiteral("Reset"), QStringLiteral("Stop Time"), QStringLiteral("Training Time")};
        // As it opens, before the window system activates it, and once active.
        QMap<QString, QString> texts[2][2];
        for (int k = 0; k < 2; ++k) {
            common::ScopedScriptedDialogs dialogs;
            shell::MDIForm1 principal;
            carregarPrincipal(principal, k == 0 ? 1 : 3);
            principal.show();
            principal.obrirCami(path);
            QPointer<competition_window::Form2> f = competition_window::openForm2(&principal);
            QVERIFY(f);
            f->resize(1280, 690);
            texts[k][0] = textsMostrats(f.data());
            QApplication::processEvents();
            texts[k][1] = textsMostrats(f.data());
            f->Variables.ExerciciModificat = 0;
            f->close();
            QTRY_VERIFY(f.isNull());
        }
        QStringList catalans;
        for (int moment = 0; moment < 2; ++moment)
            for (auto it = texts[1][moment].cbegin(); it != texts[1][moment].cend(); ++it) {
                const QString t = QString(it.value()).remove(QLatin1Char('&')).trimmed();
                if (t.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2}"))) && !iguals.contains(t)
                    && QString(texts[0][moment].value(it.key())).remove(QLatin1Char('&')).trimmed() == t)
                    catalans << (moment ? QStringLiteral("active: ") : QStringLiteral("opening: ")) + it.key()
                                    + QStringLiteral(" \"") + t + QLatin1Char('"');
            }
        for (const QString &t : std::as_const(catalans))
            qWarning().noquote() << t;
        QVERIFY2(catalans.isEmpty(), qPrintable(QStringLiteral("%1 texts stay in Catalan").arg(catalans.size())));
    }
};

TORVEL_TEST_CLASS(TstLabelFit)
#include "tst_labelfit.moc"

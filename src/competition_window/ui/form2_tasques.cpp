// The tasks checklist of the competition window's side panel: the 25 items in three groups with
// their ticks stored in the competition file, the help text of the item clicked, folding a group
// and opening a task's window by double-click.
#include "competition_window/ui/form2.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "common/state.h"
#include "common/ui/current.h"
#include "common/ui/dialogs.h"
#include "common/units.h"
#include "competition_window/gimmodel.h"
#include "competition_window/hooks.h"
#include "competition_window/profile.h"
#include "competition_window/tasques.h"
#include "competition_window/ui/panels.h"
#include "competition_window/ui/restring.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace competition_window {

namespace st = common::state;
using common::Missatge;

namespace {

// Drops the first character whatever it is; an empty or one-character text gives an empty result.
QString senseInicial(const QString &t)
{
    return t.mid(1);
}

// The text of item n.
QString textTasca(int n)
{
    // Joins two common words and the apparatus name in capitals, so tasks 20 to 25 differ only in
    // the message number passed in.
    auto configurar = [](int aparell) {
        return Missatge(914) + QLatin1Char(' ') + Missatge(376) + QLatin1Char(' ') + Missatge(aparell).toUpper();
    };
    // Items 1, 14 and 17 are the group titles and stand in capitals. A number outside 1 to 25
    // gives an empty text.
    switch (n) {
    case 1: return Missatge(906).toUpper();
    case 2: return senseInicial(Missatge(21));
    case 3: return senseInicial(Missatge(25));
    case 4: return Missatge(278) + QLatin1Char(' ') + Missatge(99);
    case 5: return senseInicial(Missatge(74));
    case 6: return Missatge(921);
    case 7: return Missatge(746);
    case 8: return Missatge(739);
    case 9: return Missatge(754);
    case 10: return Missatge(147);
    case 11: return senseInicial(Missatge(216));
    case 12: return Missatge(910);
    case 13: return Missatge(911);
    case 14: return Missatge(907).toUpper();
    case 15: return Missatge(825);
    case 16: return senseInicial(Missatge(6)) + QLatin1Char(' ') + Missatge(875);
    case 17: return Missatge(908).toUpper();
    case 18: return Missatge(912);
    case 19: return Missatge(913);
    // The order of tasks 20 to 25 is tied to Restring::preset(), which works out the apparatus box
    // as 7 + (task - 20). Task 22, for instance, ticks box 9 there, so reordering these lines
    // alone would make a task preset a different apparatus from the one it names.
    case 20: return configurar(65);
    case 21: return configurar(832);
    case 22: return configurar(833);
    case 23: return configurar(68);
    case 24: return configurar(67);
    case 25: return configurar(66);
    default: return QString();
    }
}

// The help text of item n.
QString ajudaTasca(int n)
{
    // The common opening of most help texts; the titles, 10, 11, 24 and 25 do without it.
    const QString da = Missatge(892) + QLatin1Char(' ') + Missatge(894) + QStringLiteral(" - ");
    switch (n) {
    case 1:
    case 14:
    case 17: return Missatge(892) + QLatin1Char(' ') + Missatge(893);
    case 2: return da + Missatge(895);
    case 3: return da + Missatge(896);
    case 4: return da + Missatge(278) + QLatin1Char(' ') + Missatge(981);
    case 5: return da + Missatge(897);
    case 6: return da + Missatge(898);
    case 7: return da + Missatge(899);
    case 8: return da + Missatge(900);
    case 9: return da + Missatge(901);
    case 10: return Missatge(902);
    case 11: return Missatge(903) + QStringLiteral(" : ") + Missatge(911) + QStringLiteral(" - ") + Missatge(915);
    case 12: return da + Missatge(910) + QStringLiteral(" - ") + Missatge(904);
    case 13: return da + Missatge(905);
    case 15: return da + Missatge(916);
    case 16: return da + Missatge(917) + QStringLiteral(" - ") + Missatge(918);
    case 18: return da + Missatge(912) + QStringLiteral(" - ") + Missatge(919);
    case 19: return da + Missatge(913) + QStringLiteral(" - ") + Missatge(920);
    case 20: return da + Missatge(922);
    case 21: return da + Missatge(923);
    case 22: return da + Missatge(924);
    case 23: return da + Missatge(925);
    case 24:
    case 25: return Missatge(892) + QLatin1Char(' ') + Missatge(894);
    default: return QString();
    }
}

// Indexed by group number 1 to 3; entry 0 only fills the place so that no subtraction is needed.
const char *const ClauGrup[4] = {"", "OcultarAbansCompe", "OcultarDespresCompe", "OcultarXarxaCompe"};

// A group's key: "True" lists its tasks (missing reads as "True").
bool grupObert(int g)
{
    // Only the word "False", in upper or lower case, folds a group. Any other stored text, even
    // "0", leaves it open.
    const QString v = profile::llegir(QString::fromLatin1(ClauGrup[g]));
    return v.isEmpty() || v.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

// Draws a task (its text begins with a tab) indented past its check box as one block: every line
// of a wrapped task starts at the indent, not only the first.
class DelegatTasques : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The base class fills the option from the model first, then a leading tab selects the
    // indented drawing. Titles carry no tab and keep the standard layout.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!option->text.startsWith(QLatin1Char('\t')))
            return;
        // Only the copy held in the option loses its tab; the item's own text keeps it, so the
        // next paint or size calculation recognises the task again.
        option->text.remove(0, 1);
        // An empty picture as wide as the indent stands between the box and the text.
        option->features |= QStyleOptionViewItem::HasDecoration;
        // The null icon paints nothing, yet the decoration flag makes the style reserve
        // decorationSize for it. The width is three average characters, so the indent follows the
        // list's font.
        option->icon = QIcon();
        option->decorationSize = QSize(option->fontMetrics.averageCharWidth() * 3, 1);
    }
};

}  // namespace

// Sets up the help label, the list's look and its signals; it adds no items, which is the work of
// omplirTasques().
void Form2::configurarTasques()
{
    auto *lay = new QVBoxLayout(SpTareas);
    lay->setContentsMargins(4, 4, 4, 4);
    m_ajudaTasques = new QLabel(SpTareas);
    m_ajudaTasques->setObjectName(QStringLiteral("LbAjudaTasques"));
    m_ajudaTasques->setWordWrap(true);
    m_ajudaTasques->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lay->addWidget(m_ajudaTasques);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(9);
    LsTareas->setFont(f);
    // A task's text wraps to the panel's width rather than being cut.
    LsTareas->setWordWrap(true);
    // Wrapping by width needs these three settings together: no ellipsis, a new layout whenever
    // the panel is resized, and no sideways scrolling that would let a line run past the edge.
    LsTareas->setTextElideMode(Qt::ElideNone);
    LsTareas->setResizeMode(QListView::Adjust);
    LsTareas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A view does not take ownership of its delegate, so the list is given as parent to have it
    // deleted with the list.
    LsTareas->setItemDelegate(new DelegatTasques(LsTareas));
    QPalette p = LsTareas->palette();
    p.setColor(QPalette::Base, QColor(255, 255, 225));
    p.setColor(QPalette::Text, Qt::blue);
    LsTareas->setPalette(p);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // not see the presses.
    LsTareas->viewport()->installEventFilter(this);
    // itemChanged is emitted for changes made by code as well as by the user, which is why
    // LsTareas_ItemCheck() looks at m_tagTasques before acting.
    connect(LsTareas, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { LsTareas_ItemCheck(item); });
    connect(LsTareas, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *) { LsTareas_DblClick(); });
    // Following the current row rather than clicks keeps the help text right when the user moves
    // with the arrow keys too.
    connect(LsTareas, &QListWidget::currentRowChanged, this, [this] { LsTareas_Click(); });
}

// The task number comes from the item's data, not from its row, because folded groups shift the
// rows: with group 1 folded, title 14 stands at row 1. The result is 0 when no item is current.
int Form2::tascaActual() const
{
    QListWidgetItem *item = LsTareas->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Rebuilds the whole list from the ticks in the competition file and the fold state in the
// profile. The selection is lost, so each caller selects a row afterwards.
void Form2::OMPLIRLLISTATTASQUES()
{
    // Starts with every tick off, which is what the list shows if opening or reading the file
    // throws.
    QVector<bool> ticks(tasques::NumTasques, false);
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        ticks = tasques::llegir(db);
    } catch (const store::StoreError &) {
        // The list is still built, unticked.
    }
    // While the tag is empty LsTareas_ItemCheck() returns at once. Without this, setting the data
    // and check state of each new item would be taken for a user's tick.
    m_tagTasques = QString();
    LsTareas->clear();
    auto afegir = [this, &ticks](int n) {
        // The tab is the mark by which DelegatTasques tells a task from a title.
        const QString text = tasques::esTitol(n) ? textTasca(n) : QStringLiteral("\t") + textTasca(n);
        // Passing the list to the constructor appends the item and makes the list its owner.
        auto *item = new QListWidgetItem(text, LsTareas);
        item->setData(Qt::UserRole, n);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Ticks are stored from zero, so task n is entry n - 1. value() gives false instead of
        // failing if the vector read is shorter than the number of tasks.
        item->setCheckState(ticks.value(n - 1) ? Qt::Checked : Qt::Unchecked);
        if (tasques::esTitol(n)) {
            QFont f = item->font();
            f.setBold(true);
            item->setFont(f);
        }
    };
    // First and last item of each group, with index 0 unused. Group 2, for example, has title 14
    // and tasks 15 and 16. The first item must be the title, as it is added even when the group is
    // folded.
    const int primers[4] = {0, 1, 14, 17};
    const int darrers[4] = {0, 13, 16, 25};
    for (int g = 1; g <= 3; ++g) {
        afegir(primers[g]);
        const QString key = QString::fromLatin1(ClauGrup[g]);
        // The first time a group is listed its key is created, so the profile then holds an
        // explicit state.
        if (!profile::present(key))
            profile::escriure(key, QStringLiteral("True"));
        if (grupObert(g))
            for (int n = primers[g] + 1; n <= darrers[g]; ++n)
                afegir(n);
    }
    // "0" turns tick handling back on and means that the last press was not in the check-box
    // column; tasquesPremut() changes it to "-1" for a press inside it.
    m_tagTasques = QStringLiteral("0");
}

// Selecting the first row changes the current row from none, and so also fills the help label
// through LsTareas_Click().
void Form2::omplirTasques()
{
    OMPLIRLLISTATTASQUES();
    if (LsTareas->count() > 0)
        LsTareas->setCurrentRow(0);
}

// Acts on the three values of m_tagTasques: empty ignores the change, "0" undoes it, and "-1"
// stores it in the competition file.
void Form2::LsTareas_ItemCheck(QListWidgetItem *item)
{
    if (!item || m_tagTasques.isEmpty())
        return;
    const int n = item->data(Qt::UserRole).toInt();
    const bool tick = item->checkState() == Qt::Checked;
    if (m_tagTasques == QLatin1String("0")) {
        // A tick changed by a press outside the check-box column springs back.
        const QString tag = m_tagTasques;
        // setCheckState() emits itemChanged again. With the tag still "0" that nested call would
        // undo the undo, and so on without end.
        m_tagTasques = QString();
        item->setCheckState(tick ? Qt::Unchecked : Qt::Checked);
        m_tagTasques = tag;
        return;
    }
    // The shared task number is set only around the write and goes back to 0 below, whether the
    // write succeeds or fails.
    st::TascaActual = n;
    try {
        store::Database db = store::Database::open(st::NomBaseDades, common::connexioCompeticio());
        tasques::escriure(db, n, tick);
    } catch (const store::StoreError &e) {
        // Not stored: said with its cause, and the tick shows the file again.
        dirNoDesat(e);
        // Muted for the same reason as above; with the tag at "-1" the restored tick would start
        // another write to the file.
        const QString tag = m_tagTasques;
        m_tagTasques = QString();
        item->setCheckState(tick ? Qt::Unchecked : Qt::Checked);
        m_tagTasques = tag;
    }
    st::TascaActual = 0;
}

bool Form2::tasquesPremut(QMouseEvent *e)
{
    // The check-box column is the leftmost part of the list.
    const int columna = std::max(common::units::twipsToPixels(200),
                                 LsTareas->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8);
    // The wider of the two measures decides. If it comes to 21 pixels, a press at x = 21 counts as
    // the check box and one at x = 22 as the text. The value stays until the next press or
    // rebuild.
    m_tagTasques = e->position().x() <= columna ? QStringLiteral("-1") : QStringLiteral("0");
    return false;
}

void Form2::LsTareas_Click()
{
    const int n = tascaActual();
    // Clearing the list leaves no current task; the label then keeps its last text until a row is
    // selected.
    if (n != 0)
        m_ajudaTasques->setText(ajudaTasca(n));
    st::TascaActual = 0;
}

// Works on the current item. A title folds or unfolds its group and returns; a task opens the
// window that belongs to it.
void Form2::LsTareas_DblClick()
{
    const int n = tascaActual();
    if (n == 0)
        return;
    if (tasques::esTitol(n)) {
        // Fold or unfold the group; the title stays selected.
        const int g = tasques::grup(n);
        // Written before the rebuild, because OMPLIRLLISTATTASQUES() reads the fold state back
        // from the profile.
        profile::escriure(QString::fromLatin1(ClauGrup[g]), grupObert(g) ? QStringLiteral("False") : QStringLiteral("True"));
        OMPLIRLLISTATTASQUES();
        // The rebuild replaced every item, so the title has to be found again by its stored
        // number.
        for (int i = 0; i < LsTareas->count(); ++i)
            if (LsTareas->item(i)->data(Qt::UserRole).toInt() == n)
                LsTareas->setCurrentRow(i);
        return;
    }
    // Must be set before any window opens: Restring reads it in its constructor to choose the
    // preset for tasks 18 to 25.
    st::TascaActual = n;
    // A menu action that is missing or disabled makes the double-click do nothing, so the list
    // cannot get round what the menu forbids.
    auto habilitat = [](QAction *a) { return a && a->isEnabled(); };
    auto obrir = [this](const QString &ordre) {
        if (hooks().ordre)
            hooks().ordre(ordre);
    };
    // Titles have returned already, so this takes tasks 18 to 25. Tasks 10, 11 and 15 match no
    // branch below and open nothing.
    if (n >= 18) {
        Restring r(this, false);
        r.exec();
    } else if (n == 2 || n == 6 || (n >= 3 && n <= 5)) {
        if (habilitat(MnuOpcionsSeleccio)) {
            obrir(QStringLiteral("Tasca%1").arg(n));
            if (n == 6) {
                try {
                    // Shows in the list what the window may have changed. A read error is
                    // swallowed here without a message.
                    DtGim->Refresh();
                } catch (const store::StoreError &) {
                }
            }
        }
    } else if (n == 7) {
        if (habilitat(MnuFitxerJutges))
            executarOrdre(QStringLiteral("MnuFitxerJutges"));
    } else if (n == 8) {
        if (habilitat(MnuFitxerEntrena))
            executarOrdre(QStringLiteral("MnuFitxerEntrena"));
    } else if (n == 9 || n == 12) {
        if (habilitat(MnuFitxerRotacio))
            executarOrdre(QStringLiteral("MnuFitxerRotacio"));
    } else if (n == 13 || n == 16) {
        if (habilitat(MnuFitxerImprimir)) {
            // Only task 16 recalculates, and only if the results have changed or the terminal type
            // is 1 or 2. A workstation barred from modifying marks skips it and goes straight to
            // printing.
            if (n == 16 && (st::ResultatsCanviats == 1 || Variables.TipusTerminal == 1 || Variables.TipusTerminal == 2) &&
                !Variables.NoModificarNotes) {
                // The rankings are brought up to date before they are printed.
                if (hooks().setRefrescarLlistats)
                    hooks().setRefrescarLlistats(1);
                QApplication::setOverrideCursor(Qt::WaitCursor);
                // The team penalties are handled first, then the individual ranking, and the
                // qualified last, only when the competition uses a qualification option. A hook
                // that is not set is skipped.
                if (hooks().GravarPenalEquip)
                    hooks().GravarPenalEquip(1, 1);
                if (hooks().CalcularClassificacioIndividual)
                    hooks().CalcularClassificacioIndividual();
                if (st::OpcioQualificacio != 0 && hooks().CalcularQualificats)
                    hooks().CalcularQualificats();
                // The selection panel gets its caption back.
                PnSelec->setText(textCriteri());
                // Override cursors form a stack, so this has to match the single set call above
                // before the print command runs.
                QApplication::restoreOverrideCursor();
            }
            executarOrdre(QStringLiteral("MnuFitxerImprimir"));
        }
    }
    st::TascaActual = 0;
}

}  // namespace competition_window

// What the print dialog's source files share: its texts in the four languages, the message
// table, its settings section, the files it opens, its format boxes and its check lists.
#pragma once

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QToolButton>
#include <optional>

#include "common/messages.h"
#include "common/paths.h"
#include "common/state.h"
#include "common/ui/current.h"
#include "printing/seleccio.h"
#include "store/database.h"
#include "store/storeerror.h"

namespace printing::ui::form19_detail {

// Texts this dialog needs that the message table does not hold, in the four languages.
inline QString text(const char *const (&t)[4], int idioma)
{
    // A language outside 1 to 4 reads as 1, so the index stays within the four texts: 3 gives
    // index 2, the English text, while 0 or 7 gives index 0.
    return QString::fromUtf8(t[(idioma >= 1 && idioma <= 4 ? idioma : 1) - 1]);
}
inline const char *const FitxerPdf[4] = {"Fitxer PDF", "Archivo PDF", "PDF file", "Arquivo PDF"};
inline const char *const FitxersSeparats[4] = {"Un fitxer per còpia", "Un archivo por copia", "One file per copy",
                                               "Um arquivo por cópia"};
inline const char *const ResPerImprimir[4] = {"No hi ha res per imprimir.", "No hay nada para imprimir.",
                                              "There is nothing to print.", "Não há nada para imprimir."};
inline const char *const OrdreSub[4] = {"Enumera per Subdivisions", "Enumera por Subdivisiones",
                                        "Number by Subdivisions", "Enumera por Subdivisões"};
inline const char *const ImprimirTop[4] = {"Imprimir Top", "Imprimir Top", "Print Top", "Imprimir Top"};

inline const QString Preferencies = QStringLiteral("Preferencies");

inline QString m(int code)
{
    return common::MissatgeOr(code, QString());
}

// Strips only a leading shortcut mark: "&Top" becomes "Top", but "T&op" comes back unchanged.
inline QString senseAmpersand(const QString &s)
{
    return s.startsWith(QLatin1Char('&')) ? s.mid(1) : s;
}

inline QString classificacioPerCategoria()
{
    return m(69) + QLatin1Char(' ') + m(354) + QLatin1Char(' ') + m(93);
}

// Lets a StoreError through, so each caller has to open the formats inside its own try block.
inline store::Database obrirFormats()
{
    return store::Database::open(common::Paths::programFile(QStringLiteral("format.mdb")),
                                 common::connexioPrograma());
}

// A format box with its format button on its right.
inline QWidget *ambBotoFormat(QComboBox *box, QToolButton **button, const QString &name)
{
    // The wrapper takes the box's place under the same parent, so the box must already have one.
    // The caller lays out the returned wrapper, not the box, which becomes its child.
    auto *w = new QWidget(box->parentWidget());
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    box->setParent(w);
    l->addWidget(box, 1);
    *button = new QToolButton(w);
    (*button)->setObjectName(name);
    (*button)->setText(QStringLiteral("..."));
    (*button)->setToolTip(common::MissatgeOr(607, QString()));
    l->addWidget(*button);
    return w;
}

// No file open and a file that fails to open both give an empty optional, so callers test the
// result before use. Queries run later on the database can still throw.
inline std::optional<store::Database> obrirCompeticio()
{
    if (common::state::NomBaseDades.isEmpty())
        return std::nullopt;
    try {
        return store::Database::open(common::state::NomBaseDades, common::connexioCompeticio());
    } catch (const store::StoreError &) {
        return std::nullopt;
    }
}

// Replaces the whole content of the list, keeping the order of the entries; entradesDe reads it
// back in the same form.
inline void omplirLlista(QListWidget *list, const QList<EntradaMarcada> &entries)
{
    list->clear();
    for (const EntradaMarcada &e : entries) {
        // Passing the list to the constructor already appends the item, so no addItem follows.
        auto *item = new QListWidgetItem(e.first, list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.second ? Qt::Checked : Qt::Unchecked);
    }
    // A current row is needed for EnterCommuta, which ignores Enter while no item is current.
    if (list->count() > 0)
        list->setCurrentRow(0);
}

inline QList<EntradaMarcada> entradesDe(const QListWidget *list)
{
    QList<EntradaMarcada> out;
    for (int i = 0; i < list->count(); ++i)
        out << EntradaMarcada{list->item(i)->text(), list->item(i)->checkState() == Qt::Checked};
    return out;
}

// This caption also serves as state: commutarTotes compares the button's text with it, so the
// button has to carry exactly this string while the next press should uncheck.
inline QString capSeleccionada()
{
    return m(601) + QStringLiteral(" &") + m(602);
}

inline QString seleccionarTotes()
{
    return QLatin1Char('&') + m(406) + QLatin1Char(' ') + m(600);
}

// Checks or unchecks every entry, as the "all or none" buttons do; returns the button's new text.
inline QString commutarTotes(QListWidget *list, const QString &caption)
{
    // The caption decides, not the check marks: with capSeleccionada() on the button everything is
    // unchecked, with any other text everything is checked. Entries changed by hand in between
    // make no difference.
    const bool all = caption != capSeleccionada();
    // Painting is held back during the loop, so a long list is redrawn once and not for each
    // entry.
    list->setUpdatesEnabled(false);
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(all ? Qt::Checked : Qt::Unchecked);
    list->setUpdatesEnabled(true);
    if (list->count() > 0)
        list->setCurrentRow(0);
    list->setFocus();
    return all ? capSeleccionada() : seleccionarTotes();
}

// Enter checks or unchecks the current entry of a check list.
class EnterCommuta : public QObject {
public:
    using QObject::QObject;
    // Has to be installed on the list itself, because the watched object is cast to QListWidget.
    // Returning true consumes the key, so Enter does not go on to the dialog and press its default
    // button; other keys pass through.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            auto *list = qobject_cast<QListWidget *>(watched);
            if (list && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && list->currentItem()) {
                QListWidgetItem *item = list->currentItem();
                item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
                return true;
            }
        }
        return false;
    }
};


}  // namespace printing::ui::form19_detail

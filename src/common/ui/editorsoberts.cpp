#include "common/ui/editorsoberts.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QWidget>

namespace common {

void tancarEditorsOberts(QWidget *finestra, bool definitiu)
{
    if (!finestra)
        return;
    for (QAbstractItemView *v : finestra->findChildren<QAbstractItemView *>()) {
        if (definitiu)
            v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The editor a user opened is the current cell's.
        const QModelIndex i = v->currentIndex();
        QWidget *editor = i.isValid() ? v->indexWidget(i) : nullptr;
        QAbstractItemDelegate *d = i.isValid() ? v->itemDelegateForIndex(i) : nullptr;
        if (!editor || !d)
            continue;
        emit d->commitData(editor);
        // The delegate may have closed it already (a grid filled again after a refused value).
        if (v->indexWidget(i) == editor)
            emit d->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

}  // namespace common

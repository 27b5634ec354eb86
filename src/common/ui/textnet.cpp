/*
 * Rewrites the text of line edits and editable combo boxes to what textNet() makes of it.
 */
#include "common/ui/textnet.h"

#include <QComboBox>
#include <QLineEdit>

#include "common/textnet.h"

namespace common {

void retallarText(QWidget *caixa)
{
    if (auto *e = qobject_cast<QLineEdit *>(caixa)) {
        const QString net = textNet(e->text());
        // Setting a text moves the cursor and clears the undo history, so an unchanged one is left
        // alone.
        if (e->text() != net)
            e->setText(net);
    } else if (auto *cb = qobject_cast<QComboBox *>(caixa); cb && cb->isEditable()) {
        const QString net = textNet(cb->currentText());
        if (cb->currentText() != net)
            cb->setEditText(net);
    }
}

void retallarTextos(std::initializer_list<QWidget *> caixes)
{
    for (QWidget *c : caixes)
        retallarText(c);
}

}  // namespace common

#include "common/ui/textnet.h"

#include <QComboBox>
#include <QLineEdit>

namespace common {

void retallarText(QWidget *caixa)
{
    if (auto *e = qobject_cast<QLineEdit *>(caixa)) {
        if (e->text() != e->text().trimmed())
            e->setText(e->text().trimmed());
    } else if (auto *cb = qobject_cast<QComboBox *>(caixa); cb && cb->isEditable()) {
        if (cb->currentText() != cb->currentText().trimmed())
            cb->setEditText(cb->currentText().trimmed());
    }
}

void retallarTextos(std::initializer_list<QWidget *> caixes)
{
    for (QWidget *c : caixes)
        retallarText(c);
}

}  // namespace common

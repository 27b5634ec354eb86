// The copy options dialog.
#include "shell/ui/form20.h"
#include "common/ui/situar.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "shell/openfile.h"
#include "shell/ui/text.h"

namespace shell {

// ---------------------------------------------------------------------------------------------
// The dialog

Form20::Form20(QWidget *parent) : QDialog(parent)
{
    // The menu text without its first character serves as the title.
    setWindowTitle(text(22).mid(1));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *finals = new QGroupBox(this);
    auto *fl = new QVBoxLayout(finals);
    m_chClas = new QCheckBox(text(1028) + QStringLiteral(" :"), finals);
    m_chClas->setChecked(true);
    fl->addWidget(m_chClas);
    const QString captions[5] = {text(1035), text(1033) + QStringLiteral(" - II"), text(1033) + QStringLiteral(" - III"),
                                 text(1033) + QStringLiteral(" - IV"), text(997)};
    // The position of a button in m_opClas is the value opcions() returns as tipus, so reordering
    // the captions changes what each choice means.
    for (int i = 0; i < 5; ++i) {
        auto *op = new QRadioButton(captions[i], finals);
        op->setObjectName(QStringLiteral("OpClas%1").arg(i));
        m_opClas << op;
        fl->addWidget(op);
    }
    // The same default as the fallback value of tipus in opcions().
    m_opClas[1]->setChecked(true);
    m_chReser = new QCheckBox(text(1034), finals);
    m_chReser->setChecked(true);
    m_chReser->setEnabled(false);
    fl->addWidget(m_chReser);
    layout->addWidget(finals);

    auto *keep = new QGroupBox(this);
    auto *kl = new QVBoxLayout(keep);
    m_chResul = new QCheckBox(text(150), keep);
    m_chJutges = new QCheckBox(text(151), keep);
    m_chEntrena = new QCheckBox(text(152), keep);
    m_chRotacio = new QCheckBox(text(153), keep);
    m_chGrup = new QCheckBox(text(154), keep);
    for (QCheckBox *c : {m_chResul, m_chJutges, m_chEntrena, m_chRotacio, m_chGrup}) {
        c->setChecked(true);
        kl->addWidget(c);
    }
    layout->addWidget(keep);

    m_btAceptar = new QPushButton(text(70), this);
    m_btAceptar->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btAceptar);
    layout->addLayout(buttons);

    // clicked is emitted for the user's clicks but not for setChecked, which is why setOrigen
    // calls clicChClas itself.
    connect(m_chClas, &QCheckBox::clicked, this, [this] { clicChClas(); });
    // Hiding keeps the controls as they are, so opcions() can still be called afterwards.
    connect(m_btAceptar, &QPushButton::clicked, this, &QDialog::hide);

    adjustSize();
    resize(sizeHint());  // its layout's size; the user may resize it
    common::situarFinestra(this);
}

// The kind of final and the reserves box can be changed only while the qualify box is checked.
// Disabling them does not clear what they hold.
void Form20::clicChClas()
{
    const bool on = m_chClas->isChecked();
    for (QRadioButton *op : m_opClas)
        op->setEnabled(on);
    m_chReser->setEnabled(on);
}

void Form20::setOrigen(bool qualificacioDisponible, bool qualificacio)
{
    // A source without qualification gets the box both disabled and unchecked, whatever the second
    // argument says.
    m_chClas->setEnabled(qualificacioDisponible);
    m_chClas->setChecked(qualificacioDisponible && qualificacio);
    clicChClas();
}

OpcionsCopia Form20::opcions() const
{
    OpcionsCopia o;
    // Both tests are needed for a classification: the box must be available for the source and
    // checked.
    o.classificar = m_chClas->isEnabled() && m_chClas->isChecked();
    o.tipus = 1;
    // Finds the checked button by position; with the fourth one checked, tipus is 3. It is filled
    // in even when classificar is false.
    for (int i = 0; i < m_opClas.size(); ++i)
        if (m_opClas[i]->isChecked())
            o.tipus = i;
    // Read from the check mark alone, so the value stays true while the box is disabled but
    // checked.
    o.reserves = m_chReser->isChecked();
    o.resultats = m_chResul->isChecked();
    o.jutges = m_chJutges->isChecked();
    o.entrenadors = m_chEntrena->isChecked();
    o.rotacio = m_chRotacio->isChecked();
    o.grups = m_chGrup->isChecked();
    return o;
}

}  // namespace shell

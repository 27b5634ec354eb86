#pragma once

#include <QDateEdit>

namespace common {

// A date box that takes a typed date as people type it (dd/mm/yyyy with or without separators,
// a two-digit year, see dataTeclejada); its date follows the text once the text is a whole
// date. Its minimum date stands for "no date" and shows as the special value text; emptying the
// box gives it back. A typed text that is not a date is said when the box is left or Enter is
// pressed, and the box goes back to the date it had. A command that stores the date (a save by
// its shortcut leaves the focus in the box) reads the text first with llegir. Its calendar opens
// on the current month while the box holds no date. Tab leaves the box (it has no parts to walk),
// and a double-click selects the whole date.
class CaixaData : public QDateEdit {
    Q_OBJECT
public:
    explicit CaixaData(QWidget *parent = nullptr);

    // True while the box holds no date (its minimum date).
    bool buida() const { return date() == minimumDate(); }

    // Reads a text still being typed as leaving the box reads it; true when there is none. False,
    // after saying so, when it is not a date: the box then holds the date it had before.
    bool llegir();
    // llegir for every date box of `finestra`; false at the first box refused, which then takes
    // the focus. A save calls it before it reads its boxes.
    static bool llegirTotes(QWidget *finestra);
    // The text box of the date, whose textEdited says the user typed (the date follows only a
    // whole date).
    using QDateEdit::lineEdit;

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;
    QDateTime dateTimeFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the typed text as the box's date; false, after saying so, when it is not a date.
    bool acceptarText();
    bool m_teclejat = false;
    QDate m_abans;  // the date when the typing began
};

}  // namespace common

#pragma once

// A competition chosen as the target of an export that the check of its kind cannot read: the
// journal of a writer killed in a transaction beside it, another connection holding it locked,
// its first page damaged, or it belongs to another user who alone may read it. The test checks that
// the export stops with the cause and that the file (and its journal) keep their bytes.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <utility>
#include <sys/stat.h>
#include <unistd.h>

#include "common/messages.h"
#include "common/ui/dialogs.h"
#include "store/database.h"
#include "support/fixture.h"
#include "support/savefaults.h"

namespace testsupport {

class DestiIllegible {
public:
    enum Cas { JournalAbandonat, Bloquejat, Malmes, AltreUsuari };

    // The data rows of the four cases, with the message each one ends with: column "cas".
    static void files()
    {
        QTest::addColumn<int>("cas");
        QTest::newRow("journal of a killed writer") << int(JournalAbandonat);
        QTest::newRow("locked past the wait") << int(Bloquejat);
        QTest::newRow("first page damaged") << int(Malmes);
        QTest::newRow("another user's, unreadable") << int(AltreUsuari);
    }

    // Makes the competition `nom` in a folder of its own (which every user may pass through) and
    // makes it unreadable as `cas` says. ok() is false when the case cannot be made here (another
    // user needs the administrator).
    DestiIllegible(Cas cas, const QString &nom) : m_cas(cas)
    {
        if (cas == AltreUsuari && ::geteuid() != 0)
            return;
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        m_path = m_dir.filePath(nom);
        FixtureSpec spec;
        spec.individuals = 4;
        buildCompetition(m_path, spec);
        switch (cas) {
        case JournalAbandonat:
            if (!journalAbandonat(m_path))
                return;
            break;
        case Bloquejat:
            m_bloqueig.emplace(store::Database::open(m_path));
            m_bloqueig->execute(QStringLiteral("BEGIN EXCLUSIVE"));
            // The lock outlasts any wait until the first message: the check waits 50 ms for it,
            // not the store's usual wait.
            m_esperaAnterior = store::esperaBloqueigMs();
            store::setEsperaBloqueigMs(50);
            break;
        case Malmes: {
            // The header stays (it is a database file); the page's own header after it is garbage.
            QFile f(m_path);
            if (!f.open(QIODevice::ReadWrite) || !f.seek(100) || f.write(QByteArray(100, '\xff')) != 100)
                return;
            break;
        }
        case AltreUsuari:
            // The administrator's, for them alone; the export runs as "nobody".
            if (::chmod(QFile::encodeName(m_path).constData(), 0600) != 0)
                return;
            break;
        }
        m_file = contingut(m_path);
        m_journal = contingut(journal());
        m_ok = true;
    }

    ~DestiIllegible()
    {
        tornar();
        deixar();
    }
    DestiIllegible(const DestiIllegible &) = delete;
    DestiIllegible &operator=(const DestiIllegible &) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_path; }
    QString journal() const { return m_path + QStringLiteral("-journal"); }
    Cas cas() const { return m_cas; }

    // The messages the export shows, in order: the cause (a lock: in use, answered Retry once it is
    // let go; then the file is read as the competition it is).
    QStringList missatges() const
    {
        switch (m_cas) {
        case Bloquejat:
            return {common::Missatge(467, 1), QFileInfo(m_path).fileName().toUpper() + QStringLiteral(" : ") + common::Missatge(476, 1)};
        case AltreUsuari:
            return {common::Missatge(1119, 1)};
        default:
            return {common::Missatge(1178, 1)};
        }
    }

    // Whether the file and its journal are as they were made.
    bool intacte() const { return contingut(m_path) == m_file && contingut(journal()) == m_journal && (m_cas != JournalAbandonat || !m_journal.isEmpty()); }

    // Once the target is chosen: the check runs as another user.
    void mirar()
    {
        if (m_cas == AltreUsuari && ::geteuid() == 0) {
            [[maybe_unused]] const int g = ::setegid(65534);
            [[maybe_unused]] const int u = ::seteuid(65534);
        }
    }
    // At the message that follows: the test's own user again, and the lock let go.
    void tornar()
    {
        if (m_cas == AltreUsuari && ::geteuid() != ::getuid()) {
            [[maybe_unused]] const int u = ::seteuid(::getuid());
            [[maybe_unused]] const int g = ::setegid(::getgid());
        }
    }
    void deixar()
    {
        if (m_bloqueig) {
            m_bloqueig->execute(QStringLiteral("ROLLBACK"));
            m_bloqueig.reset();
        }
        if (m_esperaAnterior >= 0)
            store::setEsperaBloqueigMs(std::exchange(m_esperaAnterior, -1));
    }

private:
    Cas m_cas;
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/illegible-XXXXXX")};
    QString m_path;
    std::optional<store::Database> m_bloqueig;
    int m_esperaAnterior = -1;
    QByteArray m_file, m_journal;
    bool m_ok = false;
};

// Scripted dialogs around an unreadable target: the save dialog answers it, the check that follows
// runs as the case says, and each message box lets go of what the case held (a lock is let go at
// the first message, which is answered Retry).
class DialegsDestiIllegible : public common::ScriptedDialogBackend {
public:
    explicit DialegsDestiIllegible(DestiIllegible &desti) : m_desti(desti)
    {
        answerFile(desti.path());
        if (desti.cas() == DestiIllegible::Bloquejat)
            answerButton(QMessageBox::Retry);
    }
    QString getSaveFileName(QWidget *parent, const QString &title, const QString &dir, const QString &filter) override
    {
        const QString r = ScriptedDialogBackend::getSaveFileName(parent, title, dir, filter);
        m_desti.mirar();
        return r;
    }
    QMessageBox::StandardButton messageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                                           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) override
    {
        m_desti.tornar();
        m_desti.deixar();
        return ScriptedDialogBackend::messageBox(parent, icon, title, text, buttons, defaultButton);
    }
    // The texts of the messages shown.
    QStringList textos() const
    {
        QStringList out;
        for (const Asked &a : messages())
            out << a.text;
        return out;
    }

private:
    DestiIllegible &m_desti;
};

}  // namespace testsupport

#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>

#include "scoring/desk.h"
#include "scoring/entorn.h"
#include "shell/ui/hooks.h"
#include "support/fixture.h"

// Helpers shared by the main window's tests.
namespace shelltest {

// Puts the program-wide state back as the start-up leaves it, with no file open.
void resetState();

// Another program's hold on a database file in WAL mode, for as long as the object lives.
class ObertEnWal {
public:
    explicit ObertEnWal(const QString &path);
    ~ObertEnWal();
    ObertEnWal(const ObertEnWal &) = delete;
    ObertEnWal &operator=(const ObertEnWal &) = delete;

private:
    struct sqlite3 *m_handle = nullptr;
};

// A competition file copied from the template (no participants) with its Dades row set.
void makeCompetition(const QString &path, const QString &title = QStringLiteral("Copa"), int versio = 20,
                     const QString &model = QStringLiteral("ARIT"));
// A competition file with participants (testsupport fixture) and its title.
void makeFixture(const QString &path, const testsupport::FixtureSpec &spec, const QString &title);
// A query file copied from the query template.
void makeQuery(const QString &path, const QString &title = QStringLiteral("Consulta"));
// Sets one column of the Dades row (the column names are the tests' own).
void setDades(const QString &path, const QString &column, const QVariant &value);

// Damages the file: overwrites the middle of the index named index, so that the file's check
// fails while its tables can still be read.
void damageIndex(const QString &path, const QString &index);
// Damages the page that holds the rows of table.
void damageTable(const QString &path, const QString &table);
// Scrambles one data (leaf) page of table, the one in the middle of its pages: the whole page, or
// only its second half (header and cell pointers kept, the rows' content garbage). Returns the
// rowids the page held.
QSet<qint64> damageDataPage(const QString &path, const QString &table, bool wholePage);

// The scoring desk as the scoring window runs it over db (totals of 0 to 10, three E marks, two
// D and four E judges on every apparatus), with bib sought.
struct Taula {
    Taula(store::Database &db, qint64 bib);
    scoring::Opcions opcions;
    scoring::RecompteJutges jutges;
    scoring::EntornFix entorn;
    scoring::DeskEngine desk;
};

// A ranking window registry that records what it is asked and keeps windows "open" in a list.
class FakeRankingWindows : public shell::RankingWindows {
public:
    QList<int> open_;
    QList<QPair<int, bool>> refreshed;
    QList<int> opened, closed;
    int aparellAlObrir = 0;
    bool options = false;
    int modificacio = 0;
    int loads = 0;

    bool isOpen(int w) const override { return open_.contains(w); }
    void open(int w) override;
    void close(int w) override;
    void refresh(int w, bool ambImatges) override { refreshed << qMakePair(w, ambImatges); }
    QList<int> openWindows() const override { return open_; }
    bool optionsOpen() const override { return options; }
    void showOptions() override { options = true; }
    void closeOptions() override { options = false; }
    int modificacioNoEquip() const override { return modificacio; }
    void loadOpcions() override { ++loads; }
};

}  // namespace shelltest

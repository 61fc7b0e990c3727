// Persons at scale: 100,000 natural persons with two phones each saved through the person store
// (each in its own transaction with its log, audit row and stamp), a name search over them, and
// the export and import of 10,000 persons as exchange files. SQLite, and PostgreSQL where the
// test cluster runs (figures prefixed "pg_"); the SQLite figures come last. Optional argument:
// the number of persons.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <string>
#include <vector>

#include "bench_support.h"
#include "masterdata/persons/person_exchange.h"
#include "masterdata/persons/person_queries.h"
#include "masterdata/persons/person_store.h"
#include "schema/schema_sequence.h"

using namespace masterdata;
using namespace masterdata::persons;

namespace {

// Saves generated persons under company 1, searches them by family name, writes a range of them
// out as an exchange set and imports that set into company 2 of the same database. run goes
// through these steps in order on one connection, since each works on what the one before left,
// and gathers the figures that print then shows under the backend's prefix. The contexts only
// point to the connection, so it has to outlive the store and both exchanges.
struct figures {
    double insert_per_s = 0, search_ms = 0, export_ms = 0, import_ms = 0;
    int found = 0, imported = 0;
};

// The date, user and rights are fixed, so runs differ only in the backend and the number of
// persons; the company is what separates the exporting side from the importing one.
master_context context(db::connection& c, int company) {
    master_context m;
    m.conn = &c;
    m.company = company;
    m.user_serial = 1;
    m.user_name = QStringLiteral("محک");
    m.today = QStringLiteral("1403/05/20");
    m.rights = rights_guard({QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_SETUP")});
    return m;
}

figures run(db::backend kind, const QString& folder, int persons) {
    figures f;
    const db::connection_params p = bench::fresh_database(kind, folder);
    {
        auto conn = db::connection::open(p);
        db::connection& c = *conn;
        schema::run_sequence(c, schema::caller::rebuild);
        person_store store(context(c, 1), person_kind::natural);

        QElapsedTimer t;
        t.start();
        // Building the record is inside the timed loop, so insert_per_s covers it as well as the
        // save.
        for (int i = 1; i <= persons; ++i) {
            person_record r;
            r.serial = QString::number(i);
            r.name = QStringLiteral("نام%1").arg(i % 500);
            r.family = QStringLiteral("خانواده %1").arg(i);
            r.city = QStringLiteral("شهر %1").arg(i % 30);
            // Padded to seven digits to keep the length constant: person 4242 gets 09120004242.
            r.mobile = QStringLiteral("0912%1").arg(i, 7, 10, QLatin1Char('0'));
            r.phones = {{QStringLiteral("021%1").arg(i), QStringLiteral("دفتر"), 0},
                        {QStringLiteral("026%1").arg(i), QStringLiteral("کارخانه"), 1}};
            store.save(std::move(r), std::nullopt);
        }
        f.insert_per_s = persons / (t.nsecsElapsed() / 1e9);

        person_filter by_name;
        // This text occurs in the family of person 4242 and of 42420 to 42429, so eleven of
        // 100,000 persons contain it; a run with fewer than 4242 persons has none.
        by_name.contains.insert(QStringLiteral("family"), QStringLiteral("خانواده 4242"));
        // The median of five runs of the search.
        std::vector<double> times;
        for (int run = 0; run < 5; ++run) {
            t.restart();
            const db::row_set found = file_person_list(c, person_kind::natural, 1, by_name);
            times.push_back(t.nsecsElapsed() / 1e6);
            f.found = found.record_count();
        }
        std::sort(times.begin(), times.end());
        // Index 2 is the middle of five sorted times; it has to change with the number of search
        // runs.
        f.search_ms = times[2];

        const QString set = folder + QStringLiteral("/set");
        person_exchange ex(context(c, 1));
        t.restart();
        // select runs as an argument of write, so export_ms includes picking the persons as well
        // as writing the files.
        ex.write(ex.select(QStringLiteral("00001"), QStringLiteral("10000")), set);
        f.export_ms = t.nsecsElapsed() / 1e6;

        person_exchange into(context(c, 2));
        t.restart();
        // The time includes reading the set back from disk. Company 2 received none of the persons
        // saved above, which matters because the mode is new_only.
        const import_report r = into.import_set(into.read(set), set, import_mode::new_only);
        f.import_ms = t.nsecsElapsed() / 1e6;
        f.imported = r.persons;
    }
    bench::drop_database(p);
    return f;
}

void print(const char* prefix, const figures& f) {
    // Held as a std::string so that names can be joined; each joined temporary lasts until its
    // print call returns.
    const std::string pre(prefix);
    bench::print((pre + "found").c_str(), f.found);
    bench::print((pre + "imported").c_str(), f.imported);
    bench::print((pre + "insert_per_s").c_str(), f.insert_per_s);
    bench::print((pre + "export_ms").c_str(), f.export_ms, "ms");
    // The import is the one figure here with a goal, at most 1500 ms, on either backend.
    bench::print((pre + "import_ms").c_str(), f.import_ms, "ms", bench::at_most(1500));
    bench::print((pre + "search_ms").c_str(), f.search_ms, "ms");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int persons = bench::size_argument(argc, argv, 100000, 300, bench::size(10000, 300));
    QTemporaryDir dir;
    if (bench::postgres_available())
        print("pg_", run(db::backend::postgres, dir.path() + QStringLiteral("/pg"), persons));
    // Each backend has its own subfolder, so their exchange sets stay apart.
    print("", run(db::backend::sqlite, dir.path() + QStringLiteral("/lite"), persons));
    return 0;
}

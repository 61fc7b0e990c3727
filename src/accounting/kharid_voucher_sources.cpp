// The statements of the purchase and purchase-return voucher builds: the listed documents, their
// lines, additions, vendors and items, read in bulk.

#include <QHash>
#include <QSet>
#include <algorithm>
#include <utility>

#include "accounting/kharid_voucher_build.h"
#include "accounting/voucher_source_sql.h"

namespace accounting {

using namespace source_sql;

namespace {

// A purchase invoice's currency amount is taken as its absolute value, a return's as stored.
core::quantity abs_or_self(core::quantity q, bool returns) { return !returns && q < core::quantity() ? -q : q; }

// The accounts of one stock part. A default-made value holds four empty texts, and that is what a
// part without a `stock_part` row ends up with.
struct item_accounts {
    QString moein1, taf1, moein6, taf6;
};

// Maps each part code to its accounts, a chunk of codes per statement. A code that finds no row
// has no entry in the result.
QHash<QString, item_accounts> read_item_accounts(db::connection& c, int company, const QSet<QString>& codes) {
    QHash<QString, item_accounts> out;
    const std::vector<QString> keys(codes.begin(), codes.end());
    in_chunks(keys, [&](const QString& ph, db::binds values) {
        // The company goes in front of the codes because its placeholder stands first in the WHERE
        // clause.
        values.insert(values.begin(), company);
        QSqlQuery q = c.exec(QStringLiteral("SELECT %1, moein1, taf1, moein6, taf6 FROM stock_part "
                                            "WHERE company = ? AND %1 IN (%2)")
                                 .arg(c.sql().quote(QStringLiteral("number")), ph),
                             values);
        while (q.next()) {
            // The key is trimmed as `x.part` is in `read_kharid_sources`, so the two match
            // whatever blanks are stored around them. Where several rows trim to one code, the
            // first one read is kept.
            const QString code = trimmed_at(q, 0);
            if (!out.contains(code))
                out.insert(code, item_accounts{trimmed_at(q, 1), trimmed_at(q, 2), trimmed_at(q, 3), trimmed_at(q, 4)});
        }
    });
    return out;
}

}  // namespace

// Without a `kharid_setup` row for the company the settings come back as default-made.
kharid_voucher_settings read_kharid_voucher_settings(db::connection& c, int company) {
    kharid_voucher_settings s;
    db::row_set r = c.query(QStringLiteral("SELECT moein1, taf1, moein2, taf2, moein3, taf_person, taf_person2, no_sanad "
                                           "FROM kharid_setup WHERE company = ?"),
                            {company});
    if (r.empty()) return s;
    r.move_first();
    s.moein1 = t(r, "moein1");
    s.taf1 = t(r, "taf1");
    s.moein2 = t(r, "moein2");
    s.taf2 = t(r, "taf2");
    s.moein3 = t(r, "moein3");
    s.taf_person = int(r.integer(QStringLiteral("taf_person")));
    s.taf_person2 = int(r.integer(QStringLiteral("taf_person2")));
    s.no_sanad = t(r, "no_sanad");
    return s;
}

// Keeps at most 20 characters, counted after trimming. It only updates: a company without a
// `kharid_setup` row gets none, and nothing is returned to tell of it.
void store_kharid_method(db::connection& c, int company, const QString& method) {
    c.exec(QStringLiteral("UPDATE kharid_setup SET no_sanad = ? WHERE company = ?"),
           {method.trimmed().left(20), company});
}

// Gathers the listed serials, reads heads, lines and additions chunk by chunk into `docs`, then
// adds vendor and item accounts and returns the documents in listed order. Rows listing serials
// 12, 9, 12 give `order` 12, 9, are read as 9, 12 and come back as 12, 9. A listed serial with no
// matching head is left out of the result.
std::vector<kharid_source_document> read_kharid_sources(db::connection& c, int company, const db::row_set& listed,
                                                        bool returns, const library::progress_report& progress) {
    const db::dialect& d = c.sql();
    const QString kinds = returns ? QStringLiteral("6, 8") : QStringLiteral("2");
    // The documents in the order first listed, and the listed lines of each.
    std::vector<qint64> order;
    QHash<qint64, QSet<qint64>> listed_lines;
    // With a `radif` column the list names single lines and only those are taken; without it every
    // line of a listed document is.
    const bool by_line = listed.has_column(QStringLiteral("radif"));
    for (int i = 0; i < listed.record_count(); ++i) {
        const qint64 serial = listed.value_at(i, QStringLiteral("serial")).toLongLong();
        // This test must come before the `listed_lines[serial]` below, which creates the entry and
        // would make every serial look already listed.
        if (!listed_lines.contains(serial)) order.push_back(serial);
        QSet<qint64>& lines = listed_lines[serial];
        if (by_line) lines.insert(listed.value_at(i, QStringLiteral("radif")).toLongLong());
    }
    std::vector<qint64> keys = order;
    std::sort(keys.begin(), keys.end());

    QHash<qint64, kharid_source_document> docs;
    QSet<QString> persons, parts;
    qint64 read = 0;
    in_chunks(keys, [&](const QString& ph, db::binds values) {
        // Reports the serials of the chunks already finished, so the first call says 0 and the
        // full count is not reported here.
        if (progress) progress(read, qint64(keys.size()));
        // Counted before the company joins `values`; afterwards a chunk of 3 serials would count
        // as 4.
        read += qint64(values.size());
        values.insert(values.begin(), company);
        // The left join keeps a document whose person has no `file_person` row; its name is then
        // empty. Only the ends of the joined name are trimmed, so a missing middle part leaves two
        // blanks inside it.
        QSqlQuery h = c.exec(
            QStringLiteral("SELECT s.serial, s.no_sanad, s.person, s.moein, s.%1, s.in_out, s.factor, s.%2, "
                           "s.sum_amount, s.sum_amount_f, "
                           "TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || COALESCE(p.laghab, '')) "
                           "FROM sale_book s LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person "
                           "WHERE s.company = ? AND s.no_sanad IN (%3) AND s.serial IN (%4)")
                .arg(d.quote(QStringLiteral("center")), d.quote(QStringLiteral("date")), kinds, ph),
            values);
        while (h.next()) {
            kharid_source_document s;
            s.serial = h.value(0).toLongLong();
            s.no_sanad = h.value(1).toInt();
            s.person = trimmed_at(h, 2);
            s.moein = text_at(h, 3);
            s.center = trimmed_at(h, 4);
            s.in_out = text_at(h, 5);
            s.factor = text_at(h, 6);
            s.date = text_at(h, 7);
            s.sum_amount = money_at(h, 8);
            s.sum_amount_f = money_at(h, 9);
            s.person_name = text_at(h, 10);
            // Taken before `s` is moved from, when its person is certain to be there still.
            persons.insert(s.person);
            docs.insert(s.serial, std::move(s));
        }
        QSqlQuery l = c.exec(QStringLiteral("SELECT serial, radif, part, amount, projeh, gharar, dollar, no_dollar, dabir, "
                                            "no_dabir, dish_serial FROM sale_book_radif "
                                            "WHERE company = ? AND no_sanad IN (%1) AND serial IN (%2)")
                                 .arg(kinds, ph),
                             values);
        while (l.next()) {
            auto it = docs.find(l.value(0).toLongLong());
            // A line is kept only under a head that was read.
            if (it == docs.end()) continue;
            kharid_source_line x;
            x.radif = l.value(1).toLongLong();
            if (by_line && !listed_lines.value(it->serial).contains(x.radif)) continue;
            x.part = trimmed_at(l, 2);
            x.amount = money_at(l, 3);
            x.projeh = trimmed_at(l, 4);
            x.gharar = trimmed_at(l, 5);
            // An amount that can't be read counts as zero. A stored -5 becomes 5 on a purchase and
            // stays -5 on a return.
            x.dollar = abs_or_self(core::quantity::from_db(l.value(6)).value_or(core::quantity()), returns);
            x.no_dollar = text_at(l, 7);
            x.dabir = l.value(8).toLongLong();
            x.no_dabir = text_at(l, 9);
            x.dish_serial = text_at(l, 10);
            parts.insert(x.part);
            it->lines.push_back(std::move(x));
        }
        // Additions belong to the whole document: they are attached even when `by_line` took only
        // some of its lines.
        read_additions(c, kinds, ph, values, [&](qint64 serial, source_addition x) {
            auto it = docs.find(serial);
            if (it != docs.end()) it->additions.push_back(std::move(x));
        });
    });

    // Read after all the chunks, when the sets hold each person and part once, so one shared by
    // many documents is looked up once.
    const QHash<QString, QString> details = read_person_details(c, company, persons);
    const QHash<QString, item_accounts> items = read_item_accounts(c, company, parts);
    std::vector<kharid_source_document> out;
    out.reserve(order.size());
    for (qint64 serial : order) {
        auto it = docs.find(serial);
        // `order` holds each serial once, so moving a document out of `docs` and erasing it can't
        // rob a later turn.
        if (it == docs.end()) continue;
        kharid_source_document s = std::move(*it);
        docs.erase(it);
        s.vendor_detail = details.value(s.person);
        // The line statement has no ORDER BY, so the order by `radif` is made here; lines of equal
        // `radif` stay as read.
        std::stable_sort(s.lines.begin(), s.lines.end(),
                         [](const kharid_source_line& a, const kharid_source_line& b) { return a.radif < b.radif; });
        for (kharid_source_line& x : s.lines) {
            const item_accounts i = items.value(x.part);
            x.item_moein1 = i.moein1;
            x.item_taf1 = i.taf1;
            x.item_moein6 = i.moein6;
            x.item_taf6 = i.taf6;
        }
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace accounting

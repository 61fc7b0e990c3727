// The statements of the sales and return voucher builds: the listed documents and what they
// reference, read in bulk (a few statements per few hundred documents, not per document).

#include <QHash>
#include <algorithm>
#include <QSet>
#include <QSqlQuery>

#include "accounting/sale_voucher_build.h"
#include "accounting/voucher_source_sql.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace accounting {

namespace {

using namespace source_sql;

// Centres are keyed by the code that `t` returns. A code not in the map later yields a default
// `centre_accounts`, with `found` false and empty accounts.
QHash<QString, centre_accounts> read_centres(db::connection& c, int company) {
    QHash<QString, centre_accounts> out;
    db::row_set r = c.query(QStringLiteral("SELECT center_code, moein1, taf1, moein2, taf2 FROM center "
                                           "WHERE company = ?"),
                            {company});
    for (r.move_first(); !r.eof(); r.move_next()) {
        const QString code = t(r, "center_code");
        if (out.contains(code)) continue;  // the first row of a code counts
        out.insert(code, centre_accounts{true, t(r, "moein1"), t(r, "taf1"), t(r, "moein2"), t(r, "taf2")});
    }
    return out;
}

// An empty `moein3` means that the item has no revenue account of its own; the sales build then
// leaves its amount in the common sales line.
struct item_accounts {
    QString moein3, taf3, name;
};

// The items' own revenue accounts and names, by code.
QHash<QString, item_accounts> read_items(db::connection& c, int company) {
    // Unlike the centres, a repeated code replaces the earlier entry here. Codes are trimmed, as
    // is the `part` looked up later, so padding on either side does not prevent a match.
    QHash<QString, item_accounts> out;
    QSqlQuery q = c.exec(QStringLiteral("SELECT %1, moein3, taf3, name FROM stock_part WHERE company = ?")
                             .arg(c.sql().quote(QStringLiteral("number"))),
                         {company});
    while (q.next()) out.insert(trimmed_at(q, 0), item_accounts{trimmed_at(q, 1), trimmed_at(q, 2), trimmed_at(q, 3)});
    return out;
}

// Reads the documents of `kinds` among the listed serials, with their lines and additions, in
// the order listed. Items' own accounts only for the sales build.
std::vector<source_document> read_sources(db::connection& c, int company, std::vector<listed_document> listed,
                                          const QString& kinds, bool items, const library::progress_report& progress) {
    const db::dialect& d = c.sql();
    // By ascending serial, each document once (the first listed stands for it).
    std::stable_sort(listed.begin(), listed.end(),
                     [](const listed_document& a, const listed_document& b) { return a.serial < b.serial; });
    // `unique` removes only neighbours, so it needs the sort above. That sort is stable, which
    // keeps the first listed entry in front: serials 7, 5, 7 become 5, 7, with the `dish_serial`
    // of the first 7.
    listed.erase(std::unique(listed.begin(), listed.end(),
                             [](const listed_document& a, const listed_document& b) { return a.serial == b.serial; }),
                 listed.end());
    std::vector<qint64> serials;
    serials.reserve(listed.size());
    for (const listed_document& l : listed) serials.push_back(l.serial);

    // Filled by the header statement of each block before its lines and additions are read, since
    // those are attached by looking up their serial here.
    QHash<qint64, source_document> docs;
    // Read once before the blocks, because the same items recur across documents.
    const QHash<QString, item_accounts> item_map = items ? read_items(c, company) : QHash<QString, item_accounts>();
    qint64 read = 0;
    in_chunks(serials, [&](const QString& ph, db::binds values) {
        // Each block of invoices is reported before it is read: a stop leaves nothing behind, as
        // the build only reads.
        if (progress) progress(read, qint64(serials.size()));
        // Counted before the company joins `values`, which would otherwise be counted as a
        // document. If blocks held 300, a list of 700 would be reported as 0, 300 and 600 of 700;
        // the full count is never reported from here.
        read += qint64(values.size());
        // The company has to come first, as the placeholders are bound in order and each statement
        // tests it before the serials. The same list serves all the reads of this block. The kinds
        // are put into the text of the statement and take no bind.
        values.insert(values.begin(), company);
        QSqlQuery r = c.exec(
            QStringLiteral("SELECT s.serial, s.no_sanad, s.person, s.person_sale, s.%1, s.in_out, "
                           "s.factor, s.%2, s.date_pool, s.moein, s.num_barnameh, s.sum_amount, s.sum_amount_f, "
                           "s.sum_takhfif, s.sum_takhfif_s, s.pish_par, s.by_pass_takhfif, "
                           "TRIM(COALESCE(p.family, '') || ' ' || COALESCE(p.name, '') || ' ' || "
                           "COALESCE(p.laghab, '')) "
                           "FROM sale_book s LEFT JOIN file_person p ON p.company = s.company AND p.serial = s.person "
                           "WHERE s.company = ? AND s.no_sanad IN (%3) AND s.serial IN (%4)")
                .arg(d.quote(QStringLiteral("center")), d.quote(QStringLiteral("date")), kinds, ph),
            values);
        // Only documents of this company and these kinds arrive here; a listed serial that does
        // not match gets no entry and is left out of the result. The person codes and centre are
        // trimmed because they serve as lookup keys below.
        while (r.next()) {
            source_document s;
            s.serial = r.value(0).toLongLong();
            s.no_sanad = r.value(1).toInt();
            s.person = trimmed_at(r, 2);
            s.person_sale = trimmed_at(r, 3);
            s.center_sale = trimmed_at(r, 4);
            s.in_out = text_at(r, 5);
            s.factor = text_at(r, 6);
            s.date = text_at(r, 7);
            s.date_pool = text_at(r, 8);
            s.moein = text_at(r, 9);
            s.num_barnameh = text_at(r, 10);
            s.sum_amount = money_at(r, 11);
            s.sum_amount_f = money_at(r, 12);
            s.sum_takhfif = money_at(r, 13);
            s.sum_takhfif_s = money_at(r, 14);
            s.pish_par = money_at(r, 15);
            s.by_pass_takhfif = money_at(r, 16);
            s.person_name = text_at(r, 17);
            docs.insert(s.serial, std::move(s));
        }

        // Lines, by line number, with the item's revenue account and name.
        QSqlQuery l = c.exec(
            QStringLiteral("SELECT r.serial, r.radif, r.amount, r.%1, r.projeh, r.gharar, r.quantity, r.part "
                           "FROM sale_book_radif r "
                           "WHERE r.company = ? AND r.no_sanad IN (%2) AND r.serial IN (%3)")
                .arg(d.quote(QStringLiteral("center")), kinds, ph),
            values);
        // Remembers the document of the previous row, so a run of lines with one serial costs a
        // single lookup. The pointer stays good because nothing is inserted into `docs` while the
        // lines are read. Rows may come in any order: a change of serial looks the document up
        // again.
        source_document* doc = nullptr;
        while (l.next()) {
            const qint64 serial = l.value(0).toLongLong();
            if (!doc || doc->serial != serial) {
                auto it = docs.find(serial);
                doc = it == docs.end() ? nullptr : &*it;
                // A line whose header was not read is dropped.
                if (!doc) continue;
            }
            source_line x;
            x.radif = l.value(1).toLongLong();
            x.amount = money_at(l, 2);
            x.center = trimmed_at(l, 3);
            x.projeh = trimmed_at(l, 4);
            x.gharar = trimmed_at(l, 5);
            // A value that `from_db` cannot turn into a quantity leaves the text empty, and the
            // line is still kept.
            const auto q = core::quantity::from_db(l.value(6));
            x.quantity = q ? core::detail::format_fixed(q->units(), core::quantity::scale, -1, false) : QString();
            if (items) {
                // An unknown item gives empty texts, the same as an item without its own account.
                const item_accounts& i = item_map.value(trimmed_at(l, 7));
                x.item_moein3 = i.moein3;
                x.item_taf3 = i.taf3;
                x.item_name = i.name;
            }
            doc->lines.push_back(std::move(x));
        }

        // Applied additions and deductions with their definitions.
        read_additions(c, kinds, ph, values, [&](qint64 serial, source_addition x) {
            // Additions can only join a document whose header was found; others are ignored.
            auto it = docs.find(serial);
            if (it != docs.end()) it->additions.push_back(std::move(x));
        });
    });

    // Persons and centres.
    QSet<QString> persons;
    // Gathered over all blocks, so that a person named on many documents is asked for once. The
    // set also drops repeats within a block.
    for (const source_document& s : docs) {
        persons.insert(s.person);
        // An empty or zero `person_sale` means no agent; the same test below leaves `agent_detail`
        // empty.
        if (s.person_sale.toLongLong() != 0) persons.insert(s.person_sale);
    }
    const QHash<QString, QString> details = read_person_details(c, company, persons);
    const QHash<QString, centre_accounts> centres = read_centres(c, company);

    std::vector<source_document> out;
    out.reserve(listed.size());
    // The line statement has no ordering of its own, so the order by `radif` is made here, once
    // all blocks are in. Lines with equal numbers keep the order in which they were read.
    for (source_document& s : docs)
        std::stable_sort(s.lines.begin(), s.lines.end(),
                         [](const source_line& a, const source_line& b) { return a.radif < b.radif; });
    // Goes by `listed` because a hash has no useful order; this is what makes the result ascend by
    // serial. Each document is moved out and its entry erased, which works because `listed` holds
    // each serial only once.
    for (const listed_document& l : listed) {
        auto it = docs.find(l.serial);
        if (it == docs.end()) continue;
        source_document s = std::move(*it);
        docs.erase(it);
        s.dish_serial = l.dish_serial;
        s.buyer_detail = details.value(s.person);
        if (s.person_sale.toLongLong() != 0) s.agent_detail = details.value(s.person_sale);
        // A sales centre not found leaves empty accounts here instead of stopping the read; the
        // same holds for the centres of the lines.
        s.centre = centres.value(s.center_sale);
        for (source_line& x : s.lines) x.centre = centres.value(x.center);
        out.push_back(std::move(s));
    }
    return out;
}

}  // namespace

std::vector<listed_document> listed_documents(const db::row_set& lines) {
    std::vector<std::pair<qint64, QString>> rows;
    rows.reserve(size_t(lines.record_count()));
    for (int i = 0; i < lines.record_count(); ++i) {
        // The column is optional: an opener whose rows lack it gets documents with an empty
        // `dish_serial`.
        const QVariant d = lines.has_column(QStringLiteral("dish_serial")) ? lines.value_at(i, QStringLiteral("dish_serial"))
                                                                           : QVariant();
        rows.emplace_back(lines.value_at(i, QStringLiteral("serial")).toLongLong(), d.toString());
    }
    // Sorted by serial, the first listed row of each document standing for it.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<listed_document> out;
    // Equal serials are neighbours after the sort, so comparing with the last one kept is enough.
    // Rows (9, A), (4, B), (9, C) give (4, B), (9, A).
    for (const auto& [serial, dish] : rows)
        if (out.empty() || out.back().serial != serial) out.push_back(listed_document{serial, dish});
    return out;
}

sale_voucher_settings read_sale_voucher_settings(db::connection& c, int company) {
    sale_voucher_settings s;
    db::row_set r = c.query(QStringLiteral("SELECT moein1, moein3, moein_takhfif, taf_takhfif, taf_person, taf_person2, "
                                           "sale_hasab FROM sale_setup WHERE company = ?"),
                            {company});
    // A company without a setup row gets empty accounts and zero switches, including a
    // `sale_hasab` of 0, the value with which the builders do write lines.
    if (r.empty()) return s;
    r.move_first();
    s.moein1 = t(r, "moein1");
    s.moein3 = t(r, "moein3");
    s.moein_takhfif = t(r, "moein_takhfif");
    s.taf_takhfif = t(r, "taf_takhfif");
    s.taf_person = int(r.integer(QStringLiteral("taf_person")));
    s.taf_person2 = int(r.integer(QStringLiteral("taf_person2")));
    s.sale_hasab = int(r.integer(QStringLiteral("sale_hasab")));
    return s;
}

std::vector<source_document> read_sale_sources(db::connection& c, int company, const std::vector<listed_document>& listed,
                                               const library::progress_report& progress) {
    // Item accounts are asked for because layouts 2, 6, 7 and 8 post on them and layout 5 prints
    // the item name.
    return read_sources(c, company, listed, QStringLiteral("1"), true, progress);
}

std::vector<source_document> read_return_sources(db::connection& c, int company,
                                                 const std::vector<listed_document>& listed,
                                                 const library::progress_report& progress) {
    // The return build posts on the `moein2` and `taf2` of the centres and uses no item account or
    // name, so `stock_part` is not read.
    return read_sources(c, company, listed, QStringLiteral("5, 7"), false, progress);
}

}  // namespace accounting

/*
 * Reads one warehouse receipt or issue from the stock tables and puts it together in memory for a
 * review screen. `load_warehouse_document` runs three queries in turn, for the header, the lines
 * and the unit serials, then matches the serials to the lines in code, because a unit row names
 * its line only loosely. The smaller functions answer existence questions and fetch the action
 * log, the referrals and the display settings. Company, document kind and serial identify a
 * document throughout, but the log and the referrals number the kinds differently, so each lookup
 * translates the kind first. No state is kept between calls.
 */
#include "stock/warehouse_document_queries.h"

#include <QStringList>
#include <vector>

#include "library/settings_rows.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

namespace stock {

namespace {

// The enum's numeric value is what the `no_sanad` columns are compared with, so renumbering
// `slip_kind` would make these queries look for other documents.
int kind_code(documents::slip_kind k) {
    return static_cast<int>(k);
}

bool is_receipt(documents::slip_kind k) {
    return k == documents::slip_kind::receipt;
}

// A person's name as the documents show it: family, name and title joined by blanks.
const QStringView person_name_sql =
    u"TRIM(COALESCE(p.{family}, '') || ' ' || COALESCE(p.{name}, '') || ' ' || COALESCE(p.{laghab}, ''))";

// A database value that `from_db` cannot turn into a quantity counts as the default quantity, so
// one odd value does not stop the document from loading.
core::quantity quantity_of(const QVariant& v) {
    return core::quantity::from_db(v).value_or(core::quantity());
}

QString trimmed(const db::row_set& r, const char* column) {
    return r.text(QString::fromLatin1(column)).trimmed();
}

}  // namespace

// The same receipt is kind 6 in the action log, 18 in the automation and 8 among the pictures. The
// three codes are not interchangeable, and none of them is the `kind_code` that the stock tables
// use.
int action_log_kind(documents::slip_kind kind) {
    return is_receipt(kind) ? 6 : 7;
}
int automation_kind(documents::slip_kind kind) {
    return is_receipt(kind) ? 18 : 19;
}
int picture_kind(documents::slip_kind kind) {
    return is_receipt(kind) ? 8 : 9;
}

core::quantity warehouse_document::total_quantity() const {
    core::quantity t;
    for (const warehouse_line& l : lines) t += l.quantity;
    return t;
}

// Looks at the header alone and stops at the first row. A header without lines therefore exists
// here, although `load_warehouse_document` returns nullopt for it.
bool warehouse_document_exists(db::connection& c, int company, documents::slip_kind kind, qint64 serial) {
    return !c.query(c.sql().limit(db::named(c,
                                            u"SELECT 1 FROM {stock_book} WHERE {company} = ? AND {no_sanad} = ? "
                                            "AND {serial} = ?"),
                                  1),
                    {company, kind_code(kind), serial})
                .empty();
}

bool trade_document_exists(db::connection& c, int company, qint64 serial, const std::vector<int>& kinds) {
    // Without kinds the condition would become `IN ()`, which standard SQL does not accept. No
    // kind also means no match, so the answer is known without a query.
    if (kinds.empty()) return false;
    QStringList marks;
    // Values are bound by position: company and serial first, then the kinds in the order of their
    // marks. Kinds {5, 7} give `IN (?, ?)` and four bound values in all.
    db::binds values{company, serial};
    for (int k : kinds) {
        marks << QStringLiteral("?");
        values.push_back(k);
    }
    return !c.query(c.sql().limit(db::named(c,
                                            u"SELECT 1 FROM {sale_book} WHERE {company} = ? AND {serial} = ? "
                                            "AND {no_sanad} IN (%1)")
                                      .arg(marks.join(QStringLiteral(", "))),
                                  1),
                    values)
                .empty();
}

std::optional<warehouse_document> load_warehouse_document(db::connection& c, int company, documents::slip_kind kind,
                                                          qint64 serial) {
    // Left joins keep the header when its person or warehouse is not on file; the names then come
    // out empty. The keys are trimmed on both sides so that padding blanks do not break the match.
    // The name expression goes through `db::named` by itself because it is inserted after the
    // outer text was already translated.
    const db::row_set h = c.query(
        db::named(c,
                  u"SELECT s.*, %1 AS {person_name}, p.{no_person} AS {person_kind}, st.{name} AS {stock_name} "
                  "FROM {stock_book} s "
                  "LEFT JOIN {file_person} p ON p.{company} = s.{company} AND TRIM(p.{serial}) = TRIM(s.{person}) "
                  "LEFT JOIN {stock_stock} st ON st.{company} = s.{company} AND TRIM(st.{serial}) = "
                  "TRIM(s.{stock}) "
                  "WHERE s.{company} = ? AND s.{no_sanad} = ? AND s.{serial} = ?")
            .arg(db::named(c, person_name_sql)),
        {company, kind_code(kind), serial});
    if (h.empty()) return std::nullopt;

    warehouse_document d;
    d.kind = kind;
    d.serial = serial;
    d.date = h.text(QStringLiteral("date"));
    d.attach = h.text(QStringLiteral("attach"));
    // Only an issue's remark loses its outer blanks; a receipt's remark is handed on as stored.
    if (!is_receipt(kind)) d.attach = d.attach.trimmed();
    d.in_out = trimmed(h, "in_out");
    d.station = trimmed(h, "station");
    d.person = trimmed(h, "person");
    d.person_name = trimmed(h, "person_name");
    d.no_person = int(h.integer(QStringLiteral("person_kind")));
    d.stock = trimmed(h, "stock");
    d.stock_name = trimmed(h, "stock_name");
    // Kept as text, not as a flag: the review screen takes both an empty value and "0" as not
    // final.
    d.final = trimmed(h, "final");
    d.control_red = h.integer(QStringLiteral("control_red")) != 0;
    d.control_green = h.integer(QStringLiteral("control_green")) != 0;
    d.batel = h.integer(QStringLiteral("batel")) != 0;
    d.aslah = h.integer(QStringLiteral("aslah")) != 0;
    d.ataf = h.integer(QStringLiteral("ataf"));
    d.tolid = h.integer(QStringLiteral("tolid"));
    d.barg = h.integer(QStringLiteral("barg"));
    d.kharid_zavlin = h.integer(QStringLiteral("kharid_zavlin"));
    d.no_kharid_zavlin = int(h.integer(QStringLiteral("no_kharid_zavlin")));
    d.num_distribute = trimmed(h, "num_distribute");
    d.num_gomrok = trimmed(h, "num_gomrok");
    d.date_distribute = h.text(QStringLiteral("date_distribute"));
    d.car_driver = trimmed(h, "car_driver");
    d.num_barnameh = trimmed(h, "num_barnameh");
    d.name_driver = trimmed(h, "name_driver");
    d.no_car = trimmed(h, "no_car");
    d.name_barnameh = trimmed(h, "name_barnameh");

    // Receipts and issues keep their quantity in different columns. The chosen one is selected
    // under the alias `line_quantity`, so the loop below reads one name for both kinds.
    const QString quantity_column = is_receipt(kind) ? QStringLiteral("i_quantity") : QStringLiteral("o_quantity");
    const db::row_set lines =
        c.query(db::named(c,
                          u"SELECT r.*, r.%1 AS {line_quantity}, i.{name} AS {part_name}, "
                          "ce.{center_name} AS {center_name}, pr.{projeh_name} AS {projeh_name} "
                          "FROM {stock_book_radif} r "
                          "LEFT JOIN {stock_part} i ON i.{company} = r.{company} AND TRIM(i.{number}) = TRIM(r.{part}) "
                          "LEFT JOIN {center} ce ON ce.{company} = r.{company} AND TRIM(ce.{center_code}) = "
                          "TRIM(r.{center}) "
                          "LEFT JOIN {projeh} pr ON pr.{company} = r.{company} AND TRIM(pr.{projeh_code}) = "
                          "TRIM(r.{projeh}) "
                          "WHERE r.{company} = ? AND r.{no_sanad} = ? AND r.{serial} = ? ORDER BY r.{radif}")
                    .arg(db::quoted(c, quantity_column)),
                {company, kind_code(kind), serial});
    // Tested before the unit serials are read, so a header without lines costs no third query.
    if (lines.empty()) return std::nullopt;

    // Every unit serial of the document at once, in line and unit order.
    const db::row_set serials =
        c.query(db::named(c,
                          u"SELECT {radif_sanad}, {part}, {serial_in}, {serial_out}, {date1}, {date2}, {attach} "
                          "FROM {stock_book_serial} WHERE {company} = ? AND {no_sanad} = ? AND {serial} = ? "
                          "ORDER BY {radif_sanad}, {radif}"),
                {company, kind_code(kind), serial});

    // Walking a row set moves its cursor, which the const result does not allow, so a copy is
    // walked.
    db::row_set l = lines;
    for (l.move_first(); !l.eof(); l.move_next()) {
        warehouse_line w;
        w.radif = l.integer(QStringLiteral("radif"));
        w.part = trimmed(l, "part");
        w.part_name = trimmed(l, "part_name");
        w.center = trimmed(l, "center");
        w.center_name = trimmed(l, "center_name");
        w.projeh = trimmed(l, "projeh");
        w.projeh_name = trimmed(l, "projeh_name");
        w.request_number = l.integer(QStringLiteral("request_number"));
        w.quantity = quantity_of(l.value(QStringLiteral("line_quantity")));
        w.expire_date = l.text(QStringLiteral("expire_date"));
        w.tolid_date = l.text(QStringLiteral("tolid_date"));
        w.lot_number = trimmed(l, "lot_number");
        w.gharar = trimmed(l, "gharar");
        w.dabir = trimmed(l, "dabir");
        w.no_dabir = trimmed(l, "no_dabir");
        w.dish = trimmed(l, "dish");
        w.dish_serial = trimmed(l, "dish_serial");
        w.description = trimmed(l, "description");
        d.lines.push_back(std::move(w));
    }

    // The unit serials, grouped by their item and their line's position (`radif_sanad`).
    struct unit_group {
        QString part;
        qint64 position = 0;
        QStringList in, out, d1, d2, at;
    };
    // Rows arrive sorted by position, so comparing with the last group is enough to tell where a
    // new one starts. The rows (2, A), (2, A), (2, B), (3, A) give three groups: two units of A,
    // one of B, and one of A at position 3.
    std::vector<unit_group> groups;
    db::row_set s = serials;
    for (s.move_first(); !s.eof(); s.move_next()) {
        const QString part = trimmed(s, "part");
        const qint64 position = s.integer(QStringLiteral("radif_sanad"));
        if (groups.empty() || groups.back().part != part || groups.back().position != position)
            groups.push_back({part, position, {}, {}, {}, {}, {}});
        unit_group& g = groups.back();
        // Blank values are added too. The five lists of a group thus stay equally long, and the
        // same index means the same unit in each of them.
        g.in << s.text(QStringLiteral("serial_in"));
        g.out << s.text(QStringLiteral("serial_out"));
        g.d1 << s.text(QStringLiteral("date1"));
        g.d2 << s.text(QStringLiteral("date2"));
        g.at << s.text(QStringLiteral("attach"));
    }
    // A group belongs to the line of its item whose position it names (`radif` + 1; the lines
    // made of one trade line's materials share it). The writers number units by the trade
    // line, so after a trade line that gave no warehouse line (a service, a blank row) the
    // position names none; such a group goes to the one line of its item at or before that
    // position that has no units, when there is exactly one.
    std::vector<int> owner(groups.size(), -1);
    // A line takes one group at most; once marked here it is passed over by both passes below.
    std::vector<bool> taken(d.lines.size(), false);
    // First pass, exact positions: a group at position 4 goes to the first free line of its item
    // with `radif` 3. It runs over all groups before the second pass starts, so that a group
    // without an exact line cannot take one that a later group names exactly.
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i = 0; i < d.lines.size(); ++i)
            if (!taken[i] && d.lines[i].part == groups[g].part && d.lines[i].radif + 1 == groups[g].position) {
                owner[g] = int(i);
                taken[i] = true;
                break;
            }
    for (size_t g = 0; g < groups.size(); ++g) {
        if (owner[g] >= 0) continue;
        // Counts the free lines that could own the group. For position 5, a single free line of
        // the item with `radif` 1 qualifies, as 2 <= 5. With a second one at `radif` 3 the count
        // is 2, and the group stays without an owner rather than being guessed.
        int only = -1, count = 0;
        for (size_t i = 0; i < d.lines.size(); ++i)
            if (!taken[i] && d.lines[i].part == groups[g].part && d.lines[i].radif + 1 <= groups[g].position) {
                only = int(i);
                ++count;
            }
        if (count == 1) {
            owner[g] = only;
            taken[size_t(only)] = true;
        }
    }
    const QString sep = QStringLiteral(";");
    for (size_t g = 0; g < groups.size(); ++g) {
        // Units whose group found no line are left out of the result; the document still loads.
        if (owner[g] < 0) continue;
        warehouse_line& w = d.lines[size_t(owner[g])];
        // Empty entries keep their place in the joined text: the serials "A1", "" and "A3" become
        // "A1;;A3", so splitting the five texts at ";" gives parts that line up again.
        w.serial_in = groups[g].in.join(sep);
        w.serial_out = groups[g].out.join(sep);
        w.date1 = groups[g].d1.join(sep);
        w.date2 = groups[g].d2.join(sep);
        w.attach = groups[g].at.join(sep);
    }
    return d;
}

std::vector<warehouse_action> warehouse_history(db::connection& c, int company, documents::slip_kind kind,
                                                qint64 serial) {
    // The log keeps the document number in `sanad`, not in `serial`, and its own kind code.
    // Ordering by `datetime` lists the actions from the oldest to the newest as that column sorts.
    db::row_set r = c.query(db::named(c,
                                      u"SELECT {carbar}, {amal}, {datetime} FROM {stock_sanad_save} "
                                      "WHERE {company} = ? AND {no_sanad} = ? AND {sanad} = ? ORDER BY {datetime}"),
                            {company, action_log_kind(kind), serial});
    std::vector<warehouse_action> out;
    for (r.move_first(); !r.eof(); r.move_next())
        out.push_back(
            {r.text(QStringLiteral("carbar")), r.text(QStringLiteral("amal")), r.text(QStringLiteral("datetime"))});
    return out;
}

std::vector<warehouse_referral> warehouse_referrals(db::connection& c, int company, documents::slip_kind kind,
                                                    qint64 serial) {
    return documents::document_referrals(c, company, automation_kind(kind), serial);
}

warehouse_view_settings read_warehouse_view_settings(db::connection& c, int company) {
    // Must come before the select, which would otherwise find nothing for a company that has no
    // settings row yet.
    ensure_settings_row(c, QStringLiteral("stock_setup"), company);
    const db::row_set r = c.query(db::named(c, u"SELECT * FROM {stock_setup} WHERE {company} = ?"), {company});
    warehouse_view_settings s;
    // Should there still be no row, the defaults apply: empty captions, every optional column off
    // and the transport captions unset.
    if (r.empty()) return s;
    // Both helpers test for the column first, so a settings table that lacks one gives an empty
    // text or a false flag.
    auto text = [&](const char* col) {
        return r.has_column(QString::fromLatin1(col)) ? r.text(QString::fromLatin1(col)) : QString();
    };
    auto flag = [&](const char* col) {
        return r.has_column(QString::fromLatin1(col)) && r.integer(QString::fromLatin1(col)) == 1;
    };
    s.title_red = text("title_red");
    s.title_green = text("title_green");
    s.dish_name = text("dish_name");
    s.dish_name2 = text("dish_name2");
    // Element 0 comes from `takmil1`, element 7 from `takmil8`. An existing but empty column still
    // sets the element, to an empty caption; only a missing column leaves it unset.
    for (int i = 0; i < 8; ++i) {
        const QString col = QStringLiteral("takmil%1").arg(i + 1);
        if (r.has_column(col)) s.takmil[i] = r.text(col);
    }
    s.dish = flag("dish");
    // A stored 2 makes `dish` false but `dish_not_zero` true; a stored 1 makes both true.
    s.dish_not_zero = r.has_column(QStringLiteral("dish")) && r.integer(QStringLiteral("dish")) != 0;
    s.center = flag("center");
    s.projeh = flag("projeh");
    s.expire_date = flag("expire_date");
    s.gharar = flag("gharar");
    s.dabir = flag("dabir");
    return s;
}

}  // namespace stock

/*
 * Reads persons and one person's details from the database for the phone book and turns them into
 * plain values for the screen. The persons query yields a fresh row set with a joined name and the
 * initial, and initial_matches is then applied to those initials by the caller, so picking a
 * letter needs no new read. The details query runs separately for one serial and fills a struct
 * from three tables. No state is kept between calls except the fixed letter list.
 */
#include "office/secretary/phone_book.h"

#include <algorithm>

#include "platform/db/connection.h"

namespace office {

// Built once, on the first call, and returned by reference from then on. The first entry stands
// for everybody. Kaf and yeh are written as escapes for the Arabic code points U+0643 and U+064A,
// which look much like their Persian forms in an editor.
const QStringList& phone_book_letters() {
    static const QStringList letters = [] {
        QStringList l{QStringLiteral("همه")};
        for (const char* s : {"آ", "ا", "ب", "پ", "ت", "ث", "ج", "چ", "ح", "خ", "د", "ذ", "ر", "ز", "ژ", "س", "ش",
                              "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق", "\u0643", "گ", "ل", "م", "ن", "و", "ه", "\u064A"})
            l << QString::fromUtf8(s);
        return l;
    }();
    return letters;
}

// Only kaf is matched across code points: a stored U+06A9 is found under the U+0643 entry. Other
// letters must equal the stored initial exactly, so the caller has to pass it trimmed.
bool initial_matches(const QString& letter, const QString& char_name) {
    if (letter == QStringLiteral("همه")) return true;
    if (letter == QStringLiteral("\u0643")) return char_name == QStringLiteral("\u0643") || char_name == QStringLiteral("\u06A9");
    return char_name == letter;
}

db::row_set phone_book_persons(db::connection& c, int company, bool filtered, const QString& tabag, const QString& artabat) {
    QString sql = QStringLiteral("SELECT serial, family, name, laghab, no_person, char_name FROM file_person WHERE company = ?");
    db::binds b{company};
    // The filter values count only when filtered is true. Each condition adds its placeholder and
    // its bind together, which keeps the two in the same order.
    if (filtered) {
        sql += QStringLiteral(" AND active = 1");
        if (!tabag.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND tabag = ?");
            b.push_back(tabag.trimmed());
        }
        if (!artabat.trimmed().isEmpty()) {
            sql += QStringLiteral(" AND artabat = ?");
            b.push_back(artabat.trimmed());
        }
    }
    db::row_set r = c.query(sql, b);
    std::vector<QVector<QVariant>> rows;
    for (r.move_first(); !r.eof(); r.move_next()) {
        QStringList parts;
        for (const char* p : {"family", "name", "laghab"}) {
            const QString t = r.text(QString::fromLatin1(p)).trimmed();
            // Blank parts are skipped before joining, so family "A", no name and title "B" give "A
            // B" with a single blank.
            if (!t.isEmpty()) parts << t;
        }
        rows.push_back({r.text(QStringLiteral("serial")).trimmed(), parts.join(QLatin1Char(' ')), r.value(QStringLiteral("no_person")),
                        r.text(QStringLiteral("char_name")).trimmed()});
    }
    // Sorting happens here because the joined name (index 1) exists only after the loop. QString's
    // operator< compares code units, not a locale's alphabet; equal names keep the order the query
    // gave.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a[1].toString() < b[1].toString(); });
    return db::row_set({QStringLiteral("serial"), QStringLiteral("name"), QStringLiteral("no_person"), QStringLiteral("char_name")},
                       std::move(rows));
}

// A serial without a person row leaves the text fields empty, yet numbers and staff are still
// looked up by the same trimmed code.
phone_book_details phone_book_person(db::connection& c, int company, const QString& serial) {
    phone_book_details d;
    const QString code = serial.trimmed();
    db::row_set p = c.query(QStringLiteral("SELECT city, address, post_code, internet, e_mail, %1 FROM file_person WHERE "
                                           "company = ? AND serial = ?")
                                .arg(c.sql().quote(QStringLiteral("attach"))),
                            {company, code});
    if (!p.empty()) {
        p.move_first();
        d.city = p.text(QStringLiteral("city"));
        d.address = p.text(QStringLiteral("address")).trimmed();
        d.post_code = p.text(QStringLiteral("post_code")).trimmed();
        d.internet = p.text(QStringLiteral("internet")).trimmed();
        d.e_mail = p.text(QStringLiteral("e_mail")).trimmed();
        d.attach = p.text(QStringLiteral("attach")).trimmed();
    }
    db::row_set t = c.query(QStringLiteral("SELECT tel, mahal FROM file_person_tel WHERE company = ? AND serial = ? ORDER BY radif"),
                            {company, code});
    for (t.move_first(); !t.eof(); t.move_next())
        d.tels.emplace_back(t.text(QStringLiteral("tel")).trimmed(), t.text(QStringLiteral("mahal")).trimmed());
    db::row_set m = c.query(QStringLiteral("SELECT tel, inner_tel, samat, family, name, laghab, sex FROM file_person_member "
                                           "WHERE company = ? AND serial = ? ORDER BY radif"),
                            {company, code});
    for (m.move_first(); !m.eof(); m.move_next()) {
        QStringList row;
        // This column order is the contract for staff rows: they carry no names, and the screen
        // adds them to its grid by position.
        for (const char* col : {"tel", "inner_tel", "samat", "family", "name", "laghab", "sex"})
            row << m.text(QString::fromLatin1(col)).trimmed();
        d.staff.push_back(row);
    }
    return d;
}

}  // namespace office

#include "shell/recipient_list.h"

#include <QDir>
#include <QSettings>

#include <cmath>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/sql_text.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The person's full name as the lists show it: their names come trimmed, so a person with an
// empty title or first name is still found.
QString full_name_sql(db::connection& c) {
    const db::quoter q(c);
    const auto part = [&](const char* n) { return u"COALESCE(%1, '')"_s.arg(q(n)); };
    return u"TRIM(%1)"_s.arg(c.sql().concat({part("family"), u"' '"_s, part("name"), u"' '"_s, part("laghab")}));
}

QString sms_text(db::connection& c, const recipient_request& r, const db::row_set& rs) {
    const QString screen = r.screen_name.toLower();
    if (screen == u"sale_hasab_debit"_s)
        return u" مشتري گرامي ... مبلغ بدهکاري شما "_s +
               group_thousands(rs.value(u"sum_mandeh"_s).toDouble()).trimmed() +
               u" ريال ميباشد خواهشمنديم نسبت به تسويه حساب مبلغ بدهکاري اقدامات لازم بعمل آيد "_s +
               r.company_line.trimmed();
    if (screen == u"kharid_hasab_credit"_s)
        return u" مشتري گرامي ... مبلغ بستانكاري شما "_s +
               group_thousands(rs.value(u"sum_mandeh"_s).toDouble()).trimmed() +
               u" ريال ميباشد خواهشمنديم نسبت به تسويه حساب مبلغ بستانكاري اقدامات لازم بعمل آيد "_s +
               r.company_line.trimmed();
    if (screen == u"sale_book"_s) {
        const db::quoter q(c);
        const QString name_sql = c.sql().concat({q("laghab"), u"' '"_s, q("name"), u"' '"_s, q("family")});
        const QVariant buyer = c.scalar(c.sql().limit(u"SELECT %1 FROM %2 WHERE %3 = ? AND %4 = ?"_s.arg(
                                                          name_sql, q("file_person"), q("company"), q("serial")),
                                                      1),
                                        {r.company, rs.text(u"person"_s).trimmed()});
        return u" همکار گرامي ... "_s + (buyer.isValid() ? buyer.toString() : QString()) +
               u" درخواست شما توسط باربري "_s + rs.text(u"name_driver"_s).trimmed() + u" به شماره "_s +
               rs.text(u"num_barnameh"_s).trimmed() + u" مورخ "_s +
               rs.text(u"date"_s).trimmed() + u" ارسال شد ... "_s + r.sender_name;
    }
    return QString();
}

}  // namespace

QString group_thousands(double amount) {
    const qint64 whole = qint64(std::llround(amount));
    if (whole == 0) return QString();
    QString digits = QString::number(std::llabs(whole));
    for (int i = digits.size() - 3; i > 0; i -= 3) digits.insert(i, u',');
    return (whole < 0 ? u"-"_s : QString()) + digits;
}

std::vector<recipient_row> collect_recipients(db::connection& c, grid_access& grid, int column,
                                              const recipient_request& request, bool* failed) {
    if (failed) *failed = false;
    std::vector<recipient_row> out;
    const int number = grid_number(grid.name());
    db::row_set* rs = grid.rows();
    if (grid.data_mode() != 0 || number < 1 || number > 7 || !rs || rs->empty()) return out;
    const QString field = grid.column(column).field;
    const QString lookup =
        c.sql().limit(db::named(c,
                                u"SELECT {serial}, {laghab}, {name}, {family}, {e_mail}, {fax1}, {fax2}, {fax3}, "
                                u"{mobile} FROM {file_person} WHERE {company} = ? AND ") +
                          full_name_sql(c) + u" = ?"_s,
                      1);
    const bool special = request.kind == recipient_kind::sms && number == 1 && request.special_sms;
    const int n = rs->record_count();
    rs->move_first();
    try {
        for (int i = 0; i < n; ++i) {
            const QString subject = special ? sms_text(c, request, *rs) : QString();
            const QVariant v = rs->value(field);
            db::row_set person = c.query(lookup, {request.company, v.isNull() ? QString() : db::value_text(v).trimmed()});
            if (!person.empty()) {
                person.move_first();
                const auto t = [&](int k) { return person.text(k).trimmed(); };
                recipient_row row;
                row.subject = request.kind == recipient_kind::sms ? subject : QString();
                row.serial = t(0);
                // Each value loses its edge blanks once joined: a person without a title
                // does not begin with a blank.
                row.name = (t(1) + u" "_s + t(2) + u" "_s + t(3)).trimmed();
                row.e_mail = t(4);
                row.fax = (person.text(5) + person.text(6) + u","_s + person.text(7)).trimmed();
                row.mobile = t(8);
                out.push_back(row);
            }
            rs->move_next();
        }
    } catch (const std::exception&) {
        if (failed) *failed = true;
    }
    // The list is read, not changed: the grid moves to the first record and keeps what it shows
    // and highlights.
    rs->move_first();
    grid.set_current_row(rs->position());
    return out;
}

std::optional<std::vector<recipient_row>>& recipient_handover(recipient_kind kind) {
    static std::optional<std::vector<recipient_row>> lists[3];
    return lists[int(kind)];
}

std::optional<std::vector<recipient_row>> take_recipients(recipient_kind kind) {
    auto& slot = recipient_handover(kind);
    std::optional<std::vector<recipient_row>> out = std::move(slot);
    slot.reset();
    return out;
}

QString sms_sender_name(const QString& program_folder) {
    QSettings ini(QDir(program_folder).filePath(u"messaging.ini"_s), QSettings::IniFormat);
    const QString name = ini.value(u"sms/sender_name"_s).toString().trimmed();
    return name.isEmpty() ? recipient_request{}.sender_name : name;
}

#include "office/goods_request.h"

#include <QSqlQuery>

#include "library/action_log_store.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "masterdata/coded_list_queries.h"
#include "office/office_kinds.h"
#include "office/request_rules.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/db/numbering.h"
#include "platform/db/sql_text.h"
#include "platform/db/transaction.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

}  // namespace

requester_lists requesters(const office_context& ctx, bool purchase) {
    db::connection& c = *ctx.conn;
    requester_lists out;
    QSqlQuery control = c.exec(QStringLiteral("SELECT active, vahead, person FROM %1 WHERE carbar = ? AND company = ?")
                                   .arg(purchase ? QStringLiteral("kharid_control_request")
                                                 : QStringLiteral("stock_control_request")),
                               {ctx.user(), ctx.company});
    if (control.next() && control.value(0).toInt() == 0) {
        out.units << control.value(1).toString().trimmed();
        out.persons << control.value(2).toString().trimmed();
        out.fixed = true;
        return out;
    }
    QSqlQuery persons = c.exec(QStringLiteral("SELECT person_name FROM %1 WHERE company = ? ORDER BY person_name")
                                   .arg(purchase ? QStringLiteral("kharid_request_person")
                                                 : QStringLiteral("stock_request_person")),
                               {ctx.company});
    while (persons.next()) out.persons << persons.value(0).toString().trimmed();
    for (const auto& e : masterdata::file_list_group(c, masterdata::coded_list_kind::requesting_units, ctx.company)) out.units << e.explain.trimmed();
    return out;
}

line_rules required_fields(const office_context& ctx, bool purchase) {
    QSqlQuery q = ctx.conn->exec(
        QStringLiteral("SELECT alzam_center_request, alzam_projeh_request, alzam_gharar_request FROM %1 WHERE company = ?")
            .arg(purchase ? QStringLiteral("kharid_setup") : QStringLiteral("stock_setup")),
        {ctx.company});
    line_rules r;
    if (q.next()) {
        r.centre = q.value(0).toInt() == 1;
        r.project = q.value(1).toInt() == 1;
        r.contract = q.value(2).toInt() == 1;
    }
    return r;
}

void check_goods_request(const office_context& ctx, const goods_request& r, const QString& subject,
                         const std::vector<referral_row>& rows) {
    const QString unit_box = r.purchase ? QStringLiteral("vahead_kharid") : QStringLiteral("vahead_REQUEST");
    const QString person_box = r.purchase ? QStringLiteral("person_list_kharid") : QStringLiteral("person_list_vahead");
    if (r.unit.trimmed().isEmpty()) throw refusal(u(" واحد درخواست کننده وارد نشده است "), unit_box);
    if (r.person.trimmed().isEmpty()) throw refusal(u(" شخص درخواست کننده وارد نشده است "), person_box);
    const line_rules& need = r.required;
    const QString cr = QStringLiteral("\r");
    int counted = 0;
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const request_line& l = r.lines[i];
        if (l.part.trimmed().isEmpty()) continue;
        ++counted;
        const QString head = u("خطا در خط ") + QString::number(i + 1);
        if (ctx.conn->scalar(QStringLiteral("SELECT COUNT(*) FROM stock_part WHERE company = ? AND number = ?"),
                             {ctx.company, l.part.trimmed()})
                .toInt() == 0)
            throw refusal(head + cr + u(" كالا بطور صحيح وارد نشده است . "));
        if (need.centre && l.center.trimmed().isEmpty())
            throw refusal(head + cr + cr + u(" مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد "));
        if (need.project && l.projeh.trimmed().isEmpty())
            throw refusal(head + cr + cr + u(" پروژه وارد نشده است مشخص نمودن پروژه الزامي ميباشد "));
        if (need.contract && l.gharar.trimmed().isEmpty())
            throw refusal(head + cr + cr + u(" قرارداد وارد نشده است مشخص نمودن قرارداد الزامي ميباشد "));
        if (!l.gharar.trimmed().isEmpty() &&
            ctx.conn->scalar(QStringLiteral("SELECT COUNT(*) FROM gharar_sanad WHERE company = ? AND number = ?"),
                             {ctx.company, l.gharar.trimmed()})
                    .toInt() == 0)
            throw refusal(head + cr + u(" شماره قرارداد ثبت نشده ميباشد . "));
        if (panel_number(l.quantity) == 0 && line_quantity(l.quantity).is_zero())
            throw refusal(head + cr + u(" تعداد درخواست وارد نشده است . "));
    }
    if (counted == 0)
        throw refusal(r.purchase ? u(" كالايي وارد نشده است ") + cr + cr + u(" ثبت امكان پذير نيست  ")
                                 : u(" كالايي وارد نشده است .... ثبت امكان پذير نيست  "));
    if (r.purchase) {
        if (subject.trimmed().isEmpty())
            throw refusal(u(" موضوع وارد نشده است ") + cr + cr + u(" ثبت امكان پذير نيست "), QStringLiteral("mmozoh_nameh"));
        if (rows.empty())
            throw refusal(u(" گيرنده مشخص نشده است ") + cr + cr + u(" ثبت امكان پذير نيست "),
                          QStringLiteral("SSDBGrid_nameh"));
    }
    check_request_sheet(request_kind::general, subject, rows);
}

qint64 send_goods_request(const office_context& ctx, const goods_request& r, const QString& subject,
                          const std::vector<referral_row>& rows) {
    db::connection& c = *ctx.conn;
    const bool p = r.purchase;
    const int kind = p ? 23 : 20;
    db::transaction t(c);
    // `vahead` holds 20 characters: the server refuses a longer unit and SQLite would keep it
    // whole, so both refuse it here, as the failure of the write, rather than store it cut.
    const QString unit = r.unit.trimmed();
    if (unit.size() > 20)
        throw db::db_error(u("واحد درخواست کننده «%1» بيش از 20 کاراکتر است ..... ذخيره امكان پذير نيست").arg(unit));
    db::serial_key key;
    key.table = p ? QStringLiteral("kharid_request") : QStringLiteral("stock_request");
    key.company = ctx.company;
    const qint64 serial = db::next_serial(c, key);
    if (p)
        c.exec(db::named(c,
                         u"INSERT INTO kharid_request (serial, {date}, {attach}, attach_ok, person, person_ok, "
                         "name_person, name_person_ok, batel, tayid, tayid_date, company, vahead) VALUES (?, ?, ?, '', "
                         "'', '', ?, '', 0, 0, ?, ?, ?)"),
               {serial, stored_text(ctx.today), stored_text(r.description.trimmed().left(1000)),
                stored_text(r.person.trimmed().left(100)), empty_date(), ctx.company,
                stored_text(unit)});
    else
        c.exec(
            db::named(c,
                      u"INSERT INTO stock_request (serial, serial_pish, {date}, {attach}, attach_ok, person, "
                      "person_ok, name_person, name_person_ok, batel, tayid, tayid_date, company, vahead) VALUES (?, "
                      "0, ?, ?, '', '', '', ?, '', 0, 0, ?, ?, ?)"),
            {serial, stored_text(ctx.today), stored_text(r.description.trimmed().left(1000)),
             stored_text(r.person.trimmed().left(100)), empty_date(), ctx.company,
             stored_text(unit)});
    for (size_t i = 0; i < r.lines.size(); ++i) {
        const request_line& l = r.lines[i];
        if (l.part.trimmed().isEmpty()) continue;
        c.exec(QStringLiteral("INSERT INTO %1 (serial, radif, part, quantity, quantity_ok, company, center, projeh, gharar, "
                              "description) VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)")
                   .arg(p ? QStringLiteral("kharid_request_radif") : QStringLiteral("stock_request_radif")),
               {serial, int(i + 1), stored_text(l.part.left(20)), line_quantity(l.quantity).to_db(), ctx.company,
                stored_text(l.center.left(5)), stored_text(l.projeh.left(5)), stored_text(l.gharar.left(20)),
                stored_text(l.description.trimmed().left(100))});
    }
    log_document_action(c, ctx.user_name, ctx.company, serial, p ? 17 : 9, u("درج"));
    const QString words = p ? u(" درخواست خريد به شماره سند ") : u(" درخواست کالا به شماره سند ");
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].recipient.trimmed().isEmpty()) continue;
        refer_item(c, ctx, kind, serial, int(i), rows[i], subject);
        c.exec(db::named(c,
                         u"INSERT INTO dabir_carbar_control ({datetime}, serial, name, amal, {attach}, company) VALUES "
                         "(?, ?, ?, ?, ?, ?)"),
               {server_now_jalali(c), ctx.user_serial, stored_text(ctx.user_name), u("ارجاع"),
                words + QString::number(serial) + u(" ارجاع به ") + rows[i].recipient.trimmed(), ctx.company});
    }
    c.exec(db::named(c, u"INSERT INTO %1 ({datetime}, serial, name, amal, {attach}, company) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(p ? QStringLiteral("kharid_carbar_control") : QStringLiteral("stock_carbar_control")),
           {server_now_jalali(c), ctx.user_serial, stored_text(ctx.user_name), u("درج"),
            (p ? u(" فرم ثبت درخواست خريد ") : u(" فرم ثبت درخواست کالا ")) + r.person.trimmed() + u(" شماره سريال ") +
                QString::number(serial) + u(" از کاتابل ايجاد گرديد "),
            ctx.company});
    t.commit();
    return serial;
}

}  // namespace office

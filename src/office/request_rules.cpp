/*
 * Checks the request forms, words their texts and sends them as work items. A caller tests the
 * right with request_allowed(), then runs check_request() and check_request_sheet(), which throw a
 * refusal at the first fault, shows confirmation_text(), and finally calls send_request(). That
 * last step does not repeat the checks. The number readers turn the typed boxes into values for
 * the checks, the texts and the inserts alike, and unreadable input becomes zero instead of an
 * error.
 */
#include "office/request_rules.h"

#include <limits>

#include "library/field_types.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "office/office_kinds.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/sql_text.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

// A number written into a text: its digits after one blank, no grouping.
QString spaced(qint64 n) {
    return QLatin1Char(' ') + QString::number(n);
}

// Gives one piece of a duration, or nothing when the box counts as zero, so days "2" and hours "0"
// leave only the days in the sentence. The text shown is the one typed, trimmed.
QString part(const QString& box, const char* unit) {
    return count_number(box) != 0 ? box.trimmed() + u(unit) : QString();
}

// What differs between the kinds of request in table, column and wording. The money request has no
// type, so its type_column and type_missing are empty.
struct kind_words {
    const char* table;
    const char* type_column;
    const char* what;       // " درخواست مرخصي "
    const char* type_missing;
    const char* usage;      // " فرم ثبت درخواست مرخصي كد پرسنلي "
};

const kind_words& words(request_kind k) {
    static const kind_words leave{"person_mor_request", "mor", " درخواست مرخصي ", " نوع مرخصي وارد نشده است . ",
                                  " فرم ثبت درخواست مرخصي كد پرسنلي "};
    static const kind_words mission{"person_mar_request", "mar", " درخواست ماموريت ", " نوع ماموريت وارد نشده است . ",
                                    " فرم ثبت درخواست ماموريت كد پرسنلي "};
    static const kind_words advance{"person_mos_request", "mos", " درخواست مساعده ", " نوع مساعده وارد نشده است . ",
                                    " فرم ثبت درخواست مساعده كد پرسنلي "};
    static const kind_words loan{"person_vam_request", "vam", " درخواست وام ", " نوع وام وارد نشده است . ",
                                 " فرم ثبت درخواست وام كد پرسنلي "};
    static const kind_words money{"person_money_request", "", " درخواست مبلغ ", "", " فرم ثبت درخواست مبلغ كد پرسنلي "};
    switch (k) {
    case request_kind::mission: return mission;
    case request_kind::advance: return advance;
    case request_kind::loan: return loan;
    case request_kind::money: return money;
    default: return leave;
    }
}

// The ending that the form's control names share for one kind. For a mission it is "mar", so
// check_request() names the controls "person_mar", "person_name_mar", "mmar" and "mdate1_mar" as
// the places to focus.
QString suffix(const request_panel& p) {
    QString mor = QStringLiteral("mor"), mar = QStringLiteral("mar"), mos = QStringLiteral("mos"), vam = QStringLiteral("vam");
    switch (p.kind) {
    case request_kind::mission: return mar;
    case request_kind::advance: return mos;
    case request_kind::loan: return vam;
    default: return mor;
    }
}

}  // namespace

// Reads an amount as typed with grouping. Both the comma and the Arabic thousands separator are
// dropped and the fraction is cut off, not rounded: "1,250,000.75" gives 1250000. Empty text,
// stray letters and numbers too large for 64 bits all give 0, which the checks treat as not
// entered.
qint64 panel_number(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    t.remove(QChar(0x066C));
    const int dot = t.indexOf(QLatin1Char('.'));
    if (dot >= 0) t = t.left(dot);
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    return ok ? n : 0;
}

// Reads only the leading digits, unlike panel_number(), which gives 0 as soon as anything else is
// in the text: "12x" gives 12 here, while "x12" and "-3" give 0.
qint64 count_number(const QString& text) {
    const QString t = text.trimmed();
    qint64 n = 0;
    for (QChar c : t) {
        // The bound leaves room for one more digit, so the multiplication below cannot overflow. A
        // number that is too long keeps its leading digits: nineteen nines come back as eighteen.
        if (c < u'0' || c > u'9' || n > (std::numeric_limits<qint64>::max() - 9) / 10) break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Supplies the amount stored with a money request; text that cannot be read becomes 0.
qint64 rounded_amount(const QString& text) {
    return fields::parse_units(text, 0, true).value_or(0);
}

// Reads a quantity to two decimals and scales it to the units of core::quantity: "2.5" is 250
// hundredths, stored as 250 times a hundredth of `one`. Unreadable text gives a default quantity.
core::quantity line_quantity(const QString& text) {
    constexpr qint64 hundredth = core::quantity::one / 100;
    const auto hundredths = fields::parse_units(text, 2, true);
    // The range is tested by division before multiplying, because signed overflow is undefined in
    // C++ and could not be detected afterwards.
    if (!hundredths || *hundredths > std::numeric_limits<qint64>::max() / hundredth ||
        *hundredths < std::numeric_limits<qint64>::min() / hundredth)
        return {};
    return core::quantity::from_units(*hundredths * hundredth);
}

QString no_profile_message() {
    return u(" دسترسي به فرمهاي درخواست نداريد ") + QStringLiteral("\r\r") + u("شما کاربر اتوماسيون نيستيد  ");
}

QString request_right_message(request_kind k) {
    switch (k) {
    case request_kind::leave: return u(" دسترسي به فرم درخواست مرخصي نداريد ");
    case request_kind::advance: return u(" دسترسي به فرم درخواست مساعده نداريد ");
    case request_kind::loan: return u(" دسترسي به فرم درخواست وام نداريد ");
    case request_kind::general: return u(" دسترسي به فرم درخواست نداريد ");
    case request_kind::mission: return u(" دسترسي به فرم درخواست ماموريت نداريد ");
    case request_kind::money: return u(" دسترسي به فرم درخواست وجه نداريد ");
    case request_kind::goods: return u(" دسترسي به فرم درخواست کالا نداريد ");
    case request_kind::purchase: return u(" دسترسي به فرم درخواست خريد نداريد ");
    }
    // Reached only by a value outside the enumeration, since each kind returns above.
    return {};
}

// A right is granted by the value 1 alone; any other number in the profile refuses, and so does a
// kind not named here.
bool request_allowed(const automation_profile& p, request_kind k) {
    switch (k) {
    case request_kind::leave: return p.request_mor == 1;
    case request_kind::advance: return p.request_mos == 1;
    case request_kind::loan: return p.request_vam == 1;
    case request_kind::general: return p.request == 1;
    case request_kind::mission: return p.request_mar == 1;
    case request_kind::money: return p.request_money == 1;
    case request_kind::goods: return p.request_part == 1;
    case request_kind::purchase: return p.request_kharid == 1;
    }
    return false;
}

// Returns quietly when the form may be sent, otherwise throws a refusal with the message and the
// control it concerns. The tests run in a fixed order and stop at the first fault, so the user
// learns of one fault at a time.
void check_request(const request_panel& p) {
    if (p.kind == request_kind::general) {
        if (p.description.trimmed().isEmpty())
            throw refusal(u(" متن درخواست وارد نشده است ....  ثبت امكان پذير نيست "), QStringLiteral("mattach_nameh"));
        return;
    }
    // A money request needs no person, type or dates, only an amount other than zero; the person
    // is taken from the session when it is sent.
    if (p.kind == request_kind::money) {
        if (panel_number(p.amount) == 0) throw refusal(u(" مبلغ درخواستي وارد نشده است "), QStringLiteral("mmoney"));
        return;
    }
    const QString s = suffix(p);
    if (p.person.trimmed().isEmpty()) throw refusal(u(" كد پرسنلي وارد نشده است . "), QStringLiteral("person_") + s);
    // A code with no name beside it counts as a wrong code, hence a message different from the one
    // for a missing code.
    if (p.person_name.trimmed().isEmpty())
        throw refusal(u(" كد پرسنلي صحيح وارد نشده است . "), QStringLiteral("person_name_") + s);
    if (p.type.trimmed().isEmpty()) throw refusal(u(words(p.kind).type_missing), QStringLiteral("m") + s);
    const bool dated = p.kind == request_kind::leave || p.kind == request_kind::mission;
    if (dated) {
        // Either box is enough: 0 days with 3 hours passes, and both at zero is refused. The
        // minutes of a mission are not looked at here.
        if (count_number(p.days) == 0 && count_number(p.hours) == 0)
            throw refusal(u(" مدت وارد نشده است . "),
                          p.kind == request_kind::leave ? QStringLiteral("mday") : QStringLiteral("mday_mar"));
        const QString missing =
            p.kind == request_kind::leave ? u(" تاريخ وارد نشده است . ") : u(" تاريخ وارد نشده است ");
        // A date box left alone can hold the empty date instead of blank text, so both forms count
        // as missing.
        if (p.date1 == empty_date() || p.date1.trimmed().isEmpty()) throw refusal(missing, QStringLiteral("mdate1_") + s);
        if (p.date2 == empty_date() || p.date2.trimmed().isEmpty()) throw refusal(missing, QStringLiteral("mdate2_") + s);
        // The dates are compared as text, which gives the order in time only while they are
        // written year first with zero-padded months and days. Equal dates pass, so a request for
        // a single day is accepted.
        if (p.date2 < p.date1)
            throw refusal(u(" تاريخ ابتدا از تاريخ انتها بزرگتر است . "), QStringLiteral("mdate1_") + s);
    } else if (p.kind == request_kind::advance) {
        if (panel_number(p.amount) == 0) throw refusal(u(" مبلغ مساعده وارد نشده است . "), QStringLiteral("mmoney_mos"));
    } else if (p.kind == request_kind::loan) {
        if (panel_number(p.amount) == 0) throw refusal(u(" مبلغ وام وارد نشده است . "), QStringLiteral("mmoney_vam"));
        if (p.instalments.trimmed().isEmpty())
            throw refusal(u(" تعداد اقساط وارد نشده است . "), QStringLiteral("magsat_vam"));
    }
}

// Checks the part around the form: the subject first, then that there are rows, then that each row
// has a recipient. The loan's messages differ from the others only in one blank.
void check_request_sheet(request_kind k, const QString& subject, const std::vector<referral_row>& rows) {
    const bool loan = k == request_kind::loan;
    if (subject.trimmed().isEmpty())
        throw refusal(loan ? u(" موضوع وارد نشده است .... ثبت امكان پذير نيست ")
                           : u(" موضوع وارد نشده است ....  ثبت امكان پذير نيست "),
                      QStringLiteral("mmozoh_nameh"));
    if (rows.empty())
        throw refusal(loan ? u(" گيرنده مشخص نشده است .... ثبت امكان پذير نيست ")
                           : u(" گيرنده مشخص نشده است ....  ثبت امكان پذير نيست "),
                      QStringLiteral("SSDBGrid_nameh"));
    for (const referral_row& r : rows)
        if (r.recipient.trimmed().isEmpty()) throw refusal(blank_recipient_message());
}

QString blank_recipient_message() {
    return u(" گيرنده مشخص نشده است ");
}

namespace {

// Builds the sentence for both the stored text and the confirmation, so the two cannot drift
// apart. `confirming` changes just two kinds: a mission gets a blank line before its description,
// and a loan names the currency after its amount.
QString text_of(const request_panel& p, const QString& user_name, bool confirming) {
    const QString name = p.person_name.trimmed();
    const QString type = p.type.trimmed();
    const QString tail = u(" را از حضرتعالي دارم ");
    switch (p.kind) {
    case request_kind::leave:
        return u("اينجانب ") + name + u(" درخواست مرخصي ") + type + u(" بمدت ") + part(p.days, " روز ") +
               part(p.hours, " ساعت ") + u(" از تاريخ ") + p.date1 + u(" تا تاريخ ") + p.date2 + tail +
               p.description.trimmed();
    case request_kind::mission:
        return u("اينجانب ") + name + u(" درخواست ماموريت ") + type + u(" بمدت ") + part(p.days, " روز ") +
               part(p.hours, " ساعت ") + part(p.minutes, " دقيقه ") + u(" از تاريخ ") + p.date1 + u(" تا تاريخ ") +
               p.date2 + tail + (confirming ? QStringLiteral("\r\r") : QString()) + p.description.trimmed();
    case request_kind::advance:
        // The amount goes through panel_number(), so "1,500,000" appears as 1500000 without
        // grouping.
        return u("اينجانب ") + name + u(" درخواست مساعده ") + type + u(" بمبلغ ") + spaced(panel_number(p.amount)) +
               u(" ريال را از حضرتعالي دارم ") + p.description.trimmed();
    case request_kind::loan:
        return u("اينجانب ") + name + u(" درخواست وام ") + type + u(" بمبلغ ") + spaced(panel_number(p.amount)) +
               (confirming ? u(" ريال با تعداد اقساط ") : u(" با تعداد اقساط ")) + spaced(count_number(p.instalments)) +
               tail + p.description.trimmed();
    // Speaks in the name of the session's user, because this form asks for no person, and shows
    // the amount as typed. Centre, project and contract each take a line of their own, which is
    // left out when blank.
    case request_kind::money: {
        const QString cr = QStringLiteral("\r");
        QString t = u("اينجانب ") + user_name.trimmed() + u(" درخواست مبلغ ") + p.amount.trimmed() + tail + cr;
        if (!p.centre_name.trimmed().isEmpty()) t += u(" نام مرکز : ") + p.centre_name.trimmed() + cr;
        if (!p.project_name.trimmed().isEmpty()) t += u(" نام پروژه : ") + p.project_name.trimmed() + cr;
        if (!p.contract.trimmed().isEmpty()) t += u(" شماره قرارداد : ") + p.contract.trimmed() + cr;
        return t + p.description.trimmed();
    }
    case request_kind::general:
    case request_kind::goods:
    case request_kind::purchase: return p.description.trimmed();
    }
    return {};
}

}  // namespace

QString request_text(const request_panel& p, const QString& user_name) {
    return text_of(p, user_name, false);
}

// A general request is only asked about; the others show the text to be sent, set between breaks,
// before the question.
QString confirmation_text(const request_panel& p, const QString& user_name) {
    const QString ask = u(" آيا شما مطمئن هستيد ..... ادامه ");
    if (p.kind == request_kind::general) return ask;
    const QString br = p.kind == request_kind::money ? QStringLiteral("\r") : QStringLiteral("\r\r");
    return u("متن ارسالي بصورت زير ميباشد ") + br + text_of(p, user_name, true) + br + ask;
}

// Prepares the work item and passes it to send_work_item(). The returned `item` is the work item's
// number; `serial` is set only when the request also has rows of its own.
sent_request send_request(const office_context& ctx, const request_panel& p, const QString& subject,
                          const std::vector<referral_row>& rows, const std::vector<attached_file>& files,
                          const QString& profile_person) {
    sent_request out;
    work_item w;
    w.subject = subject;
    w.text = request_text(p, ctx.user_name);
    w.rows = rows;
    w.files = files;
    w.insert_log = u(" مديريت گردش كار به شماره سند ");
    w.refer_log = u(" مديريت گردش كار به شماره سند ");
    // A general request consists of its work item alone, so own_rows stays unset for it.
    if (p.kind != request_kind::general) {
        // Runs inside send_work_item(), which supplies the connection and the number of the new
        // item. The captures are references to this function's locals, so the callback must not be
        // kept beyond that call.
        w.own_rows = [&](db::connection& c, qint64 item) {
            const kind_words& k = words(p.kind);
            db::serial_key key;
            key.table = QString::fromLatin1(k.table);
            key.company = ctx.company;
            // The serial is drawn first, since the request row and the log line below both carry
            // it. It is numbered per table and company.
            out.serial = db::next_serial(c, key);
            const QString now = server_now_jalali(c);
            const QString table = QString::fromLatin1(k.table);
            switch (p.kind) {
            case request_kind::leave:
            case request_kind::mission:
                // Leave and mission tables differ only in name and type column, filled in for %1
                // and %2; a leave stores 0 minutes. In each of these inserts the values are
                // matched to the columns by position alone, so a change to one list needs the same
                // change in the other.
                c.exec(db::named(c,
                                 u"INSERT INTO %1 (serial, person, %2, date1, date2, {day}, clock, minute, {attach}, "
                                 "company, time_request, date_request, auto_arja) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                 "?, ?, ?, ?)")
                           .arg(table, QString::fromLatin1(k.type_column)),
                       {out.serial, stored_text(p.person.trimmed()), stored_text(p.type.trimmed()),
                        stored_text(p.date1), stored_text(p.date2), count_number(p.days), count_number(p.hours),
                        p.kind == request_kind::mission ? count_number(p.minutes) : 0,
                        stored_text(p.description.trimmed()), ctx.company, now, ctx.today, item});
                break;
            case request_kind::advance:
                // The date and `mah` columns are written as empty texts, since the form has no
                // boxes for them.
                c.exec(
                    db::named(c,
                              u"INSERT INTO person_mos_request (serial, person, mos, money, {date}, mah, {attach}, "
                              "company, time_request, date_request, auto_arja) VALUES (?, ?, ?, ?, '', '', ?, ?, "
                              "?, ?, ?)"),
                    {out.serial, stored_text(p.person.trimmed()), stored_text(p.type.trimmed()), panel_number(p.amount),
                     stored_text(p.description.trimmed()), ctx.company, now, ctx.today, item});
                break;
            case request_kind::loan:
                c.exec(
                    db::named(c,
                              u"INSERT INTO person_vam_request (serial, person, vam, money, agsat, {date}, {attach}, "
                              "company, time_request, date_request, auto_arja) VALUES (?, ?, ?, ?, ?, '', ?, ?, ?, "
                              "?, ?)"),
                    {out.serial, p.person.trimmed(), p.type.trimmed(), panel_number(p.amount),
                     count_number(p.instalments), stored_text(p.description.trimmed()), ctx.company, now, ctx.today,
                     item});
                break;
            case request_kind::money:
                // The user of the session stands as the person, and the subject is cut to 100
                // characters. The company comes before the description here, the reverse of the
                // other inserts.
                c.exec(db::named(c,
                                 u"INSERT INTO person_money_request (serial, person, money, center, projeh, gharar, "
                                 "company, {attach}, time_request, date_request, auto_arja, mozoh) VALUES (?, ?, ?, ?, "
                                 "?, ?, ?, ?, ?, ?, ?, ?)"),
                       {out.serial, stored_text(ctx.user()), rounded_amount(p.amount),
                        stored_text(p.centre_code.trimmed()), stored_text(p.project_code.trimmed()),
                        stored_text(p.contract.trimmed()), ctx.company, stored_text(p.description.trimmed()), now,
                        ctx.today, item, stored_text(subject.trimmed().left(100))});
                break;
            case request_kind::general:
            case request_kind::goods:
            case request_kind::purchase: break;
            }
            // Logs the insertion under the user's name, with the form's wording, `profile_person`
            // and the serial. The person code comes from the caller's profile, not from the person
            // box of the form.
            c.exec(db::named(c,
                             u"INSERT INTO person_carbar_control ({datetime}, serial, name, amal, {attach}, company) "
                             "VALUES (?, ?, ?, ?, ?, ?)"),
                   {server_now_jalali(c), ctx.user_serial, ctx.user_name, u("درج"),
                    stored_text(u(k.usage) + profile_person.trimmed() + u(" شماره سريال ") + spaced(out.serial)),
                    ctx.company});
        };
    }
    // Up to this call nothing has been written: the item is only described, and own_rows runs from
    // within it. That is why `out` is returned afterwards, once the callback has set its serial.
    out.item = send_work_item(ctx, w);
    return out;
}

}  // namespace office

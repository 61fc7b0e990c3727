#include "purchase/kharid_request_store.h"

#include "documents/document_pictures.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "library/action_log_store.h"
#include "library/session_state.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

const QString empty_date = QStringLiteral("    /  /  ");
const QString cr = QStringLiteral("\r");
const QString audit_text = QStringLiteral(" درخواست خريد شماره ");
const QString no_save = QStringLiteral(" .... ثبت امكان پذير نيست  ");
const QString deleted_by_others = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");

// The codes a purchase request is filed under: the action log (17 the request, 18 its approval)
// and the pictures (15 the request's, 16 the approval's).
constexpr int action_log_request = 17;
constexpr int action_log_approval = 18;
constexpr int picture_request = 15;
constexpr int picture_approval = 16;
// The longest unit name the request's `vahead` column holds.
constexpr int vahead_width = 20;

QString trimmed(const db::row_set& r, const char* column) {
    return r.text(n(column)).trimmed();
}

// A text bound for a column: trimmed, and never NULL.
QVariant text(const QString& s) {
    const QString t = s.trimmed();
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

core::quantity quantity_of(const QVariant& v) {
    return core::quantity::from_db(v).value_or(core::quantity());
}

QString control_sql(const std::optional<kharid_request_control>& control, db::binds& values) {
    if (!control) return QString();
    values.push_back(control->vahead);
    values.push_back(control->person);
    return QStringLiteral(" AND \"vahead\" = ? AND \"name_person\" = ?");
}

QString line_error(qint64 position, const QString& breaks, const QString& text) {
    return QStringLiteral("خطا در خط ") + QString::number(position) + breaks + text;
}

bool exists(db::connection& c, const QString& table, const QString& column, int company, const QString& value) {
    return !c.query(c.sql().limit(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"company\" = ? AND TRIM(\"%2\") = ?")
                                      .arg(table, column),
                                  1),
                    {company, value})
                .empty();
}

void insert_header(db::connection& c, int company, qint64 serial, const kharid_request& r, const QString& person) {
    c.exec(QStringLiteral("INSERT INTO \"kharid_request\" (\"serial\", \"date\", \"attach\", \"attach_ok\", \"person\", "
                          "\"person_ok\", \"name_person\", \"name_person_ok\", \"batel\", \"tayid\", \"tayid_date\", "
                          "\"company\", \"vahead\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {serial, text(r.date), r.attach.isNull() ? QVariant(QStringLiteral("")) : QVariant(r.attach),
            text(r.attach_ok), person, person, text(r.name_person),
            text(r.name_person_ok), r.batel ? 1 : 0, r.tayid ? 1 : 0,
            r.tayid_date.trimmed().isEmpty() ? empty_date : r.tayid_date, company, text(r.vahead)});
}

void insert_line(db::connection& c, int company, qint64 serial, const kharid_request_line& l, bool with_ok) {
    c.exec(QStringLiteral("INSERT INTO \"kharid_request_radif\" (\"serial\", \"radif\", \"part\", \"quantity\", "
                          "\"quantity_ok\", \"company\", \"center\", \"projeh\", \"gharar\", \"description\", \"dish\", "
                          "\"dish_serial\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {serial, l.radif, text(l.part), kharid_request_quantity(l.quantity).to_db(),
            with_ok ? kharid_request_quantity(l.quantity_ok).to_db() : core::quantity().to_db(), company,
            text(l.center), text(l.projeh), text(l.gharar), text(l.description), text(l.dish), text(l.dish_serial)});
}

}  // namespace

kharid_request_context kharid_request_context::from(const session_state& s) {
    kharid_request_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.today = s.today;
    return c;
}

documents::document_kind kharid_request_document_kind(int company) {
    using documents::serial_reference;
    using on_delete = serial_reference::on_delete;
    documents::document_kind d;
    d.name = n("kharid_request");
    d.header_table = n("kharid_request");
    d.lines_table = n("kharid_request_radif");
    // Purchase requests have no kind column: the company column stands in for it.
    d.kind_column = n("company");
    d.kind_value = company;
    d.line_order_column = n("radif");
    d.update_right = n("MENU_KHARID_UPDATEABLE");
    d.delete_right = n("MENU_KHARID_DELETEABLE");
    d.audit_table = n("kharid_carbar_control");
    d.action_log_code = action_log_request;
    auto ref = [](const char* table, const char* column, const char* kind_column, QVariant kind,
                  on_delete action = on_delete::remove) {
        serial_reference r;
        r.table = n(table);
        r.column = n(column);
        if (kind_column) r.where = {{n(kind_column), kind}};
        r.action = action;
        return r;
    };
    const QString automation = QString::number(kharid_request_automation_kind);
    d.references = {
        ref("kharid_request", "serial", nullptr, {}),
        ref("kharid_request_radif", "serial", nullptr, {}),
        ref("dabir_auto_arja", "daftar_num", "no", kharid_request_automation_kind),
        ref("dabir_inbox", "sanad", "no", automation),
        ref("kharid_sanad_save", "sanad", "no_sanad", action_log_request),
        // The approval's action-log rows and the purchase lines drawn from a request follow
        // their request as well, so that none of them names another request after a delete.
        ref("kharid_sanad_save", "sanad", "no_sanad", action_log_approval),
        ref("pictures", "sanad", "no_sanad", picture_request),
        ref("pictures", "sanad", "no_sanad", picture_approval),
        ref("sale_book_radif", "request_number", "no_sanad", QVariantList{2, 6, 8}, on_delete::unlink),
    };
    return d;
}

stock::referred_kind kharid_request_referral() {
    const QString words = QStringLiteral("درخواست خريد به شماره سريال ");
    return {kharid_request_automation_kind, QStringLiteral("درخواست خريد"), words, words,
            QStringLiteral(" پاسخ داده شد ")};
}

core::quantity kharid_request_quantity(core::quantity typed) {
    return core::quantity::parse(typed.format(2, false)).value_or(typed);
}

kharid_request_store::kharid_request_store(kharid_request_context ctx)
    : ctx_(std::move(ctx)), kind_(kharid_request_document_kind(ctx_.company)) {}

kharid_request_settings kharid_request_store::settings() {
    kharid_request_settings s;
    db::row_set r = ctx_.conn->query(QStringLiteral("SELECT * FROM \"kharid_setup\" WHERE \"company\" = ?"),
                                     {ctx_.company});
    if (r.empty()) return s;
    r.move_first();
    auto num = [&](const char* c) { return r.has_column(n(c)) ? r.integer(n(c)) : 0; };
    s.first_request = num("first_request");
    s.alzam_center = num("alzam_center_request") == 1;
    s.alzam_projeh = num("alzam_projeh_request") == 1;
    s.alzam_gharar = num("alzam_gharar_request") == 1;
    s.alzam_attribute = num("alzam_kharid_request") != 0;
    return s;
}

std::optional<kharid_request_control> kharid_request_store::control() {
    db::row_set r = ctx_.conn->query(
        ctx_.conn->sql().limit(QStringLiteral("SELECT \"vahead\", \"person\", \"active\" FROM "
                                              "\"kharid_control_request\" WHERE \"company\" = ? AND TRIM(\"carbar\") = ?"),
                               1),
        {ctx_.company, ctx_.user_name.trimmed()});
    if (r.empty()) return std::nullopt;
    r.move_first();
    if (r.integer(n("active")) != 0) return std::nullopt;
    return kharid_request_control{r.text(n("vahead")).trimmed(), r.text(n("person")).trimmed()};
}

std::optional<loaded_kharid_request> kharid_request_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    db::row_set h = c.query(QStringLiteral("SELECT * FROM \"kharid_request\" WHERE \"company\" = ? AND \"serial\" = ?"),
                            {ctx_.company, serial});
    if (h.empty()) return std::nullopt;
    h.move_first();
    loaded_kharid_request out;
    kharid_request& r = out.request;
    r.serial = serial;
    r.date = h.text(n("date"));
    r.person = trimmed(h, "person");
    r.name_person = trimmed(h, "name_person");
    r.vahead = trimmed(h, "vahead");
    r.attach = trimmed(h, "attach");
    r.batel = h.integer(n("batel")) == 1;
    r.tayid = h.integer(n("tayid")) == 1;
    r.tayid_date = h.text(n("tayid_date"));
    r.name_person_ok = trimmed(h, "name_person_ok");
    r.attach_ok = trimmed(h, "attach_ok");
    db::row_set l = c.query(
        QStringLiteral("SELECT r.*, i.\"name\" AS \"part_name\" FROM \"kharid_request_radif\" r "
                       "LEFT JOIN \"stock_part\" i ON i.\"company\" = r.\"company\" AND TRIM(i.\"number\") = "
                       "TRIM(r.\"part\") WHERE r.\"company\" = ? AND r.\"serial\" = ? ORDER BY r.\"radif\""),
        {ctx_.company, serial});
    for (l.move_first(); !l.eof(); l.move_next()) {
        kharid_request_line x;
        x.radif = l.integer(n("radif"));
        x.part = trimmed(l, "part");
        x.part_name = trimmed(l, "part_name");
        x.quantity = quantity_of(l.value(n("quantity")));
        x.quantity_ok = quantity_of(l.value(n("quantity_ok")));
        x.center = trimmed(l, "center");
        x.projeh = trimmed(l, "projeh");
        x.gharar = trimmed(l, "gharar");
        x.description = trimmed(l, "description");
        x.dish = trimmed(l, "dish");
        x.dish_serial = trimmed(l, "dish_serial");
        r.lines.push_back(x);
    }
    out.identity = documents::read_document_identity(c, kind_, ctx_.company, serial);
    return out;
}

namespace {

std::optional<qint64> one_serial(db::connection& c, const QString& aggregate, const QString& condition,
                                 const db::binds& values) {
    const QVariant v = c.scalar(
        QStringLiteral("SELECT %1(\"serial\") FROM \"kharid_request\" WHERE \"company\" = ?%2").arg(aggregate, condition),
        values);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

}  // namespace

std::optional<qint64> kharid_request_store::first_serial(const std::optional<kharid_request_control>& control) {
    db::binds v{ctx_.company};
    const QString cond = control_sql(control, v);
    return one_serial(*ctx_.conn, n("MIN"), cond, v);
}

std::optional<qint64> kharid_request_store::last_serial(const std::optional<kharid_request_control>& control) {
    db::binds v{ctx_.company};
    const QString cond = control_sql(control, v);
    return one_serial(*ctx_.conn, n("MAX"), cond, v);
}

std::optional<qint64> kharid_request_store::serial_before(qint64 serial,
                                                          const std::optional<kharid_request_control>& control) {
    db::binds v{ctx_.company, serial};
    const QString cond = QStringLiteral(" AND \"serial\" < ?") + control_sql(control, v);
    return one_serial(*ctx_.conn, n("MAX"), cond, v);
}

std::optional<qint64> kharid_request_store::serial_after(qint64 serial,
                                                         const std::optional<kharid_request_control>& control) {
    db::binds v{ctx_.company, serial};
    const QString cond = QStringLiteral(" AND \"serial\" > ?") + control_sql(control, v);
    return one_serial(*ctx_.conn, n("MIN"), cond, v);
}

void kharid_request_store::check(const kharid_request& r, const kharid_request_settings& s) {
    db::connection& c = *ctx_.conn;
    if (r.tayid) throw refusal(QStringLiteral(" سند تاييد شده ميباشد") + no_save);
    if (r.vahead.trimmed().isEmpty())
        throw refusal(QStringLiteral(" نام واحد درخواست كننده بايد حتما وارد شود") + no_save, n("mvahead"));
    // The unit column holds 20 characters: a longer name is refused before anything is written,
    // on every back-end alike.
    if (r.vahead.trimmed().size() > vahead_width)
        throw refusal(QStringLiteral(" نام واحد درخواست كننده بيش از 20 حرف است") + no_save, n("mvahead"));
    if (r.date.trimmed().isEmpty() || r.date == empty_date)
        throw refusal(QStringLiteral(" تاريخ وارد نشده است") + no_save, n("MDATE"));
    bool any = false;
    for (const kharid_request_line& l : r.lines) {
        const QString part = l.part.trimmed();
        if (part.isEmpty()) continue;
        any = true;
        const qint64 at = l.radif;
        if (s.alzam_center && l.center.trimmed().isEmpty())
            throw refusal(line_error(at, cr + cr, QStringLiteral(" مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد ")));
        if (s.alzam_projeh && l.projeh.trimmed().isEmpty())
            throw refusal(
                line_error(at, cr + cr, QStringLiteral(" پروژه وارد نشده است مشخص نمودن پروژه الزامي ميباشد ")));
        if (s.alzam_gharar && l.gharar.trimmed().isEmpty())
            throw refusal(
                line_error(at, cr + cr, QStringLiteral(" قرارداد وارد نشده است مشخص نمودن قرارداد الزامي ميباشد ")));
        if (s.alzam_attribute && l.dish.trimmed().isEmpty() && l.dish_serial.trimmed().isEmpty())
            throw refusal(line_error(at, cr + cr, QStringLiteral(" مشخصه وارد نشده است اجبار در ورود مشخصه وجود دارد ")));
        if (!l.gharar.trimmed().isEmpty() && !exists(c, n("gharar_sanad"), n("number"), ctx_.company, l.gharar.trimmed()))
            throw refusal(line_error(at, cr, QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ")));
        if (!exists(c, n("stock_part"), n("number"), ctx_.company, part))
            throw refusal(line_error(at, cr, QStringLiteral(" كالا بطور صحيح وارد نشده است . ")));
        if (!l.quantity_given) throw refusal(line_error(at, cr, QStringLiteral(" تعداد درخواست وارد نشده است . ")));
    }
    if (!any) throw refusal(QStringLiteral(" كالايي وارد نشده است") + no_save);
}

kharid_request_outcome kharid_request_store::save(const kharid_request_save& asked,
                                                  const std::function<bool(const QString&)>& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    kharid_request_save request = asked;
    request.loaded = documents::follow_moves(c, kind_, company, asked.loaded);
    kharid_request_outcome out;
    try {
        kharid_request r = request.request;
        r.attach = r.attach.trimmed();
        const kharid_request_settings s = settings();
        check(r, s);
        // A save on the entry screen always withdraws the approval data.
        r.tayid = false;
        r.tayid_date = empty_date;
        r.name_person_ok.clear();
        r.attach_ok.clear();
        bool is_new = request.new_request;
        for (;;) {
            db::transaction tx(c);
            documents::lock_document_serials(c, kind_, company);
            qint64 serial = 0;
            if (is_new) {
                serial = documents::last_document_serial(c, kind_, company) + 1;
                // The company's first request takes the first request number of the settings,
                // unless a request on screen is saved again as new after another user deleted it.
                if (serial == 1 && request.new_request && s.first_request != 0) serial = s.first_request;
            } else if (documents::gone_unless_changed(c, kind_, company, request.loaded)) {
                tx.rollback();
                if (!ask || !ask(deleted_by_others)) return out;
                is_new = true;
                continue;
            } else {
                serial = request.loaded.serial;
                c.exec(QStringLiteral("DELETE FROM \"kharid_request\" WHERE \"company\" = ? AND \"serial\" = ?"),
                       {company, serial});
                c.exec(QStringLiteral("DELETE FROM \"kharid_request_radif\" WHERE \"company\" = ? AND \"serial\" = ?"),
                       {company, serial});
            }
            insert_header(c, company, serial, r, QStringLiteral(""));
            for (const kharid_request_line& l : r.lines)
                if (!l.part.trimmed().isEmpty()) insert_line(c, company, serial, l, false);
            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            documents::log_document_action(c, kind_, who, serial,
                                           is_new ? documents::amal::insert : documents::amal::store);
            documents::write_document_audit(c, kind_, who, is_new ? documents::amal::insert : documents::amal::update,
                                            audit_text + QString::number(serial));
            tx.commit();
            out.serial = serial;
            return out;
        }
    } catch (const refusal& e) {
        out.refused = e;
        return out;
    }
}

kharid_request_store::delete_outcome kharid_request_store::remove(const loaded_kharid_request& loaded,
                                                                  const std::optional<kharid_request_control>& control,
                                                                  const std::function<bool(const QString&)>& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = loaded.request.serial;
    delete_outcome out;
    if (serial == 0) return out;
    if (loaded.request.tayid) {
        out.refused = refusal(QStringLiteral(" سند تاييد شده ميباشد .... حذف امكان پذير نيست  "));
        return out;
    }
    if (ask && !ask(QStringLiteral(" توجه داشته باشيد به هنگام حذف سند شماره سريال يك شماره كم  ميگردد .. بايد قبل از "
                                   "عمل حذف كليه كاربران از صفحه سند خارج شده باشند ") +
                    cr + cr + QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ")))
        return out;
    {
        db::transaction tx(c);
        if (!documents::identity_holds(c, kind_, company, loaded.identity)) {
            out.refused = refusal(QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است ."));
            return out;
        }
        documents::delete_with_renumbering(c, kind_, company, serial);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind_, who, documents::amal::remove, audit_text + QString::number(serial));
        tx.commit();
    }
    out.deleted = true;
    std::optional<qint64> next = control ? serial_after(serial - 1, control) : std::optional<qint64>(serial);
    if (next && !load(*next)) next.reset();
    if (!next) next = last_serial(control);
    out.show_serial = next.value_or(0);
    return out;
}

kharid_request_outcome kharid_request_store::approve(const loaded_kharid_request& loaded, kharid_request shown) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = loaded.request.serial;
    kharid_request_outcome out;
    try {
        const QString refused = cr + cr + QStringLiteral(" ثبت امكان پذير نيست ");
        const QString approver = loaded.request.name_person_ok.trimmed();
        const QString user = ctx_.user_name.trimmed();
        if (shown.batel) throw refusal(QStringLiteral(" سند باطل شده ميباشد .... ثبت امكان پذير نيست "));
        bool withdraw = false;
        if (!shown.tayid) {
            if (approver.isEmpty()) throw refusal(QStringLiteral(" درخواست بايد تاييد گردد ") + refused, n("mtayid"));
            if (approver != user)
                throw refusal(QStringLiteral(" درخواست توسط شخص ديگري قبلا تاييد شده است ") + refused, n("mtayid"));
            withdraw = true;
            for (kharid_request_line& l : shown.lines) l.quantity_ok = core::quantity();
        } else if (!approver.isEmpty() && approver != user) {
            throw refusal(QStringLiteral(" درخواست توسط کاربر ديگري قبلا تاييد شده ميباشد ") + refused);
        }
        if (shown.name_person.trimmed().isEmpty() && shown.vahead.trimmed().isEmpty())
            throw refusal(QStringLiteral(" نام درخواست كننده و يا واحد درخواست كننده بايد حتما وارد شود") + no_save);
        for (std::size_t i = 0; i < shown.lines.size(); ++i)
            if (shown.lines[i].quantity_ok > shown.lines[i].quantity)
                throw refusal(line_error(qint64(i + 1), cr,
                                         QStringLiteral(" تعداد تاييد شده از تعداد درخواست شده بيشتر است ")));
        if (withdraw) {
            const QVariant invoice = c.scalar(
                c.sql().limit(QStringLiteral("SELECT h.\"factor\" FROM \"sale_book_radif\" r JOIN \"sale_book\" h ON "
                                             "h.\"company\" = r.\"company\" AND h.\"no_sanad\" = r.\"no_sanad\" AND "
                                             "h.\"serial\" = r.\"serial\" WHERE r.\"company\" = ? AND r.\"no_sanad\" = 2 "
                                             "AND r.\"request_number\" = ?"),
                              1),
                {company, serial});
            if (!invoice.isNull())
                throw refusal(QStringLiteral(" كد درخواست خريد كالا در اسناد خريد داراي گردش ميباشد ... شماره فاكتور ") +
                              invoice.toString().trimmed());
        }
        db::transaction tx(c);
        if (!documents::identity_holds(c, kind_, company, loaded.identity))
            throw refusal(QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است ."));
        // Only the approval's columns change; the request's other columns and the lines'
        // attributes stay as stored.
        c.exec(QStringLiteral("UPDATE \"kharid_request\" SET \"tayid\" = ?, \"tayid_date\" = ?, \"name_person_ok\" = ?, "
                              "\"attach_ok\" = ? WHERE \"company\" = ? AND \"serial\" = ?"),
               {withdraw ? 0 : 1, withdraw ? empty_date : ctx_.today, text(withdraw ? QString() : user),
                text(shown.attach_ok), company, serial});
        for (const kharid_request_line& l : shown.lines)
            c.exec(QStringLiteral("UPDATE \"kharid_request_radif\" SET \"quantity_ok\" = ? WHERE \"company\" = ? AND "
                                  "\"serial\" = ? AND \"radif\" = ?"),
                   {kharid_request_quantity(l.quantity_ok).to_db(), company, serial, l.radif});
        log_document_action(c, ctx_.user_name, company, serial, action_log_approval, documents::amal::store);
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        documents::write_document_audit(c, kind_, who, documents::amal::update,
                                        (withdraw ? QStringLiteral("عدم تاييد درخواست خريد شماره ")
                                                  : QStringLiteral(" تاييد درخواست خريد شماره ")) +
                                            QString::number(serial));
        tx.commit();
        out.serial = serial;
        return out;
    } catch (const refusal& e) {
        out.refused = e;
        return out;
    }
}

qint64 kharid_request_store::write_direct(const direct_kharid_request& request) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    db::transaction tx(c);
    // Numbered under the lock, so that two users issuing at once get two serials.
    const qint64 serial = documents::next_document_serial(c, kind_, company);
    kharid_request r;
    r.date = ctx_.today;
    r.attach = request.attach;
    insert_header(c, company, serial, r, QStringLiteral("0"));
    for (const kharid_request_line& l : request.lines) insert_line(c, company, serial, l, false);
    // The audit row goes to the warehouse side's usage log, as the stock reports write it.
    documents::document_kind stock_side = kind_;
    stock_side.audit_table = n("stock_carbar_control");
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, stock_side, who, documents::amal::insert,
                                    request.audit_text + documents::audit_number(serial));
    tx.commit();
    return serial;
}

QStringList kharid_request_store::requesters() {
    db::row_set r = ctx_.conn->query(QStringLiteral("SELECT \"person_name\" FROM \"kharid_request_person\" WHERE "
                                                    "\"company\" = ? ORDER BY \"person_name\""),
                                     {ctx_.company});
    QStringList out;
    for (r.move_first(); !r.eof(); r.move_next()) out << r.text(n("person_name")).trimmed();
    return out;
}

std::vector<kharid_request_store::action> kharid_request_store::history(qint64 serial, bool approval) {
    db::row_set r = ctx_.conn->query(QStringLiteral("SELECT \"carbar\", \"amal\", \"datetime\" FROM \"kharid_sanad_save\" "
                                                    "WHERE \"company\" = ? AND \"no_sanad\" = ? AND \"sanad\" = ? "
                                                    "ORDER BY \"datetime\""),
                                     {ctx_.company, approval ? action_log_approval : action_log_request, serial});
    std::vector<action> out;
    for (r.move_first(); !r.eof(); r.move_next())
        out.push_back({r.text(n("carbar")), r.text(n("amal")), r.text(n("datetime"))});
    return out;
}

std::vector<stock::warehouse_referral> kharid_request_store::referrals(qint64 serial) {
    return stock::document_referrals(*ctx_.conn, ctx_.company, kharid_request_automation_kind, serial);
}

std::optional<QByteArray> kharid_request_store::picture(qint64 serial, bool approval) {
    db::row_set r = ctx_.conn->query(
        ctx_.conn->sql().limit(QStringLiteral("SELECT \"picture\" FROM \"pictures\" WHERE \"company\" = ? AND "
                                              "\"no_sanad\" = ? AND \"sanad\" = ? ORDER BY \"radif\""),
                               1),
        {ctx_.company, approval ? picture_approval : picture_request, serial});
    if (r.empty()) return std::nullopt;
    r.move_first();
    const QByteArray bytes = r.value(n("picture")).toByteArray();
    if (bytes.isEmpty()) return std::nullopt;
    return bytes;
}

void kharid_request_store::save_picture(const loaded_kharid_request& loaded, const QByteArray& image) {
    if (loaded.request.tayid) throw refusal(QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  "));
    documents::store_loaded_document_picture(*ctx_.conn, kind_, ctx_.company, loaded.identity, picture_request,
                                             loaded.request.serial, image);
}

void kharid_request_store::delete_picture(const loaded_kharid_request& loaded) {
    if (loaded.request.tayid) throw refusal(QStringLiteral(" سند تاييد شده ميباشد .... ثبت امكان پذير نيست  "));
    documents::store_loaded_document_picture(*ctx_.conn, kind_, ctx_.company, loaded.identity, picture_request,
                                             loaded.request.serial, QByteArray());
}

void kharid_request_store::save_approval_picture(const loaded_kharid_request& loaded, const QByteArray& image) {
    documents::store_loaded_document_picture(*ctx_.conn, kind_, ctx_.company, loaded.identity, picture_approval,
                                             loaded.request.serial, image);
}

void kharid_request_store::answer_referral(qint64 serial, const stock::cartable_context& context,
                                           const stock::referral_answer& answer,
                                           const std::vector<kharid_request_line>& lines) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const stock::referred_kind kind = kharid_request_referral();
    db::transaction tx(c);
    stock::send_referral_answer(c, {company, ctx_.user_serial, ctx_.user_name, ctx_.today}, kind, serial, context,
                                answer);
    if (answer.ok && !answer.not_ok) {
        // The attributes of the stored lines are kept: the review shows and changes only the
        // approved quantities.
        std::vector<kharid_request_line> stored;
        if (auto loaded = load(serial)) stored = loaded->request.lines;
        c.exec(QStringLiteral("UPDATE \"kharid_request\" SET \"attach_ok\" = ?, \"tayid\" = 1, \"tayid_date\" = ?, "
                              "\"person_ok\" = '', \"name_person_ok\" = ? WHERE \"company\" = ? AND \"serial\" = ?"),
               {text(answer.text), ctx_.today, text(ctx_.user_name), company, serial});
        c.exec(QStringLiteral("DELETE FROM \"kharid_request_radif\" WHERE \"company\" = ? AND \"serial\" = ?"),
               {company, serial});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            kharid_request_line l = lines[i];
            if (l.part.trimmed().isEmpty()) continue;
            l.radif = qint64(i + 1);
            l.dish.clear();
            l.dish_serial.clear();
            if (i < stored.size() && stored[i].part == l.part.trimmed()) {
                l.dish = stored[i].dish;
                l.dish_serial = stored[i].dish_serial;
            }
            insert_line(c, company, serial, l, true);
        }
    }
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind_, who, QStringLiteral("پاسخ"),
                                    QLatin1Char(' ') + kind.words + documents::audit_number(context.sanad) +
                                        QStringLiteral(" ارسال شده از ") + context.faras.trimmed() + kind.audit_tail);
    tx.commit();
}

namespace {

QString requesters_fingerprint(db::connection& c, int company) {
    return masterdata::base_data::rows_fingerprint(
        c, QStringLiteral("SELECT \"person\", \"person_name\" FROM \"kharid_request_person\" WHERE \"company\" = ?"),
        {company});
}

}  // namespace

requester_list read_requesters(db::connection& c, int company) {
    requester_list out;
    db::row_set r = c.query(
        QStringLiteral("SELECT k.\"person\", k.\"person_name\", f.\"family\", f.\"name\", f.\"laghab\" FROM "
                       "\"kharid_request_person\" k LEFT JOIN \"file_person\" f ON f.\"company\" = k.\"company\" AND "
                       "f.\"serial\" = k.\"person\" WHERE k.\"company\" = ? ORDER BY k.\"person_name\""),
        {company});
    for (r.move_first(); !r.eof(); r.move_next()) {
        if (r.text(n("person")).trimmed().isEmpty())
            out.names << r.text(n("person_name")).trimmed();
        else
            out.names << (r.text(n("family")) + QLatin1Char(' ') + r.text(n("name")) + QLatin1Char(' ') +
                          r.text(n("laghab")))
                             .trimmed();
    }
    out.seen = requesters_fingerprint(c, company);
    return out;
}

QString save_requesters(db::connection& c, int company, int user_serial, const QString& user_name,
                        const QStringList& names, const QString& seen, bool overwrite) {
    QStringList kept;
    for (const QString& name : names) {
        const QString t = name.trimmed();
        if (t.isEmpty()) continue;
        if (kept.contains(t)) return QStringLiteral(" نام تکراري وارد شده است ..... ذخيره امكان پذير نيست ");
        kept << t;
    }
    db::transaction tx(c);
    // The list is replaced whole: another user's save since it was read is not lost silently.
    if (!overwrite && !seen.isEmpty() && requesters_fingerprint(c, company) != seen)
        return masterdata::base_data::changed_meanwhile_refusal();
    c.exec(QStringLiteral("DELETE FROM \"kharid_request_person\" WHERE \"company\" = ?"), {company});
    for (const QString& t : kept)
        c.exec(QStringLiteral("INSERT INTO \"kharid_request_person\" (\"person\", \"person_name\", \"company\") "
                              "VALUES ('', ?, ?)"),
               {t, company});
    documents::document_kind audit;
    audit.audit_table = n("kharid_carbar_control");
    documents::write_document_audit(c, audit, {company, user_serial, user_name}, documents::amal::update,
                                    QStringLiteral(" اطلاعات درخواست کنندگان خريد کالا "));
    tx.commit();
    return {};
}

}  // namespace purchase

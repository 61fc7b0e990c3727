#include "stock/goods_request_store.h"

#include "documents/audit_number.h"
#include "documents/document_audit.h"
#include "documents/document_numbering.h"
#include "documents/document_pictures.h"
#include "documents/goods_request_kind.h"
#include "library/action_log_store.h"
#include "library/session_state.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

namespace stock {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

const QString empty_date = QStringLiteral("    /  /  ");
const QString cr = QStringLiteral("\r");
const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
const QString audit_text = QStringLiteral(" درخواست كالا شماره ");
const QString deleted_by_others = QStringLiteral(
    " سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه ");

// The codes a goods request is filed under besides its kind's: the action log of its approval
// (10) and the pictures (10 the request's, 11 the approval's).
constexpr int action_log_approval = 10;
constexpr int picture_request = 10;
constexpr int picture_approval = 11;
// The longest unit name the request's `vahead` column holds.
constexpr int vahead_width = 20;

QString trimmed(const db::row_set& r, const char* column) {
    return r.text(n(column)).trimmed();
}

// A text bound for a column: trimmed, and never NULL (the text columns are not null).
QVariant text(const QString& s) {
    const QString t = s.trimmed();
    return t.isNull() ? QVariant(QStringLiteral("")) : QVariant(t);
}

core::quantity quantity_of(const QVariant& v) {
    return core::quantity::from_db(v).value_or(core::quantity());
}

// The control condition on the unqualified request columns, and its values.
QString control_sql(const std::optional<request_control>& control, db::binds& values) {
    if (!control) return QString();
    values.push_back(control->vahead);
    values.push_back(control->person);
    return QStringLiteral(" AND \"vahead\" = ? AND \"name_person\" = ?");
}

QString line_error(qint64 position, const QString& breaks, const QString& text) {
    return QStringLiteral("خطا در خط") + documents::audit_number(position) + breaks + text;
}

}  // namespace

goods_request_context goods_request_context::from(const session_state& s) {
    goods_request_context c;
    c.conn = s.conn;
    c.company = s.company;
    c.user_serial = s.user_serial;
    c.user_name = s.user_name;
    c.today = s.today;
    c.no_linked_changes = s.has_right(QStringLiteral("MENU_STOCK_ADAM_UPDATEABLE"));
    c.rights = rights_guard::of(s);
    return c;
}

core::quantity request_quantity(core::quantity typed) {
    return core::quantity::parse(typed.format(2, false)).value_or(typed);
}

goods_request_store::goods_request_store(goods_request_context ctx)
    : ctx_(std::move(ctx)), kind_(documents::goods_request_document_kind(ctx_.company)) {}

goods_request_settings goods_request_store::settings() {
    goods_request_settings s;
    db::row_set r = ctx_.conn->query(QStringLiteral("SELECT * FROM \"stock_setup\" WHERE \"company\" = ?"),
                                     {ctx_.company});
    if (r.empty()) return s;
    r.move_first();
    auto num = [&](const char* c, qint64 fallback) { return r.has_column(n(c)) ? r.integer(n(c)) : fallback; };
    s.first_request = num("first_request", 0);
    s.add_new_date = int(num("add_new_date", 1));
    s.alzam_request = num("alzam_request", 0) == 1;
    s.alzam_center = num("alzam_center_request", 0) == 1;
    s.alzam_projeh = num("alzam_projeh_request", 0) == 1;
    s.alzam_gharar = num("alzam_gharar_request", 0) == 1;
    return s;
}

std::optional<request_control> goods_request_store::control() {
    db::row_set r = ctx_.conn->query(
        ctx_.conn->sql().limit(QStringLiteral("SELECT \"vahead\", \"person\", \"active\" FROM \"stock_control_request\" "
                                              "WHERE \"company\" = ? AND TRIM(\"carbar\") = ?"),
                               1),
        {ctx_.company, ctx_.user_name.trimmed()});
    if (r.empty()) return std::nullopt;
    r.move_first();
    if (r.integer(n("active")) != 0) return std::nullopt;
    return request_control{r.text(n("vahead")), r.text(n("person"))};
}

std::optional<loaded_goods_request> goods_request_store::load(qint64 serial) {
    db::connection& c = *ctx_.conn;
    db::row_set h = c.query(QStringLiteral("SELECT * FROM \"stock_request\" WHERE \"company\" = ? AND \"serial\" = ?"),
                            {ctx_.company, serial});
    if (h.empty()) return std::nullopt;
    h.move_first();
    loaded_goods_request out;
    goods_request& r = out.request;
    r.serial = serial;
    r.serial_pish = h.integer(n("serial_pish"));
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
    r.num_distribute = trimmed(h, "num_distribute");
    r.num_gomrok = trimmed(h, "num_gomrok");
    r.date_distribute = h.text(n("date_distribute"));
    r.car_driver = trimmed(h, "car_driver");
    r.num_barnameh = trimmed(h, "num_barnameh");
    r.name_driver = trimmed(h, "name_driver");
    r.no_car = trimmed(h, "no_car");
    r.name_barnameh = trimmed(h, "name_barnameh");

    db::row_set l = c.query(
        QStringLiteral("SELECT r.*, i.\"name\" AS \"part_name\" FROM \"stock_request_radif\" r "
                       "LEFT JOIN \"stock_part\" i ON i.\"company\" = r.\"company\" AND TRIM(i.\"number\") = "
                       "TRIM(r.\"part\") WHERE r.\"company\" = ? AND r.\"serial\" = ? ORDER BY r.\"radif\""),
        {ctx_.company, serial});
    for (l.move_first(); !l.eof(); l.move_next()) {
        goods_request_line x;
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
                                 db::binds values) {
    const QVariant v = c.scalar(
        QStringLiteral("SELECT %1(\"serial\") FROM \"stock_request\" WHERE \"company\" = ?%2").arg(aggregate, condition),
        values);
    if (v.isNull()) return std::nullopt;
    return v.toLongLong();
}

}  // namespace

std::optional<qint64> goods_request_store::first_serial(const std::optional<request_control>& control) {
    db::binds v{ctx_.company};
    const QString cond = control_sql(control, v);
    return one_serial(*ctx_.conn, n("MIN"), cond, v);
}

std::optional<qint64> goods_request_store::last_serial(const std::optional<request_control>& control) {
    db::binds v{ctx_.company};
    const QString cond = control_sql(control, v);
    return one_serial(*ctx_.conn, n("MAX"), cond, v);
}

std::optional<qint64> goods_request_store::serial_before(qint64 serial, const std::optional<request_control>& control) {
    db::binds v{ctx_.company, serial};
    const QString cond = QStringLiteral(" AND \"serial\" < ?") + control_sql(control, v);
    return one_serial(*ctx_.conn, n("MAX"), cond, v);
}

std::optional<qint64> goods_request_store::serial_after(qint64 serial, const std::optional<request_control>& control) {
    db::binds v{ctx_.company, serial};
    const QString cond = QStringLiteral(" AND \"serial\" > ?") + control_sql(control, v);
    return one_serial(*ctx_.conn, n("MIN"), cond, v);
}

QString goods_request_store::new_request_date() {
    if (settings().add_new_date == 2) return ctx_.today;
    const QVariant v = ctx_.conn->scalar(
        QStringLiteral("SELECT MAX(\"date\") FROM \"stock_request\" WHERE \"company\" = ?"), {ctx_.company});
    return v.isNull() || v.toString().trimmed().isEmpty() ? empty_date : v.toString();
}

void goods_request_store::check(goods_request& r, const goods_request_settings& s, QStringList& warnings) {
    db::connection& c = *ctx_.conn;
    const QString no_save = QStringLiteral(" .... ثبت امكان پذير نيست ");
    if (r.tayid) throw refusal(QStringLiteral(" سند تاييد شده ميباشد") + no_save);
    if (r.vahead.trimmed().isEmpty())
        throw refusal(QStringLiteral(" نام واحد درخواست كننده بايد حتما وارد شود") + no_save, n("mvahead"));
    // The unit column holds 20 characters: a longer name is refused here on every back-end
    // instead of being cut off or failing in the middle of the save.
    if (r.vahead.trimmed().size() > vahead_width)
        throw refusal(QStringLiteral(" نام واحد درخواست كننده بيش از 20 حرف است") + no_save, n("mvahead"));
    if (r.date.trimmed().isEmpty() || r.date == empty_date)
        throw refusal(QStringLiteral(" تاريخ وارد نشده است") + no_save, n("MDATE"));
    bool any = false;
    for (const goods_request_line& l : r.lines) {
        if (l.part.trimmed().isEmpty()) continue;
        any = true;
        const qint64 at = l.radif;
        const QString part = l.part.trimmed();
        if (c.query(c.sql().limit(QStringLiteral("SELECT 1 FROM \"stock_part\" WHERE \"company\" = ? AND "
                                                 "TRIM(\"number\") = ?"),
                                  1),
                    {ctx_.company, part})
                .empty())
            throw refusal(line_error(at, cr, QStringLiteral(" كالا بطور صحيح وارد نشده است . ")));
        if (s.alzam_center && l.center.trimmed().isEmpty())
            throw refusal(line_error(at, cr + cr, QStringLiteral(" مركز وارد نشده است مشخص نمودن مركز الزامي ميباشد ")));
        if (s.alzam_projeh && l.projeh.trimmed().isEmpty())
            throw refusal(
                line_error(at, cr + cr, QStringLiteral(" پروژه وارد نشده است مشخص نمودن پروژه الزامي ميباشد ")));
        if (s.alzam_gharar && l.gharar.trimmed().isEmpty())
            throw refusal(
                line_error(at, cr + cr, QStringLiteral(" قرارداد وارد نشده است مشخص نمودن قرارداد الزامي ميباشد ")));
        if (s.alzam_request && l.dish.trimmed().isEmpty() && l.dish_serial.trimmed().isEmpty())
            throw refusal(line_error(
                at, cr + cr, QStringLiteral(" مشخصه وارد نشده وارد نمودن حداقل يکي از مشخصه ها الزامي ميباشد ")));
        if (!l.gharar.trimmed().isEmpty() &&
            c.query(c.sql().limit(QStringLiteral("SELECT 1 FROM \"gharar_sanad\" WHERE \"company\" = ? AND "
                                                 "TRIM(\"number\") = ?"),
                                  1),
                    {ctx_.company, l.gharar.trimmed()})
                .empty())
            throw refusal(line_error(at, cr, QStringLiteral(" شماره قرارداد ثبت نشده ميباشد . ")));
        if (!l.dish.trimmed().isEmpty() && r.serial != 0) {
            const QVariant earlier = c.scalar(
                QStringLiteral("SELECT MIN(\"serial\") FROM \"stock_request_radif\" WHERE \"company\" = ? AND "
                               "\"serial\" < ? AND TRIM(\"part\") = ? AND TRIM(\"dish\") = ?"),
                {ctx_.company, r.serial, part, l.dish.trimmed()});
            if (!earlier.isNull()) {
                const QString sentence = QStringLiteral(" قبلا براي اين مشخصه ") + l.dish.trimmed() +
                                         QStringLiteral(" کالاي ") + part + QStringLiteral(" درخواست شده است ") +
                                         QStringLiteral(" درخواست شماره ") + QString::number(earlier.toLongLong());
                warnings << line_error(at, cr + cr, sentence);
                r.attach += sentence;
            }
        }
        if (!l.quantity_given)
            throw refusal(line_error(at, cr, QStringLiteral(" تعداد درخواست وارد نشده است . ")));
    }
    if (!any) throw refusal(QStringLiteral(" كالايي وارد نشده است") + no_save);
}

goods_request_outcome goods_request_store::save(const goods_request_save& asked,
                                                const std::function<bool(const QString&)>& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    // A document moved down by the delete of an earlier one is saved where it stands now.
    goods_request_save request = asked;
    request.loaded = documents::follow_moves(c, kind_, company, asked.loaded);
    goods_request_outcome out;
    try {
        goods_request r = request.request;
        if (r.serial_pish != 0 && ctx_.no_linked_changes)
            throw refusal(QStringLiteral(" پيش فاکتور مرتبط با اين سند صادر شده است .... ذخيره تغييرات امكان پذير نيست ") +
                          cr + cr + no_right);
        const goods_request_settings s = settings();
        if (request.new_request) r.serial = 0;
        check(r, s, out.warnings);
        bool is_new = request.new_request;
        for (;;) {
            db::transaction tx(c);
            documents::lock_document_serials(c, kind_, company);
            qint64 serial = 0;
            if (is_new) {
                const qint64 last = documents::last_document_serial(c, kind_, company);
                serial = last + 1;
                // The company's first request takes the first request number of its settings,
                // unless a request shown on the screen is saved again as new.
                if (serial == 1 && request.new_request && s.first_request != 0) serial = s.first_request;
            } else if (documents::gone_unless_changed(c, kind_, company, request.loaded)) {
                tx.rollback();
                if (!ask || !ask(deleted_by_others)) return goods_request_outcome{};
                is_new = true;
                continue;
            } else {
                serial = request.loaded.serial;
                c.exec(QStringLiteral("DELETE FROM \"stock_request\" WHERE \"company\" = ? AND \"serial\" = ?"),
                       {company, serial});
                c.exec(QStringLiteral("DELETE FROM \"stock_request_radif\" WHERE \"company\" = ? AND \"serial\" = ?"),
                       {company, serial});
            }
            c.exec(QStringLiteral(
                       "INSERT INTO \"stock_request\" (\"serial\", \"serial_pish\", \"date\", \"attach\", \"person\", "
                       "\"name_person\", \"vahead\", \"batel\", \"tayid\", \"tayid_date\", \"attach_ok\", "
                       "\"person_ok\", \"name_person_ok\", \"company\", \"name_driver\", \"car_driver\", "
                       "\"num_distribute\", \"num_gomrok\", \"num_barnameh\", \"name_barnameh\", \"no_car\", "
                       "\"date_distribute\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, '', '', '', ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?)"),
                   {serial, r.serial_pish, text(r.date), text(r.attach), text(r.person), text(r.name_person),
                    text(r.vahead), r.batel ? 1 : 0, empty_date, company, text(r.name_driver),
                    text(r.car_driver), text(r.num_distribute), text(r.num_gomrok),
                    text(r.num_barnameh), text(r.name_barnameh), text(r.no_car),
                    r.date_distribute.trimmed().isEmpty() ? QVariant(empty_date) : QVariant(r.date_distribute)});
            for (const goods_request_line& l : r.lines) {
                if (l.part.trimmed().isEmpty()) continue;
                c.exec(QStringLiteral(
                           "INSERT INTO \"stock_request_radif\" (\"serial\", \"radif\", \"part\", \"quantity\", "
                           "\"quantity_ok\", \"company\", \"center\", \"projeh\", \"gharar\", \"description\", "
                           "\"dish\", \"dish_serial\") VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
                       {serial, l.radif, text(l.part), request_quantity(l.quantity).to_db(), company,
                        text(l.center), text(l.projeh), text(l.gharar), text(l.description),
                        text(l.dish), text(l.dish_serial)});
            }
            const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
            documents::log_document_action(c, kind_, who, serial,
                                           is_new ? documents::amal::insert : documents::amal::store);
            documents::write_document_audit(c, kind_, who, is_new ? documents::amal::insert : documents::amal::update,
                                            audit_text + QString::number(serial));
            tx.commit();
            out.serial = serial;
            out.attach = r.attach.trimmed();
            return out;
        }
    } catch (const refusal& e) {
        goods_request_outcome refused;
        refused.refused = e;
        refused.warnings = out.warnings;
        return refused;
    }
}

goods_request_store::delete_outcome goods_request_store::remove(const loaded_goods_request& loaded,
                                                                const std::optional<request_control>& control,
                                                                const std::function<bool(const QString&)>& ask) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = loaded.request.serial;
    delete_outcome out;
    if (serial == 0) return out;
    const QString no_delete = QStringLiteral(" .... حذف امكان پذير نيست ");
    if (loaded.request.serial_pish != 0 && ctx_.no_linked_changes) {
        out.refused = refusal(QStringLiteral(" پيش فاکتور مرتبط با اين سند صادر شده است") + no_delete + cr + cr +
                              no_right);
        return out;
    }
    if (loaded.request.tayid) {
        out.refused = refusal(QStringLiteral(" سند تاييد شده ميباشد") + no_delete);
        return out;
    }
    if (ask && !ask(QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه "))) return out;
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
    // The request that now holds the serial (the next one), or under the control the next one
    // the user may see; otherwise the last.
    std::optional<qint64> next = control ? serial_after(serial - 1, control) : std::optional<qint64>(serial);
    if (next && !load(*next)) next.reset();
    if (!next) next = last_serial(control);
    out.show_serial = next.value_or(0);
    return out;
}

goods_request_outcome goods_request_store::approve(const loaded_goods_request& loaded, goods_request shown) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const qint64 serial = loaded.request.serial;
    goods_request_outcome out;
    try {
        const QString no_save = cr + cr + QStringLiteral(" ثبت امكان پذير نيست ");
        const QString approver = loaded.request.name_person_ok.trimmed();
        const QString user = ctx_.user_name.trimmed();
        if (loaded.request.batel) throw refusal(QStringLiteral(" سند باطل شده ميباشد ") + no_save);
        bool withdraw = false;
        if (!shown.tayid) {
            if (approver.isEmpty()) throw refusal(QStringLiteral(" درخواست بايد تاييد گردد ") + no_save, n("mtayid"));
            if (approver != user)
                throw refusal(QStringLiteral(" درخواست توسط شخص ديگري قبلا تاييد شده است ") + no_save, n("mtayid"));
            withdraw = true;
            for (goods_request_line& l : shown.lines) l.quantity_ok = core::quantity();
        } else if (!approver.isEmpty() && approver != user) {
            throw refusal(QStringLiteral(" درخواست توسط کاربر ديگري قبلا تاييد شده ميباشد ") + no_save);
        }
        for (std::size_t i = 0; i < shown.lines.size(); ++i)
            if (shown.lines[i].quantity_ok > shown.lines[i].quantity)
                throw refusal(QStringLiteral("خطا در خط ") + QString::number(i + 1) + cr +
                              QStringLiteral(" تعداد تاييد شده بيش از تعداد درخواست ميباشد . "));
        if (withdraw) {
            const QVariant issue = c.scalar(
                c.sql().limit(QStringLiteral("SELECT \"serial\" FROM \"stock_book_radif\" WHERE \"no_sanad\" = 2 AND "
                                             "\"company\" = ? AND \"request_number\" = ?"),
                              1),
                {company, serial});
            if (!issue.isNull())
                throw refusal(QStringLiteral(" كد درخواست كالا در اسناد حواله انبار داراي گردش ميباشد ... شماره سند ") +
                              QString::number(issue.toLongLong()));
        }

        db::transaction tx(c);
        if (!documents::identity_holds(c, kind_, company, loaded.identity))
            throw refusal(QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است ."));
        // Only the approval's own columns change; the rest of the request stays as stored.
        c.exec(QStringLiteral("UPDATE \"stock_request\" SET \"tayid\" = ?, \"tayid_date\" = ?, \"name_person_ok\" = ?, "
                              "\"attach_ok\" = ? WHERE \"company\" = ? AND \"serial\" = ?"),
               {withdraw ? 0 : 1, withdraw ? empty_date : ctx_.today, text(withdraw ? QString() : user),
                text(shown.attach_ok), company, serial});
        for (const goods_request_line& l : shown.lines)
            c.exec(QStringLiteral("UPDATE \"stock_request_radif\" SET \"quantity_ok\" = ? WHERE \"company\" = ? AND "
                                  "\"serial\" = ? AND \"radif\" = ?"),
                   {request_quantity(l.quantity_ok).to_db(), company, serial, l.radif});
        const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
        log_document_action(c, ctx_.user_name, company, serial, action_log_approval, documents::amal::store);
        documents::write_document_audit(c, kind_, who, documents::amal::update,
                                        (withdraw ? QStringLiteral("عدم تاييد درخواست كالا شماره ")
                                                  : QStringLiteral(" تاييد درخواست كالا شماره ")) +
                                            QString::number(serial));
        tx.commit();
        out.serial = serial;
        return out;
    } catch (const refusal& e) {
        out.refused = e;
        return out;
    }
}

referred_kind goods_request_referral() {
    const QString words = QStringLiteral("درخواست کالا به شماره سريال ");
    return {20, QStringLiteral("درخواست کالا"), words, words, QStringLiteral(" پاسخ داده شد ")};
}

std::vector<warehouse_referral> goods_request_store::referrals(qint64 serial) {
    return document_referrals(*ctx_.conn, ctx_.company, goods_request_referral().automation, serial);
}

std::optional<QByteArray> goods_request_store::picture(qint64 serial, bool approval) {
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

namespace {

void write_request_picture(db::connection& c, const rights_guard& rights, const documents::document_kind& kind,
                           int company, const loaded_goods_request& loaded, const QByteArray& image,
                           const QString& refused, int picture_kind = picture_request) {
    // The request's pictures are changed by a user who may change its documents.
    rights.require(kind.update_right);
    if (!refused.isEmpty() && loaded.request.tayid) throw refusal(QStringLiteral(" سند تاييد شده ميباشد") + refused);
    documents::store_loaded_document_picture(c, kind, company, loaded.identity, picture_kind, loaded.request.serial,
                                             image);
}

}  // namespace

void goods_request_store::save_picture(const loaded_goods_request& loaded, const QByteArray& image) {
    write_request_picture(*ctx_.conn, ctx_.rights, kind_, ctx_.company, loaded, image, QStringLiteral(" .... ثبت امكان پذير نيست "));
}

void goods_request_store::delete_picture(const loaded_goods_request& loaded) {
    write_request_picture(*ctx_.conn, ctx_.rights, kind_, ctx_.company, loaded, QByteArray(),
                          QStringLiteral(" .... حذف امكان پذير نيست "));
}

void goods_request_store::save_approval_picture(const loaded_goods_request& loaded, const QByteArray& image) {
    write_request_picture(*ctx_.conn, ctx_.rights, kind_, ctx_.company, loaded, image, QString(), picture_approval);
}

void goods_request_store::answer_referral(qint64 serial, const cartable_context& context,
                                          const referral_answer& answer, const std::vector<goods_request_line>& lines) {
    db::connection& c = *ctx_.conn;
    const int company = ctx_.company;
    const referred_kind kind = goods_request_referral();
    db::transaction tx(c);
    send_referral_answer(c, {company, ctx_.user_serial, ctx_.user_name, ctx_.today}, kind, serial, context, answer);
    if (answer.ok && !answer.not_ok) {
        // The attributes of the stored lines are kept: the review shows and changes only the
        // approved quantities.
        std::vector<goods_request_line> stored;
        if (auto loaded = load(serial)) stored = loaded->request.lines;
        c.exec(QStringLiteral("UPDATE \"stock_request\" SET \"attach_ok\" = ?, \"tayid\" = 1, \"tayid_date\" = ?, "
                              "\"person_ok\" = '', \"name_person_ok\" = ? WHERE \"company\" = ? AND \"serial\" = ?"),
               {text(answer.text), ctx_.today, text(ctx_.user_name), company, serial});
        c.exec(QStringLiteral("DELETE FROM \"stock_request_radif\" WHERE \"company\" = ? AND \"serial\" = ?"),
               {company, serial});
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const goods_request_line& l = lines[i];
            if (l.part.trimmed().isEmpty()) continue;
            QString dish, dish_serial;
            if (i < stored.size() && stored[i].part == l.part.trimmed()) {
                dish = stored[i].dish;
                dish_serial = stored[i].dish_serial;
            }
            c.exec(QStringLiteral("INSERT INTO \"stock_request_radif\" (\"serial\", \"radif\", \"part\", \"quantity\", "
                                  "\"quantity_ok\", \"company\", \"center\", \"projeh\", \"gharar\", \"description\", "
                                  "\"dish\", \"dish_serial\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {serial, qint64(i + 1), text(l.part), request_quantity(l.quantity).to_db(),
                    request_quantity(l.quantity_ok).to_db(), company, text(l.center), text(l.projeh), text(l.gharar),
                    text(l.description), text(dish), text(dish_serial)});
        }
    }
    log_document_action(c, ctx_.user_name, company, serial, action_log_approval, documents::amal::store);
    const documents::document_actor who{company, ctx_.user_serial, ctx_.user_name};
    documents::write_document_audit(c, kind_, who, QStringLiteral("پاسخ"),
                                    QLatin1Char(' ') + kind.words + documents::audit_number(context.sanad) +
                                        QStringLiteral(" ارسال شده از ") + context.faras.trimmed() + kind.audit_tail);
    tx.commit();
}

}  // namespace stock

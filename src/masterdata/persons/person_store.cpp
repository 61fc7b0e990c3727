#include "masterdata/persons/person_store.h"

#include "library/action_log_store.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "masterdata/persons/person_queries.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"

namespace masterdata::persons {

namespace {

const QString blanks20 = QString(20, QLatin1Char(' '));

QString t(const db::row_set& r, const char* col) {
    return r.text(QString::fromLatin1(col));
}
int i(const db::row_set& r, const char* col) {
    return int(r.integer(QString::fromLatin1(col)));
}
qint64 l(const db::row_set& r, const char* col) {
    return r.integer(QString::fromLatin1(col));
}

}  // namespace

person_store::person_store(master_context ctx, person_kind kind) : ctx_(std::move(ctx)), kind_(kind) {}

bool person_store::has_table(const QString& table) {
    auto it = tables_.find(table);
    if (it == tables_.end()) it = tables_.insert(table, c().table_exists(table));
    return it.value();
}

bool person_store::has_column(const QString& column) {
    auto it = columns_.find(column);
    if (it == columns_.end()) it = columns_.insert(column, c().column_exists(QStringLiteral("file_person"), column));
    return it.value();
}

int person_store::code_width() {
    if (!has_table(QStringLiteral("file_setup"))) return default_code_width;
    const QVariant v = c().scalar(
        c().sql().limit(QStringLiteral("SELECT \"serial_width\" FROM \"file_setup\" WHERE \"company\" = ?"), 1),
        {ctx_.company});
    return v.isNull() ? default_code_width : v.toInt();
}

QString person_store::largest_code() {
    const QVariant v =
        c().scalar(QStringLiteral("SELECT MAX(\"serial\") FROM \"file_person\" WHERE \"company\" = ?"), {ctx_.company});
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString person_store::next_free_code() {
    return next_code_after(largest_code(), code_width());
}

bool person_store::code_exists(const QString& code) {
    return c()
        .scalar(c().sql().limit(
                    QStringLiteral("SELECT 1 FROM \"file_person\" WHERE \"company\" = ? AND \"serial\" = ?"), 1),
                {ctx_.company, code.trimmed()})
        .isValid();
}

std::optional<QString> person_store::any_code(const QString& sql, const db::binds& values) {
    const QVariant v = c().scalar(sql, values);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return v.toString().trimmed();
}

std::optional<QString> person_store::first_code() {
    return any_code(
        QStringLiteral("SELECT MIN(\"serial\") FROM \"file_person\" WHERE \"company\" = ? AND \"no_person\" = ?"),
        {ctx_.company, int(kind_)});
}
std::optional<QString> person_store::last_code() {
    return any_code(
        QStringLiteral("SELECT MAX(\"serial\") FROM \"file_person\" WHERE \"company\" = ? AND \"no_person\" = ?"),
        {ctx_.company, int(kind_)});
}
std::optional<QString> person_store::next_code(const QString& after) {
    return any_code(
        QStringLiteral("SELECT MIN(\"serial\") FROM \"file_person\" WHERE \"company\" = ? AND \"no_person\" = ? "
                       "AND \"serial\" > ?"),
        {ctx_.company, int(kind_), after.trimmed()});
}
std::optional<QString> person_store::previous_code(const QString& before) {
    return any_code(
        QStringLiteral("SELECT MAX(\"serial\") FROM \"file_person\" WHERE \"company\" = ? AND \"no_person\" = ? "
                       "AND \"serial\" < ?"),
        {ctx_.company, int(kind_), before.trimmed()});
}

std::optional<person_record> person_store::load(const QString& code) {
    db::row_set r = c().query(
        c().sql().limit(QStringLiteral("SELECT * FROM \"file_person\" WHERE \"company\" = ? AND \"serial\" = ? AND "
                                       "\"no_person\" = ?"),
                        1),
        {ctx_.company, code.trimmed(), int(kind_)});
    if (r.empty()) return std::nullopt;
    r.move_first();
    person_record p;
    p.kind = kind_;
    p.serial = t(r, "serial").trimmed();
    p.date = t(r, "date");
    p.name = t(r, "name").trimmed();
    p.family = t(r, "family").trimmed();
    p.laghab = t(r, "laghab").trimmed();
    p.sex = t(r, "sex").trimmed();
    if (r.has_column(QStringLiteral("tob"))) p.tob = t(r, "tob").trimmed();
    p.active = i(r, "active");
    p.kharej = i(r, "kharej");
    p.dollat = i(r, "dollat");
    p.shenaseh = t(r, "shenaseh").trimmed();
    p.economy = t(r, "economy").trimmed();
    p.sabat = t(r, "sabat").trimmed();
    if (r.has_column(QStringLiteral("person"))) p.person = t(r, "person").trimmed();
    if (r.has_column(QStringLiteral("nagsh"))) p.nagsh = t(r, "nagsh").trimmed();
    p.address = t(r, "address").trimmed();
    p.post_code = t(r, "post_code").trimmed();
    p.ostan = t(r, "ostan").trimmed();
    p.city = t(r, "city").trimmed();
    p.mantageh = t(r, "mantageh").trimmed();
    p.nahiyeh = t(r, "nahiyeh").trimmed();
    p.tabag = t(r, "tabag").trimmed();
    p.shoghol = t(r, "shoghol").trimmed();
    p.artabat = t(r, "artabat").trimmed();
    p.faliat = t(r, "faliat").trimmed();
    p.bakhsh = t(r, "bakhsh").trimmed();
    p.mobile = t(r, "mobile").trimmed();
    p.fax1 = t(r, "fax1").trimmed();
    p.fax2 = t(r, "fax2").trimmed();
    p.fax3 = t(r, "fax3").trimmed();
    p.e_mail = t(r, "e_mail").trimmed();
    p.internet = t(r, "internet").trimmed();
    p.attach = t(r, "attach").trimmed();
    p.hasab = t(r, "hasab").trimmed();
    p.person_sale = t(r, "person_sale").trimmed();
    p.matrix = i(r, "matrix");
    p.atabar = l(r, "atabar");
    p.atabar2 = l(r, "atabar2");
    p.atabar3 = l(r, "atabar3");
    p.atabar4 = l(r, "atabar4");
    p.atabar5 = l(r, "atabar5");
    p.atabar_date = t(r, "atabar_date");

    const db::binds key{ctx_.company, p.serial};
    db::row_set phones = c().query(QStringLiteral("SELECT \"tel\", \"mahal\", \"radif\" FROM \"file_person_tel\" WHERE "
                                                  "\"company\" = ? AND \"serial\" = ? ORDER BY \"radif\""),
                                   key);
    for (phones.move_first(); !phones.eof(); phones.move_next())
        p.phones.push_back({t(phones, "tel").trimmed(), t(phones, "mahal").trimmed(), i(phones, "radif")});
    db::row_set ind = c().query(QStringLiteral("SELECT \"shakhes\", \"description\" FROM \"file_shakhes\" WHERE "
                                               "\"company\" = ? AND \"person\" = ?"),
                                key);
    for (ind.move_first(); !ind.eof(); ind.move_next())
        p.indicators.push_back({t(ind, "shakhes").trimmed(), t(ind, "description").trimmed()});
    // The item's name is shown beside its code (an item no longer in the item master shows none).
    const bool names = has_table(QStringLiteral("stock_part"));
    db::row_set items = c().query(
        names ? QStringLiteral("SELECT i.\"part\", i.\"attach\", i.\"fee\", s.\"name\" FROM \"file_person_part\" i "
                               "LEFT JOIN \"stock_part\" s ON s.\"company\" = i.\"company\" AND s.\"number\" = i.\"part\" "
                               "WHERE i.\"company\" = ? AND i.\"serial\" = ?")
              : QStringLiteral("SELECT \"part\", \"attach\", \"fee\", '' AS \"name\" FROM \"file_person_part\" WHERE "
                               "\"company\" = ? AND \"serial\" = ?"),
        key);
    for (items.move_first(); !items.eof(); items.move_next())
        p.items.push_back(
            {t(items, "part").trimmed(), t(items, "attach").trimmed(), l(items, "fee"), t(items, "name").trimmed()});
    if (kind_ == person_kind::legal && has_table(QStringLiteral("file_person_member"))) {
        db::row_set m = c().query(QStringLiteral("SELECT * FROM \"file_person_member\" WHERE \"company\" = ? AND "
                                                 "\"serial\" = ? ORDER BY \"radif\""),
                                  key);
        for (m.move_first(); !m.eof(); m.move_next())
            p.members.push_back({t(m, "sex").trimmed(), t(m, "laghab").trimmed(), t(m, "name").trimmed(),
                                 t(m, "family").trimmed(), t(m, "samat").trimmed(), t(m, "inner_tel").trimmed(),
                                 t(m, "tel_new").trimmed(), i(m, "radif")});
    }
    return p;
}

std::optional<save_refusal> person_store::chk_sanad(person_record& r, const person_record* shown) {
    const bool is_new = shown == nullptr;
    const auto changed = [&](const QString& now, const QString& before) {
        return is_new || now.trimmed() != before.trimmed();
    };
    if (r.serial.trimmed().isEmpty()) return save_refusal{text::code_missing(kind_), QStringLiteral("mserial"), {}};
    const bool has_name = kind_ == person_kind::natural ? !(r.name.trimmed().isEmpty() && r.family.trimmed().isEmpty())
                                                        : !r.family.trimmed().isEmpty();
    if (!has_name) return save_refusal{text::name_missing(kind_), QStringLiteral("mfamily"), {}};

    const int width = code_width();
    if (is_new || r.serial.trimmed() != shown->serial.trimmed()) {
        r.serial = pad_code(r.serial, width);
        if (code_exists(r.serial))
            return save_refusal{text::code_taken(kind_), QStringLiteral("mserial"), next_free_code()};
    }

    const auto owner = [&](const QString& where, const db::binds& values) -> std::optional<QString> {
        db::binds b{ctx_.company};
        b.insert(b.end(), values.begin(), values.end());
        return any_code(
            c().sql().limit(QStringLiteral("SELECT \"serial\" FROM \"file_person\" WHERE \"company\" = ? AND ") + where,
                            1),
            b);
    };

    if (kind_ == person_kind::natural) {
        if (is_new || changed(r.name, shown->name) || changed(r.family, shown->family)) {
            const QString joined = r.name.trimmed() + r.family.trimmed();
            if (owner(QStringLiteral("\"name\" || \"family\" = ?"), {joined}))
                return save_refusal{text::name_taken(kind_), QStringLiteral("mfamily"), {}};
        }
    } else if (changed(r.family, is_new ? QString() : shown->family)) {
        if (owner(QStringLiteral("\"family\" = ?"), {r.family.trimmed()}))
            return save_refusal{text::name_taken(kind_), QStringLiteral("mfamily"), {}};
    }

    const QString mobile = r.mobile.trimmed();
    if (!mobile.isEmpty() && changed(mobile, is_new ? QString() : shown->mobile)) {
        if (auto o = owner(QStringLiteral("\"mobile\" = ?"), {mobile}))
            return save_refusal{text::mobile_taken(kind_, *o), QStringLiteral("MMOBILE"), {}};
    }
    if (kind_ == person_kind::natural) {
        const QString national = r.shenaseh.trimmed();
        if (!national.isEmpty() && changed(national, is_new ? QString() : shown->shenaseh)) {
            if (auto o = owner(QStringLiteral("\"no_person\" = 1 AND \"shenaseh\" = ?"), {national}))
                return save_refusal{text::national_code_taken(*o), QStringLiteral("mshenaseh"), {}};
        }
        const QString economy = r.economy.trimmed();
        if (!economy.isEmpty() && changed(economy, is_new ? QString() : shown->economy)) {
            if (auto o = owner(QStringLiteral("\"economy\" = ?"), {economy}))
                return save_refusal{text::economy_taken(*o), QStringLiteral("meconomy"), {}};
        }
    }
    if (r.serial.trimmed().size() != width)
        return save_refusal{text::width_mismatch(kind_), QStringLiteral("mserial"), {}};
    return std::nullopt;
}

std::optional<usage_hit> person_store::chk_exist(const QString& code) {
    return find_first_use(c(), person_usage_lookups(c(), kind_), code.trimmed(), ctx_.company);
}

QHash<QString, QVariant> person_store::owned_values(const person_record& r, const QString& code, const QString& date) {
    const bool natural = kind_ == person_kind::natural;
    QHash<QString, QVariant> v;
    v[QStringLiteral("serial")] = code;
    v[QStringLiteral("date")] = date;
    v[QStringLiteral("name")] = natural ? r.name.trimmed() : QString();
    v[QStringLiteral("family")] = r.family.trimmed();
    v[QStringLiteral("char_name")] = char_name_of(r.family);
    v[QStringLiteral("company")] = ctx_.company;
    v[QStringLiteral("no_person")] = int(kind_);
    v[QStringLiteral("laghab")] = r.laghab.trimmed();
    v[QStringLiteral("sex")] = natural ? r.sex.trimmed() : QString();
    v[QStringLiteral("active")] = r.active ? 1 : 0;
    v[QStringLiteral("kharej")] = r.kharej ? 1 : 0;
    if (!natural) v[QStringLiteral("dollat")] = r.dollat ? 1 : 0;
    v[QStringLiteral("shenaseh")] = r.shenaseh.trimmed();
    v[QStringLiteral("economy")] = r.economy.trimmed();
    v[QStringLiteral("sabat")] = natural ? QString() : r.sabat.trimmed();
    if (natural && has_column(QStringLiteral("person"))) v[QStringLiteral("person")] = r.person.trimmed();
    if (has_column(QStringLiteral("nagsh"))) v[QStringLiteral("nagsh")] = r.nagsh.trimmed();
    if (has_column(QStringLiteral("tob"))) v[QStringLiteral("tob")] = r.tob.trimmed();
    v[QStringLiteral("address")] = r.address.trimmed();
    v[QStringLiteral("attach")] = r.attach.trimmed();
    v[QStringLiteral("post_code")] = r.post_code.trimmed();
    v[QStringLiteral("ostan")] = r.ostan.trimmed();
    v[QStringLiteral("city")] = r.city.trimmed();
    v[QStringLiteral("mantageh")] = r.mantageh.trimmed();
    v[QStringLiteral("nahiyeh")] = r.nahiyeh.trimmed();
    v[QStringLiteral("tabag")] = r.tabag.trimmed();
    v[QStringLiteral("artabat")] = r.artabat.trimmed();
    v[QStringLiteral("shoghol")] = natural ? r.shoghol.trimmed() : blanks20;
    v[QStringLiteral("faliat")] = natural ? blanks20 : r.faliat.trimmed();
    v[QStringLiteral("bakhsh")] = natural ? blanks20 : r.bakhsh.trimmed();
    v[QStringLiteral("mobile")] = r.mobile.trimmed();
    v[QStringLiteral("fax1")] = r.fax1.trimmed();
    v[QStringLiteral("fax2")] = r.fax2.trimmed();
    v[QStringLiteral("fax3")] = r.fax3.trimmed();
    v[QStringLiteral("e_mail")] = r.e_mail.trimmed();
    v[QStringLiteral("internet")] = r.internet.trimmed();
    v[QStringLiteral("hasab")] = r.hasab.trimmed();
    v[QStringLiteral("person_sale")] = r.person_sale.trimmed();
    v[QStringLiteral("matrix")] = r.matrix;
    v[QStringLiteral("atabar")] = r.atabar;
    v[QStringLiteral("atabar2")] = r.atabar2;
    v[QStringLiteral("atabar3")] = r.atabar3;
    v[QStringLiteral("atabar4")] = r.atabar4;
    v[QStringLiteral("atabar5")] = r.atabar5;
    v[QStringLiteral("atabar_date")] = r.atabar_date.isEmpty() ? empty_date : r.atabar_date;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->metaType().id() == QMetaType::QString && it->toString().isNull()) *it = QVariant(QStringLiteral(""));
    return v;
}

void person_store::delete_satellites(const QString& code) {
    const db::binds key{ctx_.company, code.trimmed()};
    c().exec(QStringLiteral("DELETE FROM \"file_person_tel\" WHERE \"company\" = ? AND \"serial\" = ?"), key);
    c().exec(QStringLiteral("DELETE FROM \"file_shakhes\" WHERE \"company\" = ? AND \"person\" = ?"), key);
    c().exec(QStringLiteral("DELETE FROM \"file_person_part\" WHERE \"company\" = ? AND \"serial\" = ?"), key);
    if (kind_ == person_kind::legal && has_table(QStringLiteral("file_person_member")))
        c().exec(QStringLiteral("DELETE FROM \"file_person_member\" WHERE \"company\" = ? AND \"serial\" = ?"), key);
}

void person_store::write_satellites(const person_record& r, const QString& code) {
    for (const person_phone& p : r.phones) {
        if (p.tel.trimmed().isEmpty() && p.mahal.trimmed().isEmpty()) continue;
        c().exec(
            QStringLiteral("INSERT INTO \"file_person_tel\" (\"serial\", \"tel\", \"mahal\", \"company\", \"radif\") "
                           "VALUES (?, ?, ?, ?, ?)"),
            bound({code, p.tel.trimmed(), p.mahal.trimmed(), ctx_.company, p.radif}));
    }
    for (const person_indicator& s : r.indicators) {
        if (s.shakhes.trimmed().isEmpty()) continue;
        c().exec(QStringLiteral("INSERT INTO \"file_shakhes\" (\"person\", \"shakhes\", \"description\", \"company\") "
                                "VALUES (?, ?, ?, ?)"),
                 bound({code, s.shakhes.trimmed(), s.description.trimmed(), ctx_.company}));
    }
    for (const person_item& p : r.items) {
        if (p.part.trimmed().isEmpty()) continue;
        c().exec(
            QStringLiteral("INSERT INTO \"file_person_part\" (\"serial\", \"part\", \"attach\", \"company\", \"fee\") "
                           "VALUES (?, ?, ?, ?, ?)"),
            bound({code, p.part.trimmed(), p.attach.trimmed(), ctx_.company, p.fee}));
    }
    if (kind_ == person_kind::legal) {
        for (const person_member& m : r.members)
            c().exec(
                QStringLiteral("INSERT INTO \"file_person_member\" (\"serial\", \"tel\", \"tel_new\", \"inner_tel\", "
                               "\"samat\", \"family\", \"name\", \"laghab\", \"sex\", \"company\", \"radif\") "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                bound({code, QString(), m.tel_new.trimmed(), m.inner_tel.trimmed(), m.samat.trimmed(),
                       m.family.trimmed(), m.name.trimmed(), m.laghab.trimmed(), m.sex.trimmed(), ctx_.company,
                       m.radif}));
    }
}

QString person_store::save(person_record r, const std::optional<QString>& shown_code) {
    const bool is_new = !shown_code.has_value();
    const QString old_code = is_new ? QString() : shown_code->trimmed();
    const QString code = is_new || r.serial.trimmed() != old_code ? pad_code(r.serial, code_width()) : old_code;
    // A creation date typed for a new person is kept; without one the person is dated today.
    const bool no_date = r.date.trimmed().isEmpty() || r.date == empty_date;
    const QString date = no_date ? (is_new ? ctx_.today : empty_date) : r.date;
    const person_kind_codes& k = codes_of(kind_);
    if (r.members.size() > size_t(max_members)) throw master_refusal(text::too_many_members(), QStringLiteral("SSDBGrid1"));

    db::transaction tx(c());
    // Checked again inside the write: another session may have taken the code since the check.
    if ((is_new || code != old_code) && code_exists(code))
        throw master_refusal(text::code_taken(kind_), QStringLiteral("mserial"));

    const QHash<QString, QVariant> values = owned_values(r, code, date);
    QStringList columns = values.keys();
    columns.sort();
    db::binds binds;
    int changed = 0;
    if (!is_new) {
        // Changed in place: columns that other parts of the suite keep in the row stay as they are.
        QStringList sets;
        for (const QString& col : columns) {
            sets << c().sql().quote(col) + QStringLiteral(" = ?");
            binds.push_back(values.value(col));
        }
        binds.push_back(ctx_.company);
        binds.push_back(old_code);
        binds.push_back(int(kind_));
        changed =
            c().exec_count(QStringLiteral("UPDATE \"file_person\" SET %1 WHERE \"company\" = ? AND \"serial\" = ? AND "
                                          "\"no_person\" = ?")
                               .arg(sets.join(QStringLiteral(", "))),
                           binds);
    }
    if (changed == 0) {
        binds.clear();
        QStringList marks;
        for (const QString& col : columns) {
            binds.push_back(values.value(col));
            marks << QStringLiteral("?");
        }
        c().exec(QStringLiteral("INSERT INTO \"file_person\" (%1) VALUES (%2)")
                     .arg(c().sql().quote_list(columns), marks.join(QStringLiteral(", "))),
                 binds);
    }
    update_tables_status(c(), QStringLiteral("file_person"), ctx_.company);
    if (!is_new) delete_satellites(old_code);
    write_satellites(r, code);
    log_document_action(c(), ctx_.user_name, ctx_.company, code_number(code), k.action_log,
                        is_new ? QStringLiteral("درج") : QStringLiteral("ثبت"));
    if (!is_new && code != old_code)
        c().exec(QStringLiteral(
                     "UPDATE \"file_sanad_save\" SET \"sanad\" = ? WHERE \"company\" = ? AND \"no_sanad\" = ? AND "
                     "\"sanad\" = ?"),
                 {code_number(code), ctx_.company, k.action_log, code_number(old_code)});
    write_audit_row(c(), QStringLiteral("carbar_control"), ctx_, is_new ? amal::insert : amal::update,
                    k.audit_prefix + code);
    tx.commit();
    return code;
}

void person_store::store_signatures(const QString& code, const QByteArray& first, const QByteArray& second) {
    const int kind = codes_of(kind_).signatures;
    const qint64 key = code_number(code);
    db::transaction tx(c());
    c().exec(QStringLiteral("DELETE FROM \"pictures\" WHERE \"company\" = ? AND \"no_sanad\" = ? AND \"sanad\" = ?"),
             {ctx_.company, kind, key});
    int slot = 0;
    for (const QByteArray* pic : {&first, &second}) {
        ++slot;
        if (pic->isEmpty()) continue;
        c().exec(
            QStringLiteral("INSERT INTO \"pictures\" (\"company\", \"sanad\", \"no_sanad\", \"radif\", \"picture\") "
                           "VALUES (?, ?, ?, ?, ?)"),
            {ctx_.company, key, kind, slot, *pic});
    }
    tx.commit();
}

QByteArray person_store::signature(const QString& code, int slot) {
    return c()
        .scalar(c().sql().limit(QStringLiteral("SELECT \"picture\" FROM \"pictures\" WHERE \"company\" = ? AND "
                                               "\"no_sanad\" = ? AND \"sanad\" = ? AND \"radif\" = ?"),
                                1),
                {ctx_.company, codes_of(kind_).signatures, code_number(code), slot})
        .toByteArray();
}

db::row_set person_store::history(const QString& code) {
    return c().query(
        QStringLiteral("SELECT \"carbar\", \"amal\", \"datetime\" FROM \"file_sanad_save\" WHERE \"company\" = ? AND "
                       "\"no_sanad\" = ? AND \"sanad\" = ? ORDER BY \"datetime\""),
        {ctx_.company, codes_of(kind_).action_log, code_number(code)});
}

void person_store::remove(const QString& code) {
    const QString key = code.trimmed();
    const person_kind_codes& k = codes_of(kind_);
    db::transaction tx(c());
    c().exec(QStringLiteral("DELETE FROM \"file_person\" WHERE \"company\" = ? AND \"serial\" = ?"),
             {ctx_.company, key});
    delete_satellites(key);
    update_tables_status(c(), QStringLiteral("file_person"), ctx_.company);
    c().exec(
        QStringLiteral("DELETE FROM \"pictures\" WHERE \"company\" = ? AND \"sanad\" = ? AND \"no_sanad\" IN (?, ?)"),
        {ctx_.company, code_number(key), k.signatures, k.pictures});
    c().exec(
        QStringLiteral("DELETE FROM \"file_sanad_save\" WHERE \"company\" = ? AND \"no_sanad\" = ? AND \"sanad\" = ?"),
        {ctx_.company, k.action_log, code_number(key)});
    write_audit_row(c(), QStringLiteral("carbar_control"), ctx_, amal::remove, k.audit_prefix + key);
    tx.commit();
}

int person_store::set_sales_agent(const QStringList& codes, const QString& agent_code) {
    // Only a person listed as a sales agent can be written as one.
    if (!is_sales_agent(c(), ctx_.company, agent_code))
        throw master_refusal(text::not_an_agent(), QStringLiteral("person_sale_list2"));
    db::transaction tx(c());
    db::statement upd(c(), QStringLiteral("UPDATE \"file_person\" SET \"person_sale\" = ? WHERE \"company\" = ? AND "
                                          "\"no_person\" = ? AND \"serial\" = ?"));
    int n = 0;
    for (const QString& code : codes) n += upd.exec({agent_code.trimmed(), ctx_.company, int(kind_), code.trimmed()});
    tx.commit();
    return n;
}

}  // namespace masterdata::persons

#pragma once

// A record screen made from a table map, a field binding and rules (the guide is in
// library/record_screen.h). The screen class only builds its controls and hands over:
//
//   class stock_stock_screen : public mapped_record_screen<warehouse> {
//   public:
//       stock_stock_screen(session_state& s)
//           : mapped_record_screen(s, QStringLiteral("MENU_ANBAR_UPDATEABLE"), QStringLiteral("MENU_ANBAR_DELETEABLE"),
//                                  warehouse_map(), warehouse_fields(), &warehouse::serial, QStringLiteral("serial")) {
//           ... controls named as the binding names them, record_buttons(), watch() ...
//           set_rules(check_warehouse);       // throws refusal
//       }
//   };
//
// Navigation runs in code order over the map's scope (the company); a new record's code must
// not be taken yet (checked inside the write transaction); a save writes the owned columns in
// one transaction and moves the table's lookup stamp; columns the screen does not own keep
// their stored values; a shown record's code box is read-only, so an update never lands on
// another record; a record deleted by another user meanwhile is a refusal, not a new row.

#include <QLineEdit>

#include "library/field_binding.h"
#include "library/lookup_stamp_queries.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/table_map.h"
#include "platform/db/transaction.h"

// Texts of a mapped screen; the defaults are the master-data screens' usual ones.
struct record_screen_texts {
    QString code_taken = QStringLiteral(" كد قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
    QString no_code = QStringLiteral(" كد وارد نشده است . ");
    QString deleted_meanwhile = QStringLiteral(" اين اطلاعات توسط كاربر ديگري حذف شده است ");
    QString cannot_delete = QStringLiteral("امكان حذف وجود ندارد");
    QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
};

// A code column compared and ordered by its characters alone, the same on both back-ends.
QString code_order_collation(const db::dialect& d);

template <class R>
class mapped_record_screen : public record_screen {
public:
    using rules_fn = std::function<void(const R& record, bool adding)>;
    using in_use_fn = std::function<bool(const R& record)>;

    mapped_record_screen(session_state& session, QString update_right, QString delete_right, const table_map<R>& map,
                         const field_binding<R>& fields, QString R::*code, QString code_control,
                         QWidget* parent = nullptr)
        : record_screen(session, std::move(update_right), std::move(delete_right), parent),
          map_(map),
          fields_(fields),
          code_(code),
          code_control_(std::move(code_control)) {
        for (const auto& c : map_.columns())
            if (c.key) code_column_ = c.name;
    }

    // The record shown (with the columns the screen does not own as they were read).
    const R& record() const { return current_; }

    // The rules: run on the record read back from the controls before it is written; they
    // throw refusal.
    void set_rules(rules_fn rules) { rules_ = std::move(rules); }
    // Whether the record is used elsewhere (a delete is then refused with cannot_delete).
    void set_in_use(in_use_fn in_use) { in_use_ = std::move(in_use); }
    void set_texts(record_screen_texts t) { texts_ = std::move(t); }
    // The `tables_status` name a save stamps, so that look-up lists of the table are read again
    // (default: the table's name; the warehouses stamp "stock").
    void set_stamp(QString name) { stamp_ = std::move(name); }

    bool chk_sanad() override { return true; }  // the rules run inside save_record
    void empty_file() override {
        current_ = R{};
        fields_.clear(this);
        set_stored_code(QString());
        set_code_editable(true);
    }
    void copy_to_mem() override { fields_.load(this, current_); }
    bool chk_exist() override { return in_use_ && in_use_(current_); }

protected:
    db::connection& conn() { return *session().conn; }
    // The values of the map's scope columns: the company for each.
    virtual db::binds scope_values() {
        db::binds b;
        for (int i = 0; i < map_.scope_columns().size(); ++i) b.push_back(session().company);
        return b;
    }

    std::optional<QString> first_code() override { return code_where({}, {}, false); }
    std::optional<QString> last_code() override { return code_where({}, {}, true); }
    std::optional<QString> next_code(const QString& after) override {
        return code_where(QStringLiteral(" > ?"), after, false);
    }
    std::optional<QString> previous_code(const QString& before) override {
        return code_where(QStringLiteral(" < ?"), before, true);
    }

    bool load_record(const QString& code) override {
        db::binds id = scope_values();
        id.push_back(code);
        const auto r = map_.find(conn(), id);
        if (!r) return false;
        current_ = *r;
        copy_to_mem();
        set_stored_code(current_.*code_);
        set_code_editable(false);
        return true;
    }

    void begin_new() override {
        empty_file();
        focus_field(code_control_);
    }

    std::optional<QString> save_record() override {
        R r = current_;
        fields_.read(this, r);
        if (!adding()) r.*code_ = stored_code();
        r.*code_ = (r.*code_).trimmed();
        if ((r.*code_).isEmpty()) throw refusal(texts_.no_code, code_control_);
        if (rules_) rules_(r, adding());
        db::transaction t(conn());
        const db::binds scope = scope_values();
        if (adding()) {
            db::binds id = scope;
            id.push_back(r.*code_);
            if (map_.find(conn(), id)) throw refusal(texts_.code_taken, code_control_);
            map_.insert(conn(), r, scope);
        } else if (map_.update(conn(), r, scope) == 0) {
            throw refusal(texts_.deleted_meanwhile);
        }
        stamp();
        t.commit();
        return r.*code_;
    }

    void delete_record() override {
        db::transaction t(conn());
        map_.remove(conn(), current_, scope_values());
        stamp();
        t.commit();
    }

    QString cannot_delete_text() const override { return texts_.cannot_delete; }
    QString delete_question_text() const override { return texts_.delete_question; }

    db::row_set list_rows() override {
        db::connection& cn = conn();
        QString sql = map_.select_sql(cn.sql());
        if (!map_.scope_columns().isEmpty()) sql += QStringLiteral(" WHERE ") + map_.scope_condition(cn.sql());
        sql += QStringLiteral(" ORDER BY ") + cn.sql().quote(code_column_) + code_order_collation(cn.sql());
        return cn.query(sql, scope_values());
    }

private:
    std::optional<QString> code_where(const QString& compare, const QString& value, bool descending) {
        db::connection& cn = conn();
        const QString code = cn.sql().quote(code_column_) + code_order_collation(cn.sql());
        QStringList where;
        db::binds b = scope_values();
        if (!map_.scope_columns().isEmpty()) where << map_.scope_condition(cn.sql());
        where << cn.sql().quote(code_column_) + QStringLiteral(" IS NOT NULL");
        if (!compare.isEmpty()) {
            where << code + compare;
            b.push_back(value.trimmed());
        }
        const QVariant v =
            cn.scalar(cn.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 %5")
                                         .arg(cn.sql().quote(code_column_), cn.sql().quote(map_.table()),
                                              where.join(QStringLiteral(" AND ")), code,
                                              descending ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                                     1),
                      b);
        if (!v.isValid() || v.isNull()) return std::nullopt;
        return v.toString().trimmed();
    }
    void stamp() {
        const db::binds scope = scope_values();
        update_tables_status(conn(), stamp_.isEmpty() ? map_.table() : stamp_,
                             scope.empty() ? session().company : scope.front().toInt());
    }
    void set_code_editable(bool on) {
        if (auto* box = findChild<QLineEdit*>(code_control_)) box->setReadOnly(!on);
    }

    const table_map<R>& map_;
    const field_binding<R>& fields_;
    QString R::*code_;
    QString code_control_;
    QString code_column_;
    R current_{};
    rules_fn rules_;
    in_use_fn in_use_;
    record_screen_texts texts_;
    QString stamp_;
};

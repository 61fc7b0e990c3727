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
//
// A screen whose records a store of its own keeps (numbered records, several tables, an audit
// row with each write) hands the frame a record_source instead of the map, and its fields as one
// screen_description, from which it builds its controls:
//
//   route_screen(session_state& s)
//       : mapped_record_screen(s, update_right, delete_right, route_fields(), route_source(s), QStringLiteral("mname")) {
//       route_fields().make(entry);                    // the controls, named, limited, in tab order
//       ... place them (control("mname")), record_buttons() ...
//       bind_lines(regions, region_lines(), &route::regions);
//       watch_fields();
//       set_rules(check_route);
//   }
//
// The frame then shows, reads and clears the fields and the lines grids; the rules run on the
// record read back before the source writes it; a source that finds the record shown gone
// (another user deleted it) answers nullopt, and the frame asks whether to save what the
// screen shows as a new record (texts.save_as_new; an empty text refuses instead).
// Tab and Enter follow the order the controls are made in, which is the description's order.

#include <QLineEdit>
#include <algorithm>
#include <memory>

#include "library/field_binding.h"
#include "library/line_description.h"
#include "library/lookup_stamp_queries.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/table_map.h"
#include "library/user_prompts.h"
#include "platform/db/transaction.h"
#include "platform/widgets/data_grid.h"

// Texts of a mapped screen; the defaults are the master-data screens' usual ones.
struct record_screen_texts {
    QString code_taken = QStringLiteral(" كد قبلا ثبت شده است .... لطفا تصحيح بفرماييد ");
    QString no_code = QStringLiteral(" كد وارد نشده است . ");
    QString deleted_meanwhile = QStringLiteral(" اين اطلاعات توسط كاربر ديگري حذف شده است ");
    QString cannot_delete = QStringLiteral("امكان حذف وجود ندارد");
    QString delete_question = QStringLiteral(" اطلاعات بطور كامل حذف ميگردد ..... ادامه");
    // Asked when the record shown was deleted by another user before its save (a source's
    // screen); empty: the save is refused with deleted_meanwhile.
    QString save_as_new = QStringLiteral(" سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات روي صفحه به"
                                         " عنوان سند جديد ذخيره گردد ..... ادامه ");
    // The notices after a save and after a delete (empty: none).
    QString saved = QStringLiteral(" ذخيره شد ");
    QString deleted = QStringLiteral(" حذف شد ");
};

// Where the records of a screen come from when a store of its own keeps them. Codes are the
// texts the screen navigates by (a number's digits for numbered records).
template <class R>
struct record_source {
    std::function<std::optional<QString>()> first;
    std::function<std::optional<QString>()> last;
    std::function<std::optional<QString>(const QString& after)> next;
    std::function<std::optional<QString>(const QString& before)> previous;
    std::function<std::optional<R>(const QString& code)> load;
    // The code of a record (the one navigation and the list go by).
    std::function<QString(const R& r)> code;
    // Writes `r`, read back from the screen over `shown` (the record as loaded), as a new record
    // when `adding`; returns the code to show, or nullopt when the record shown is no longer
    // stored. Checks the user's right itself; throws refusal.
    std::function<std::optional<QString>(const R& r, const R& shown, bool adding)> save;
    // Deletes the record shown (the right checked by the store); throws refusal.
    std::function<void(const R& shown)> remove;
    // Optional: the message naming the first use of the record shown; a delete is then refused
    // with it.
    std::function<std::optional<QString>(const R& shown)> in_use;
    // Optional: whether a record stands under `code` now. Sources whose records are renumbered on a
    // delete answer it, so that a delete shows the record that took the deleted code (the frame's
    // rule, record_screen::code_after_delete); without it a delete shows the next one, else the last.
    std::function<bool(const QString& code)> holds;
    // Optional: the rows of the list tab.
    std::function<db::row_set()> list;
};

// A source that walks and loads through a store answering first_code(), last_code(),
// next_code(after), previous_code(before) and load(code); the screen adds the rest.
template <class R, class Store>
record_source<R> walked_source(const std::shared_ptr<Store>& store) {
    record_source<R> src;
    src.first = [store] { return store->first_code(); };
    src.last = [store] { return store->last_code(); };
    src.next = [store](const QString& after) { return store->next_code(after); };
    src.previous = [store](const QString& before) { return store->previous_code(before); };
    src.load = [store](const QString& code) { return store->load(code); };
    return src;
}

// A code column compared and ordered by its characters alone, the same on both back-ends.
QString code_order_collation(const db::dialect& d);

// The navigation of records numbered from the lowest to the highest number without gaps (a
// delete moves the later records down one): `first` and `last` answer the lowest and highest
// number, 0 when there is none. Next and previous step by one and stop at the ends; a number
// between the two is held.
template <class R>
void use_numbered_navigation(record_source<R>& s, std::function<qint64()> first, std::function<qint64()> last) {
    const auto text = [](qint64 n) { return n == 0 ? std::nullopt : std::optional<QString>(QString::number(n)); };
    s.first = [first, text] { return text(first()); };
    s.last = [last, text] { return text(last()); };
    s.next = [last, text](const QString& after) {
        const qint64 l = last();
        return l == 0 ? std::nullopt : text(std::min(after.toLongLong() + 1, l));
    };
    s.previous = [first, text](const QString& before) {
        const qint64 f = first();
        return f == 0 ? std::nullopt : text(std::max(before.toLongLong() - 1, f));
    };
    s.holds = [first, last](const QString& code) {
        const qint64 n = code.toLongLong();
        return n > 0 && n >= first() && n <= last();
    };
}

// The navigation of numbered records that steps to the next or previous number while a record
// stands there (`stored`), else to the last or the first one; `first` and `last` answer 0 when
// there is none. A number is held while a record stands there.
template <class R>
void use_stepped_navigation(record_source<R>& s, std::function<int()> first, std::function<int()> last,
                            std::function<bool(int)> stored) {
    const auto text = [](int n) { return n > 0 ? std::optional<QString>(QString::number(n)) : std::nullopt; };
    s.first = [first, text] { return text(first()); };
    s.last = [last, text] { return text(last()); };
    s.next = [last, stored, text](const QString& after) {
        const int want = after.toInt() + 1;
        return stored(want) ? text(want) : text(last());
    };
    s.previous = [first, stored, text](const QString& before) {
        const int want = before.toInt() - 1;
        return want > 0 && stored(want) ? text(want) : text(first());
    };
    s.holds = [stored](const QString& code) {
        const int n = code.toInt();
        return n > 0 && stored(n);
    };
}

// `Base` is record_screen or a frame derived from it with the same constructor (the master-data
// screens' master_data_screen).
template <class R, class Base = record_screen>
class mapped_record_screen : public Base {
public:
    using rules_fn = std::function<void(const R& record, bool adding)>;
    using in_use_fn = std::function<bool(const R& record)>;
    // A question before the write: false stops the save with nothing written; it may put members
    // of `record` back as `shown` holds them.
    using confirm_fn = std::function<bool(R& record, const R& shown)>;
    using Base::adding;
    using Base::stored_code;

    mapped_record_screen(session_state& session, QString update_right, QString delete_right, const table_map<R>& map,
                         const field_binding<R>& fields, QString R::*code, QString code_control,
                         QWidget* parent = nullptr)
        : Base(session, std::move(update_right), std::move(delete_right), parent),
          map_(&map),
          fields_(&fields),
          code_(code),
          code_control_(std::move(code_control)) {
        for (const auto& c : map_->columns())
            if (c.key) code_column_ = c.name;
    }
    // The same with the fields as one description (the screen builds its controls from it).
    mapped_record_screen(session_state& session, QString update_right, QString delete_right, const table_map<R>& map,
                         const screen_description<R>& fields, QString R::*code, QString code_control,
                         QWidget* parent = nullptr)
        : mapped_record_screen(session, std::move(update_right), std::move(delete_right), map, fields.binding(), code,
                               std::move(code_control), parent) {
        description_ = &fields;
    }
    // A screen over a store of its own: `fields` describes its controls, `first_control` takes
    // the focus on a new record.
    mapped_record_screen(session_state& session, QString update_right, QString delete_right,
                         const screen_description<R>& fields, record_source<R> source, QString first_control,
                         QWidget* parent = nullptr)
        : Base(session, std::move(update_right), std::move(delete_right), parent),
          description_(&fields),
          fields_(&fields.binding()),
          code_control_(std::move(first_control)),
          source_(std::move(source)) {}
    // A screen over a store of its own whose controls it builds itself: `fields` binds them.
    mapped_record_screen(session_state& session, QString update_right, QString delete_right,
                         const field_binding<R>& fields, record_source<R> source, QString first_control,
                         QWidget* parent = nullptr)
        : Base(session, std::move(update_right), std::move(delete_right), parent),
          fields_(&fields),
          code_control_(std::move(first_control)),
          source_(std::move(source)) {}

    // The record shown (with the columns the screen does not own as they were read).
    const R& record() const { return current_; }
    // Takes `r`, stored under `code`, as the record loaded while the controls keep what they show
    // (a screen that is not reloaded after its save).
    void take_as_loaded(const R& r, const QString& code) {
        current_ = r;
        this->set_stored_code(code);
    }

    // The rules: run on the record read back from the controls before it is written; they
    // throw refusal.
    void set_rules(rules_fn rules) { rules_ = std::move(rules); }
    // Whether the record is used elsewhere (a delete is then refused with cannot_delete).
    void set_in_use(in_use_fn in_use) { in_use_ = std::move(in_use); }
    // Asked once the rules pass, before the write (a record in use keeps its code).
    void set_confirm(confirm_fn confirm) { confirm_ = std::move(confirm); }
    void set_texts(record_screen_texts t) { texts_ = std::move(t); }
    // The `tables_status` name a save stamps, so that look-up lists of the table are read again
    // (default: the table's name; the warehouses stamp "stock").
    void set_stamp(QString name) { stamp_ = std::move(name); }
    // Whether the fields are disabled while no record is shown (a source's screen).
    void set_locked_when_empty(bool on) { locked_when_empty_ = on; }
    // Whether Cancel shows the record last loaded as it was loaded, without reading it again
    // (default: read again).
    void set_cancel_shows_loaded(bool on) { cancel_shows_loaded_ = on; }
    // Keeps the record shown when New begins, for Cancel to show again (begin_new does this; a
    // screen with a New of its own calls it first).
    void keep_shown_before_new() {
        before_new_.reset();
        if (this->mode() == Base::screen_mode::shown) before_new_ = current_;
    }

    // The lines of `grid`, shown from and read into the member `m` by `lines` (which must outlive
    // the screen); the grid's columns are set from the description.
    template <class L>
    void bind_lines(widgets::data_grid* grid, const line_description<L>& lines, std::vector<L> R::*m) {
        grid->set_columns(lines.columns());
        lines_.push_back({[grid, &lines, m](const R& r) { lines.show(grid, r.*m); },
                          [grid, &lines, m](R& r) { r.*m = lines.read(grid); }, [grid] { grid->clear_rows(); }});
    }
    // Lines shown, read and cleared by the screen's own functions (grids with conversions of
    // their own).
    void bind_lines(std::function<void(const R&)> show, std::function<void(R&)> read, std::function<void()> clear) {
        lines_.push_back({std::move(show), std::move(read), std::move(clear)});
    }
    // Watches every control of the description the user edits.
    void watch_fields() {
        if (!description_) return;
        for (const QString& name : description_->inputs()) this->watch(fields::control(this, name));
    }
    // The record as the controls hold it now (the rules not run); refusal on a box it cannot take.
    R on_screen() const {
        R r = current_;
        fields_->read(const_cast<mapped_record_screen*>(this), r);
        for (const lines_binding& l : lines_) l.read(r);
        return r;
    }

    bool chk_sanad() override { return true; }  // the rules run inside save_record
    void empty_file() override {
        current_ = R{};
        if (description_)
            description_->clear(this);
        else
            fields_->clear(this);
        for (const lines_binding& l : lines_) l.clear();
        this->set_stored_code(QString());
        if (map_) set_code_editable(true);
        if (locked_when_empty_) this->set_fields_enabled(false);
    }
    void copy_to_mem() override {
        fields_->load(this, current_);
        for (const lines_binding& l : lines_) l.show(current_);
    }
    bool chk_exist() override {
        if (!map_) {
            last_use_.clear();
            if (!source_.in_use) return false;
            const std::optional<QString> use = source_.in_use(current_);
            last_use_ = use.value_or(QString());
            return use.has_value();
        }
        return in_use_ && in_use_(current_);
    }

protected:
    using Base::session;
    db::connection& conn() { return *session().conn; }
    // The values of the map's scope columns: the company for each.
    virtual db::binds scope_values() {
        db::binds b;
        for (int i = 0; i < map_->scope_columns().size(); ++i) b.push_back(session().company);
        return b;
    }

    std::optional<QString> first_code() override {
        return map_ ? code_where({}, {}, false) : source_.first();
    }
    std::optional<QString> last_code() override { return map_ ? code_where({}, {}, true) : source_.last(); }
    std::optional<QString> next_code(const QString& after) override {
        return map_ ? code_where(QStringLiteral(" > ?"), after, false) : source_.next(after);
    }
    std::optional<QString> previous_code(const QString& before) override {
        return map_ ? code_where(QStringLiteral(" < ?"), before, true) : source_.previous(before);
    }

    bool load_record(const QString& code) override {
        std::optional<R> r;
        if (map_) {
            db::binds id = scope_values();
            id.push_back(code);
            r = map_->find(conn(), id);
        } else {
            r = source_.load(code);
        }
        if (!r) return false;
        current_ = *r;
        if (locked_when_empty_) this->set_fields_enabled(true);
        copy_to_mem();
        this->set_stored_code(map_ ? current_.*code_ : source_.code(current_));
        if (map_) set_code_editable(false);
        return true;
    }

    void begin_new() override {
        keep_shown_before_new();
        empty_file();
        if (locked_when_empty_) this->set_fields_enabled(true);
        this->focus_field(code_control_);
    }

    std::optional<QString> save_record() override {
        if (!map_) return save_to_source();
        R r = current_;
        fields_->read(this, r);
        if (!adding()) r.*code_ = stored_code();
        r.*code_ = (r.*code_).trimmed();
        if ((r.*code_).isEmpty()) throw refusal(texts_.no_code, code_control_);
        if (rules_) rules_(r, adding());
        if (confirm_ && !confirm_(r, current_)) return std::nullopt;
        db::transaction t(conn());
        const db::binds scope = scope_values();
        if (adding()) {
            db::binds id = scope;
            id.push_back(r.*code_);
            if (map_->find(conn(), id)) throw refusal(texts_.code_taken, code_control_);
            map_->insert(conn(), r, scope);
        } else if (map_->update(conn(), r, scope) == 0) {
            throw refusal(texts_.deleted_meanwhile);
        }
        stamp();
        t.commit();
        return r.*code_;
    }

    void delete_record() override {
        if (!map_) {
            source_.remove(current_);
            return;
        }
        db::transaction t(conn());
        map_->remove(conn(), current_, scope_values());
        stamp();
        t.commit();
    }

    bool show_loaded_again() override {
        if (!cancel_shows_loaded_) return false;
        if (adding()) {
            if (!before_new_) return false;
            current_ = *before_new_;
        }
        if (locked_when_empty_) this->set_fields_enabled(true);
        copy_to_mem();
        this->set_stored_code(map_ ? current_.*code_ : source_.code(current_));
        if (map_) set_code_editable(false);
        return true;
    }

    QString cannot_delete_text() const override { return last_use_.isEmpty() ? texts_.cannot_delete : last_use_; }
    QString delete_question_text() const override { return texts_.delete_question; }
    QString saved_text() const override { return texts_.saved; }
    QString deleted_text() const override { return texts_.deleted; }
    bool holds_code(const QString& code) override {
        if (!map_ && source_.holds) return source_.holds(code);
        return Base::holds_code(code);
    }

    db::row_set list_rows() override {
        if (!map_) return source_.list ? source_.list() : db::row_set();
        db::connection& cn = conn();
        QString sql = map_->select_sql(cn.sql());
        if (!map_->scope_columns().isEmpty()) sql += QStringLiteral(" WHERE ") + map_->scope_condition(cn.sql());
        sql += QStringLiteral(" ORDER BY ") + cn.sql().quote(code_column_) + code_order_collation(cn.sql());
        return cn.query(sql, scope_values());
    }

private:
    struct lines_binding {
        std::function<void(const R&)> show;
        std::function<void(R&)> read;
        std::function<void()> clear;
    };

    std::optional<QString> save_to_source() {
        R r = on_screen();
        if (rules_) rules_(r, adding());
        if (confirm_ && !confirm_(r, current_)) return std::nullopt;
        std::optional<QString> saved = source_.save(r, current_, adding());
        if (saved) return saved;
        if (adding() || texts_.save_as_new.isEmpty()) throw refusal(texts_.deleted_meanwhile);
        if (!active_prompts().yes_no(this, texts_.save_as_new)) return std::nullopt;
        // From the yes on the screen holds a new record, also when the write then fails.
        this->continue_as_new();
        saved = source_.save(r, current_, true);
        if (!saved) throw refusal(texts_.deleted_meanwhile);
        return saved;
    }
    std::optional<QString> code_where(const QString& compare, const QString& value, bool descending) {
        db::connection& cn = conn();
        const QString code = cn.sql().quote(code_column_) + code_order_collation(cn.sql());
        QStringList where;
        db::binds b = scope_values();
        if (!map_->scope_columns().isEmpty()) where << map_->scope_condition(cn.sql());
        where << cn.sql().quote(code_column_) + QStringLiteral(" IS NOT NULL");
        if (!compare.isEmpty()) {
            where << code + compare;
            b.push_back(value.trimmed());
        }
        const QVariant v =
            cn.scalar(cn.sql().limit(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4 %5")
                                         .arg(cn.sql().quote(code_column_), cn.sql().quote(map_->table()),
                                              where.join(QStringLiteral(" AND ")), code,
                                              descending ? QStringLiteral("DESC") : QStringLiteral("ASC")),
                                     1),
                      b);
        if (!v.isValid() || v.isNull()) return std::nullopt;
        return v.toString().trimmed();
    }
    void stamp() {
        const db::binds scope = scope_values();
        update_tables_status(conn(), stamp_.isEmpty() ? map_->table() : stamp_,
                             scope.empty() ? session().company : scope.front().toInt());
    }
    void set_code_editable(bool on) {
        if (auto* box = this->template findChild<QLineEdit*>(code_control_)) box->setReadOnly(!on);
    }

    const table_map<R>* map_ = nullptr;
    const screen_description<R>* description_ = nullptr;
    const field_binding<R>* fields_ = nullptr;
    QString R::*code_ = nullptr;
    QString code_control_;
    QString code_column_;
    R current_{};
    rules_fn rules_;
    in_use_fn in_use_;
    confirm_fn confirm_;
    record_screen_texts texts_;
    QString stamp_;
    record_source<R> source_;
    std::vector<lines_binding> lines_;
    QString last_use_;
    bool locked_when_empty_ = false;
    bool cancel_shows_loaded_ = false;
    std::optional<R> before_new_;  // the record shown when New began
};

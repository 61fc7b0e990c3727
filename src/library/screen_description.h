#pragma once

// A screen's fields declared once, beside the schema: for each field the control's object name,
// its caption, the kind of control, the record member it shows, the table column whose declared
// length the box takes, its choices or look-up, and whether it is shown only. From the
// description the screen's controls are built in order (one form row each, the caption beside
// the control), and the field binding it makes shows, reads and clears them.
//
//   const screen_description<warehouse>& warehouse_screen() {
//       static const auto d = screen_description<warehouse>(QStringLiteral("stock_stock"), schema::declared_text_length)
//                                 .line(QStringLiteral("Mserial"), QStringLiteral("كد انبار"), &warehouse::serial,
//                                       {.column = QStringLiteral("serial"), .length = 3})
//                                 .line(QStringLiteral("Mname"), QStringLiteral("نام انبار"), &warehouse::name,
//                                       {.column = QStringLiteral("name")})
//                                 .choice(QStringLiteral("mcalculate"), QStringLiteral("روش"), &warehouse::calculate,
//                                         costing_methods())
//                                 .remark(QStringLiteral("mattach"), QStringLiteral("ملاحظات"), &warehouse::attach,
//                                         {.column = QStringLiteral("attach")});
//       return d;
//   }
//   warehouse_screen().build(entry, form);        // the controls, named and limited
//   warehouse_screen().make(entry);               // or made only, for a layout of the screen's own
//   warehouse_screen().binding().load(this, w);   // and the three moves of field_binding
//
// Besides text, a field holds a number (money, a quantity, a rate or a whole number, shown by its
// format and read strictly), a Solar Hijri date (the date box) or a flag (a check box). A box
// takes as many characters as its column declares, unless the description gives a length of its
// own; a remark box of several lines is held to it as it is typed. A field shown only (a copy of a
// member the screen compares against, a name beside a code) is loaded and cleared, never read
// back. A document's lines grid has a description of its own (library/line_description.h).

#include <QFormLayout>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>
#include <vector>

#include "library/field_binding.h"
#include "library/line_description.h"
#include "platform/widgets/grid_column.h"
#include "platform/widgets/text_format.h"

class QWidget;

// The kinds of control a description builds.
enum class control_kind {
    line,    // a one-line box
    remark,  // a box of several lines
    choice,  // a drop-down of fixed choices, picked from its list only (no typing, no wheel)
    lookup,  // a look-up box over a row set, typed into
    label,   // a text the screen shows
    hidden,  // a box the user does not see
    number,  // a one-line box holding a number, shown by its format
    date,    // the Solar Hijri date box
    flag,    // a check box, its caption beside the box
    radio,   // a radio button, its caption beside it; those of one parent tick one at a time
    own,     // a control the screen makes itself under the field's name (bound, never made here)
};

struct field_options {
    QString column{};     // the table column; its declared length limits the box
    int length = 0;       // the screen's own limit, over the column's
    QString pattern{};    // a regular expression that every typed text must match (empty: any)
    bool shown_only = false;
    QString listed{};     // the caption of the field's column in the screen's list (empty: not listed)
    QString format{};     // a number's pattern ("###,###"; empty: the type's usual one)
};

class QPlainTextEdit;

namespace fields {

// One control of a description, named `name`, made in `parent`.
struct control_entry {
    QString name;
    QString caption;
    control_kind kind = control_kind::line;
    int length = 0;
    QString pattern;
    QStringList items;
};
QWidget* make_control(QWidget* parent, const control_entry& entry);
// Holds a box to `length` characters (0: no limit): a one-line box by its maximum length, a box
// of several lines by cutting what is typed past it.
void limit_length(QWidget* box, int length);
// Shows a stored text in a box of several lines whole, also when another writer stored it longer
// than the box's limit, so that saving it back keeps it whole; typing still adds nothing past
// the limit.
void show_stored_text(QPlainTextEdit* box, const QString& text);

}  // namespace fields

template <class R>
class screen_description {
public:
    using length_fn = std::function<int(const QString& table, const QString& column)>;

    // `lengths` answers a column's declared length (0: none).
    screen_description(QString table, length_fn lengths) : table_(std::move(table)), lengths_(std::move(lengths)) {}

    screen_description& line(QString name, QString caption, QString R::*m, field_options o = {}) {
        return add(control_kind::line, std::move(name), std::move(caption), m, std::move(o));
    }
    screen_description& remark(QString name, QString caption, QString R::*m, field_options o = {}) {
        return add(control_kind::remark, std::move(name), std::move(caption), m, std::move(o));
    }
    screen_description& choice(QString name, QString caption, QString R::*m, QStringList items,
                               field_options o = {}) {
        add(control_kind::choice, std::move(name), std::move(caption), m, std::move(o));
        entries_.back().items = std::move(items);
        return *this;
    }
    screen_description& lookup(QString name, QString caption, QString R::*m, field_options o = {}) {
        return add(control_kind::lookup, std::move(name), std::move(caption), m, std::move(o));
    }
    // A Solar Hijri date ("    /  /  " when empty).
    screen_description& date(QString name, QString caption, QString R::*m, field_options o = {}) {
        return add(control_kind::date, std::move(name), std::move(caption), m, std::move(o));
    }
    // Money, a quantity, a rate or a whole number, shown by the format and read strictly (see
    // library/field_binding.h).
    template <class T>
    screen_description& number(QString name, QString caption, T R::*m, field_options o = {}) {
        const QString format = o.format;
        add_entry(control_kind::number, name, std::move(caption), o);
        if (!o.listed.isEmpty())
            listed_.push_back({o.column, std::move(o.listed), [m, format](const R& r) {
                                   const QString plain = plain_number(r.*m);
                                   return format.isEmpty() ? plain : widgets::format_number(plain, format);
                               }});
        if (o.shown_only) {
            binding_.custom(
                std::move(name),
                [m, format](QWidget* w, const R& r) { fields::put_number(w, plain_number(r.*m), format); },
                [](QWidget*, R&) {});
        } else if constexpr (std::is_integral_v<T>) {
            binding_.integer(std::move(name), m, format);
        } else if constexpr (std::is_same_v<T, record_money>) {
            if (format.isEmpty()) binding_.money(std::move(name), m);
            else binding_.money(std::move(name), m, format);
        } else if constexpr (std::is_same_v<T, record_quantity>) {
            if (format.isEmpty()) binding_.quantity(std::move(name), m);
            else binding_.quantity(std::move(name), m, format);
        } else {
            if (format.isEmpty()) binding_.rate(std::move(name), m);
            else binding_.rate(std::move(name), m, format);
        }
        return *this;
    }
    // A check box captioned `caption`, ticked while `m` is true.
    screen_description& flag(QString name, QString caption, bool R::*m, field_options o = {}) {
        add_entry(control_kind::flag, name, std::move(caption), o);
        if (o.shown_only)
            binding_.custom(
                std::move(name), [m](QWidget* w, const R& r) { fields::put_flag(w, r.*m); }, [](QWidget*, R&) {});
        else
            binding_.flag(std::move(name), m);
        return *this;
    }
    // A control of `kind` whose showing and reading are the screen's own (a look-up that holds
    // several members); `read` throws refusal for a value it cannot take.
    screen_description& custom(QString name, QString caption, control_kind kind,
                               std::function<void(QWidget*, const R&)> load, std::function<void(QWidget*, R&)> read,
                               field_options o = {}) {
        add_entry(kind, name, std::move(caption), o);
        binding_.custom(std::move(name), std::move(load), std::move(read));
        return *this;
    }
    // A box the user does not see, holding `m` as it was loaded.
    screen_description& hidden(QString name, QString R::*m) {
        return add(control_kind::hidden, std::move(name), {}, m, field_options{.shown_only = true});
    }
    // A text of the screen's own (no member): built and cleared only.
    screen_description& label(QString name, QString caption = {}) {
        fields::control_entry s;
        s.name = std::move(name);
        s.caption = std::move(caption);
        s.kind = control_kind::label;
        entries_.push_back(std::move(s));
        return *this;
    }

    // Builds the controls in `page`, one row of `form` each (a hidden box has none; the screen's
    // own controls are left to it).
    void build(QWidget* page, QFormLayout* form) const {
        for (const fields::control_entry& s : entries_) {
            if (s.kind == control_kind::own) continue;
            QWidget* w = fields::make_control(page, s);
            // A check box carries its caption itself.
            if (s.kind == control_kind::flag || s.kind == control_kind::radio)
                form->addRow(QString(), w);
            else if (s.kind != control_kind::hidden)
                form->addRow(s.caption, w);
        }
    }
    // Makes the controls in `page` without placing them, in the order declared (which is their
    // tab order), for a screen that lays them out itself; a hidden box is made hidden.
    void make(QWidget* page) const {
        for (const fields::control_entry& s : entries_)
            if (s.kind != control_kind::own) fields::make_control(page, s);
    }
    // The caption of the field `name` (empty for a name not described), for a screen that lays
    // its controls out itself.
    QString caption(const QString& name) const {
        for (const fields::control_entry& s : entries_)
            if (s.name == name) return s.caption;
        return {};
    }
    // The controls the user edits (to watch for unsaved edits), by object name.
    QStringList inputs() const {
        QStringList out;
        for (const fields::control_entry& s : entries_)
            if (s.kind != control_kind::label && s.kind != control_kind::hidden) out << s.name;
        return out;
    }
    const field_binding<R>& binding() const { return binding_; }
    // The list's columns, named by the fields' columns, in the order declared, and the row of a
    // record under them.
    std::vector<widgets::grid_column> list_columns() const {
        std::vector<widgets::grid_column> out;
        for (const listed_field& l : listed_) out.push_back(widgets::make_column(l.column, l.caption, 100));
        return out;
    }
    QStringList list_row(const R& r) const {
        QStringList out;
        for (const listed_field& l : listed_) out << l.text(r);
        return out;
    }
    // Clears every control of the description, labels included.
    void clear(QWidget* screen) const {
        for (const fields::control_entry& s : entries_) fields::clear_control(fields::control(screen, s.name));
    }
    const QString& table() const { return table_; }

private:
    template <class T>
    static QString plain_number(const T& v) {
        if constexpr (std::is_integral_v<T>)
            return QString::number(v);
        else
            return fields::decimal_text(v);
    }
    void add_entry(control_kind kind, const QString& name, QString caption, const field_options& o) {
        fields::control_entry s;
        s.name = name;
        s.caption = std::move(caption);
        s.kind = kind;
        s.length = o.length > 0 ? o.length : (o.column.isEmpty() || !lengths_ ? 0 : lengths_(table_, o.column));
        s.pattern = o.pattern;
        entries_.push_back(std::move(s));
    }
    screen_description& add(control_kind kind, QString name, QString caption, QString R::*m, field_options o) {
        add_entry(kind, name, std::move(caption), o);
        if (!o.listed.isEmpty()) listed_.push_back({o.column, std::move(o.listed), [m](const R& r) { return r.*m; }});
        if (o.shown_only)
            binding_.custom(
                std::move(name), [m](QWidget* w, const R& r) { fields::put_text(w, r.*m); }, [](QWidget*, R&) {});
        else
            binding_.text(std::move(name), m);
        return *this;
    }

    struct listed_field {
        QString column, caption;
        std::function<QString(const R&)> text;
    };
    QString table_;
    length_fn lengths_;
    std::vector<listed_field> listed_;
    std::vector<fields::control_entry> entries_;
    field_binding<R> binding_;
};

#pragma once

// Field binding: a screen's controls bound to the members of its record, by object name and
// format, in one declaration, and from it the three moves every record screen makes: load
// (record to controls), read back (controls to record) and clear.
//
//   const field_binding<warehouse>& warehouse_fields() {
//       static const auto b = field_binding<warehouse>()
//                                 .text(QStringLiteral("serial"), &warehouse::serial)
//                                 .text(QStringLiteral("name"), &warehouse::name)
//                                 .money(QStringLiteral("debit"), &warehouse::debit)
//                                 .flag(QStringLiteral("active"), &warehouse::active);
//       return b;
//   }
//   warehouse_fields().load(this, w);           // shows the record
//   warehouse_fields().read(this, w);           // throws refusal on a box that holds no number
//   warehouse_fields().clear(this);
//
// An exclusive group of check boxes stands for one member: each box for a value, the member
// takes the value of the ticked box (`none` when no box is ticked), and loading ticks the box of
// the member's value. fields::make_exclusive wires the boxes so that ticking one unticks the
// others. A control with conversions of its own (a settings column read through its table map)
// is bound by custom().
//
// Controls: line edits (the date box, masked boxes and amount boxes included), plain-text
// boxes, combo boxes (editable or not) and labels hold text and numbers; check boxes and radio
// buttons hold flags. A number is shown by its format ("###,###"; empty: the plain number) and
// read strictly: grouping commas and Persian digits are taken, anything else (letters, two
// points, more decimal places than the type holds) is a refusal that names the box, never a
// silent 0 or a cut-off value. A blank number box is 0. A name that no control of the screen
// has is a programming fault (std::logic_error, reported by the guarded handler).

#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "library/field_types.h"

class QWidget;

namespace fields {

// The control of `screen` named `name` (std::logic_error when there is none).
QWidget* control(QWidget* screen, const QString& name);
void put_text(QWidget* w, const QString& text);
QString take_text(QWidget* w);
void put_flag(QWidget* w, bool on);
bool take_flag(QWidget* w);
// A number's plain text shown by a format (empty format: as it is).
void put_number(QWidget* w, const QString& plain, const QString& format);
// The units of the number in `w` with `decimals` places; refusal (focus on the control) when
// the text is no such number.
qint64 take_units(QWidget* w, int decimals);
// Refuses (focus on the control) a number outside [low, high].
void check_range(QWidget* w, qint64 v, qint64 low, qint64 high);
// Empties a control: no text, the empty date, unchecked, no choice.
void clear_control(QWidget* w);
// Ticking one of the check boxes `controls` of `screen` unticks the others.
void make_exclusive(QWidget* screen, const QStringList& controls);

}  // namespace fields

template <class R>
class field_binding {
public:
    struct binding {
        QString control;
        std::function<void(QWidget*, const R&)> load;
        std::function<void(QWidget*, R&)> read;
    };

    field_binding& text(QString control, QString R::*m) {
        binding b{std::move(control), {}, {}};
        b.load = [m](QWidget* w, const R& r) { fields::put_text(w, r.*m); };
        b.read = [m](QWidget* w, R& r) { r.*m = fields::take_text(w); };
        return add(std::move(b));
    }
    // The Solar Hijri date text as the date box shows it ("    /  /  " when empty).
    field_binding& date(QString control, QString R::*m) { return text(std::move(control), m); }
    field_binding& flag(QString control, bool R::*m) {
        binding b{std::move(control), {}, {}};
        b.load = [m](QWidget* w, const R& r) { fields::put_flag(w, r.*m); };
        b.read = [m](QWidget* w, R& r) { r.*m = fields::take_flag(w); };
        return add(std::move(b));
    }
    field_binding& integer(QString control, qint64 R::*m, QString format = {}) {
        return add_integer(std::move(control), m, std::move(format));
    }
    field_binding& integer(QString control, int R::*m, QString format = {}) {
        return add_integer(std::move(control), m, std::move(format));
    }
    field_binding& money(QString control, record_money R::*m, QString format = QStringLiteral("###,###")) {
        return add_decimal(std::move(control), m, std::move(format));
    }
    field_binding& quantity(QString control, record_quantity R::*m, QString format = QStringLiteral("###,##0.##")) {
        return add_decimal(std::move(control), m, std::move(format));
    }
    field_binding& rate(QString control, record_rate R::*m, QString format = QStringLiteral("###,##0.##")) {
        return add_decimal(std::move(control), m, std::move(format));
    }

    // An exclusive group of check boxes (see above): box i stands for values[i].
    field_binding& exclusive(const QStringList& controls, const std::vector<qint64>& values,
                             std::function<qint64(const R&)> get, std::function<void(R&, qint64)> set,
                             qint64 none = 0) {
        for (int i = 0; i < int(controls.size()); ++i) {
            const qint64 value = values.at(i);
            binding b{controls.at(i), {}, {}};
            b.load = [get, value](QWidget* w, const R& r) { fields::put_flag(w, get(r) == value); };
            // Read in declaration order: the first box sets `none`, a ticked box its value.
            b.read = [set, value, none, first = i == 0](QWidget* w, R& r) {
                if (first) set(r, none);
                if (fields::take_flag(w)) set(r, value);
            };
            add(std::move(b));
        }
        return *this;
    }
    template <class I>
    field_binding& exclusive(const QStringList& controls, const std::vector<qint64>& values, I R::*m, qint64 none = 0) {
        return exclusive(
            controls, values, [m](const R& r) { return qint64(r.*m); }, [m](R& r, qint64 v) { r.*m = I(v); }, none);
    }
    // A control with conversions of its own; `read` throws refusal for a value it cannot take.
    field_binding& custom(QString control, std::function<void(QWidget*, const R&)> load,
                          std::function<void(QWidget*, R&)> read) {
        return add(binding{std::move(control), std::move(load), std::move(read)});
    }

    const std::vector<binding>& bindings() const { return bindings_; }
    QStringList controls() const {
        QStringList out;
        for (const binding& b : bindings_) out << b.control;
        return out;
    }

    void load(QWidget* screen, const R& r) const {
        for (const binding& b : bindings_) b.load(fields::control(screen, b.control), r);
    }
    // Reads every bound control into `r` (members without a control keep their values). A
    // refusal leaves `r` unchanged.
    void read(QWidget* screen, R& r) const {
        R copy = r;
        for (const binding& b : bindings_) b.read(fields::control(screen, b.control), copy);
        r = std::move(copy);
    }
    void clear(QWidget* screen) const {
        for (const binding& b : bindings_) fields::clear_control(fields::control(screen, b.control));
    }

private:
    field_binding& add(binding b) {
        bindings_.push_back(std::move(b));
        return *this;
    }
    template <class I>
    field_binding& add_integer(QString control, I R::*m, QString format) {
        binding b{std::move(control), {}, {}};
        b.load = [m, format](QWidget* w, const R& r) { fields::put_number(w, QString::number(r.*m), format); };
        b.read = [m](QWidget* w, R& r) {
            const qint64 v = fields::take_units(w, 0);
            if constexpr (sizeof(I) < sizeof(qint64))
                fields::check_range(w, v, qint64(std::numeric_limits<I>::min()), qint64(std::numeric_limits<I>::max()));
            r.*m = I(v);
        };
        return add(std::move(b));
    }
    template <class T>
    field_binding& add_decimal(QString control, T R::*m, QString format) {
        binding b{std::move(control), {}, {}};
        b.load = [m, format](QWidget* w, const R& r) { fields::put_number(w, fields::decimal_text(r.*m), format); };
        b.read = [m](QWidget* w, R& r) {
            using traits = fields::number_traits<T>;
            r.*m = traits::from_units(fields::take_units(w, traits::decimals));
        };
        return add(std::move(b));
    }

    std::vector<binding> bindings_;
};

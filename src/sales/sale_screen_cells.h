#pragma once

// How the sales invoice, sales return and purchase invoice screens show amounts, quantities and
// dates in their boxes and cells, and read what a clerk types into a grid cell.

#include <QString>
#include <optional>
#include <QStringList>
#include <functional>

#include "library/line_description.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/widgets/data_grid.h"
#include "sales/sale_invoice_record.h"

namespace sales::screen_cells {

inline QString n(const char* s) {
    return QString::fromLatin1(s);
}

// Whole rials as the totals show them: grouped, zero shown empty.
inline QString shown_money(core::money m) {
    return m.rials() == 0 ? QString() : m.format(true);
}
inline QString plain_money(core::money m) {
    return m.rials() == 0 ? QString() : QString::number(m.rials());
}
inline QString plain(core::quantity q) {
    return q.units() == 0 ? QString() : q.format(-1, false);
}
// Quantity (in millionths) × unit price as the amount cell takes it before the save rounds it:
// six decimals, 0 beyond 64 bits.
inline core::quantity unrounded_amount(qint64 quantity_micros, core::quantity fee) {
    qint64 units = 0;
    return core::detail::divide_rounded(__int128(quantity_micros) * fee.units(), core::quantity::one,
                                        core::rounding::half_away, units)
               ? core::quantity::from_units(units)
               : core::quantity();
}
inline QString whole(qint64 v) {
    return v == 0 ? QString() : QString::number(v);
}
inline QString date_or_empty(const QString& d) {
    return d.trimmed().isEmpty() ? empty_date() : d;
}

// A number typed into a grid cell, read strictly: thousands separators dropped, "." the decimal
// point; text that is no number is refused (focus on the grid).
inline core::quantity typed_quantity(const QString& text) {
    const auto q = core::quantity::parse(text);
    if (!q)
        throw refusal(QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(text.trimmed()),
                      n("SSDBGrid1"));
    return *q;
}
// A typed amount in whole rials: the sales screens round a half to the even neighbour, the
// purchase invoice away from zero.
inline core::money cell_money(const QString& text, core::rounding mode = core::rounding::half_even) {
    const core::quantity q = typed_quantity(text);
    qint64 r = 0;
    core::detail::divide_rounded(q.units(), core::quantity::one, mode, r);
    return core::money::from_rials(r);
}

// The cell columns the invoice screens' lines descriptions make alike, added to `d` in the order
// they are called: each shows its member as the cells above show it and reads it back strictly.
template <class L>
class cell_columns {
public:
    // `whole`: how the money and whole-number cells round a typed fraction.
    explicit cell_columns(line_description<L>& d, core::rounding whole = core::rounding::half_even)
        : d_(d), whole_(whole) {}

    // `length`: the characters a typed cell takes at most, when fewer than its column holds (0:
    // as the column).
    void text(const char* name, const QString& caption, QString L::*m, int width, int length = 0) const {
        d_.custom(n(name), caption, [m](const L& l) { return (l.*m).trimmed(); },
                  [m](L& l, const QString& t) { l.*m = t.trimmed(); }, {.width = width, .length = length});
    }
    // A Solar Hijri date; an empty cell is the empty date. With a `format` ("####/##/##") the
    // grid checks the typed date as a date box does.
    void date(const char* name, const QString& caption, QString L::*m, int width = 80,
              const QString& format = {}) const {
        d_.custom(n(name), caption, [m](const L& l) { return l.*m; },
                  [m](L& l, const QString& t) { l.*m = date_or_empty(t); }, {.width = width, .format = format});
    }
    // `length` for the number cells as for the text cells.
    void quantity(const char* name, const QString& caption, core::quantity L::*m, const QString& format,
                  int width, int length = 0) const {
        d_.custom(n(name), caption, [m](const L& l) { return plain(l.*m); },
                  [m](L& l, const QString& t) { l.*m = typed_quantity(t); },
                  {.width = width, .length = length, .format = format, .figure = true});
    }
    void money(const char* name, const QString& caption, core::money L::*m, int width, int length = 0) const {
        d_.custom(n(name), caption, [m](const L& l) { return plain_money(l.*m); },
                  [m, r = whole_](L& l, const QString& t) { l.*m = cell_money(t, r); },
                  {.width = width, .length = length, .format = QStringLiteral("###,###"), .figure = true});
    }
    // A money cell whose value before the rounding is kept as well, in `typed`.
    void money(const char* name, const QString& caption, core::money L::*m, std::optional<core::quantity> L::*typed,
               int width) const {
        d_.custom(n(name), caption, [m](const L& l) { return plain_money(l.*m); },
                  [m, typed, r = whole_](L& l, const QString& t) {
                      l.*m = cell_money(t, r);
                      l.*typed = typed_quantity(t);
                  },
                  {.width = width, .format = QStringLiteral("###,###"), .figure = true});
    }
    // A whole number (a rate, a letter's row, a request's number), rounded as money is.
    void whole_number(const char* name, const QString& caption, qint64 L::*m, const QString& format,
                      int width = 80, int length = 0) const {
        d_.custom(n(name), caption, [m](const L& l) { return whole(l.*m); },
                  [m, r = whole_](L& l, const QString& t) { l.*m = cell_money(t, r).rials(); },
                  {.width = width, .length = length, .format = format, .figure = !format.isEmpty()});
    }
    // A hidden work column named as its caption: shown from the line, and read back only when
    // `read` is given.
    void hidden(const char* name, std::function<QString(const L&)> show,
                std::function<void(L&, const QString&)> read = {}) const {
        if (!read) read = [](L&, const QString&) {};
        d_.custom(n(name), n(name), std::move(show), std::move(read), {.width = 60, .visible = false});
    }

private:
    line_description<L>& d_;
    core::rounding whole_;
};

// An addition of the additions grid as its cells give it.
template <class Cell>
sale_invoice_addition addition_from_cells(const Cell& cell) {
    sale_invoice_addition a;
    a.serial = cell("serial").trimmed();
    a.name = cell("name").trimmed();
    a.amount = cell_money(cell("amount"));
    a.percent_add = core::rate::parse(cell("percent_add")).value_or(core::rate());
    a.num_add = cell_money(cell("num_add"));
    a.no_add = cell_money(cell("no_add")).rials();
    a.arzesh = cell_money(cell("arzesh")).rials();
    a.mabna = cell_money(cell("mabna")).rials();
    a.mabna_takhfif = cell_money(cell("mabna_takhfif")).rials();
    a.takhfif = cell_money(cell("takhfif")).rials();
    return a;
}

// Shows an addition on row `row` of the additions grid, writing only the cells that change.
inline void put_addition_cells(widgets::data_grid* grid, int row, const sale_invoice_addition& a) {
    auto put = [&](const char* column, const QString& v) {
        if (grid->text(row, n(column)) != v) grid->set_text(row, n(column), v);
    };
    put("amount", QString::number(a.amount.rials()));
    put("name", a.name);
    put("serial", a.serial);
    put("percent_add", a.percent_add.format(-1, false));
    put("num_add", QString::number(a.num_add.rials()));
    put("no_add", QString::number(a.no_add));
    put("arzesh", QString::number(a.arzesh));
    put("mabna", QString::number(a.mabna));
    put("mabna_takhfif", QString::number(a.mabna_takhfif));
    put("takhfif", QString::number(a.takhfif));
}

}  // namespace sales::screen_cells

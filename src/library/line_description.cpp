/*
 * Holds the parts of line_description that do not depend on the line type. The template settles
 * each column's options, then calls these functions to build grid columns, parse and range-check
 * cells, word refusals, and hook up key filters and look-up lists.
 */
#include "library/line_description.h"

#include "library/lookup_binding.h"
#include "platform/widgets/grid_drop_down.h"

namespace lines {

widgets::grid_column grid_column_of(const QString& name, const QString& caption, const column_options& o, int length,
                                    bool number) {
    // The limit comes from `length`, not o.length, because line_description::make has already
    // chosen between the option and the declared length.
    const widgets::grid_column c = widgets::make_column(name, caption, o.width, o.visible)
                                       .with_format(o.format)
                                       .read_only(o.read_only)
                                       .with_max_length(length);
    // Numbers shown by a format sit on the far side, as figures are read.
    if ((number && !o.format.isEmpty()) || o.figure) return c.with_alignment(widgets::cell_alignment::trailing);
    return c;
}

QString not_a_number_text(const QString& text, const QString& caption, int row) {
    return QStringLiteral("«%1» عدد معتبري نيست ..... لطفا مجدد وارد نماييد").arg(text.trimmed()) +
           QStringLiteral("\r\r") + caption + QStringLiteral(" - رديف ") + QString::number(row);
}

std::optional<qint64> cell_units(const QString& text, int decimals) {
    return fields::parse_units(text.trimmed(), decimals, false);
}

bool over_digits(const QString& text, int digits, int scale) {
    // Past 18 digits every number the cell can hold fits.
    if (digits <= 0 || digits > 18 || scale < 0 || scale > digits) return false;
    const auto u = fields::parse_units(text.trimmed(), scale, true);
    if (!u) return false;
    // The limit counts units of the last place: 5 digits with scale 2 give 100000, so 999.99
    // (99999 units) fits and 1000 does not. 10^18 still fits a qint64; 10^19 would not.
    qint64 limit = 1;
    for (int i = 0; i < digits; ++i) limit *= 10;
    return *u >= limit || *u <= -limit;
}

void attach(widgets::data_grid* grid, const QStringList& number_keys, const QList<QPair<QString, QString>>& lookups,
            lookup_lists* lists, session_state* session) {
    for (const QString& column : number_keys)
        grid->set_key_filter(column, [](QChar ch) {
            return ch.isDigit() || ch == QLatin1Char(',') || ch == QLatin1Char('.');
        });
    // The key filters are already set here, so a grid attached without lists or a session still
    // gets them and only goes without drop-downs.
    if (!lists || !session) return;
    for (const auto& [column, kind] : lookups) {
        auto* list = new widgets::grid_drop_down(grid);
        list->setObjectName(column + QStringLiteral("_DropDown"));
        bind_lookup(list, *lists, *session, kind);
        grid->attach_drop_down(column, list);
    }
}

}  // namespace lines

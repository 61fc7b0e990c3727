/*
 * Builds an example workbook from the schema's own table declarations, so its headers follow the
 * declared columns without a second list to maintain. For each loadable table the declaration
 * gives the header row, and a fixed record is spread over it by column name. The writing step then
 * looks the declaration up again to choose number or text cells. Row 0 holds the column names and
 * row 1 the example.
 */
#include "tools/sample_workbook.h"

#include <QHash>

#include "platform/io/xlsx_writer.h"
#include "schema/table_declaration.h"
#include "tools/base_data_load.h"

namespace tools {

namespace {

// The example record of each table, by column; every other column is left empty.
const QHash<QString, QList<QPair<QString, QString>>>& examples() {
    // Values shared between tables must change together: the account 1010001 stands under
    // moein_bank in one record and under number in another. Columns are matched by name, so a
    // misspelt one is silently dropped from the sample.
    static const QHash<QString, QList<QPair<QString, QString>>> all = {
        {QStringLiteral("nagad_bank"),
         {{QStringLiteral("serial"), QStringLiteral("1")},
          {QStringLiteral("bank"), QStringLiteral("صندوق مركزي")},
          {QStringLiteral("no_hasab"), QStringLiteral("2")},
          {QStringLiteral("moein_bank"), QStringLiteral("1010001")},
          {QStringLiteral("first_inventory"), QStringLiteral("0")}}},
        {QStringLiteral("hasab_hasab"),
         {{QStringLiteral("number"), QStringLiteral("1010001")},
          {QStringLiteral("name"), QStringLiteral("صندوق")},
          {QStringLiteral("level_hasab"), QStringLiteral("4")}}},
        {QStringLiteral("dabir_adari"),
         {{QStringLiteral("name"), QStringLiteral("مدير")}, {QStringLiteral("vahead"), QStringLiteral("مالي")}}},
        {QStringLiteral("dabir_adari_vahead"),
         {{QStringLiteral("name"), QStringLiteral("مدير")}, {QStringLiteral("vahead"), QStringLiteral("مالي")}}},
        {QStringLiteral("dabir_adari_sanad"),
         {{QStringLiteral("name"), QStringLiteral("مدير")}, {QStringLiteral("sanad"), QStringLiteral("نامه")}}},
        {QStringLiteral("list_desc"),
         {{QStringLiteral("code"), QStringLiteral("2")}, {QStringLiteral("explain"), QStringLiteral("درخواست خريد")}}},
    };
    return all;
}

// Searches the schema steps 1 to 4 and returns the first table of that name, or null. The pointer
// leads into what step_tables returns and holds only as long as that does.
const schema::table_decl* declared(const QString& table) {
    for (int step = 1; step <= 4; ++step)
        for (const schema::table_decl& t : schema::step_tables(step))
            if (t.name == table) return &t;
    return nullptr;
}

// A column a sheet gives as a number (the example is then a number cell, not a text).
bool numeric_type(const QString& type) {
    // Types with a precision are matched by their beginning, so "numeric(18, 0)" counts as a
    // number while "nvarchar(50)" does not.
    const QString t = type.trimmed().toLower();
    return t == QLatin1String("tinyint") || t == QLatin1String("smallint") || t == QLatin1String("int") ||
           t == QLatin1String("integer") || t == QLatin1String("bigint") || t == QLatin1String("bit") ||
           t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal")) ||
           t == QLatin1String("money");
}

// Binary columns are kept out of the header, since their content cannot be typed into a cell.
bool typed_in_a_sheet(const QString& type) {
    const QString t = type.trimmed().toLower();
    return t != QLatin1String("image") && !t.startsWith(QLatin1String("varbinary")) &&
           !t.startsWith(QLatin1String("binary"));
}

}  // namespace

std::vector<sample_sheet> sample_workbook() {
    std::vector<sample_sheet> out;
    for (const QString& table : loadable_tables()) {
        const schema::table_decl* t = declared(table);
        if (!t) continue;
        sample_sheet s;
        s.table = table;
        // The company is the one the load names, so the sample fits any company.
        for (const schema::column_decl& c : t->columns)
            if (c.name != QLatin1String("company") && typed_in_a_sheet(c.type)) s.header << c.name;
        // Header and example keep the same length, so one index serves both; columns without an
        // example value stay empty.
        s.example = QStringList(s.header.size(), QString());
        for (const auto& [column, value] : examples().value(table)) {
            const qsizetype at = s.header.indexOf(column);
            if (at >= 0) s.example[at] = value;
        }
        out.push_back(std::move(s));
    }
    return out;
}

bool write_sample_workbook(const QString& path, QString* error) {
    io::xlsx_writer book(path);
    for (const sample_sheet& s : sample_workbook()) {
        // Not null here, because sample_workbook skips every table that has no declaration.
        const schema::table_decl* t = declared(s.table);
        if (!book.add_sheet(s.table)) {
            if (error) *error = QStringLiteral("sheet %1 refused").arg(s.table);
            return false;
        }
        book.set_right_to_left();
        for (int col = 0; col < s.header.size(); ++col) {
            book.write_text(0, col, s.header[col]);
            const QString& value = s.example[col];
            // An empty value leaves the cell unwritten, which the loader takes as the column's
            // default.
            if (value.isEmpty()) continue;
            QString type;
            for (const schema::column_decl& c : t->columns)
                if (c.name == s.header[col]) type = c.type;
            if (numeric_type(type))
                book.write_number(1, col, value.toDouble());
            else
                book.write_text(1, col, value, true);
        }
    }
    if (book.save()) return true;
    if (error) *error = book.error();
    return false;
}

}  // namespace tools

/*
 * Carries out maintenance on the database, the installation's settings file and the layout folder.
 * The two text conversions share one path: text_columns() finds the columns, replace_everywhere()
 * runs one UPDATE per table, and the callers supply only the pairs of texts. Saving and checking
 * the service code must agree on the stored form: hex salt, a dollar sign, then the result of
 * hash_code(). No state is held between calls.
 */
#include "schema/maintenance_store.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QSqlQuery>

namespace schema {

// Opens no transaction, so the row stands or falls with the caller's, as in run_admin_sql().
// `attach` is cut to its first 500 characters, and the bound values follow the order of the column
// names.
void write_audit(db::connection& c, const audit_info& who, const QString& amal, const QString& attach) {
    const db::dialect& d = c.sql();
    c.exec(QStringLiteral("INSERT INTO %1 (%2, %3, %4, %5, %6, %7) VALUES (?, ?, ?, ?, ?, ?)")
               .arg(d.quote(QStringLiteral("carbar_control")), d.quote(QStringLiteral("datetime")), d.quote(QStringLiteral("serial")),
                    d.quote(QStringLiteral("name")), d.quote(QStringLiteral("amal")), d.quote(QStringLiteral("attach")),
                    d.quote(QStringLiteral("company"))),
           {who.datetime, who.user_serial, who.user_name, amal, attach.left(500), who.company});
}

int read_first_day_year(db::connection& c) {
    const QVariant v = c.scalar(QStringLiteral("SELECT first_day_year FROM main_setup"));
    // Null, or text that is no number, converts to 0 and so falls back to 1, as a stored 9 does.
    const int day = v.toInt();
    return day >= 1 && day <= 7 ? day : 1;
}

void save_first_day_year(db::connection& c, int day) {
    db::transaction tx(c);
    // There is no WHERE: every row of main_setup takes the day, and a value such as 8 is stored as
    // 1.
    c.exec(QStringLiteral("UPDATE main_setup SET first_day_year = ?"), {day >= 1 && day <= 7 ? day : 1});
    tx.commit();
}

void save_zoom(db::connection& c, int user_serial, int zoom) {
    db::transaction tx(c);
    c.exec(QStringLiteral("UPDATE carbar SET zarib_resize = ? WHERE serial = ?"), {zoom, user_serial});
    tx.commit();
}

std::vector<table_count> count_table_rows(db::connection& c) {
    std::vector<table_count> out;
    QStringList tables;
    if (c.kind() == db::backend::sqlite) {
        QSqlQuery q = c.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        while (q.next()) tables << q.value(0).toString();
    } else {
        QSqlQuery q = c.exec(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = current_schema()"));
        while (q.next()) tables << q.value(0).toString();
    }
    tables.sort(Qt::CaseInsensitive);
    for (const QString& t : tables)
        out.push_back({t, c.scalar(QStringLiteral("SELECT COUNT(*) AS rec_count FROM %1").arg(c.sql().quote(t))).toLongLong()});
    return out;
}

std::vector<std::pair<QString, QStringList>> text_columns(db::connection& c) {
    std::vector<std::pair<QString, QStringList>> out;
    QSqlQuery q = c.kind() == db::backend::sqlite
                      ? c.exec(QStringLiteral(
                            "SELECT lower(m.name), lower(p.name), upper(p.type) FROM sqlite_master m, pragma_table_info(m.name) p "
                            "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' ORDER BY m.name, p.cid"))
                      : c.exec(QStringLiteral(
                            "SELECT lower(c.table_name), lower(c.column_name), c.data_type FROM information_schema.columns c "
                            "JOIN information_schema.tables t ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                            "AND t.table_type = 'BASE TABLE' WHERE c.table_schema = current_schema() "
                            "ORDER BY c.table_name, c.ordinal_position"));
    while (q.next()) {
        const QString type = q.value(2).toString().toLower();
        // "varchar(50)" matches by "char". "decimal_text" matches by "text", which is why it needs
        // the exclusion that follows.
        const bool text = type.contains(QLatin1String("char")) || type.contains(QLatin1String("text")) ||
                          type == QLatin1String("character varying") || type == QLatin1String("character");
        // Decimal text storage holds numbers, not words.
        if (!text || type.contains(QLatin1String("decimal_text"))) continue;
        const QString table = q.value(0).toString();
        // Both queries order by table, so a table's columns arrive together and comparing with the
        // last entry is enough to group them. An entry is made only along with its first column,
        // so no list is empty.
        if (out.empty() || out.back().first != table) out.emplace_back(table, QStringList{});
        out.back().second << q.value(1).toString();
    }
    return out;
}

namespace {

// Applies `replacements` (pairs of from → to) to every text column, one table per transaction,
// only on rows where some column changes.
int replace_everywhere(db::connection& c, const std::vector<std::pair<QString, QString>>& replacements,
                       const table_progress_fn& progress) {
    const auto tables = text_columns(c);
    const db::dialect& d = c.sql();
    int changed = 0, done = 0;
    for (const auto& [table, cols] : tables) {
        QStringList sets, conds;
        db::binds values;
        db::binds where_values;
        for (const QString& col : cols) {
            QString expr = d.quote(col);
            // Each pair wraps the expression so far: two pairs on column a give
            // REPLACE(REPLACE("a", ?, ?), ?, ?). The innermost marks come first in the text, so
            // binding in loop order fits.
            for (const auto& [from, to] : replacements) {
                expr = QStringLiteral("REPLACE(%1, ?, ?)").arg(expr);
                values.push_back(from);
                values.push_back(to);
                conds << QStringLiteral("%1 LIKE ?").arg(d.quote(col));
                where_values.push_back(QStringLiteral("%") + from + QStringLiteral("%"));
            }
            sets << d.quote(col) + QStringLiteral(" = ") + expr;
        }
        // Marks are bound by position and WHERE follows SET, so its values go last. Two columns
        // and two pairs make 8 values for SET, then 4 for WHERE.
        for (const QVariant& v : where_values) values.push_back(v);
        db::transaction tx(c);
        changed += c.exec_count(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(d.quote(table), sets.join(QStringLiteral(", ")), conds.join(QStringLiteral(" OR "))),
                                values);
        // Tables committed so far keep their change when a later one fails. Progress is reported
        // after each commit, from 1 up to the number of tables.
        tx.commit();
        if (progress) progress(++done, int(tables.size()));
    }
    return changed;
}

// The setting's default value (the installation's original service code), kept hashed like a
// stored one: salt in hex, then the SHA-256 of salt + code.
const QString default_service_code_hash() {
    return QStringLiteral(
        "7a61766c696e2d736572766963652d31$958cc277b89bb02bc5f538ccb859366eff3250b82403206f37464379829949e4");
}

QString hash_code(const QByteArray& salt, const QString& code) {
    // Blanks around the code are dropped both on saving and on checking. The result is lower-case
    // hex and is compared as text, so a stored hash has to be lower-case too.
    return QString::fromLatin1(
        QCryptographicHash::hash(salt + code.trimmed().toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString settings_path(const QString& folder) { return QDir(folder).filePath(QStringLiteral("maintenance.ini")); }

}  // namespace

int convert_letter_forms(db::connection& c, letter_form form, int company, const table_progress_fn& progress) {
    const QString arabic_yeh = QString(QChar(0x064A)), persian_yeh = QString(QChar(0x06CC));
    const QString arabic_kaf = QString(QChar(0x0643)), keheh = QString(QChar(0x06A9));
    std::vector<std::pair<QString, QString>> r;
    if (form == letter_form::to_persian)
        r = {{arabic_yeh, persian_yeh}, {arabic_kaf, keheh}};
    else
        r = {{persian_yeh, arabic_yeh}, {keheh, arabic_kaf}};
    const int n = replace_everywhere(c, r, progress);
    // Reached only after every table was converted; an error on the way leaves the check results
    // uncleared. The returned count leaves this update out.
    db::transaction tx(c);
    c.exec(QStringLiteral("UPDATE carbar_control SET farsi_saz = '' WHERE company = ?"), {company});
    tx.commit();
    return n;
}

int remove_tabs(db::connection& c, const table_progress_fn& progress) {
    // An empty text, not a null one: replacing by NULL would empty the whole value.
    return replace_everywhere(c, {{QStringLiteral("\t"), QString(QLatin1String(""))}}, progress);
}

int run_admin_sql(db::connection& c, const QString& statement, const audit_info& who) {
    const QString sql = statement.trimmed();
    if (sql.isEmpty()) return 0;
    // The statement and its audit row share one transaction, so a failed audit insert keeps the
    // statement from being committed. Blank input has already returned 0 with no audit row.
    db::transaction tx(c);
    const int n = c.exec_count(sql);
    write_audit(c, who, QStringLiteral("دستور SQL"), sql);
    tx.commit();
    return n;
}

bool service_code_matches(const QString& program_folder, const QString& typed) {
    QSettings s(settings_path(program_folder), QSettings::IniFormat);
    const QString stored = s.value(QStringLiteral("service/code_hash"), default_service_code_hash()).toString();
    const QStringList parts = stored.split(QLatin1Char('$'));
    // A stored value without exactly one dollar sign matches no code.
    if (parts.size() != 2) return false;
    return hash_code(QByteArray::fromHex(parts[0].toLatin1()), typed) == parts[1];
}

bool save_service_code(const QString& program_folder, const QString& code) {
    // The loop fills all 16 bytes. The stored text has 97 characters: 32 of hex salt, the dollar
    // sign and 64 of hash.
    QByteArray salt(16, Qt::Uninitialized);
    for (char& ch : salt) ch = char(QRandomGenerator::system()->bounded(256));
    QSettings s(settings_path(program_folder), QSettings::IniFormat);
    s.setValue(QStringLiteral("service/code_hash"), QString::fromLatin1(salt.toHex()) + QLatin1Char('$') + hash_code(salt, code));
    // QSettings may hold a value back, so it is flushed first; otherwise the status would say
    // nothing about the write.
    s.sync();
    if (s.status() != QSettings::NoError) return false;
    QFile::setPermissions(settings_path(program_folder), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return true;
}

int delete_layout_files(const QString& folder) {
    // An empty path would make QDir mean the working directory, whose files would then be deleted.
    if (folder.trimmed().isEmpty()) return -1;
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files);
    if (files.isEmpty()) return -1;
    int n = 0;
    // Files that cannot be removed are not counted: of 4 with one locked, 3 is returned, and 0
    // means that none went. Subfolders are not entered.
    for (const QString& f : files)
        if (QFile::remove(dir.filePath(f))) ++n;
    return n;
}

}  // namespace schema

/*
 * Keeps the help topics in their own database and carries them to and from a tab-separated
 * exchange file. Callers derive the help connection from the session's, then load, list, save or
 * pick topics for printing over it; the reading functions share one column list and one row
 * reader. The exchange functions touch no database: they turn rows of texts into code page bytes
 * and back through one iconv helper.
 */
#include "library/help_store.h"

#include <iconv.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"

// Later tests override earlier ones, so the title's ending beats the key: key "SALE_X" gives 7,
// but with a title ending in "توليد" it gives 15. The key is compared in upper case and without
// surrounding blanks.
int help_area_number(const QString& key, const QString& caption) {
    const QString k = key.trimmed().toUpper();
    const QString t = caption.trimmed();
    // Marks that nothing has matched yet; it is turned into 20 at the end and never leaves the
    // function.
    int area = 12345;
    if (k == QLatin1String("MAIN")) area = 0;
    static const std::pair<const char*, int> prefixes[] = {
        {"HASAB", 1}, {"NAGAD", 2}, {"BOJEH", 3},   {"STOCK", 4},   {"ANBAR", 5}, {"KHARID", 6}, {"SALE", 7},
        {"AMVAL", 8}, {"DABIR", 9}, {"GHARAR", 10}, {"MONSHI", 11}, {"FILE", 12}, {"LIST", 13},  {"PERSON", 16}};
    // No entry is the beginning of another, so at most one matches and the order of the table does
    // not matter. "MAIN" above must match the whole key, while these need only start it.
    for (const auto& [prefix, n] : prefixes)
        if (k.startsWith(QLatin1String(prefix))) area = n;
    if (t.endsWith(QStringLiteral("امكانات"))) area = 14;
    if (t.endsWith(QStringLiteral("توليد"))) area = 15;
    return area == 12345 ? 20 : area;
}

db::connection_params help_database_params(const db::connection_params& session) {
    db::connection_params p = session;
    // Opening must not create an empty help database where none is installed.
    p.create_if_missing = false;
    if (p.kind == db::backend::sqlite) {
        // Beside the year's file, wherever the session names it.
        p.database = QFileInfo(session.sqlite_path()).dir().filePath(QStringLiteral("help_account.sqlite"));
    } else {
        p.database = QStringLiteral("help_account");
    }
    return p;
}

std::unique_ptr<db::connection> open_help_database(db::connection& session) {
    const db::connection_params p = help_database_params(session.params());
    if (p.kind == db::backend::sqlite) {
        // Existence is checked before opening, so a missing database gives nullptr while a failing
        // open still reports its error. For a server database the session's own connection is
        // asked, as the help database cannot be queried before it is known to exist.
        if (!QFileInfo::exists(p.sqlite_path())) return nullptr;
    } else if (!session.scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {p.database}).isValid()) {
        return nullptr;
    }
    return db::connection::open(p);
}

bool help_installed(db::connection& c) {
    return c.table_exists(QStringLiteral("help_system"));
}

namespace {

// The column names here must match those topics_of reads; the callers append their own WHERE and
// ORDER BY.
QString select_topics(const db::dialect& d) {
    return QStringLiteral("SELECT %1 FROM %2")
        .arg(d.quote_list({QStringLiteral("name"), QStringLiteral("caption"), QStringLiteral("attach"),
                           QStringLiteral("radif"), QStringLiteral("no")}),
             d.quote(QStringLiteral("help_system")));
}

QString order_by(const db::dialect& d) {
    return QStringLiteral(" ORDER BY %1, %2").arg(d.quote(QStringLiteral("no")), d.quote(QStringLiteral("radif")));
}

QVector<help_topic> topics_of(db::row_set& r) {
    QVector<help_topic> out;
    for (r.move_first(); !r.eof(); r.move_next()) {
        help_topic t;
        t.name = r.text(QStringLiteral("name"));
        t.caption = r.text(QStringLiteral("caption"));
        t.attach = r.text(QStringLiteral("attach"));
        t.radif = int(r.integer(QStringLiteral("radif")));
        t.no = int(r.integer(QStringLiteral("no")));
        out << t;
    }
    return out;
}

}  // namespace

std::optional<help_topic> load_help_topic(db::connection& c, const QString& name) {
    const auto& d = c.sql();
    // The stored key is trimmed as well as the given one, so rows saved with padding are found
    // too. Of several rows with the same key the first returned is used.
    db::row_set r =
        c.query(select_topics(d) + QStringLiteral(" WHERE trim(%1) = ?").arg(d.quote(QStringLiteral("name"))),
                {name.trimmed()});
    const QVector<help_topic> t = topics_of(r);
    if (t.isEmpty()) return std::nullopt;
    return t.first();
}

QVector<help_topic> list_help_topics(db::connection& c) {
    db::row_set r = c.query(select_topics(c.sql()) + order_by(c.sql()));
    return topics_of(r);
}

void save_help_topic(db::connection& c, const rights_guard& rights, help_topic topic) {
    // Rights are checked before anything is changed.
    rights.require_any({QStringLiteral("MENU_AMKAN_CARBAR"), QStringLiteral("MENU_AMKAN_UPDATEABLE")});
    const auto& d = c.sql();
    topic.name = topic.name.trimmed();
    topic.caption = topic.caption.trimmed();
    topic.attach = topic.attach.trimmed();
    // Any area number the caller set is overwritten, so it always agrees with the trimmed key and
    // title.
    topic.no = help_area_number(topic.name, topic.caption);
    // Delete and insert are committed together; otherwise a failed insert could leave the topic
    // deleted. The delete also clears duplicates and padded forms of the key.
    db::transaction tx(c);
    c.exec(QStringLiteral("DELETE FROM %1 WHERE trim(%2) = ?")
               .arg(d.quote(QStringLiteral("help_system")), d.quote(QStringLiteral("name"))),
           {topic.name});
    c.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?, ?, ?, ?)")
               .arg(d.quote(QStringLiteral("help_system")),
                    d.quote_list({QStringLiteral("name"), QStringLiteral("caption"), QStringLiteral("attach"),
                                  QStringLiteral("no"), QStringLiteral("radif")})),
           {topic.name, topic.caption, topic.attach, topic.no, topic.radif});
    tx.commit();
}

QVector<help_topic> help_topics_for_print(db::connection& c, const QString& one_name, const QVector<int>& areas) {
    const auto& d = c.sql();
    // A given key wins over the areas, which are then ignored.
    if (!one_name.trimmed().isEmpty()) {
        db::row_set r =
            c.query(select_topics(d) + QStringLiteral(" WHERE trim(%1) = ?").arg(d.quote(QStringLiteral("name"))),
                    {one_name.trimmed()});
        return topics_of(r);
    }
    // An empty list would produce `IN ()`, which is not valid SQL on every server.
    if (areas.isEmpty()) return {};
    QStringList marks;
    db::binds b;
    for (int a : areas) {
        // One placeholder and one bound value per area: areas 1, 4 and 7 give `IN (?,?,?)` with
        // three binds in the same order.
        marks << QStringLiteral("?");
        b.push_back(a);
    }
    db::row_set r = c.query(
        select_topics(d) +
            QStringLiteral(" WHERE %1 IN (%2)").arg(d.quote(QStringLiteral("no")), marks.join(QLatin1Char(','))) +
            order_by(d),
        b);
    return topics_of(r);
}

namespace {

// Converts in passes through a 4096-byte buffer, appending what each pass produced. iconv advances
// `src` and lowers `src_left` itself, so the loop ends when the input is used up. The result is
// empty when iconv does not offer the conversion.
QByteArray convert(const QByteArray& in, const char* to, const char* from) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return {};
    QByteArray out;
    QByteArray buf(4096, '\0');
    char* src = const_cast<char*>(in.constData());
    size_t src_left = size_t(in.size());
    while (src_left > 0) {
        char* dst = buf.data();
        size_t dst_left = size_t(buf.size());
        const size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        out.append(buf.constData(), buf.size() - int(dst_left));
        // E2BIG only means the buffer is full; the next pass continues with an empty one. Other
        // errors stop at the offending character, which must be skipped or the loop would never
        // end.
        if (r == size_t(-1) && errno != E2BIG) {
            // A character the code page lacks becomes a question mark; the rest goes on.
            out.append('?');
            // Skip one input character (a UTF-8 sequence or a byte).
            const unsigned char lead = static_cast<unsigned char>(*src);
            size_t skip = 1;
            // The lead byte gives the length of a UTF-8 character: 0xE4 skips 3 bytes, so the
            // whole character becomes one question mark. The limit below keeps a cut-off sequence
            // from running past the input.
            if (std::strcmp(from, "UTF-8") == 0) skip = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
            skip = std::min(skip, src_left);
            src += skip;
            src_left -= skip;
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

QByteArray to_arabic_code_page(const QString& text) {
    QString t = text;
    // The code page holds the Persian kaf (0x98) but not the Persian yeh.
    t.replace(QChar(0x06CC), QChar(0x064A));
    return convert(t.toUtf8(), "CP1256", "UTF-8");
}

QString from_arabic_code_page(const QByteArray& bytes) {
    return QString::fromUtf8(convert(bytes, "UTF-8", "CP1256"));
}

QStringList help_exchange_columns() {
    return {QStringLiteral("NAME"), QStringLiteral("CAPTION"), QStringLiteral("ATTACH"), QStringLiteral("RADIF"),
            QStringLiteral("NO")};
}

bool write_help_exchange_file(const QString& path, const QVector<QStringList>& rows) {
    QByteArray out;
    for (const QStringList& row : rows) {
        QStringList quoted;
        for (const QString& v : row) quoted << QLatin1Char('"') + v + QLatin1Char('"');
        out += to_arabic_code_page(quoted.join(QLatin1Char('\t'))) + "\r\n";
    }
    // The file is opened only after all rows are converted, since opening it discards its old
    // content.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // A short write, as on a full disk, counts as failure.
    const bool ok = f.write(out) == out.size();
    f.close();
    return ok;
}

std::optional<QVector<QStringList>> read_help_exchange_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = from_arabic_code_page(f.readAll());
    // Widths are counted in characters after decoding, in the order of help_exchange_columns.
    static const int widths[] = {100, 100, 8000, 5, 1};
    QVector<QStringList> rows;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // The CR LF closing the last line leaves one empty piece after the split; only that one is
    // dropped, so an empty file gives no rows, while a blank line in between gives a row of blank
    // fields.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QString line : lines) {
        line.remove(QLatin1Char('\r'));
        line.remove(QLatin1Char('\n'));
        QStringList fields;
        for (int i = 0; i < 5; ++i) {
            const int tab = int(line.indexOf(QLatin1Char('\t')));
            // The fifth field takes all that is left, further tabs included. Without a tab the
            // line stays as it is for the next round, so a line holding "a" and "b" is read as a,
            // b, b, b, b.
            QString v = (tab < 0 || i == 4 ? line : line.left(tab)).trimmed();
            if (v.startsWith(QLatin1Char('"'))) v = v.mid(1, v.size() - 2);
            // Fixed-width fields: cut to their width and padded with blanks to it.
            fields << v.left(widths[i]).leftJustified(widths[i], QLatin1Char(' '));
            if (tab >= 0) line = line.mid(tab + 1);
        }
        rows << fields;
    }
    return rows;
}

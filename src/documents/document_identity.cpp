#include "documents/document_identity.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

#include "documents/document_numbering.h"
#include "library/refusal.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"

namespace documents {

namespace {

// Each row as one text of its column values, sorted, so the stamp does not depend on the order
// the database returns the rows in: every column (`all`), and all but the columns named in
// `skip` (`kept`). Each value is turned into text once for both.
struct row_texts {
    QStringList all, kept;
};

row_texts texts_of(const db::row_set& r, const QStringList& skip) {
    row_texts out;
    const int columns = int(r.columns().size());
    std::vector<bool> kept(size_t(columns), true);
    for (int i = 0; i < columns; ++i) kept[size_t(i)] = !skip.contains(r.columns()[size_t(i)], Qt::CaseInsensitive);
    out.all.reserve(r.record_count());
    out.kept.reserve(r.record_count());
    const QChar between(0x1f);
    for (int row = 0; row < r.record_count(); ++row) {
        QString all, some;
        bool first_kept = true;
        for (int i = 0; i < columns; ++i) {
            const QVariant v = r.value_at(row, i);
            const QString text = v.isNull() ? QStringLiteral("\x01") : v.toString();
            if (i > 0) all += between;
            all += text;
            if (!kept[size_t(i)]) continue;
            if (!first_kept) some += between;
            first_kept = false;
            some += text;
        }
        out.all << all;
        out.kept << some;
    }
    std::sort(out.all.begin(), out.all.end());
    std::sort(out.kept.begin(), out.kept.end());
    return out;
}

// The columns a delete of an earlier document rewrites in `table`: the serial and the numbers
// that follow it.
QStringList renumbered_columns(const document_kind& kind, const QString& table) {
    QStringList out{kind.serial_column};
    if (table.compare(kind.header_table, Qt::CaseInsensitive) == 0) out << kind.moved_columns;
    for (const serial_reference& r : kind.references)
        if (r.table.compare(table, Qt::CaseInsensitive) == 0 && !r.follower.isEmpty()) out << r.follower;
    return out;
}

QByteArray digest(const QStringList& header, const QStringList* lines) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(header.join(QChar(0x1e)).toUtf8());
    if (lines) {
        h.addData(QByteArrayLiteral("\x1d"));
        h.addData(lines->join(QChar(0x1e)).toUtf8());
    }
    return h.result();
}

// The condition that picks the document's rows of a table aliased `alias`, its values appended
// to `b`: the company, the kind (kinds that share a sequence match any of theirs; a kind with
// tables of its own has no kind column) and the serial.
QString document_rows(const db::dialect& d, const document_kind& kind, const QString& alias, int company,
                      qint64 serial, db::binds& b) {
    const QString at = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    b.push_back(company);
    QString sql = at + d.quote(kind.company_column) + QStringLiteral(" = ?");
    if (!kind.kind_column.isEmpty())
        sql += QStringLiteral(" AND ") + db::equals_any(d, at + d.quote(kind.kind_column), kind.kind_value, b);
    sql += QStringLiteral(" AND %1%2 = ?").arg(at, d.quote(kind.serial_column));
    b.push_back(serial);
    return sql;
}

// The statement reading every stored row of `table` for the document.
std::pair<QString, db::binds> rows_read(const db::dialect& d, const document_kind& kind, const QString& table,
                                        int company, qint64 serial) {
    db::binds b;
    const QString where = document_rows(d, kind, QString(), company, serial, b);
    return {QStringLiteral("SELECT * FROM %1 WHERE %2").arg(d.quote(table), where), b};
}

document_identity identity_of(db::connection& c, const document_kind& kind, int company, qint64 serial,
                              db::row_set* header_rows) {
    // The header and the lines in one round trip, through the connection's kept statements (no
    // statement prepared each time). `header_rows`, when given, receives the header rows as read.
    std::vector<db::row_set> read = c.query_all(document_identity_reads(c, kind, company, serial));
    document_identity id = identity_from_reads(kind, serial, read);
    if (header_rows) *header_rows = std::move(read[0]);
    return id;
}

}  // namespace

std::vector<std::pair<QString, db::binds>> document_identity_reads(const db::connection& c, const document_kind& kind,
                                                                   int company, qint64 serial) {
    const db::dialect& d = c.sql();
    std::vector<std::pair<QString, db::binds>> reads{rows_read(d, kind, kind.header_table, company, serial)};
    if (!kind.lines_table.isEmpty()) reads.push_back(rows_read(d, kind, kind.lines_table, company, serial));
    return reads;
}

document_identity identity_from_reads(const document_kind& kind, qint64 serial, const std::vector<db::row_set>& read) {
    document_identity id;
    id.serial = serial;
    if (read[0].record_count() > 0) {
        const bool with_lines = !kind.lines_table.isEmpty();
        const row_texts header = texts_of(read[0], renumbered_columns(kind, kind.header_table));
        const row_texts lines =
            with_lines ? texts_of(read[1], renumbered_columns(kind, kind.lines_table)) : row_texts();
        id.stamp = digest(header.all, with_lines ? &lines.all : nullptr);
        id.content = digest(header.kept, with_lines ? &lines.kept : nullptr);
    }
    return id;
}

document_identity read_document_identity(db::connection& c, const document_kind& kind, int company, qint64 serial) {
    return identity_of(c, kind, company, serial, nullptr);
}

document_identity identity_from_rows(const document_kind& kind, qint64 serial, const db::row_set& header_rows) {
    Q_ASSERT(kind.lines_table.isEmpty());
    document_identity id;
    id.serial = serial;
    if (header_rows.record_count() == 0) return id;
    const row_texts header = texts_of(header_rows, renumbered_columns(kind, kind.header_table));
    id.stamp = digest(header.all, nullptr);
    id.content = digest(header.kept, nullptr);
    return id;
}

const QString changed_by_others_text = QStringLiteral(
    " سند فوق پس از فراخواني توسط كاربران ديگر تغيير كرده است . لطفا سند را مجددا فراخواني نماييد ");

identity_state identity_now(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                            db::row_set* header_rows) {
    lock_document_serials(c, kind, company);
    if (!loaded.stored()) return identity_state::gone;
    const document_identity now = identity_of(c, kind, company, loaded.serial, header_rows);
    if (now.stamp == loaded.stamp) return identity_state::holds;
    if (now.stamp.isEmpty()) return identity_state::gone;
    return identity_state::changed;
}

document_identity follow_moves(db::connection& c, const document_kind& kind, int company,
                               const document_identity& loaded) {
    if (!loaded.stored() || loaded.content.isEmpty()) return loaded;
    if (identity_of(c, kind, company, loaded.serial, nullptr).stamp == loaded.stamp) return loaded;
    // Each delete of an earlier document moves it down by one; a few deletes between the load and
    // the save are followed.
    constexpr qint64 deletes_followed = 8;
    for (qint64 s = loaded.serial - 1; s >= 1 && s >= loaded.serial - deletes_followed; --s) {
        document_identity below = identity_of(c, kind, company, s, nullptr);
        if (below.stored() && below.content == loaded.content) return below;
    }
    return loaded;
}

bool gone_unless_changed(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                         db::row_set* header_rows) {
    switch (identity_now(c, kind, company, loaded, header_rows)) {
        case identity_state::holds:
            return false;
        case identity_state::gone:
            return true;
        case identity_state::changed:
            break;
    }
    throw refusal(changed_by_others_text);
}

bool identity_holds(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                    db::row_set* header_rows) {
    // Under the kind's locks, so no delete renumbers between this check and the caller's write.
    lock_document_serials(c, kind, company);
    return identity_unchanged(c, kind, company, loaded, header_rows);
}

bool identity_unchanged(db::connection& c, const document_kind& kind, int company, const document_identity& loaded,
                        db::row_set* header_rows) {
    if (!loaded.stored()) return false;
    return identity_of(c, kind, company, loaded.serial, header_rows).stamp == loaded.stamp;
}

}  // namespace documents

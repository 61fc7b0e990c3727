#include "salesmgmt/commission_store.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <thread>

#include "documents/document_kind.h"
#include "documents/document_numbering.h"
#include "library/jalali_calendar.h"
#include "library/refusal.h"
#include "platform/core/money.h"
#include "platform/db/connection.h"
#include "platform/db/numbering.h"
#include "platform/db/row_set.h"
#include "platform/db/statement.h"
#include "platform/db/transaction.h"
#include "salesmgmt/announcement_store.h"

namespace salesmgmt {

namespace {

// Invoices computed per batch: their lines are read with one query.
constexpr std::size_t batch_size = 2000;
// The batches of the invoices read ahead (PostgreSQL) start smaller and make up the first whole
// batch together, so that the first figures are written before a whole batch is read; the run's
// progress is reported after each whole batch's worth of invoices.
constexpr std::array<std::size_t, 3> first_batches{250, 750, 1000};
std::size_t read_ahead_batch(std::size_t k) {
    return k < first_batches.size() ? first_batches[k] : batch_size;
}
// Invoices whose lines one query reads (each serial a bound value).
constexpr std::size_t lines_per_query = 400;

hundredths h(const QVariant& v) {
    qint64 out = 0;
    if (v.isNull() || !core::detail::fixed_from_db(v, 2, core::rounding::half_even, out)) return 0;
    return out;
}

QString text_date(const QVariant& v) {
    return v.isNull() ? empty_jalali_date : v.toString();
}

// The rules of each method and the band tables, numbered per company without gaps: the kinds
// their identities are read by and whose locks their saves and deletes take.
documents::document_kind numbered_kind(const QString& header, const QString& lines) {
    documents::document_kind k;
    k.name = header;
    k.header_table = header;
    k.lines_table = lines;
    k.line_order_column = lines.isEmpty() ? QString() : QStringLiteral("radif");
    return k;
}

const documents::document_kind& band_table_kind() {
    static const documents::document_kind k = numbered_kind(QStringLiteral("sale_porsant_matrix"), QString());
    return k;
}

const documents::document_kind& rule_kind(rule_method m) {
    static const documents::document_kind first =
        numbered_kind(QStringLiteral("sale_porsant"), QStringLiteral("sale_porsant_radif"));
    static const documents::document_kind second =
        numbered_kind(QStringLiteral("sale_porsant2"), QStringLiteral("sale_porsant2_radif"));
    return m == rule_method::first ? first : second;
}


struct run_invoice {
    commission_invoice inv;
    // The four figures as stored; nothing where the column holds NULL.
    std::array<std::optional<qint64>, 4> stored{};
    QString row_id;            // PostgreSQL: where the row read lies (its ctid)
    bool reads_lines = false;  // its commission reads its lines
    // The four figures to write, once computed (a NULL that no agent's slot replaces is written
    // back as NULL); nothing when they stay as stored.
    std::optional<std::array<std::optional<qint64>, 4>> written;
};

// A PostgreSQL array literal of whole numbers, "{1,2,3}" ("NULL" for an entry without a
// number), bound as one value.
template <typename Number>
QString array_text(const std::vector<Number>& values) {
    QString out;
    out.reserve(qsizetype(values.size()) * 12 + 2);
    out += QLatin1Char('{');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        if constexpr (std::is_same_v<Number, std::optional<qint64>>)
            out += values[i] ? QString::number(*values[i]) : QStringLiteral("NULL");
        else
            out += QString::number(values[i]);
    }
    out += QLatin1Char('}');
    return out;
}

// A PostgreSQL array literal of row places, "{"(0,1)","(0,2)"}", bound as one value.
QString row_id_array_text(const std::vector<QString>& values) {
    QString out;
    out.reserve(qsizetype(values.size()) * 12 + 2);
    out += QLatin1Char('{');
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += QLatin1Char(',');
        out += QLatin1Char('"') + values[i] + QLatin1Char('"');
    }
    out += QLatin1Char('}');
    return out;
}

// The figures of a block of invoices as the PostgreSQL statement that writes them takes them.
// When the block's serials lie close together (at most twice as many serials from its first to
// its last as invoices, each serial once), the arrays run over every serial of that span, the
// entry of serial `after + i` at place i: the serial before the first, the rows' places (a place
// that holds no row, "(0,0)", where the span holds no invoice of the block) and each of the
// four figures (0 there). Otherwise they list the rows' places, their serials and the figures
// invoice by invoice.
struct commission_block {
    db::binds values;
    int rows = 0;
    bool by_serial = false;  // the arrays are indexed by serial
};

commission_block make_block(const std::vector<run_invoice>& invoices) {
    std::vector<const run_invoice*> written;
    for (const run_invoice& ri : invoices)
        if (ri.written) written.push_back(&ri);
    commission_block out;
    out.rows = int(written.size());
    if (out.rows == 0) return out;
    const qint64 first = written.front()->inv.serial, last = written.back()->inv.serial;
    bool ascending = true;
    for (std::size_t i = 1; i < written.size() && ascending; ++i)
        ascending = written[i - 1]->inv.serial < written[i]->inv.serial;
    out.by_serial = ascending && last - first < 2 * qint64(written.size());
    std::vector<QString> row_ids;
    std::vector<qint64> serials;                           // listed blocks only
    std::array<std::vector<std::optional<qint64>>, 4> columns;  // the four figures
    out.values.reserve(columns.size() + 2);
    if (out.by_serial) {
        const std::size_t span = std::size_t(last - first + 1);
        row_ids.assign(span, QStringLiteral("(0,0)"));
        for (auto& column : columns) column.assign(span, qint64(0));
        for (const run_invoice* ri : written) {
            const std::size_t at = std::size_t(ri->inv.serial - first);
            row_ids[at] = ri->row_id;
            for (std::size_t i = 0; i < 4; ++i) columns[i][at] = (*ri->written)[i];
        }
        out.values.push_back(first - 1);
    } else {
        for (const run_invoice* ri : written) {
            row_ids.push_back(ri->row_id);
            serials.push_back(ri->inv.serial);
            for (std::size_t i = 0; i < 4; ++i) columns[i].push_back((*ri->written)[i]);
        }
    }
    out.values.push_back(row_id_array_text(row_ids));
    if (!out.by_serial) out.values.push_back(array_text(serials));
    for (const auto& column : columns) out.values.push_back(array_text(column));
    return out;
}

// Writes the run's commissions into the invoices. SQLite runs one statement per invoice, which
// costs no round trip there; PostgreSQL one statement per block of invoices, whose values are
// a few bound arrays (make_block): a statement that plans in a fraction of a millisecond, where
// one row of placeholders per invoice cost more to parse and plan than to write. Each row is
// found by the place it was read at, which costs the server no index search, and only while it
// still holds the invoice of that serial; when a row of the block is not found there (another
// user's write has moved it since), the block is written again by serial.
// A block indexed by serial is read in one pass over its places, each row taking its figures
// from the arrays by its serial; a listed block pairs each place with its figures through a join.
class commission_writer {
public:
    commission_writer(db::connection& c, int company) : c_(c), company_(company) {
        if (c.kind() == db::backend::sqlite)
            one_ = std::make_unique<db::statement>(
                c, QStringLiteral("UPDATE sale_book SET porsant1 = ?, porsant2 = ?, porsant3 = ?, porsant4 = ?"
                                  " WHERE no_sanad = 1 AND company = ? AND serial = ?"));
    }

    // SQLite: one invoice.
    void add(qint64 serial, const std::array<std::optional<qint64>, 4>& porsant) {
        auto value = [](const std::optional<qint64>& p) { return p ? QVariant(*p) : QVariant(); };
        one_->exec({value(porsant[0]), value(porsant[1]), value(porsant[2]), value(porsant[3]), company_, serial});
    }

    // PostgreSQL: a block.
    void write(commission_block block) {
        if (block.rows == 0) return;
        block.values.push_back(company_);
        if (block.by_serial) {
            write_by_serial(block);
            return;
        }
        const QString set =
            QStringLiteral("UPDATE sale_book AS h SET porsant1 = v.p1, porsant2 = v.p2, porsant3 = v.p3, porsant4 = v.p4");
        // The arrays are taken apart in the select list, in step, which hands their rows straight
        // to the join; unnest() in FROM would first store them all.
        const QString figures = QStringLiteral(
            " unnest(CAST(? AS BIGINT[])) AS serial, unnest(CAST(? AS BIGINT[])) AS p1,"
            " unnest(CAST(? AS BIGINT[])) AS p2, unnest(CAST(? AS BIGINT[])) AS p3, unnest(CAST(? AS BIGINT[])) AS p4");
        const int written = c_.exec_count(
            set + QStringLiteral(" FROM (SELECT unnest(CAST(? AS TID[])) AS row_id,%1) AS v WHERE h.ctid = v.row_id AND"
                                 " h.serial = v.serial AND h.no_sanad = 1 AND h.company = ?")
                      .arg(figures),
            block.values);
        if (written == block.rows) return;
        block.values.erase(block.values.begin());
        c_.exec(set + QStringLiteral(" FROM (SELECT%1) AS v WHERE h.no_sanad = 1 AND h.company = ? AND"
                                     " h.serial = v.serial")
                          .arg(figures),
                block.values);
    }

private:
    // A block indexed by serial: the server reads its rows at their places in one pass (no
    // search per row), and keeps each row whose serial's entry is that very place.
    void write_by_serial(const commission_block& block) {
        const QString set = QStringLiteral(
            "UPDATE sale_book AS h SET porsant1 = v.p1[h.serial - v.after], porsant2 = v.p2[h.serial - v.after],"
            " porsant3 = v.p3[h.serial - v.after], porsant4 = v.p4[h.serial - v.after] FROM (SELECT CAST(? AS BIGINT)"
            " AS after, CAST(? AS TID[]) AS place, CAST(? AS BIGINT[]) AS p1, CAST(? AS BIGINT[]) AS p2,"
            " CAST(? AS BIGINT[]) AS p3, CAST(? AS BIGINT[]) AS p4) AS v WHERE h.no_sanad = 1 AND h.company = ? AND ");
        // The entry of the row's serial, nothing for a serial outside the span.
        const QString entry = QStringLiteral(
            "v.place[CASE WHEN h.serial > v.after AND h.serial <= v.after + cardinality(v.place)"
            " THEN CAST(h.serial - v.after AS INT) END]");
        const int written =
            c_.exec_count(set + QStringLiteral("h.ctid = ANY(v.place) AND %1 = h.ctid").arg(entry), block.values);
        if (written == block.rows) return;
        c_.exec(set + QStringLiteral("h.serial > v.after AND h.serial <= v.after + cardinality(v.place) AND"
                                     " %1 <> CAST('(0,0)' AS TID)")
                          .arg(entry),
                block.values);
    }

    db::connection& c_;
    int company_;
    std::unique_ptr<db::statement> one_;
};

// The run's invoices of one batch, in serial order, and once computed (PostgreSQL) the bound
// values of the statement that writes their figures; the invoices themselves are then let go
// of on the thread that computed them, so that the run's own thread only writes.
struct invoice_batch {
    std::vector<run_invoice> invoices;
    commission_block block;
    std::size_t count = 0;  // the batch's invoices
};

// Reads and computes the run's invoices ahead of their writes (PostgreSQL), in threads of their
// own, each on a connection of its own, while the run's own connection writes the figures of the
// batches before: one reads batch after batch of the invoices' headers, in serial order and all
// from one snapshot of the database, and hands each batch on through the following steps, each
// on a thread of its own (`steps`: the rest of what the computation reads, in parts that the
// server reads side by side, and the computation), so that every step of a batch takes less time
// than its write.
// A further thread counts the run's invoices on a connection of its own, in the headers'
// snapshot, while the first batches are read and written.
// The lines of the invoices read stay as they are meanwhile: the run holds the invoices'
// renumbering lock, which every write to a stored invoice takes. It keeps at most `ahead`
// batches read and not yet taken; a failure of its reads is thrown to the run. When the
// headers' connection cannot be opened (a server at its connection limit), it reads nothing and
// the run reads every batch itself; a step without a connection of its own is done by the thread
// before it, and without the count's connection the headers' thread counts too. Closing it stops
// the reads still to come.
class batch_reader {
public:
    // The batch of the invoices after serial `after` (at most `limit` of them, all when fewer
    // are left), with their headers; the steps finish the batch.
    using header_read = std::function<invoice_batch(db::connection&, qint64 after, std::size_t limit)>;
    using step = std::function<void(db::connection&, invoice_batch&)>;
    using count_read = std::function<std::size_t(db::connection&)>;

    batch_reader(const db::connection_params& p, header_read headers, std::vector<step> steps, count_read count)
        : headers_(std::move(headers)), count_read_(std::move(count)) {
        stages_.resize(steps.size());
        for (std::size_t i = 0; i < steps.size(); ++i) stages_[i].work = std::move(steps[i]);
        // The headers' connection, without which nothing is read beside, asks first.
        thread_ = std::thread([this, p] { read_headers(p); });
        for (std::size_t i = 0; i < stages_.size(); ++i) stages_[i].thread = std::thread([this, p, i] { run_stage(p, i); });
        count_thread_ = std::thread([this, p] { count_invoices(p); });
    }
    ~batch_reader() {
        {
            std::lock_guard<std::mutex> hold(m_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
        for (stage& st : stages_) st.thread.join();
        count_thread_.join();
    }
    batch_reader(const batch_reader&) = delete;
    batch_reader& operator=(const batch_reader&) = delete;

    // False when the reader has no connection (the caller reads the invoices itself); throws
    // what its reads threw.
    bool connected() {
        std::unique_lock<std::mutex> hold(m_);
        changed_.wait(hold, [&] { return connected_ || failure_ || unconnected_; });
        if (connected_) return true;
        if (unconnected_) return false;
        std::rethrow_exception(failure_);
    }
    // The number of the run's invoices; throws what the reads threw.
    std::size_t invoice_count() {
        std::unique_lock<std::mutex> hold(m_);
        changed_.wait(hold, [&] { return counted_ || failure_; });
        if (counted_) return count_;
        std::rethrow_exception(failure_);
    }
    // Waits until batch `k` is read and hands it over; nothing when the run has fewer batches.
    // Throws what the reads threw.
    std::optional<invoice_batch> take(std::size_t k) {
        invoice_batch out;
        {
            std::unique_lock<std::mutex> hold(m_);
            changed_.wait(hold, [&] { return batches_.size() > k || finished_ || failure_; });
            if (batches_.size() <= k) {
                if (finished_ && !failure_) return std::nullopt;
                std::rethrow_exception(failure_);
            }
            out = std::move(batches_[k]);
            taken_count_ = k + 1;
        }
        changed_.notify_all();
        return out;
    }

private:
    // Enough batches that a read slowed for a moment (the server busy with other work) leaves
    // the writes something to write meanwhile: the reads of a batch take about half its write.
    static constexpr std::size_t ahead = 8;

    // A step of the batches and the batches handed to it; a taken one is left empty.
    struct stage {
        step work;
        std::thread thread;
        std::vector<invoice_batch> given;
        bool closed = false;  // no more batches come
        bool answered = false, connected = false;
        bool own_thread = true;  // its thread does it (else the thread before it)
    };

    void fail() {
        {
            std::lock_guard<std::mutex> hold(m_);
            if (!failure_) failure_ = std::current_exception();
        }
        changed_.notify_all();
    }

    void counted(std::size_t n) {
        {
            std::lock_guard<std::mutex> hold(m_);
            if (counted_) return;
            count_ = n;
            counted_ = true;
        }
        changed_.notify_all();
    }

    // The count of the run's invoices, in the snapshot the headers' thread hands over.
    void count_invoices(const db::connection_params& p) {
        std::unique_ptr<db::connection> own;
        try {
            own = db::connection::open(p);
        } catch (...) {
            own.reset();
        }
        QString snapshot;
        {
            std::unique_lock<std::mutex> hold(m_);
            count_answered_ = true;
            count_connected_ = own != nullptr;
            changed_.notify_all();
            if (!own) return;
            changed_.wait(hold, [&] { return stop_ || failure_ || counted_ || !snapshot_.isEmpty(); });
            if (stop_ || failure_ || counted_) return;
            snapshot = snapshot_;
        }
        try {
            db::transaction t(*own);
            own->exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
            // The server's own name of the snapshot: digits, letters A to F and hyphens.
            own->exec(QStringLiteral("SET TRANSACTION SNAPSHOT '%1'").arg(snapshot));
            counted(count_read_(*own));
        } catch (...) {
            // The snapshot ends with the headers' reads: a run that short has been counted by them.
            bool done = false;
            {
                std::lock_guard<std::mutex> hold(m_);
                done = counted_;
            }
            if (!done) fail();
        }
    }

    // Runs the steps from `from` on, up to the next one with a thread of its own (called with
    // the steps' threads settled), and hands the batch to that one, or to the run after the last.
    // Answers where it went: the step's index, or the number of steps for the run.
    std::size_t carry(db::connection& c, std::size_t from, invoice_batch& b) {
        std::size_t at = from;
        for (; at < stages_.size(); ++at) {
            if (at > from && stages_[at].own_thread) break;
            stages_[at].work(c, b);
        }
        return at;
    }
    // Hands a batch on to step `to` (the run after the last step); with the lock held.
    void hand_on(std::size_t to, invoice_batch&& b) {
        if (to < stages_.size())
            stages_[to].given.push_back(std::move(b));
        else
            batches_.push_back(std::move(b));
    }
    void close(std::size_t to) {
        if (to < stages_.size())
            stages_[to].closed = true;
        else
            finished_ = true;
    }
    // The step that follows `from` with a thread of its own (the number of steps: none).
    std::size_t next_thread(std::size_t from) const {
        std::size_t to = from;
        while (to < stages_.size() && !stages_[to].own_thread) ++to;
        return to;
    }

    // Step `i` of each batch handed to it, in order.
    void run_stage(const db::connection_params& p, std::size_t i) {
        std::unique_ptr<db::connection> own;
        try {
            own = db::connection::open(p);
        } catch (...) {
            own.reset();
        }
        {
            std::lock_guard<std::mutex> hold(m_);
            stages_[i].answered = true;
            stages_[i].connected = own != nullptr;
        }
        changed_.notify_all();
        if (!own) return;
        try {
            for (std::size_t k = 0;; ++k) {
                invoice_batch b;
                {
                    std::unique_lock<std::mutex> hold(m_);
                    stage& st = stages_[i];
                    changed_.wait(hold, [&] { return stop_ || failure_ || st.given.size() > k || st.closed; });
                    if (stop_ || failure_ || !st.own_thread) return;
                    if (st.given.size() <= k) {
                        close(next_thread(i + 1));
                        break;
                    }
                    b = std::move(st.given[k]);
                }
                const std::size_t to = carry(*own, i, b);
                {
                    std::lock_guard<std::mutex> hold(m_);
                    hand_on(to, std::move(b));
                }
                changed_.notify_all();
            }
            changed_.notify_all();
        } catch (...) {
            fail();
        }
    }

    void read_headers(const db::connection_params& p) {
        std::unique_ptr<db::connection> own;
        try {
            own = db::connection::open(p);
        } catch (...) {
            {
                std::lock_guard<std::mutex> hold(m_);
                unconnected_ = true;
                for (stage& st : stages_) st.own_thread = false;
            }
            changed_.notify_all();
            return;
        }
        try {
            bool counted_by_thread = false;
            {
                std::unique_lock<std::mutex> hold(m_);
                changed_.wait(hold, [&] {
                    return count_answered_ &&
                           std::all_of(stages_.begin(), stages_.end(), [](const stage& st) { return st.answered; });
                });
                for (stage& st : stages_) st.own_thread = st.connected;
                counted_by_thread = count_connected_;
                connected_ = true;
            }
            changed_.notify_all();
            const std::size_t first = next_thread(0);
            // One snapshot for every batch and the count: the batches hold the invoices counted,
            // whatever other users commit meanwhile.
            db::transaction t(*own);
            own->exec(QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
            // Each batch is planned for its own starting serial: a plan made once for any serial
            // sorts the whole period's invoices to take a batch.
            own->exec(QStringLiteral("SET LOCAL plan_cache_mode = force_custom_plan"));
            if (counted_by_thread) {
                const QString snapshot = own->scalar(QStringLiteral("SELECT pg_export_snapshot()")).toString();
                static const QRegularExpression name(QStringLiteral("^[0-9A-Fa-f-]+$"));
                if (!name.match(snapshot).hasMatch()) throw db::db_error(QStringLiteral("snapshot name"));
                {
                    std::lock_guard<std::mutex> hold(m_);
                    snapshot_ = snapshot;
                }
                changed_.notify_all();
            }
            qint64 after = 0;
            std::size_t read = 0;
            for (std::size_t k = 0;; ++k) {
                {
                    std::unique_lock<std::mutex> hold(m_);
                    changed_.wait(hold, [&] { return stop_ || failure_ || k < taken_count_ + ahead; });
                    if (stop_ || failure_) return;
                }
                const std::size_t limit = read_ahead_batch(k);
                invoice_batch b = headers_(*own, after, limit);
                const std::size_t got = b.invoices.size();
                const bool last = got < limit;
                read += got;
                if (got > 0) after = b.invoices.back().inv.serial;
                std::size_t to = first;
                if (got > 0 && first > 0) to = carry(*own, 0, b);
                {
                    std::lock_guard<std::mutex> hold(m_);
                    if (got > 0) hand_on(to, std::move(b));
                    if (last) close(first);
                }
                changed_.notify_all();
                if (last) {
                    counted(read);
                    return;
                }
                // Without a connection to count on, counted here once the smaller first batches
                // are on their way: the run computes and writes them meanwhile, and needs the
                // count only to report its progress, after the first whole batch's worth.
                if (!counted_by_thread && k + 1 == first_batches.size()) counted(count_read_(*own));
            }
        } catch (...) {
            fail();
        }
    }

    header_read headers_;
    count_read count_read_;
    std::vector<stage> stages_;
    std::mutex m_;
    std::condition_variable changed_;
    std::vector<invoice_batch> batches_;  // read whole so far; a taken one is left empty
    std::size_t count_ = 0, taken_count_ = 0;
    bool connected_ = false, counted_ = false, finished_ = false, stop_ = false, unconnected_ = false;
    bool count_answered_ = false, count_connected_ = false;
    QString snapshot_;  // the headers' snapshot, for the count
    std::exception_ptr failure_;
    std::thread count_thread_, thread_;
};

}  // namespace

commission_run_defaults read_commission_run_defaults(db::connection& c, int company) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    commission_run_defaults out;
    db::row_set r = c.query(QStringLiteral("SELECT max(%1) AS d, max(factor) AS f FROM sale_book"
                                           " WHERE company = ? AND final = 1 AND no_sanad = 1")
                                .arg(date),
                            {company});
    if (r.empty() || r.value(QStringLiteral("d")).isNull()) {
        out.last_date = empty_jalali_date;
        out.from_date = empty_jalali_date;
        return out;
    }
    out.last_date = r.text(QStringLiteral("d"));
    out.last_factor = r.text(QStringLiteral("f")).trimmed();
    const QVariant from = c.scalar(QStringLiteral("SELECT max(%1) FROM sale_book WHERE company = ? AND final = 1 AND"
                                                  " no_sanad = 1 AND (coalesce(porsant1, 0) <> 0 OR"
                                                  " coalesce(porsant2, 0) <> 0 OR coalesce(porsant3, 0) <> 0 OR"
                                                  " coalesce(porsant4, 0) <> 0)")
                                       .arg(date),
                                   {company});
    out.from_date = from.isNull() ? empty_jalali_date : from.toString();
    return out;
}

commission_rules load_commission_rules(db::connection& c, int company) {
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date")), no = d.quote(QStringLiteral("no"));
    auto read_rules = [&](const QString& head, const QString& lines, bool second) {
        std::vector<commission_rule> rules;
        std::unordered_map<qint64, std::vector<std::size_t>> by_serial;
        db::row_set r = c.query(
            QStringLiteral("SELECT serial, person, %1 AS no, %2 AS date, %3, money1, %4, %5, %6 FROM %7"
                           " WHERE company = ? AND batel = 0 ORDER BY serial")
                .arg(no, date,
                     second ? QStringLiteral("0 AS choice") : QStringLiteral("choice"),
                     second ? QStringLiteral("0 AS matrix") : QStringLiteral("matrix"),
                     QStringLiteral("only_amount_f"), QStringLiteral("only_factor_ok"), head),
            {company});
        for (r.move_first(); !r.eof(); r.move_next()) {
            commission_rule rule;
            rule.serial = r.integer(QStringLiteral("serial"));
            rule.person = r.text(QStringLiteral("person")).trimmed();
            rule.no = r.text(QStringLiteral("no")).trimmed();
            rule.date = text_date(r.value(QStringLiteral("date")));
            rule.choice = int(r.integer(QStringLiteral("choice")));
            rule.money1 = h(r.value(QStringLiteral("money1")));
            rule.matrix = r.integer(QStringLiteral("matrix"));
            rule.only_amount_f = r.integer(QStringLiteral("only_amount_f")) != 0;
            rule.only_factor_ok = r.integer(QStringLiteral("only_factor_ok")) != 0;
            by_serial[rule.serial].push_back(rules.size());
            rules.push_back(std::move(rule));
        }
        db::row_set items = c.query(QStringLiteral("SELECT serial, radif, part, money, darsad, money1, money2,"
                                                   " quantity1, quantity2, date1, date2 FROM %1 WHERE company = ?"
                                                   " ORDER BY serial, radif")
                                        .arg(lines),
                                    {company});
        for (items.move_first(); !items.eof(); items.move_next()) {
            commission_item it;
            it.rule_serial = items.integer(QStringLiteral("serial"));
            auto owner = by_serial.find(it.rule_serial);
            if (owner == by_serial.end()) continue;  // a line of a cancelled or vanished rule
            it.radif = items.integer(QStringLiteral("radif"));
            it.part = items.text(QStringLiteral("part")).trimmed();
            it.money = h(items.value(QStringLiteral("money")));
            it.darsad = h(items.value(QStringLiteral("darsad")));
            it.money1 = h(items.value(QStringLiteral("money1")));
            it.money2 = h(items.value(QStringLiteral("money2")));
            it.quantity1 = h(items.value(QStringLiteral("quantity1")));
            it.quantity2 = h(items.value(QStringLiteral("quantity2")));
            it.date1 = text_date(items.value(QStringLiteral("date1")));
            it.date2 = text_date(items.value(QStringLiteral("date2")));
            for (std::size_t i : owner->second) rules[i].items.push_back(it);
        }
        return rules;
    };
    std::vector<commission_rule> first =
        read_rules(QStringLiteral("sale_porsant"), QStringLiteral("sale_porsant_radif"), false);
    std::vector<commission_rule> second =
        read_rules(QStringLiteral("sale_porsant2"), QStringLiteral("sale_porsant2_radif"), true);

    std::map<qint64, commission_band_table> tables;
    db::row_set b = c.query(QStringLiteral("SELECT serial, %1 AS no, money1, money2, darsad FROM sale_porsant_matrix"
                                           " WHERE company = ? ORDER BY serial, radif")
                                .arg(no),
                            {company});
    for (b.move_first(); !b.eof(); b.move_next()) {
        const qint64 serial = b.integer(QStringLiteral("serial"));
        auto [it, fresh] = tables.try_emplace(serial);
        if (fresh) it->second.no = int(b.integer(QStringLiteral("no")));
        it->second.bands.push_back({b.integer(QStringLiteral("money1")), b.integer(QStringLiteral("money2")),
                                    h(b.value(QStringLiteral("darsad")))});
    }
    return commission_rules(std::move(first), std::move(second), std::move(tables));
}

qint64 run_commission(db::connection& c, int company, const rights_guard& rights, const commission_run_request& r,
                      const activity_user& u, const std::function<void(qint64, qint64)>& progress) {
    rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    const auto& d = c.sql();
    const QString date = d.quote(QStringLiteral("date"));
    db::transaction t(c);
    // The run writes into stored invoices by serial: no delete may move the serials meanwhile
    // (the invoices' renumbering lock, held to the commit, as every write to stored invoices
    // holds it). Saves of new invoices go on.
    db::serial_key invoices_key;
    invoices_key.table = QStringLiteral("sale_book");
    invoices_key.company = company;
    invoices_key.kind_column = QStringLiteral("no_sanad");
    invoices_key.kind = 1;
    db::lock_renumbering(c, invoices_key);
    const commission_rules rules = load_commission_rules(c, company);
    const bool as_array = c.kind() == db::backend::postgres;

    // Runs `read` over slices of `which` (indexes into `batch`), with the condition on the
    // slice's serials and its bound values after the company. SQLite binds each serial;
    // PostgreSQL takes the whole batch as one bound array, since a statement of hundreds of
    // placeholders costs it more to plan than to run.
    auto for_each_slice = [&](const std::vector<run_invoice>& batch, const std::vector<std::size_t>& which,
                              const std::function<void(const QString&, db::binds, std::size_t, std::size_t)>& read) {
        const std::size_t slice = as_array ? batch_size : lines_per_query;
        for (std::size_t from = 0; from < which.size(); from += slice) {
            const std::size_t to = std::min(which.size(), from + slice);
            db::binds b{company};
            if (as_array) {
                std::vector<qint64> serials;
                serials.reserve(to - from);
                for (std::size_t k = from; k < to; ++k) serials.push_back(batch[which[k]].inv.serial);
                b.push_back(array_text(serials));
                read(QStringLiteral("serial = ANY(CAST(? AS BIGINT[]))"), std::move(b), from, to);
                continue;
            }
            QString marks;
            for (std::size_t k = from; k < to; ++k) {
                marks += k == from ? QStringLiteral("?") : QStringLiteral(", ?");
                b.push_back(batch[which[k]].inv.serial);
            }
            read(QStringLiteral("serial IN (%1)").arg(marks), std::move(b), from, to);
        }
    };

    // The invoices of the run: their conditions, and the header columns the computation reads.
    QString run_where = QStringLiteral("h.company = ? AND h.final = 1 AND h.no_sanad = 1 AND h.%1 >= ? AND h.%1 <= ?")
                            .arg(date);
    if (r.only_uncomputed)
        run_where += QStringLiteral(" AND h.porsant1 = 0 AND h.porsant2 = 0 AND h.porsant3 = 0 AND h.porsant4 = 0");
    const db::binds run_values{company, r.date_from, r.date_to};
    // On PostgreSQL each row's place (ctid) too, by which the write finds it.
    const QString header_columns = QStringLiteral(
        "h.serial, h.batel, h.money_ok, h.person_sale, h.person_sale2, h.person_sale3, h.person_sale4, h.sum_amount,"
        " h.sum_takhfif, h.sum_takhfif_s, h.sum_amount_f, h.by_pass_amount, h.by_pass_amount_f, h.porsant1,"
        " h.porsant2, h.porsant3, h.porsant4%1").arg(as_array ? QStringLiteral(", h.ctid") : QString());
    auto headers = [&](const db::row_set& rows) {
        std::vector<run_invoice> out;
        out.reserve(std::size_t(rows.record_count()));
        for (int at = 0; at < rows.record_count(); ++at) {
            const QVector<QVariant>& q = rows.row_at(at);
            run_invoice ri;
            commission_invoice& inv = ri.inv;
            inv.serial = q[0].toLongLong();
            inv.batel = q[1].toLongLong() != 0;
            inv.settled = q[2].toLongLong() != 0;
            for (int i = 0; i < 4; ++i) inv.agents[std::size_t(i)] = q[3 + i].toString().trimmed();
            inv.sum_amount = h(q[7]);
            inv.sum_takhfif = h(q[8]);
            inv.sum_takhfif_s = h(q[9]);
            inv.sum_amount_f = h(q[10]);
            inv.by_pass_amount = h(q[11]);
            inv.by_pass_amount_f = h(q[12]);
            for (int i = 0; i < 4; ++i)
                if (!q[13 + i].isNull()) ri.stored[std::size_t(i)] = q[13 + i].toLongLong();
            if (as_array) ri.row_id = q[17].toString();
            ri.reads_lines = rules.needs_lines(inv, r.method);
            out.push_back(std::move(ri));
        }
        return out;
    };

    // The total quantity of the invoices of a batch whose commission reads only that of their
    // lines, read on `rc` into the batch.
    auto read_quantities = [&](db::connection& rc, std::vector<run_invoice>& batch) {
        std::vector<std::size_t> with_quantity;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!batch[i].reads_lines && rules.needs_quantity(batch[i].inv, r.method))
                with_quantity.push_back(i);
        }
        for (std::size_t i : with_quantity) batch[i].inv.total_quantity = 0;
        for_each_slice(batch, with_quantity, [&](const QString& serials, db::binds b, std::size_t from, std::size_t to) {
            const db::row_set rows =
                rc.query(QStringLiteral("SELECT serial, sum(quantity) FROM sale_book_radif WHERE company = ?"
                                        " AND no_sanad = 1 AND %1 GROUP BY serial ORDER BY serial")
                             .arg(serials),
                         b);
            std::size_t at = from;
            for (int k = 0; k < rows.record_count(); ++k) {
                const QVector<QVariant>& q = rows.row_at(k);
                const qint64 serial = q[0].toLongLong();
                while (at < to && batch[with_quantity[at]].inv.serial < serial) ++at;
                if (at == to || batch[with_quantity[at]].inv.serial != serial) continue;
                batch[with_quantity[at]].inv.total_quantity = h(q[1]);
            }
        });
    };

    // The lines of the invoices of a batch whose commission reads them, read on `rc` into the
    // batch; then each invoice's figures. Each invoice's four columns are written; a slot without
    // an agent keeps its value.
    auto read_lines_and_compute = [&](db::connection& rc, std::vector<run_invoice>& batch) {
        std::vector<std::size_t> with_lines;
        for (std::size_t i = 0; i < batch.size(); ++i)
            if (batch[i].reads_lines) with_lines.push_back(i);
        for_each_slice(batch, with_lines, [&](const QString& serials, db::binds b, std::size_t from, std::size_t to) {
            QString sql;
            if (r.method == commission_method::second) {
                // The second method earns only on items its rules list: other lines are not read.
                // Codes compare without their padding, as the rules match them.
                sql = QStringLiteral("SELECT serial, part, %1, quantity, fee, sum_mandeh FROM sale_book_radif"
                                     " WHERE company = ? AND no_sanad = 1 AND %2 AND trim(coalesce(part, '')) IN"
                                     " (SELECT trim(part) FROM sale_porsant2_radif WHERE company = ? AND part IS NOT"
                                     " NULL) ORDER BY serial, radif")
                          .arg(date, serials);
                b.push_back(company);
            } else {
                // A first-method rule weighs its own listed items line by line and the rest of the
                // invoice only as a sum: the lines of items that no rule lists come as one row per
                // invoice, with their summed quantity and amount under an empty item, which no rule
                // lists either.
                const QString listed = QStringLiteral("trim(coalesce(part, '')) IN (SELECT trim(part) FROM"
                                                      " sale_porsant_radif WHERE company = ? AND part IS NOT NULL)");
                sql = QStringLiteral("SELECT serial, part, %1, quantity, fee, sum_mandeh, radif FROM sale_book_radif"
                                     " WHERE company = ? AND no_sanad = 1 AND %2 AND %3 UNION ALL SELECT serial, '',"
                                     " min(%1), sum(quantity), 0, sum(sum_mandeh), 0 FROM sale_book_radif WHERE"
                                     " company = ? AND no_sanad = 1 AND %2 AND NOT %3 GROUP BY serial ORDER BY 1, 7")
                          .arg(date, serials, listed);
                const db::binds slice = b;
                b.push_back(company);
                b.insert(b.end(), slice.begin(), slice.end());
                b.push_back(company);
            }
            const db::row_set rows = rc.query(sql, b);
            std::size_t at = from;
            for (int k = 0; k < rows.record_count(); ++k) {
                const QVector<QVariant>& q = rows.row_at(k);
                const qint64 serial = q[0].toLongLong();
                while (at < to && batch[with_lines[at]].inv.serial < serial) ++at;
                if (at == to || batch[with_lines[at]].inv.serial != serial) continue;
                commission_line l;
                l.part = q[1].toString().trimmed();
                l.date = text_date(q[2]);
                l.quantity = h(q[3]);
                l.fee = h(q[4]);
                l.sum_mandeh = h(q[5]);
                batch[with_lines[at]].inv.lines.push_back(std::move(l));
            }
        });
        for (run_invoice& ri : batch) {
            const auto earned = rules.invoice_commission(ri.inv, r.method);
            std::array<std::optional<qint64>, 4> values{};
            for (std::size_t s = 0; s < 4; ++s) values[s] = earned[s] ? earned[s] : ri.stored[s];
            // An invoice whose four figures stay as stored is not written again: on PostgreSQL
            // every rewritten row costs an entry in each of the table's indexes.
            if (values != ri.stored) ri.written = values;
        }
    };

    // PostgreSQL: the invoices are read and computed batch by batch on three more connections
    // while this one writes, so the first batch is written as soon as it is read, not after the
    // whole list; one reads the headers, one the quantities, one the lines, so that each reads a
    // batch in less time than its write takes. Otherwise (SQLite, or no second connection) the
    // list is read here at once and each batch's lines before its computation.
    std::optional<batch_reader> reader;
    if (as_array) {
        reader.emplace(
            c.params(),
            [&](db::connection& rc, qint64 after, std::size_t limit) {
                db::binds b = run_values;
                b.push_back(after);
                invoice_batch batch{headers(rc.query(
                    d.limit(QStringLiteral("SELECT %1 FROM sale_book h WHERE %2 AND h.serial > ? ORDER BY h.serial")
                                .arg(header_columns, run_where),
                            int(limit)),
                    b)),
                                    {}};
                return batch;
            },
            std::vector<batch_reader::step>{
                [&](db::connection& rc, invoice_batch& batch) { read_quantities(rc, batch.invoices); },
                [&](db::connection& rc, invoice_batch& batch) {
                    read_lines_and_compute(rc, batch.invoices);
                    batch.block = make_block(batch.invoices);
                    batch.count = batch.invoices.size();
                    std::vector<run_invoice>().swap(batch.invoices);
                }},
            [&](db::connection& rc) {
                return std::size_t(
                    rc.scalar(QStringLiteral("SELECT count(*) FROM sale_book h WHERE %1").arg(run_where), run_values)
                        .toLongLong());
            });
        if (!reader->connected()) reader.reset();
    }
    std::vector<invoice_batch> own_batches;
    std::optional<qint64> total;
    if (!reader) {
        std::vector<run_invoice> all = headers(
            c.query(QStringLiteral("SELECT %1 FROM sale_book h WHERE %2 ORDER BY h.serial").arg(header_columns, run_where),
                    run_values));
        total = qint64(all.size());
        for (std::size_t first = 0; first < all.size(); first += batch_size) {
            const auto from = all.begin() + std::ptrdiff_t(first);
            own_batches.push_back({{std::make_move_iterator(from),
                                    std::make_move_iterator(from + std::ptrdiff_t(std::min(batch_size, all.size() - first)))},
                                   {}});
        }
    }

    commission_writer update(c, company);
    qint64 done = 0, reported = 0;
    auto report = [&] {
        if (!total) total = qint64(reader->invoice_count());
        reported = done;
        progress(done, *total);
    };
    for (std::size_t k = 0;; ++k) {
        invoice_batch batch;
        if (reader) {
            std::optional<invoice_batch> next = reader->take(k);
            if (!next) break;
            batch = std::move(*next);
        } else {
            if (k == own_batches.size()) break;
            batch = std::move(own_batches[k]);
            read_quantities(c, batch.invoices);
            read_lines_and_compute(c, batch.invoices);
            if (as_array) batch.block = make_block(batch.invoices);
            batch.count = batch.invoices.size();
        }
        if (as_array)
            update.write(std::move(batch.block));
        else
            for (const run_invoice& ri : batch.invoices)
                if (ri.written) update.add(ri.inv.serial, *ri.written);
        done += qint64(batch.count);
        if (progress && done % qint64(batch_size) == 0) report();
    }
    if (progress && done > reported) report();
    reader.reset();

    log_sales_activity(c, company, u, QStringLiteral("محاسبه پورسانت"),
                 QStringLiteral(" محاسبه پورسانت فاكتورهاي فروش از تاريخ ") + r.date_from + QStringLiteral(" تا تاريخ ") +
                     r.date_to);
    t.commit();
    return done;
}

db::row_set band_table_list(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT serial, max(name) AS name FROM sale_porsant_matrix WHERE company = ?"
                                  " GROUP BY serial ORDER BY serial"),
                   {company});
}

db::row_set band_table_names(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT DISTINCT serial, trim(coalesce(name, '')) AS name FROM sale_porsant_matrix WHERE company = ?"
                                  " ORDER BY serial, name"),
                   {company});
}

std::optional<band_table_record> load_band_table(db::connection& c, int company, qint64 serial) {
    db::row_set r = c.query(QStringLiteral("SELECT serial, name, %1 AS no, attach, money1, money2, darsad FROM"
                                           " sale_porsant_matrix WHERE company = ? AND serial = ? ORDER BY radif")
                                .arg(c.sql().quote(QStringLiteral("no"))),
                            {company, serial});
    if (r.empty()) return std::nullopt;
    band_table_record t;
    r.move_first();
    t.serial = serial;
    t.name = r.text(QStringLiteral("name")).trimmed();
    t.no = int(r.integer(QStringLiteral("no")));
    t.attach = r.text(QStringLiteral("attach")).trimmed();
    for (; !r.eof(); r.move_next())
        t.bands.push_back({r.integer(QStringLiteral("money1")), r.integer(QStringLiteral("money2")),
                           h(r.value(QStringLiteral("darsad")))});
    t.loaded = documents::read_document_identity(c, band_table_kind(), company, serial);
    return t;
}

qint64 first_band_table(db::connection& c, int company) {
    return c.scalar(QStringLiteral("SELECT min(serial) FROM sale_porsant_matrix WHERE company = ?"), {company})
        .toLongLong();
}

qint64 last_band_table(db::connection& c, int company) {
    return c.scalar(QStringLiteral("SELECT max(serial) FROM sale_porsant_matrix WHERE company = ?"), {company})
        .toLongLong();
}

qint64 save_band_table(db::connection& c, int company, const band_table_record& t, const activity_user& u,
                       const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_SALE_UPDATEABLE"));
    const auto& d = c.sql();
    const documents::document_kind& kind = band_table_kind();
    db::transaction tx(c);
    qint64 serial = 0;
    if (t.serial != 0) {
        // A stored table is written where it stands now: deletes of earlier tables since it was
        // loaded moved it down. Found under the numbering lock, so a delete under way ends first.
        documents::lock_document_serials(c, kind, company);
        const documents::document_identity loaded = documents::follow_moves(c, kind, company, t.loaded);
        // A table gone (0, the caller may save it as new) or changed by another user is not
        // written over whatever holds its code now.
        if (documents::gone_unless_changed(c, kind, company, loaded)) return 0;
        serial = loaded.serial;
        c.exec(QStringLiteral("DELETE FROM sale_porsant_matrix WHERE serial = ? AND company = ?"), {serial, company});
    } else {
        documents::lock_document_serials(c, kind, company);
        serial = last_band_table(c, company) + 1;
    }
    db::statement ins(c, QStringLiteral("INSERT INTO sale_porsant_matrix (serial, name, money1, money2, radif, darsad,"
                                        " company, %1, attach) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                             .arg(d.quote(QStringLiteral("no"))));
    // Empty texts are stored as empty, never as NULL (the columns are NOT NULL).
    const QString name = t.name.trimmed().isNull() ? QStringLiteral("") : t.name.trimmed();
    const QString attach = t.attach.trimmed().isNull() ? QStringLiteral("") : t.attach.trimmed();
    int radif = 1;
    for (const commission_band& b : t.bands)
        ins.exec({serial, name, b.money1, b.money2, radif++, QString::number(double(b.darsad) / 100, 'f', 2),
                  company, t.no == 1 ? 1 : 2, attach});
    log_sales_activity(c, company, u, t.serial == 0 ? QStringLiteral("درج") : QStringLiteral("بروزآوري"),
                 QStringLiteral(" فرم تعريف جدول پورسانت كد جدول ") + QString::number(serial));
    tx.commit();
    return serial;
}

qint64 rule_using_band_table(db::connection& c, int company, qint64 serial) {
    return c.scalar(QStringLiteral("SELECT min(serial) FROM sale_porsant WHERE company = ? AND matrix = ?"),
                    {company, serial})
        .toLongLong();
}

QString band_table_in_use_text(qint64 rule) {
    return QStringLiteral(" كد جدول در اطلاعات پورسانت داراي گردش ميباشد ... پورسانت شماره ") + QString::number(rule);
}

void delete_band_table(db::connection& c, int company, const documents::document_identity& loaded,
                       const activity_user& u, const rights_guard& rights) {
    rights.require(QStringLiteral("MENU_SALE_DELETEABLE"));
    db::transaction tx(c);
    if (!documents::identity_holds(c, band_table_kind(), company, loaded))
        throw refusal(documents::changed_by_others_text);
    // The rules that name the later tables move with them: no rule is saved meanwhile. A table a
    // rule names stays, whatever the screen found before its confirmation.
    documents::lock_document_serials(c, rule_kind(rule_method::first), company);
    const qint64 serial = loaded.serial;
    if (const qint64 rule = rule_using_band_table(c, company, serial); rule != 0)
        throw refusal(band_table_in_use_text(rule));
    c.exec(QStringLiteral("DELETE FROM sale_porsant_matrix WHERE company = ? AND serial = ?"), {company, serial});
    c.exec(QStringLiteral("UPDATE sale_porsant_matrix SET serial = serial - 1 WHERE company = ? AND serial > ?"),
           {company, serial});
    c.exec(QStringLiteral("UPDATE sale_porsant SET matrix = matrix - 1 WHERE company = ? AND matrix > ?"),
           {company, serial});
    log_sales_activity(c, company, u, QStringLiteral("حذف"), QStringLiteral(" فرم تعريف جدول پورسانت كد جدول ") + QString::number(serial));
    tx.commit();
}

const QStringList& commission_method_texts() {
    static const QStringList t{QStringLiteral("كليه كالاها با درصد محاسبه گردد"),
                               QStringLiteral("كليه كالاها با تعداد محاسبه گردد"),
                               QStringLiteral("كليه كالاها بجز كالاهاي ليست شده با درصد محاسبه گردد"),
                               QStringLiteral("كليه كالاها بجز كالاهاي ليست شده با تعداد محاسبه گردد"),
                               QStringLiteral("فقط براي كالاهاي ليست شده محاسبه گردد"),
                               QStringLiteral("پورسانت بر اساس جدول محاسبه گردد")};
    return t;
}

namespace {

// A typed number in hundredths (separators dropped); nothing for text that is no number.
std::optional<hundredths> typed(const QString& text) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    if (t.isEmpty()) return hundredths(0);
    qint64 out = 0;
    if (!core::detail::parse_fixed(t, 2, core::rounding::half_even, out, true)) return std::nullopt;
    return out;
}

hundredths value_of(const QString& text) {
    return typed(text).value_or(0);
}

bool blank_date_text(const QString& d) {
    return d.trimmed().isEmpty() || d == empty_jalali_date;
}

}  // namespace

std::optional<rule_fault> check_rule(rule_entry& r) {
    const int method = int(commission_method_texts().indexOf(r.ravesh.trimmed()));
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    if (r.no.trimmed().isEmpty()) return rule_fault{QStringLiteral(" نوع سطح مشخص نشده است "), QStringLiteral("mNO")};
    if (method == 4 || method == 5) r.money1.clear();
    if (!typed(r.money1)) return rule_fault{invalid, QStringLiteral("mmoney1")};
    const hundredths money = value_of(r.money1);
    if ((method == 0 || method == 2) && money > 9999)
        return rule_fault{QStringLiteral(" براي اين روش محاسبه مبلغ / درصد نبايد از 99.99 بيشتر باشد "),
                          QStringLiteral("mmoney1")};
    if ((method == 0 || method == 2) && money == 0)
        return rule_fault{QStringLiteral(" مبلغ / درصد وارد نشده است "), QStringLiteral("mmoney1")};
    if ((method == 1 || method == 3) && money == 0)
        return rule_fault{QStringLiteral(" مبلغ وارد نشده است "), QStringLiteral("mmoney1")};
    if (method == 5 && value_of(r.matrix) == 0)
        return rule_fault{QStringLiteral(" جدول پورسانت مشخص نشده است "), QStringLiteral("mmatrix")};
    if (r.person.trimmed().isEmpty())
        return rule_fault{QStringLiteral(" نام نماينده / ويزيتور فروش وارد نشده است "), QStringLiteral("person_sale_list")};
    if (method < 0) return rule_fault{QStringLiteral(" روش محاسبه نام  وارد نشده است "), QStringLiteral("mravesh")};
    if (blank_date_text(r.date)) return rule_fault{QStringLiteral(" تاريخ  وارد نشده است "), QStringLiteral("MDATE")};
    // A line's refusal leaves the focus where it is.
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const rule_line_entry& l = r.lines[i];
        if (l.part.trimmed().isEmpty()) continue;
        auto fault = [&](const QString& m) {
            return rule_fault{QStringLiteral("خطا در خط ") + QString::number(i + 1) + QStringLiteral("\r\r") + m, {}};
        };
        for (const QString* cell : {&l.darsad, &l.fee, &l.quantity1, &l.quantity2, &l.money1, &l.money2})
            if (!typed(*cell)) return rule_fault{invalid, {}};
        if (!l.fee.trimmed().isEmpty() && !l.darsad.trimmed().isEmpty())
            return fault(QStringLiteral(" مقادير مبلغ و درصد هر دو وارد شده است . "));
        if (value_of(l.darsad) == 0 && value_of(l.fee) == 0)
            return fault(QStringLiteral(" هيچكدام از مقادير مبلغ و درصد  وارد نشده است . "));
        if (value_of(l.darsad) > 9999) return fault(QStringLiteral(" مبلغ درصد نبايد از 99.99 بيشتر باشد "));
        if (value_of(l.money2) < value_of(l.money1))
            return fault(QStringLiteral(" مبلغ ابتدا از مبلغ انتها نبايد بزرگتر باشد . "));
        if (value_of(l.quantity2) < value_of(l.quantity1))
            return fault(QStringLiteral(" تعداد ابتدا از تعداد انتها نبايد بزرگتر باشد . "));
        if (l.date1 > l.date2) return fault(QStringLiteral(" تاريخ ابتدا از تاريخ انتها نبايد بزرگتر باشد . "));
        for (const QString* d : {&l.date1, &l.date2}) {
            if (blank_date_text(*d)) continue;
            const QString message = jalali_date_error(*d);
            if (!message.isEmpty()) return rule_fault{message, QStringLiteral("SSDBGrid1")};
        }
    }
    return std::nullopt;
}

namespace {

QString rule_table(rule_method m) {
    return m == rule_method::first ? QStringLiteral("sale_porsant") : QStringLiteral("sale_porsant2");
}

QString rule_lines_table(rule_method m) { return rule_table(m) + QStringLiteral("_radif"); }

}  // namespace

std::optional<rule_fault> check_rule_two(const rule_entry& r) {
    if (r.no.trimmed().isEmpty()) return rule_fault{QStringLiteral(" نوع سطح مشخص نشده است "), QStringLiteral("mNO")};
    if (r.person.trimmed().isEmpty())
        return rule_fault{QStringLiteral(" نام نماينده / ويزيتور فروش وارد نشده است "), QStringLiteral("person_sale_list")};
    if (r.date == empty_jalali_date || r.date.trimmed().isEmpty())
        return rule_fault{QStringLiteral(" تاريخ  وارد نشده است "), QStringLiteral("MDATE")};
    if (r.lines.empty()) return rule_fault{QStringLiteral(" کالا انتخاب نشده است "), QStringLiteral("SSDBGrid1")};
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    // A line's refusal leaves the focus where it is.
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const rule_line_entry& l = r.lines[i];
        if (l.part.trimmed().isEmpty()) continue;
        auto fault = [&](const QString& m) {
            return rule_fault{QStringLiteral("خطا در خط ") + QString::number(i + 1) + QStringLiteral("\r\r") + m, {}};
        };
        for (const QString* cell : {&l.darsad, &l.money1})
            if (!typed(*cell)) return rule_fault{invalid, {}};
        if (value_of(l.darsad) == 0) return fault(QStringLiteral(" مقدار درصد  وارد نشده است . "));
        if (value_of(l.darsad) > 9999) return fault(QStringLiteral(" مبلغ درصد نبايد از 99.99 بيشتر باشد "));
        if (value_of(l.money1) == 0) return fault(QStringLiteral(" قيمت پايه بايد وارد گردد . "));
        if (l.date1 > l.date2) return fault(QStringLiteral(" تاريخ ابتدا از تاريخ انتها نبايد بزرگتر باشد . "));
        for (const QString* d : {&l.date1, &l.date2}) {
            if (blank_date_text(*d)) continue;
            const QString message = jalali_date_error(*d);
            if (!message.isEmpty()) return rule_fault{message, {}};
        }
    }
    return std::nullopt;
}

std::optional<rule_entry> load_rule(db::connection& c, int company, qint64 serial, rule_method m) {
    const auto& d = c.sql();
    db::row_set r = c.query(QStringLiteral("SELECT s.*, trim(coalesce(f.family, '') || ' ' || coalesce(f.name, '') ||"
                                           " ' ' || coalesce(f.laghab, '')) AS person_name FROM %1 s LEFT"
                                           " JOIN file_person f ON f.company = s.company AND f.serial = s.person WHERE"
                                           " s.company = ? AND s.serial = ?")
                                .arg(rule_table(m)),
                            {company, serial});
    if (r.empty()) return std::nullopt;
    r.move_first();
    rule_entry e;
    e.serial = serial;
    e.no = r.text(QStringLiteral("no")).trimmed();
    e.person = r.text(QStringLiteral("person")).trimmed();
    e.person_name = r.text(QStringLiteral("person_name")).trimmed();
    e.ravesh = r.text(QStringLiteral("ravesh")).trimmed();
    const hundredths amount = h(r.value(QStringLiteral("money1")));
    e.money1 = amount == 0 ? QString() : core::detail::format_fixed(amount, 2, -1, false);
    e.matrix = r.integer(QStringLiteral("matrix")) == 0 ? QString() : r.text(QStringLiteral("matrix"));
    e.tasviyeh = r.text(QStringLiteral("tasviyeh")).trimmed();
    e.date = text_date(r.value(QStringLiteral("date")));
    e.attach = r.text(QStringLiteral("attach")).trimmed();
    e.only_amount_f = r.integer(QStringLiteral("only_amount_f")) != 0;
    e.only_factor_ok = r.integer(QStringLiteral("only_factor_ok")) != 0;
    e.batel = r.integer(QStringLiteral("batel")) != 0;
    db::row_set l = c.query(QStringLiteral("SELECT r.* FROM %1 r JOIN stock_part p ON p.company ="
                                           " r.company AND p.number = r.part WHERE r.company = ? AND r.serial = ?"
                                           " ORDER BY r.radif")
                                .arg(rule_lines_table(m)),
                            {company, serial});
    auto cell = [&](const char* column) {
        const hundredths v = h(l.value(QString::fromLatin1(column)));
        return v == 0 ? QString() : core::detail::format_fixed(v, 2, -1, false);
    };
    for (l.move_first(); !l.eof(); l.move_next())
        e.lines.push_back({l.text(QStringLiteral("part")).trimmed(), cell("darsad"), cell("money"), cell("quantity1"),
                           cell("quantity2"), cell("money1"), cell("money2"), text_date(l.value(QStringLiteral("date1"))),
                           text_date(l.value(QStringLiteral("date2"))),
                           m == rule_method::second ? l.text(QStringLiteral("tasviyeh")).trimmed() : QString()});
    (void)d;
    e.loaded = documents::read_document_identity(c, rule_kind(m), company, serial);
    return e;
}

qint64 first_rule_serial(db::connection& c, int company, rule_method m) {
    return c.scalar(QStringLiteral("SELECT min(serial) FROM %1 WHERE company = ?").arg(rule_table(m)), {company})
        .toLongLong();
}

qint64 last_rule_serial(db::connection& c, int company, rule_method m) {
    return c.scalar(QStringLiteral("SELECT max(serial) FROM %1 WHERE company = ?").arg(rule_table(m)), {company})
        .toLongLong();
}

qint64 save_rule(db::connection& c, int company, const rule_entry& r, const activity_user& u, rule_method m) {
    const auto& d = c.sql();
    const documents::document_kind& kind = rule_kind(m);
    const QString head = rule_table(m), lines = rule_lines_table(m);
    const bool stored = r.serial != 0;
    db::transaction t(c);
    qint64 serial = 0;
    if (stored) {
        // A stored rule is written where it stands now: deletes of earlier rules since it was
        // loaded moved it down. Found under the numbering lock, so a delete under way ends first.
        documents::lock_document_serials(c, kind, company);
        const documents::document_identity loaded = documents::follow_moves(c, kind, company, r.loaded);
        // A rule gone (0, the caller may save it as new) or changed by another user is not
        // written over whatever holds its serial now.
        if (documents::gone_unless_changed(c, kind, company, loaded)) return 0;
        serial = loaded.serial;
        c.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND serial = ?").arg(lines), {company, serial});
    } else {
        documents::lock_document_serials(c, kind, company);
        serial = last_rule_serial(c, company, m) + 1;
    }
    auto txt = [](const QString& s) {
        const QString v = s.trimmed();
        return v.isNull() ? QStringLiteral("") : v;
    };
    // The header columns this editor writes, with their values; the others (`darsad1`, `darsad2`,
    // `money2`) are left as stored, or as their defaults on a new rule.
    std::vector<std::pair<QString, QVariant>> header;
    const QString no = d.quote(QStringLiteral("no")), date = d.quote(QStringLiteral("date"));
    if (m == rule_method::second) {
        // The second method keeps only the header's agent, slot, date and remark; the rest is fixed.
        header = {{QStringLiteral("batel"), r.batel ? 1 : 0}, {QStringLiteral("person"), txt(r.person)},
                  {QStringLiteral("date1"), QStringLiteral("")}, {QStringLiteral("date2"), QStringLiteral("")},
                  {QStringLiteral("matrix"), 0}, {QStringLiteral("money1"), 0},
                  {QStringLiteral("ravesh"), QStringLiteral("")}, {no, txt(r.no)},
                  {QStringLiteral("attach"), txt(r.attach)}, {QStringLiteral("sale_base"), 0},
                  {QStringLiteral("tasviyeh"), QStringLiteral("")}, {date, r.date},
                  {QStringLiteral("only_amount_f"), 0}, {QStringLiteral("only_factor_ok"), 0},
                  {QStringLiteral("choice"), 0}};
    } else {
        const int method = int(commission_method_texts().indexOf(r.ravesh.trimmed()));
        header = {{QStringLiteral("batel"), r.batel ? 1 : 0}, {QStringLiteral("person"), txt(r.person)},
                  {QStringLiteral("date1"), QStringLiteral("")}, {QStringLiteral("date2"), QStringLiteral("")},
                  {QStringLiteral("matrix"), qint64(value_of(r.matrix) / 100)},
                  {QStringLiteral("money1"), core::detail::format_fixed(value_of(r.money1), 2, 2, false)},
                  {QStringLiteral("ravesh"), txt(r.ravesh)}, {no, txt(r.no)},
                  {QStringLiteral("attach"), txt(r.attach)}, {QStringLiteral("sale_base"), 0},
                  {QStringLiteral("tasviyeh"), txt(r.tasviyeh)}, {date, r.date},
                  {QStringLiteral("only_amount_f"), r.only_amount_f ? 1 : 0},
                  {QStringLiteral("only_factor_ok"), r.only_factor_ok ? 1 : 0}, {QStringLiteral("choice"), method}};
    }
    QStringList columns, sets;
    db::binds values;
    for (const auto& [column, value] : header) {
        columns << column;
        sets << column + QStringLiteral(" = ?");
        values.push_back(value);
    }
    if (stored) {
        values.push_back(company);
        values.push_back(serial);
        c.exec(QStringLiteral("UPDATE %1 SET %2 WHERE company = ? AND serial = ?")
                   .arg(head, sets.join(QStringLiteral(", "))),
               values);
    } else {
        values.insert(values.begin(), {serial, company});
        c.exec(QStringLiteral("INSERT INTO %1 (serial, company, %2) VALUES (?, ?%3)")
                   .arg(head, columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(int(header.size()))),
               values);
    }
    if (m == rule_method::second) {
        db::statement ins(c, QStringLiteral("INSERT INTO sale_porsant2_radif (serial, radif, part, company, money,"
                                            " darsad, money1, money2, quantity1, quantity2, date1, date2, tasviyeh)"
                                            " VALUES (?, ?, ?, ?, 0, ?, ?, 0, 0, 0, ?, ?, ?)"));
        for (std::size_t i = 0; i < r.lines.size(); ++i) {
            const rule_line_entry& l = r.lines[i];
            if (l.part.trimmed().isEmpty()) continue;
            ins.exec({serial, qint64(i + 1), txt(l.part), company,
                      core::detail::format_fixed(value_of(l.darsad), 2, 2, false),
                      round_half_even(value_of(l.money1), 100),
                      blank_date_text(l.date1) ? empty_jalali_date : l.date1,
                      blank_date_text(l.date2) ? empty_jalali_date : l.date2,
                      l.tasviyeh.isNull() ? QStringLiteral("") : l.tasviyeh});
        }
        log_sales_activity(c, company, u, r.serial == 0 ? QStringLiteral("درج") : QStringLiteral("بروزآوري"),
                     QStringLiteral(" نحوه محاسبه پورسانت فروش 2 براي ويزيتور ") + txt(r.person) +
                         QStringLiteral(" و به شماره سريال ") + QString::number(serial));
        t.commit();
        return serial;
    }
    db::statement ins(c, QStringLiteral("INSERT INTO sale_porsant_radif (serial, radif, part, company, money, darsad,"
                                        " money1, money2, quantity1, quantity2, date1, date2) VALUES (?, ?, ?, ?, ?, ?,"
                                        " ?, ?, ?, ?, ?, ?)"));
    for (std::size_t i = 0; i < r.lines.size(); ++i) {
        const rule_line_entry& l = r.lines[i];
        if (l.part.trimmed().isEmpty()) continue;
        auto whole = [](const QString& s) { return round_half_even(value_of(s), 100); };
        ins.exec({serial, qint64(i + 1), txt(l.part), company, whole(l.fee),
                  core::detail::format_fixed(value_of(l.darsad), 2, 2, false), whole(l.money1), whole(l.money2),
                  whole(l.quantity1), whole(l.quantity2), blank_date_text(l.date1) ? empty_jalali_date : l.date1,
                  blank_date_text(l.date2) ? empty_jalali_date : l.date2});
    }
    log_sales_activity(c, company, u, r.serial == 0 ? QStringLiteral("درج") : QStringLiteral("بروزآوري"),
                 QStringLiteral(" نحوه محاسبه پورسانت فروش براي ويزيتور ") + txt(r.person) +
                     QStringLiteral(" و به شماره سريال ") + QString::number(serial));
    t.commit();
    return serial;
}

void delete_rule(db::connection& c, int company, const documents::document_identity& loaded, const QString& person,
                 const activity_user& u, rule_method m) {
    db::transaction t(c);
    const QString head = rule_table(m), lines = rule_lines_table(m);
    if (!documents::identity_holds(c, rule_kind(m), company, loaded)) throw refusal(documents::changed_by_others_text);
    const qint64 serial = loaded.serial;
    c.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND serial = ?").arg(head), {company, serial});
    c.exec(QStringLiteral("DELETE FROM %1 WHERE company = ? AND serial = ?").arg(lines), {company, serial});
    c.exec(QStringLiteral("UPDATE %1 SET serial = serial - 1 WHERE company = ? AND serial > ?").arg(head), {company, serial});
    c.exec(QStringLiteral("UPDATE %1 SET serial = serial - 1 WHERE company = ? AND serial > ?").arg(lines),
           {company, serial});
    log_sales_activity(c, company, u, QStringLiteral("حذف"),
                 QStringLiteral(" نحوه محاسبه پورسانت فروش براي ويزيتور ") + person.trimmed() +
                     QStringLiteral(" و به شماره سريال ") + QString::number(serial));
    t.commit();
}

db::row_set rule_agents(db::connection& c, int company) {
    return c.query(QStringLiteral("SELECT f.serial, f.no_person, trim(trim(coalesce(f.family, '')) || ' ' ||"
                                  " trim(coalesce(f.name, '')) || ' ' || trim(coalesce(f.laghab, ''))) AS name FROM sale_visitor v JOIN file_person f"
                                  " ON f.company = v.company AND f.serial = v.person WHERE v.company = ? AND"
                                  " v.no_sanad = 1 ORDER BY f.family, f.name, f.laghab"),
                   {company});
}

db::row_set rule_agent_on_file(db::connection& c, int company, const QString& person) {
    return c.query(QStringLiteral("SELECT f.serial, f.no_person, trim(trim(coalesce(f.family, '')) || ' ' ||"
                                  " trim(coalesce(f.name, '')) || ' ' || trim(coalesce(f.laghab, ''))) AS name FROM"
                                  " file_person f WHERE f.company = ? AND f.serial = ?"),
                   {company, person.trimmed()});
}

db::row_set search_rules(db::connection& c, int company, const rule_search& f, rule_method m) {
    const auto& d = c.sql();
    QString where = QStringLiteral("s.company = ?");
    db::binds b{company};
    auto add = [&](const QString& cond, const QVariant& v) {
        where += QStringLiteral(" AND ") + cond;
        b.push_back(v);
    };
    if (!f.person.trimmed().isEmpty()) add(QStringLiteral("s.person = ?"), f.person.trimmed());
    if (m == rule_method::second && !f.no.trimmed().isEmpty()) add(QStringLiteral("trim(s.%1) = ?").arg(d.quote(QStringLiteral("no"))), f.no.trimmed());
    if (m == rule_method::first && !f.matrix.trimmed().isEmpty()) add(QStringLiteral("s.matrix = ?"), f.matrix.trimmed().toLongLong());
    if (f.batel) where += QStringLiteral(" AND s.batel = 1");
    if (f.serial_from != 0) add(QStringLiteral("s.serial >= ?"), f.serial_from);
    if (f.serial_to != 0) add(QStringLiteral("s.serial <= ?"), f.serial_to);
    const QString date = QStringLiteral("s.") + d.quote(QStringLiteral("date"));
    if (!blank_date_text(f.date_from)) add(date + QStringLiteral(" >= ?"), f.date_from);
    if (!blank_date_text(f.date_to)) add(date + QStringLiteral(" <= ?"), f.date_to);
    return c.query(QStringLiteral("SELECT s.*, trim(trim(coalesce(f.family, '')) || ' ' || trim(coalesce(f.name, '')) ||"
                                  " ' ' || trim(coalesce(f.laghab, ''))) AS person_name FROM %1 s LEFT JOIN file_person f"
                                  " ON f.company = s.company AND f.serial = s.person WHERE %2 ORDER BY s.serial")
                       .arg(rule_table(m), where),
                   b);
}

db::row_set rule_line_list(db::connection& c, int company, qint64 serial, rule_method m) {
    return c.query(QStringLiteral("SELECT trim(r.part) AS number, trim(coalesce(p.name, '')) AS name, r.darsad, r.money AS fee,"
                                  " r.quantity1, r.quantity2, r.money1, r.money2 FROM %1 r LEFT JOIN stock_part p ON"
                                  " p.company = r.company AND p.number = trim(r.part) WHERE r.company = ? AND r.serial = ?"
                                  " ORDER BY r.radif")
                       .arg(rule_lines_table(m)),
                   {company, serial});
}

db::row_set rule_fill_items(db::connection& c, int company, const QString& tabag, const QString& band,
                            const QString& pattern, qint64 mix) {
    QString sql = QStringLiteral("SELECT trim(number) AS number, trim(name) AS name FROM stock_part WHERE company = ? AND"
                                 " active = 1 AND active_sale = 1");
    db::binds b{company};
    if (!tabag.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND tabag = ?");
        b.push_back(tabag.trimmed());
    }
    if (!band.trimmed().isEmpty()) {
        sql += QStringLiteral(" AND band = ?");
        b.push_back(band.trimmed());
    }
    const QString like = pattern.trimmed();
    if (!like.isEmpty() && like != QLatin1String("%")) {
        sql += QStringLiteral(" AND number LIKE ?");
        b.push_back(like);
    }
    if (mix != 0) {
        sql += QStringLiteral(" AND number IN (SELECT m.part FROM stock_part_mix m WHERE m.company = ? AND m.serial = ?)");
        b.push_back(company);
        b.push_back(mix);
    }
    return c.query(sql + QStringLiteral(" ORDER BY number"), b);
}

}  // namespace salesmgmt

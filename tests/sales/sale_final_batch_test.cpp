// The batch work on sales documents, on SQLite and PostgreSQL: finalising invoices by dates and
// by serials (checks, prices, action log, audit), returns, renumbering by date over more than ten
// thousand invoices with every row that carries their serials, the final-final lock, taking
// documents of every kind back, moving an invoice or pro-forma, and a failing run leaving nothing.

#include "sales/sale_final_batch.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <tuple>

#include "../documents/sale_invoice_fixture.h"
#include "../documents/sale_proforma_fixture.h"
#include "../masterdata/masterdata_fixture.h"
#include "library/scripted_prompts.h"
#include "library/session_state.h"
#include "platform/db/row_batch.h"
#include "platform/db/row_set.h"
#include "platform/db/transaction.h"
#include "progress_watch.h"
#include "sales/sale_final_dialogs.h"
#include "test_db.h"

using masterdata_test::count;

namespace {

// The expectations compare whole messages, so the leading and trailing spaces here and the
// carriage returns in the two texts below count as part of the wording.
const QString sure = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
const QString dates_reversed =
    QStringLiteral(" خطا : تاريخ ابتدا از تاريخ انتها بزرگتر است \r\r لطفا تصحيح نماييد ");
const QString serials_reversed =
    QStringLiteral(" خطا : سريال ابتدا از سريال انتها بزرگتر است \r\r لطفا تصحيح نماييد ");

// Each test gets a prepared company 1 on one of the backends. The helpers read results back from
// the tables rather than from the batch object, because batch() builds a new one at each call.
class sale_final_batch_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or a fatal failure inside the base SetUp() ends only that function, so it has to
        // be asked for here. Without this return the table work below would run with no usable
        // connection.
        if (IsSkipped() || HasFatalFailure()) return;
        // The line table as a live database has it: SQLite keeps quantity and fee as decimal text.
        masterdata_test::create_upgraded_table(conn(), QStringLiteral("sale_book_radif"));
        proforma_test::prepare_company(conn());
        QStringList more;
        // Not every schema prepared above has these two tables, so they are created only where
        // they are missing; the taking back of service sheets needs both.
        for (const char* t : {"sale_pas_barg", "pas_sanad_save"})
            if (!conn().table_exists(QString::fromLatin1(t))) more << QString::fromLatin1(t);
        if (!more.isEmpty()) masterdata_test::create_tables(conn(), more);
    }
    // A batch of a clerk with every right of the book, or (`rights` false) with none.
    sales::sale_final_batch batch(bool rights = true) {
        sales::sale_invoice_context ctx = sale_test::context(conn(), nullptr);
        // A default-built guard holds no right at all, which is how the refusal tests get a clerk
        // whom every run turns away.
        if (!rights) ctx.rights = rights_guard();
        return sales::sale_final_batch(ctx);
    }
    // Answers yes and remembers the question.
    sales::confirm_fn yes() {
        // The lambda writes into the fixture, so asked_ tells afterwards both the wording of the
        // question and whether it was reached. A test that expects no question clears asked_
        // first.
        return [this](const QString& q) {
            asked_ = q;
            return true;
        };
    }
    // Runs `f` and turns a refusal into its message, so that one EXPECT_EQ checks both that the
    // run refused and why. Any other exception passes through and fails the test.
    QString refusal_of(const std::function<void()>& f) {
        try {
            f();
        } catch (const refusal& r) {
            return r.message();
        }
        // A text that matches none of the expected messages, so a run that wrongly goes through
        // shows up as a readable mismatch.
        return QStringLiteral("(no refusal)");
    }
    QVariant value(const QString& sql, const db::binds& b = {}) { return conn().scalar(sql, b); }
    // One digit per document in serial order: "110" means that the first two invoices are final
    // and the third is not. The column name is pasted into the SQL, so it must be a literal of the
    // test. For kind 3 the result also holds the back-link rows that insert_documents() adds for
    // invoices, which is why callers cut it with left().
    QString finals(int no_sanad = 1, const char* column = "final") {
        QString out;
        const db::row_set r = conn().query(
            QStringLiteral("SELECT %1 FROM sale_book WHERE company = 1 AND no_sanad = ? ORDER BY serial")
                .arg(QString::fromLatin1(column)),
            {no_sanad});
        for (int i = 0; i < r.record_count(); ++i) out += QString::number(r.value_at(i, 0).toLongLong());
        return out;
    }

    // Stores `n` documents of kind `no_sanad` straight into the tables, serials from `first`,
    // each with two lines and one row in every table that carries its serial. Every row is
    // tagged with the document's original serial ("t<serial>" in a text column, the serial as
    // the printed number), so that a test can tell whether the rows still follow their document.
    void insert_documents(int no_sanad, qint64 first, qint64 n, const std::function<QString(qint64)>& date_of,
                          bool final) {
        db::connection& c = conn();
        // One transaction around all the inserts keeps the test with more than ten thousand
        // invoices quick, and a failure halfway leaves no partly filled book.
        db::transaction tx(c);
        // Each batch takes the head of an INSERT and the pattern of one row. Values that are the
        // same in every row stand in the pattern, and add() supplies the question marks in order.
        // Every document starts with a stock and a centre, so the checks of the finalising pass
        // until a test blanks one of them.
        db::row_batch head(c,
                           QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, date, final, attach, "
                                          "factor, stock, center, final_final)"),
                           QStringLiteral("(1, ?, ?, ?, ?, ?, ?, '1', '01', 0)"));
        // Both lines of a document sell item P, one piece at 1000 without discount. The price
        // tests rely on this: an invoice whose fee they leave alone counts as sold at 1000.
        db::row_batch lines(c,
                            QStringLiteral("INSERT INTO sale_book_radif (company, no_sanad, serial, radif, part, "
                                           "quantity, fee, amount, takhfif, takhfif_s, description, date)"),
                            QStringLiteral("(1, ?, ?, ?, 'P', 1, 1000, 1000, 0, 0, ?, ?)"));
        db::row_batch units(c,
                            QStringLiteral("INSERT INTO sale_book_serial (company, no_sanad, serial, radif, "
                                           "radif_sale, attach, part)"),
                            QStringLiteral("(1, ?, ?, 1, 0, ?, 'P')"));
        // No text column is filled here, so the amount holds the original serial as a number and
        // the renumbering test rebuilds the tag from it.
        db::row_batch adds(c, QStringLiteral("INSERT INTO sale_sanad_add_menus (company, no_sanad, factor, serial, amount)"),
                           QStringLiteral("(1, ?, ?, '1', ?)"));
        db::row_batch log(c, QStringLiteral("INSERT INTO zavlin_sanad_save (company, no_sanad, sanad, amal)"),
                          QStringLiteral("(1, ?, ?, ?)"));
        db::row_batch pics(c, QStringLiteral("INSERT INTO pictures (company, no_sanad, sanad, radif, person)"),
                           QStringLiteral("(1, ?, ?, 1, ?)"));
        db::row_batch arja(c, QStringLiteral("INSERT INTO dabir_auto_arja (company, no, daftar_num, pasokh)"),
                           QStringLiteral("(1, ?, ?, ?)"));
        db::row_batch inbox(c, QStringLiteral("INSERT INTO dabir_inbox (company, no, sanad, mozoh)"),
                            QStringLiteral("(1, ?, ?, ?)"));
        db::row_batch voucher(c, QStringLiteral("INSERT INTO hasab_sanad_radif (company, dabir, sale, explain)"),
                              QStringLiteral("(1, 0, ?, ?)"));
        db::row_batch slip(c,
                           QStringLiteral("INSERT INTO stock_book (company, no_sanad, no_kharid_zavlin, "
                                          "kharid_zavlin, attach)"),
                           QStringLiteral("(1, 2, 0, ?, ?)"));
        // Documents of kind 3 whose printed number names an invoice: the way back from an invoice
        // to its pro-forma. They are rows of sale_book too, so queries over kind 3 find them
        // beside the real pro-formas.
        db::row_batch backlink(c,
                               QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, date, final, attach, "
                                              "factor)"),
                               QStringLiteral("(1, 3, ?, '1403/01/01', 0, ?, ?)"));
        db::row_batch requests(c, QStringLiteral("INSERT INTO sale_request (company, serial, factor, attach)"),
                               QStringLiteral("(1, ?, ?, ?)"));
        const bool invoice = no_sanad == 1;
        // The tables shared by several kinds of document tell them apart by a number of their own.
        // Invoices and pro-formas get different numbers here and in the log and picture rows
        // below, so invoice 2 and pro-forma 2 do not get mixed up.
        const int automation = invoice ? 24 : 27;
        for (qint64 s = first; s < first + n; ++s) {
            const QString tag = QStringLiteral("t%1").arg(s);
            // The tag goes into attach and the bare serial into factor. The runs under test change
            // serial and leave these two, so they keep telling which document a row was at the
            // start.
            head.add({no_sanad, s, date_of(s), final ? 1 : 0, tag, QString::number(s)});
            for (int r = 1; r <= 2; ++r) lines.add({no_sanad, s, r, tag, date_of(s)});
            units.add({no_sanad, s, tag});
            adds.add({no_sanad, s, s});
            log.add({invoice ? 20 : 23, s, tag});
            pics.add({invoice ? 17 : 18, s, tag});
            arja.add({automation, s, tag});
            // This column is text, unlike the one in dabir_auto_arja, so the number is bound as a
            // string and the tests compare it with '24' in quotes.
            inbox.add({QString::number(automation), s, tag});
            if (invoice) {
                voucher.add({s, tag});
                slip.add({s, tag});
                // The offset of 100000 keeps these serials clear of pro-formas a test inserts from
                // 1, and above the highest invoice serial used, 10055. Invoice 5 gets the
                // back-link 100005.
                backlink.add({100000 + s, tag, QString::number(s)});
            } else {
                requests.add({s, s, tag});
            }
        }
        // Rows still waiting in a batch are written only by flush(), so each one is flushed before
        // the commit. Some batches are empty here: `requests` for invoices, and the last three
        // before it for pro-formas.
        for (db::row_batch* b : {&head, &lines, &units, &adds, &log, &pics, &arja, &inbox, &voucher, &slip, &backlink,
                                 &requests})
            b->flush();
        tx.commit();
    }

    // Rows of `table` whose serial column names a document of kind `no_sanad` that does not carry
    // their tag (rows that lost their document), and the rows matched at all.
    std::pair<qint64, qint64> strays(const QString& table, const QString& column, const QString& tag_sql,
                                     const QString& where, int no_sanad = 1) {
        // The inner join drops a row whose serial names no document at all. Such a row is missing
        // from both counts, so a first value of 0 proves little by itself; where a test knows the
        // number of rows it checks the second value as well. `column`, `tag_sql` and `where` are
        // SQL text and must name the joined table as r.
        const QString join = QStringLiteral("FROM %1 r JOIN sale_book s ON s.company = 1 AND s.no_sanad = %2 AND "
                                            "s.serial = %3 WHERE r.company = 1 AND %4")
                                 .arg(table)
                                 .arg(no_sanad)
                                 .arg(column, where);
        // After a correct renumbering the tag of a row still equals the tag in its document's
        // attach, although both serials have changed. A row left at the old serial joins to
        // whichever document took that serial, and its tag differs.
        const qint64 wrong = value(QStringLiteral("SELECT COUNT(*) ") + join + QStringLiteral(" AND ") + tag_sql +
                                   QStringLiteral(" <> s.attach"))
                                 .toLongLong();
        const qint64 all = value(QStringLiteral("SELECT COUNT(*) ") + join).toLongLong();
        return {wrong, all};
    }

    // Holds the last question across all runs of a test, so it must be cleared before a check that
    // nothing was asked.
    QString asked_;
};

// Zero-based: day(0) is 1403/01/01, day(29) is 1403/01/30 and day(30) is 1403/02/01. The padding
// to two digits makes the order of the texts the order of the dates. Indexes up to 359 stay within
// the year's twelve months.
QString day(qint64 index) {
    // 30 days a month from 1403/01/01.
    return QStringLiteral("1403/%1/%2").arg(index / 30 + 1, 2, 10, QLatin1Char('0')).arg(index % 30 + 1, 2, 10, QLatin1Char('0'));
}

TEST_P(sale_final_batch_test, finalising_invoices_by_date_checks_prices_and_rows) {
    insert_documents(1, 1, 3, [](qint64 s) { return day(9 + s); }, false);
    // No final invoice: the range runs from the first invoice's date to the last one's.
    auto p = batch().invoice_final_panel(sales::final_range::by_date);
    EXPECT_EQ(p.last_serial, 0);
    // With no final invoice the panel gives the empty date mask, not an empty string.
    EXPECT_EQ(p.last_date, QStringLiteral("    /  /  "));
    EXPECT_EQ(p.from, day(10));
    EXPECT_EQ(p.to, day(12));

    EXPECT_EQ(refusal_of([&] { batch().finalise_invoices(sales::final_range::by_date, day(10), day(9), yes()); }),
              dates_reversed);
    // Two invoices lack a stock, and the message must name the lower serial, 2.
    conn().exec(QStringLiteral("UPDATE sale_book SET stock = '' WHERE no_sanad = 1 AND serial IN (2, 3)"));
    EXPECT_EQ(refusal_of([&] { batch().finalise_invoices(sales::final_range::by_date, day(10), day(12), yes()); }),
              QStringLiteral(" انبار وارد نشده است قطعي نمودن امكان پذير نيست شماره سريال 2"));
    // The stock is put back first, so that the next refusal can come only from the missing centre
    // of invoice 3.
    conn().exec(QStringLiteral("UPDATE sale_book SET stock = '1' WHERE no_sanad = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book SET center = '' WHERE no_sanad = 1 AND serial = 3"));
    EXPECT_EQ(refusal_of([&] { batch().finalise_invoices(sales::final_range::by_date, day(10), day(12), yes()); }),
              QStringLiteral(" مركز فروش مشخص نشده است قطعي نمودن امكان پذير نيست شماره سريال 3"));
    // Invoices 1 and 2 had nothing wrong in the last run, yet they are not final either: one bad
    // invoice in the range stops the whole run.
    EXPECT_EQ(finals(), QStringLiteral("000"));

    // A discounted line: the date dialog records the net unit price, 450.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 500, amount = 500, takhfif = 50, expire_date = '', "
                               "tolid_date = '/  /  ' WHERE no_sanad = 1 AND serial = 2"));
    // The starting prices show which way each column moves: last_sale must be overwritten, while
    // max_sale of 2000 is above any price sold here and must stay.
    conn().exec(QStringLiteral("UPDATE stock_part SET last_sale = 0, max_sale = 2000 WHERE company = 1 AND number = 'P'"));
    bool asked = false;
    // A question answered no is not a refusal: the run returns false without throwing. The flag
    // proves that it got as far as asking.
    EXPECT_FALSE(batch().finalise_invoices(sales::final_range::by_date, day(10), day(11), [&](const QString&) {
        asked = true;
        return false;
    }));
    EXPECT_TRUE(asked);
    EXPECT_EQ(finals(), QStringLiteral("000"));
    ASSERT_TRUE(batch().finalise_invoices(sales::final_range::by_date, day(10), day(11), yes()));
    EXPECT_EQ(asked_, sure);
    // The range ends at day(11), the date of invoice 2; invoice 3 is dated day(12) and stays open.
    EXPECT_EQ(finals(), QStringLiteral("110"));
    EXPECT_EQ(value(QStringLiteral("SELECT person_ok FROM sale_book WHERE no_sanad = 1 AND serial = 2")).toString().trimmed(),
              QStringLiteral("آزمون"));
    // Net unit price of invoice 2: amount 500 less discount 50, over a quantity of 1, gives 450.
    // Invoice 1 sold the same item at 1000, but the later invoice decides the last price.
    EXPECT_EQ(value(QStringLiteral("SELECT last_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 450);
    EXPECT_EQ(value(QStringLiteral("SELECT max_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 2000);
    // The empty text and the half mask set above both become the full blank mask, on both lines of
    // the invoice.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_book_radif WHERE no_sanad = 1 AND serial = 2 AND "
                                   "expire_date = '    /  /  ' AND tolid_date = '    /  /  '"))
                  .toLongLong(),
              2);
    // One log row for each invoice finalised. The rows from insert_documents() have a tag in amal,
    // so the filter on the action counts only what the run wrote.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 20 AND amal = ?"),
                    {QStringLiteral("قطعي")}),
              2);
    // The run as a whole leaves a single audit row, with its range spelled out, however many
    // invoices it covers.
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("قطعي نمودن"),
                     QStringLiteral(" فاكتورهاي فروش از تاريخ %1 تا تاريخ %2").arg(day(10), day(11))}),
              1);

    // The next batch starts at the last finalised date.
    p = batch().invoice_final_panel(sales::final_range::by_date);
    // The panel now offers day(11), a date that is already final, as the start. Invoices dated the
    // same day but still open are therefore inside the next range.
    EXPECT_EQ(p.last_serial, 2);
    EXPECT_EQ(p.from, day(11));
    // A non-final invoice left before the range blocks the run.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 1 AND serial = 1"));
    EXPECT_EQ(refusal_of([&] { batch().finalise_invoices(sales::final_range::by_date, day(11), day(12), yes()); }),
              QStringLiteral(" سند شماره 1 در محدوده اسناد قطعي ، غير قطعي ميباشد \r\r امکان قطعي نمودن وجود ندارد "));
}

// The finalise dialog as a clerk uses it, who reads the question before answering it and the
// result before closing it: no progress window covers either (the window used to open under the
// question and block it, and to stay over the result).
TEST_P(sale_final_batch_test, the_finalise_dialog_asks_before_its_progress_and_says_the_result_after_it) {
    insert_documents(
        1, 1, 3, [](qint64 s) { return day(9 + s); }, false);
    // The dialogs take their connection, company, user and rights from the session, so the tests
    // fill in one by hand instead of logging in.
    session_state s;
    s.conn = &conn();
    s.company = 1;
    s.user_serial = 7;
    s.user_name = QStringLiteral("آزمون");
    s.rights.insert(QStringLiteral("MENU_SALE_UPDATEABLE"));
    unhurried_prompts<scripted_prompts> prompts;
    sales::sale_final screen(s, sales::final_range::by_date, false);
    // click() runs the connected slots before it returns, so the question, the run and the notice
    // are all over when the checks begin. The dates are the ones the dialog filled in itself,
    // which is why all three invoices end up final.
    screen.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(prompts.questions, QStringList{sure});
    EXPECT_EQ(prompts.notices, QStringList{QStringLiteral(" قطعي نمودن انجام گرديد ")});
    EXPECT_EQ(prompts.covered, QStringList());
    EXPECT_FALSE(progress_window_shown());
    EXPECT_EQ(finals(), QStringLiteral("111"));

    // Answered no: no window at all, nothing finalised.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0"));
    // The recorded texts pile up over the life of `prompts`, so they are emptied before the second
    // press of the same dialog.
    prompts.questions.clear();
    prompts.notices.clear();
    // The scripted answer for the next question: this time the clerk says no.
    prompts.answers = {false};
    screen.findChild<QPushButton*>(QStringLiteral("ok"))->click();
    EXPECT_EQ(prompts.questions, QStringList{sure});
    EXPECT_EQ(prompts.notices, QStringList());
    EXPECT_EQ(prompts.covered, QStringList());
    EXPECT_EQ(finals(), QStringLiteral("000"));
}

// A user without the right to change the book's documents finds the finalise and renumber
// buttons enabled; each run refuses him and changes nothing.
TEST_P(sale_final_batch_test, the_finalise_dialog_refuses_a_user_without_the_right_at_the_run) {
    insert_documents(
        1, 1, 3, [](qint64 s) { return day(9 + s); }, false);
    session_state s;
    s.conn = &conn();
    s.company = 1;
    s.user_serial = 7;
    s.user_name = QStringLiteral("آزمون");
    scripted_prompts prompts;
    sales::sale_final screen(s, sales::final_range::by_date, false);
    // Both buttons go through the same checks: enabled, one refusal message, no change.
    // SCOPED_TRACE names the button in a failure.
    for (const char* name : {"ok", "sort"}) {
        SCOPED_TRACE(name);
        auto* b = screen.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr);
        // The right is checked when the run starts and not by disabling the button, so the user is
        // told why nothing happens.
        EXPECT_TRUE(b->isEnabled());
        prompts.messages.clear();
        b->click();
        EXPECT_EQ(prompts.messages, QStringList{QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد")});
        EXPECT_EQ(finals(), QStringLiteral("000"));
    }
}

namespace {
// Prompts that note whether the pointer is busy when each question and notice shows.
class pointer_prompts : public scripted_prompts {
public:
    // What showed and under which pointer, in order, such as "question plain" and then "notice
    // busy".
    QStringList seen;
    bool yes_no(QWidget* w, const QString& text) override {
        // The pointer is read before the base class handles the prompt, so the note describes the
        // moment at which the question appears.
        seen << QStringLiteral("question ") + pointer();
        return scripted_prompts::yes_no(w, text);
    }
    void notice(QWidget* w, const QString& text) override {
        seen << QStringLiteral("notice ") + pointer();
        scripted_prompts::notice(w, text);
    }
    // overrideCursor() is null while no override is set. Only the busy shape counts as "busy"; a
    // plain hourglass would read as "plain" and fail the comparison.
    static QString pointer() {
        const QCursor* c = QApplication::overrideCursor();
        return c && c->shape() == Qt::BusyCursor ? QStringLiteral("busy") : QStringLiteral("plain");
    }
};
}  // namespace

// The lock and the taking back by dates show the busy pointer from the answer to their question
// until their notice has been shown; taking back by serials and a question answered no do not.
TEST_P(sale_final_batch_test, the_lock_and_the_taking_back_by_dates_work_under_the_busy_pointer) {
    insert_documents(
        1, 1, 3, [](qint64 s) { return day(s); }, true);
    session_state s;
    s.conn = &conn();
    s.company = 1;
    s.user_serial = 7;
    s.user_name = QStringLiteral("آزمون");
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_UNFINAL")};
    // The question must come under the normal pointer in both lists, since the user has yet to
    // decide; the two differ only at the notice.
    const QStringList busy_run{QStringLiteral("question plain"), QStringLiteral("notice busy")};
    const QStringList plain_run{QStringLiteral("question plain"), QStringLiteral("notice plain")};
    // The cases share one set of invoices and run in this order. The first leaves all three
    // unlocked, the second locks them, and the two takings back then meet only locked invoices.
    // Each press builds its dialog anew, so its range is read from the state the case before left.
    const struct {
        const char* what;
        std::function<void()> press;
        bool answer;
        QStringList seen;
    } cases[] = {
        {"lock, answered no", [&] { sales::sale_final_final(s).lock(); }, false, {QStringLiteral("question plain")}},
        {"lock", [&] { sales::sale_final_final(s).lock(); }, true, busy_run},
        {"taking back by serials", [&] { sales::sale_unfinal(s, sales::final_range::by_serial).unfinalise(); }, true,
         plain_run},
        {"taking back by dates", [&] { sales::sale_unfinal(s, sales::final_range::by_date).unfinalise(); }, true, busy_run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // New prompts for each case, so that `seen` starts empty and the answer of the case is the
        // next one given.
        pointer_prompts prompts;
        prompts.answers = {c.answer};
        c.press();
        EXPECT_EQ(prompts.seen, c.seen);
        // Each override must be taken off again. One left on the stack would keep the
        // application's pointer busy after the run, and would spoil the next case as well.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // A refusal or an error would also end a case without its notice; printing the texts here
        // shows the reason at once.
        EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messages.join(u'|').toStdString();
        EXPECT_TRUE(prompts.errors.isEmpty());
    }
    // All three locks are still there after both takings back.
    EXPECT_EQ(finals(1, "final_final"), QStringLiteral("111"));
    // Taking back by serials from an empty start box: the box shows the serial 0 it means.
    pointer_prompts prompts;
    // Answered no, so nothing is taken back; the box must be corrected even though the run does
    // not go on.
    prompts.answers = {false};
    sales::sale_unfinal back(s, sales::final_range::by_serial);
    auto* from = back.findChild<QLineEdit*>(QStringLiteral("Text3"));
    ASSERT_NE(from, nullptr);
    from->clear();
    back.unfinalise();
    EXPECT_EQ(from->text(), QStringLiteral("0"));
}

// The range bound a dialog fills itself takes no typing; the focus passes over a fixed date, but
// stops on a fixed serial. The run and close buttons are pictures, their words in their tips.
TEST_P(sale_final_batch_test, fixed_bounds_and_the_picture_buttons_of_the_batch_dialogs) {
    session_state s;
    s.conn = &conn();
    s.company = 1;
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_UNFINAL")};
    scripted_prompts prompts;
    sales::sale_final final_by_date(s, sales::final_range::by_date, false);
    sales::sale_final final_by_serial(s, sales::final_range::by_serial, false);
    sales::sale_unfinal back_by_date(s, sales::final_range::by_date);
    sales::sale_unfinal back_by_serial(s, sales::final_range::by_serial);
    // The finalising dialogs fix the box text3 or Text3, the taking back text4 or Text4. The
    // capital marks the serial variant, and findChild() compares names exactly, so the case
    // matters.
    const struct {
        const char* what;
        QDialog* dialog;
        const char* box;
        bool focus;
    } cases[] = {{"finalise by dates", &final_by_date, "text3", false},
                 {"finalise by serials", &final_by_serial, "Text3", true},
                 {"take back by dates", &back_by_date, "text4", false},
                 {"take back by serials", &back_by_serial, "Text4", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* box = c.dialog->findChild<QLineEdit*>(QString::fromLatin1(c.box));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isReadOnly());
        // Read-only alone does not take a box out of the tab order, so the focus is checked apart
        // from it.
        EXPECT_EQ(box->focusPolicy() != Qt::NoFocus, c.focus);
        // The close button is called ansaraf in some dialogs and anseraf in others. Both names are
        // tried here and a missing one is passed over; the next test names the button each dialog
        // must have.
        for (const auto& [name, tip] : {std::pair{"ok", "تاييد"}, std::pair{"anseraf", "انصراف"}, std::pair{"ansaraf", "انصراف"}}) {
            auto* b = c.dialog->findChild<QPushButton*>(QString::fromLatin1(name));
            if (!b) continue;  // the close button is named per dialog
            EXPECT_FALSE(b->icon().isNull()) << name;
            EXPECT_TRUE(b->text().isEmpty()) << name;
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << name;
        }
        // As the default button, ok is also pressed by the Enter key.
        EXPECT_TRUE(c.dialog->findChild<QPushButton*>(QStringLiteral("ok"))->isDefault());
    }
}

// Every batch dialog runs and closes by picture buttons that carry their words as tips; the
// finalising dialogs show a closed lock, the taking back an open one, the move its own picture.
TEST_P(sale_final_batch_test, each_batch_dialog_shows_its_pictures) {
    session_state s;
    s.conn = &conn();
    s.company = 1;
    s.rights = {QStringLiteral("MENU_SALE_UPDATEABLE"), QStringLiteral("MENU_SALE_UNFINAL")};
    scripted_prompts prompts;
    sales::sale_final final_by_date(s, sales::final_range::by_date, false);
    sales::sale_final final_by_serial(s, sales::final_range::by_serial, false);
    sales::sale_final final_returns(s, sales::final_range::by_date, true);
    sales::sale_final_final lock(s);
    sales::sale_unfinal back_by_date(s, sales::final_range::by_date);
    sales::sale_unfinal back_by_serial(s, sales::final_range::by_serial);
    sales::sale_sanad_move move(s);
    // For each dialog the exact name of its close button and of its picture. The dialog of the
    // final lock has no picture, and a null there makes the loop check that none is shown.
    const struct {
        QDialog* dialog;
        const char* close;
        const char* picture;  // null: none
    } cases[] = {{&final_by_date, "ansaraf", "image_lock"}, {&final_by_serial, "ansaraf", "image_lock"},
                 {&final_returns, "ansaraf", "image_lock"}, {&lock, "ansaraf", nullptr},
                 {&back_by_date, "anseraf", "image_lock"},  {&back_by_serial, "anseraf", "image_lock"},
                 {&move, "ansaraf", "Image_move"}};
    // A missing label gives a null image, the same as a label without a picture, so the one
    // isNull() check below covers both mistakes.
    const auto image_of = [](QDialog* d, const char* name) {
        auto* l = d->findChild<QLabel*>(QString::fromLatin1(name));
        return l ? l->pixmap().toImage() : QImage();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialog->objectName().toStdString());
        for (const auto& [name, tip] : {std::pair{"ok", "تاييد"}, std::pair{c.close, "انصراف"}}) {
            auto* b = c.dialog->findChild<QPushButton*>(QString::fromLatin1(name));
            ASSERT_NE(b, nullptr) << name;
            EXPECT_FALSE(b->icon().isNull()) << name;
            EXPECT_TRUE(b->text().isEmpty()) << name;
            EXPECT_EQ(b->toolTip(), QString::fromUtf8(tip)) << name;
        }
        if (c.picture)
            EXPECT_FALSE(image_of(c.dialog, c.picture).isNull());
        else
            EXPECT_EQ(c.dialog->findChild<QLabel*>(QStringLiteral("image_lock")), nullptr);
    }
    // One lock for every finalising dialog, another for the taking back.
    EXPECT_EQ(image_of(&final_by_date, "image_lock"), image_of(&final_returns, "image_lock"));
    // QImage compares the pixels and not the object, so these checks find dialogs that show the
    // same picture even if each one loaded its own copy.
    EXPECT_NE(image_of(&final_by_date, "image_lock"), image_of(&back_by_date, "image_lock"));
    EXPECT_NE(image_of(&final_by_date, "image_lock"), image_of(&move, "Image_move"));
}

TEST_P(sale_final_batch_test, finalising_by_serials_records_unit_prices_and_returns_apart) {
    insert_documents(1, 1, 3, [](qint64 s) { return day(s); }, false);
    auto p = batch().invoice_final_panel(sales::final_range::by_serial);
    EXPECT_EQ(p.from, QStringLiteral("1"));
    EXPECT_EQ(p.to, QStringLiteral("3"));
    // Fee 500 with a discount of 50, as in the test by dates, so that the two ways of recording a
    // price can be compared.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 500, amount = 500, takhfif = 50 WHERE serial = 2"));
    EXPECT_EQ(refusal_of([&] { batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("1"),
                                                          QStringLiteral("0"), yes()); }),
              serials_reversed);
    ASSERT_TRUE(batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("1"), QStringLiteral("2"), yes()));
    EXPECT_EQ(finals(), QStringLiteral("110"));
    // By serials the plain unit price of 500 is recorded, where the run by dates takes off the
    // discount and records 450. The difference is intended and must survive changes to the shared
    // code.
    EXPECT_EQ(value(QStringLiteral("SELECT last_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 500);

    // Returns of both kinds are finalised together by date; invoices are left alone.
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, date, final, stock, center) VALUES "
                               "(1, 7, 1, ?, 0, '1', '01'), (1, 5, 2, ?, 0, '1', '01')"),
                {day(5), day(6)});
    // One panel spans both kinds of return: the start comes from the document of kind 7 and the
    // end from the one of kind 5.
    const auto r = batch().return_final_panel();
    EXPECT_EQ(r.from, day(5));
    EXPECT_EQ(r.to, day(6));
    ASSERT_TRUE(batch().finalise_returns(day(5), day(6), yes()));
    EXPECT_EQ(finals(7) + finals(5), QStringLiteral("11"));
    EXPECT_EQ(finals(), QStringLiteral("110"));
    // Returns of both kinds are logged under the same number, 21, with one row each.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 21")), 2);
}

TEST_P(sale_final_batch_test, renumbering_by_date_keeps_every_reference_over_ten_thousand_invoices) {
    // Five final invoices, then 10,050 non-final ones dated in the reverse of their serial order
    // (forty a day), so that nearly every invoice changes its serial.
    constexpr qint64 finals_n = 5, open_n = 10050;
    // These are dated before all the others, so in date order they belong at serials 1 to 5, where
    // they already are.
    insert_documents(1, 1, finals_n, [](qint64) { return QStringLiteral("1402/12/01"); }, true);
    // Integer division puts forty serials on a day. Serial 6 gives (10055 - 6) / 40 = 251, which
    // is 1403/09/12, while serials 10016 to 10055 give 0, which is 1403/01/01.
    insert_documents(1, finals_n + 1, open_n, [](qint64 s) { return day((finals_n + open_n - s) / 40); }, false);

    // A non-final invoice below the last final one blocks the run.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 1 AND serial = 3"));
    // Serial 5 is passed as the last final one. The open invoice 3 below it is found although the
    // range is empty, so this check does not depend on the dates given.
    EXPECT_EQ(refusal_of([&] { batch().renumber_by_date(sales::final_range::by_date, 5, QString(), QString(), yes()); }),
              QStringLiteral(" جهت مرتب و جابجا نمودن اسناد نبايد سند غير قطعي بين اسناد قطعي وجود داشته باشد \r\r"
                             " سند شماره 3 در محدوده اسناد قطعي ، سند غير قطعي ميباشد \r\r امکان مرتب نمودن وجود ندارد "));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 1 AND serial = 3"));

    // The latest invoice is dated day(251), so a range up to day(300) takes in all the open ones.
    ASSERT_TRUE(batch().renumber_by_date(sales::final_range::by_date, 5, day(0), day(300), yes()));
    // The question of this run must mention a backup copy, unlike the short one asked before
    // finalising.
    EXPECT_TRUE(asked_.contains(QStringLiteral("نسخه پشتيبان")));

    // The same serials, now in date order.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE no_sanad = 1")).toLongLong(), finals_n + open_n);
    // Together with the count above this shows that there are no gaps: 10055 different serials
    // from 1 up, with 10055 as the highest, must be exactly 1 to 10055.
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(serial) FROM sale_book WHERE no_sanad = 1")).toLongLong(), finals_n + open_n);
    // Compares each invoice with the one at the next serial. As the serials have no gaps, no pair
    // out of order means that the whole book is in date order.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_book a JOIN sale_book b ON b.company = a.company AND "
                                   "b.no_sanad = 1 AND b.serial = a.serial + 1 WHERE a.no_sanad = 1 AND b.date < a.date"))
                  .toLongLong(),
              0);
    // The first non-final serial went to the first saved of the earliest day's forty invoices.
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM sale_book WHERE no_sanad = 1 AND serial = 6")).toString(),
              QStringLiteral("t%1").arg(finals_n + open_n - 39));
    // Final invoices and every printed number stay.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE no_sanad = 1 AND serial <= 5 AND attach <> "
                                   "'t' || factor"))
                  .toLongLong(),
              0);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_book WHERE no_sanad = 1 AND attach <> 't' || TRIM(factor)"))
                  .toLongLong(),
              0);

    // Every row that carries an invoice serial still belongs to its invoice.
    const qint64 total = finals_n + open_n;
    // One table that carries invoice serials: the SQL for its serial, the SQL for its tag, the
    // filter for the rows that belong to invoices, and the number of rows that must still find
    // one.
    struct ref {
        const char* table;
        const char* column;
        const char* tag;
        const char* where;
        qint64 rows;
    };
    // The lines count double, as each invoice has two. The amount goes through BIGINT on its way
    // to text so that 17 gives 't17' on both backends and not a form with decimals. The back-links
    // keep the invoice number as text, which is cast before the join.
    for (const ref& r : std::vector<ref>{
             {"sale_book_radif", "r.serial", "r.description", "r.no_sanad = 1", 2 * total},
             {"sale_book_serial", "r.serial", "r.attach", "r.no_sanad = 1", total},
             {"sale_sanad_add_menus", "r.factor", "'t' || CAST(CAST(r.amount AS BIGINT) AS VARCHAR(20))",
              "r.no_sanad = 1", total},
             {"zavlin_sanad_save", "r.sanad", "r.amal", "r.no_sanad = 20", total},
             {"pictures", "r.sanad", "r.person", "r.no_sanad = 17", total},
             {"dabir_auto_arja", "r.daftar_num", "r.pasokh", "r.no = 24", total},
             {"dabir_inbox", "r.sanad", "r.mozoh", "r.no = '24'", total},
             {"hasab_sanad_radif", "r.sale", "r.explain", "r.dabir = 0", total},
             {"stock_book", "r.kharid_zavlin", "r.attach", "r.no_sanad = 2", total},
             {"sale_book", "CAST(TRIM(r.factor) AS BIGINT)", "r.attach", "r.no_sanad = 3", total},
         }) {
        SCOPED_TRACE(r.table);
        const auto [wrong, all] = strays(QString::fromLatin1(r.table), QString::fromLatin1(r.column),
                                         QString::fromLatin1(r.tag), QString::fromLatin1(r.where));
        EXPECT_EQ(wrong, 0);
        // A row whose serial now names no invoice falls out of the join, so only this count would
        // notice it.
        EXPECT_EQ(all, r.rows);
    }
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("مرتب نمودن"),
                     QStringLiteral(" فاکتورهاي فروش از تاريخ %1 تا تاريخ %2").arg(day(0), day(300))}),
              1);
}

TEST_P(sale_final_batch_test, moving_an_invoice_or_a_proforma_shifts_the_ones_between) {
    insert_documents(1, 1, 6, [](qint64) { return day(1); }, false);
    insert_documents(3, 1, 4, [](qint64) { return day(1); }, false);
    // The tags in serial order show where each document went: "t1 t5 t2" means that the former
    // invoice 5 now has serial 2.
    auto attaches = [&](int no_sanad) {
        QStringList out;
        const db::row_set r = conn().query(
            QStringLiteral("SELECT attach FROM sale_book WHERE company = 1 AND no_sanad = ? ORDER BY serial"), {no_sanad});
        for (int i = 0; i < r.record_count(); ++i) out << r.value_at(i, 0).toString();
        return out.join(u' ');
    };
    // The name of the list the move was started from; it appears again in the audit row checked
    // below.
    const QString entry = QStringLiteral("فاكتورهاي فروش");
    EXPECT_EQ(refusal_of([&] { batch().move(false, entry, QString(), QStringLiteral("2"), yes()); }),
              QStringLiteral(" شماره سريال فاكتور وارد نشده است "));
    EXPECT_EQ(refusal_of([&] { batch().move(false, entry, QStringLiteral("9"), QStringLiteral("2"), yes()); }),
              QStringLiteral(" شماره سريال فاکتور  9 وجود ندارد "));
    // A fraction is refused with the text as typed. Cutting it to 2 would move an invoice the user
    // did not name.
    EXPECT_EQ(refusal_of([&] { batch().move(false, entry, QStringLiteral("2.5"), QStringLiteral("2"), yes()); }),
              QStringLiteral(" شماره سريال فاکتور  2.5 وجود ندارد "));
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 1 AND serial = 6"));
    // Invoice 6 exists and is well placed for the move, but it is final, and that alone stops it.
    EXPECT_EQ(refusal_of([&] { batch().move(false, entry, QStringLiteral("6"), QStringLiteral("2"), yes()); }),
              QStringLiteral(" سريال فاكتور 6 قطعي شده ميباشد .... جابجايي در بين اسناد قطعي امكان پذير نيست "));
    EXPECT_EQ(refusal_of([&] { batch(false).move(false, entry, QStringLiteral("5"), QStringLiteral("2"), yes()); }),
              QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
    // With the date check on, a later-dated invoice may not move before an earlier one.
    conn().exec(QStringLiteral("UPDATE sale_book SET date = ? WHERE no_sanad = 1 AND serial = 5"), {day(3)});
    // Invoice 5 is now dated day(3) and the others day(1), so at serial 2 it would stand before
    // invoices of an earlier date.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_date = 1 WHERE company = 1"));
    EXPECT_EQ(refusal_of([&] { batch().move(false, entry, QStringLiteral("5"), QStringLiteral("2"), yes()); }),
              QStringLiteral(" خطا : كنترل ترتيب تاريخ صورت نگرفته است  "));
    EXPECT_EQ(attaches(1), QStringLiteral("t1 t2 t3 t4 t5 t6"));
    // With the check off, the same move from 5 to 2 goes through below, so the refusal came from
    // this setting.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_date = 0 WHERE company = 1"));

    ASSERT_TRUE(batch().move(false, entry, QStringLiteral("5"), QStringLiteral("2"), yes()));
    EXPECT_EQ(asked_, QStringLiteral(" آيا مطمئن هستيد ..... "));
    // Invoice 5 takes serial 2, and the former 2, 3 and 4 each move up by one. Invoices 1 and 6
    // lie outside the stretch and keep their serials, so the final one is not touched.
    EXPECT_EQ(attaches(1), QStringLiteral("t1 t5 t2 t3 t4 t6"));
    for (const auto& [table, column, tag] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"sale_book_radif", "r.serial", "r.description"}, {"pictures", "r.sanad", "r.person"},
             {"hasab_sanad_radif", "r.sale", "r.explain"}, {"stock_book", "r.kharid_zavlin", "r.attach"},
             {"sale_book", "CAST(TRIM(r.factor) AS BIGINT)", "r.attach"}}) {
        SCOPED_TRACE(table);
        // Each table needs its own filter for the rows that follow invoices. In sale_book only
        // serials above 100000 are back-links; the four pro-formas inserted at the start carry
        // their own number in factor and would be counted as strays.
        const QString where = QString::fromLatin1(table) == QLatin1String("sale_book") ? QStringLiteral("r.no_sanad = 3 AND r.serial > 100000")
                              : QString::fromLatin1(table) == QLatin1String("stock_book") ? QStringLiteral("r.no_sanad = 2")
                              : QString::fromLatin1(table) == QLatin1String("pictures") ? QStringLiteral("r.no_sanad = 17")
                              : QString::fromLatin1(table) == QLatin1String("hasab_sanad_radif") ? QStringLiteral("r.dabir = 0")
                                                                                        : QStringLiteral("r.no_sanad = 1");
        EXPECT_EQ(strays(QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(tag), where).first, 0);
    }
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("جابجايي"), QStringLiteral(" از شماره سريال فاكتورهاي فروش5 به شماره سريال 2")}),
              1);

    // A pro-forma moves forward with its customer requests; invoices and their back-links stay.
    ASSERT_TRUE(batch().move(true, QStringLiteral("پيش فاكتورهاي فروش"), QStringLiteral("1"), QStringLiteral("3"), yes()));
    // Pro-forma 1 goes to 3, and 2 and 3 each move down by one. The back-links are of kind 3 as
    // well and follow from serial 100001 on, so only the first eleven characters, the four real
    // pro-formas, are compared.
    EXPECT_EQ(attaches(3).left(11), QStringLiteral("t2 t3 t1 t4"));
    // The requests here were all inserted with the pro-formas, so no filter is needed, but the
    // join must be made to kind 3.
    EXPECT_EQ(strays(QStringLiteral("sale_request"), QStringLiteral("r.factor"), QStringLiteral("r.attach"),
                     QStringLiteral("1 = 1"), 3)
                  .first,
              0);
    // Invoices have serials 1 and 3 too; moving a pro-forma must not shift them.
    EXPECT_EQ(attaches(1), QStringLiteral("t1 t5 t2 t3 t4 t6"));
}

TEST_P(sale_final_batch_test, the_lock_and_taking_back_every_kind) {
    insert_documents(1, 1, 4, [](qint64 s) { return day(s); }, true);
    // Item P sold at 700 on invoice 1 (before the range) and 900 on invoice 3.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 700 WHERE no_sanad = 1 AND serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 900 WHERE no_sanad = 1 AND serial = 3"));
    // Neither column may keep this 1: it is no price of any line, so a value left alone is easy to
    // tell from one worked out by the run.
    conn().exec(QStringLiteral("UPDATE stock_part SET last_sale = 1, max_sale = 1 WHERE number = 'P'"));

    auto lp = batch().lock_panel();
    EXPECT_EQ(lp.last_serial, 0);
    EXPECT_EQ(lp.from, day(1));
    EXPECT_EQ(lp.to, day(4));
    EXPECT_EQ(refusal_of([&] { batch().lock(day(4), day(1), yes()); }), dates_reversed);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 1 AND serial = 2"));
    // The range holds the final invoice 1 and the open invoice 2. The open one is passed over and
    // does not stop the run.
    ASSERT_TRUE(batch().lock(day(1), day(2), yes()));
    EXPECT_EQ(finals(1, "final_final"), QStringLiteral("1000"));  // a non-final invoice is not locked
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("amal = ?"),
                    {QStringLiteral("قطعي نهايي")}),
              1);
    lp = batch().lock_panel();
    // The panel goes by the last locked invoice, not the last final one, which is invoice 4.
    EXPECT_EQ(lp.last_serial, 1);
    EXPECT_EQ(lp.from, day(1));

    // Taking invoices back from the first date: the locked one stays final.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 1 AND serial = 2"));
    auto up = batch().unfinal_panel(sales::unfinal_kind::invoices, sales::final_range::by_date);
    EXPECT_EQ(up.last_serial, 4);
    // The taking back proposes only the date of the last final invoice for both ends, so accepting
    // the dialog as it opens undoes a single day.
    EXPECT_EQ(up.from, day(4));
    EXPECT_EQ(up.to, day(4));
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_date, day(1), day(4), yes()));
    EXPECT_EQ(finals(), QStringLiteral("1000"));
    // Invoices 2, 3 and 4 are logged; the locked invoice 1 was not changed and gets no row.
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("no_sanad = 20 AND amal = ?"),
                    {QStringLiteral("غير قطعي")}),
              3);
    // No earlier final, unlocked invoice sold P: both prices go to 0.
    EXPECT_EQ(value(QStringLiteral("SELECT last_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 0);

    // Again with invoice 2 final and unlocked before the range 3..4: P keeps the earlier highest
    // price and takes the latest price inside the range.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 800 WHERE no_sanad = 1 AND serial = 2"));
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_serial, QStringLiteral("3"),
                                   QStringLiteral("4"), yes()));
    EXPECT_EQ(finals(), QStringLiteral("1100"));
    // Of the invoices before the range, number 2 is final and unlocked, and its 800 is the highest
    // earlier price.
    EXPECT_EQ(value(QStringLiteral("SELECT max_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 800);
    // The last price comes from inside the range: invoice 4 still has the fee of 1000 given at
    // insertion, and it comes after invoice 3 with its 900.
    EXPECT_EQ(value(QStringLiteral("SELECT last_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 1000);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control"), QStringLiteral("amal = ? AND attach = ?"),
                    {QStringLiteral("غير قطعي نمودن"), QStringLiteral(" اسناد فروش  از سريال 3 تا سريال 4")}),
              1);

    // The other kinds: rows are handled whether or not their screens exist.
    insert_documents(3, 1, 2, [](qint64 s) { return day(s); }, true);
    conn().exec(QStringLiteral("INSERT INTO sale_pas_barg (company, serial, date, final) VALUES (1, 1, ?, 1), "
                               "(1, 2, ?, 1)"),
                {day(1), day(2)});
    // These two requests came with the pro-formas above. They are made final with a name in
    // person_ok so that the taking back has both to clear.
    conn().exec(QStringLiteral("UPDATE sale_request SET final = 1, person_ok = 'x', date = ?"), {day(2)});
    // One return of each kind, of which only the one of kind 5 is locked.
    conn().exec(QStringLiteral("INSERT INTO sale_book (company, no_sanad, serial, date, final, final_final) VALUES "
                               "(1, 7, 1, ?, 1, 0), (1, 5, 2, ?, 1, 1)"),
                {day(2), day(2)});
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::proformas, sales::final_range::by_date, day(2), day(2), yes()));
    // The range is the one day day(2), so pro-forma 1 stays final. left(2) cuts off the back-links
    // of the four invoices, which are of kind 3 too.
    EXPECT_EQ(finals(3).left(2), QStringLiteral("10"));
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::service_sheets, sales::final_range::by_date, day(1), day(2), yes()));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(final) FROM sale_pas_barg")).toLongLong(), 0);
    // Service sheets have a log table of their own, pas_sanad_save, and not the one the other
    // documents use.
    EXPECT_EQ(count(conn(), QStringLiteral("pas_sanad_save"), QStringLiteral("no_sanad = 26")), 2);
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::returns, sales::final_range::by_date, day(2), day(2), yes()));
    EXPECT_EQ(finals(7) + finals(5), QStringLiteral("01"));  // the locked return stays final
    // An empty start serial is accepted here, and the range up to 9 takes in both requests. The
    // dialog shows such a start as 0.
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::requests, sales::final_range::by_serial, QString(),
                                   QStringLiteral("9"), yes()));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_request WHERE final = 0 AND person_ok = ''")).toLongLong(), 2);
}

// A date typed in part or wrong never reaches a run, whatever reached the button: each run
// refuses it with the date check's message, before asking, and writes nothing.
TEST_P(sale_final_batch_test, runs_refuse_a_date_typed_in_part_or_wrong) {
    insert_documents(1, 1, 4, [](qint64 s) { return day(s); }, true);
    // Three final invoices and one open one, so that finalising, locking and taking back would
    // each have something to change if a bad date got through.
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 0 WHERE no_sanad = 1 AND serial = 4"));
    const QString month = QStringLiteral(" خطا ماه صحيح وارد نشده است ");
    const QString two_digit_day = QStringLiteral(" خطا روز بايد دو رقمي وارد گردد ");
    const QString year = QStringLiteral(" خطا سال بايد چهار رقمي وارد گردد ");
    auto state = [&] {
        // The final flags, the lock flags and the number of audit rows in one string, so that any
        // of these writes shows as a difference.
        return finals() + finals(1, "final_final") + u'|' + QString::number(count(conn(), QStringLiteral("sale_carbar_control")));
    };
    const QString before = state();
    // The blanks in these dates are what an input mask leaves where nothing was typed: "1403/0 /
    // " has half a month, "1403/01/5 " half a day and "14  /  /  " half a year. Each must get the
    // message for the part at fault.
    const struct {
        const char* name;
        std::function<void(sales::sale_final_batch&)> run;
        QString message;
    } cases[] = {
        {"lock, month typed in part", [&](auto& b) { b.lock(day(1), QStringLiteral("1403/0 /  "), yes()); }, month},
        {"lock, no such month", [&](auto& b) { b.lock(day(1), QStringLiteral("1403/13/40"), yes()); }, month},
        {"take back from a date in part",
         [&](auto& b) {
             b.unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_date, QStringLiteral("1403/0 /  "),
                          day(3), yes());
         },
         month},
        {"finalise to a day in part",
         [&](auto& b) { b.finalise_invoices(sales::final_range::by_date, day(1), QStringLiteral("1403/01/5 "), yes()); },
         two_digit_day},
        {"finalise returns to a year in part",
         [&](auto& b) { b.finalise_returns(day(1), QStringLiteral("14  /  /  "), yes()); }, year},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked_.clear();
        sales::sale_final_batch b = batch();
        EXPECT_EQ(refusal_of([&] { c.run(b); }), c.message);
        EXPECT_TRUE(asked_.isEmpty());
        EXPECT_EQ(state(), before);
    }
}

// A serial typed with thousands separators is read whole; text that is no number is refused.
TEST_P(sale_final_batch_test, a_serial_typed_with_separators_is_read_whole) {
    insert_documents(1, 1499, 3, [](qint64 s) { return day(s - 1498); }, true);
    // The message is the same whichever of the two serials cannot be read.
    const QString invalid = QStringLiteral(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد ");
    // Text with a letter in it is refused as a whole. Reading the digits up to the letter would
    // give 1 and start the range far too early.
    EXPECT_EQ(refusal_of([&] {
                  batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_serial,
                                     QStringLiteral("1x5"), QStringLiteral("1501"), yes());
              }),
              invalid);
    EXPECT_EQ(finals(), QStringLiteral("111"));
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_serial,
                                   QStringLiteral("1,500"), QStringLiteral("1501"), yes()));
    // Read only up to the comma, the start would be 1, and 1499 would have been taken back as
    // well. That it stays final shows the start was 1500.
    EXPECT_EQ(finals(), QStringLiteral("100"));  // 1499 stays final
    // Finalising by serials reads its end the same way.
    ASSERT_TRUE(batch().finalise_invoices(sales::final_range::by_serial, QStringLiteral("1500"), QStringLiteral("1,501"),
                                          yes()));
    // An end cut off at the comma would be 1, below the start of 1500, and the run would be
    // refused as reversed.
    EXPECT_EQ(finals(), QStringLiteral("111"));
}

TEST_P(sale_final_batch_test, taking_back_keeps_the_highest_earlier_price_as_a_number) {
    insert_documents(1, 1, 3, [](qint64 s) { return day(s); }, true);
    // As text, 900 would sort above 1200.
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 1200 WHERE no_sanad = 1 AND serial = 1"));
    conn().exec(QStringLiteral("UPDATE sale_book_radif SET fee = 900 WHERE no_sanad = 1 AND serial = 2"));
    ASSERT_TRUE(batch().unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_serial, QStringLiteral("3"),
                                   QStringLiteral("3"), yes()));
    // Invoice 1 sold at 1200 and invoice 2 at 900. SQLite keeps the fee as text, so the highest
    // must be found by value on both backends.
    EXPECT_EQ(value(QStringLiteral("SELECT max_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 1200);
    // The last price is again that of the invoice taken back, number 3, at the fee of 1000 it was
    // inserted with.
    EXPECT_EQ(value(QStringLiteral("SELECT last_sale FROM stock_part WHERE number = 'P'")).toLongLong(), 1000);
}

TEST_P(sale_final_batch_test, a_failing_batch_leaves_nothing) {
    insert_documents(1, 1, 3, [](qint64 s) { return day(s); }, false);
    // The audit row, the last statement of every run, cannot be written.
    conn().exec(QStringLiteral("UPDATE sale_setup SET control_date = 0 WHERE company = 1"));
    // Without this table a run gets through all its other work and then fails, so whatever it had
    // written must be undone with the transaction.
    conn().exec(QStringLiteral("DROP TABLE sale_carbar_control"));
    EXPECT_THROW(batch().finalise_invoices(sales::final_range::by_date, day(1), day(3), yes()), std::exception);
    EXPECT_THROW(batch().renumber_by_date(sales::final_range::by_date, 0, day(1), day(3), yes()), std::exception);
    EXPECT_THROW(batch().move(false, QString(), QStringLiteral("3"), QStringLiteral("1"), yes()), std::exception);
    EXPECT_EQ(finals(), QStringLiteral("000"));
    // Covers the move as well: had it stayed, the former invoice 3 would be at serial 1 with the
    // tag t3.
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM sale_book WHERE no_sanad = 1 AND serial = 1")).toString(),
              QStringLiteral("t1"));
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("amal = ?"), {QStringLiteral("قطعي")}), 0);
    // The lines must stand at their old serials too, or a half undone run would leave them under
    // another invoice. As nothing moved, each tag is again 't' and the row's present serial.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM sale_book_radif WHERE no_sanad = 1 AND description <> 't' || "
                                   "CAST(serial AS VARCHAR(20))"))
                  .toLongLong(),
              0);
}

TEST_P(sale_final_batch_test, a_run_stopped_at_its_last_step_leaves_nothing) {
    // Dates run against the serials, so the renumbering moves every invoice.
    insert_documents(1, 1, 3, [](qint64 s) { return day(4 - s); }, false);
    // A type of its own that is not a std::exception. EXPECT_THROW asks for exactly this type, so
    // a database error on the way cannot pass for the stop.
    struct stopped {};
    std::vector<qint64> steps;
    // The throw comes with the last report, when done has reached total. A run that committed
    // before this report would leave its work behind, so the checks below also fix the order:
    // report first, commit after.
    const sales::progress_fn stop_at_end = [&](qint64 done, qint64 total) {
        steps.push_back(done);
        EXPECT_LE(done, total);
        if (done == total) throw stopped{};
    };
    EXPECT_THROW(batch().finalise_invoices(sales::final_range::by_date, day(1), day(3), yes(), stop_at_end), stopped);
    // At least a start, a step between and the end, so that the progress bar moves during the run.
    // The steps may repeat a value but may not go back.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_TRUE(std::is_sorted(steps.begin(), steps.end()));
    EXPECT_EQ(finals(), QStringLiteral("000"));
    EXPECT_EQ(count(conn(), QStringLiteral("zavlin_sanad_save"), QStringLiteral("amal = ?"), {QStringLiteral("قطعي")}), 0);
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control")), 0);

    // The renumbering counts its own steps from the start, so those of the finalising are dropped
    // first.
    steps.clear();
    EXPECT_THROW(batch().renumber_by_date(sales::final_range::by_date, 0, day(1), day(3), yes(), stop_at_end), stopped);
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM sale_book WHERE no_sanad = 1 AND serial = 1")).toString(),
              QStringLiteral("t1"));
    // The tags show whether lines, stock slips and vouchers are back with their invoice after the
    // stopped renumbering.
    for (const auto& [table, column, tag] :
         {std::tuple{"sale_book_radif", "r.serial", "r.description"}, std::tuple{"stock_book", "r.kharid_zavlin", "r.attach"},
          std::tuple{"hasab_sanad_radif", "r.sale", "r.explain"}}) {
        const auto [wrong, all] = strays(QString::fromLatin1(table), QString::fromLatin1(column), QString::fromLatin1(tag),
                                         QStringLiteral("1 = 1"));
        EXPECT_EQ(wrong, 0) << table;
        // An empty join would give no strays either, so the check above means something only if
        // rows were matched.
        EXPECT_GT(all, 0) << table;
    }
    EXPECT_EQ(count(conn(), QStringLiteral("sale_carbar_control")), 0);
    // Unstopped, the same renumbering goes through.
    ASSERT_TRUE(batch().renumber_by_date(sales::final_range::by_date, 0, day(1), day(3), yes()));
    // Invoice 3 has the earliest date, day(4 - 3) = day(1), and so comes first once the run is
    // allowed to finish.
    EXPECT_EQ(value(QStringLiteral("SELECT attach FROM sale_book WHERE no_sanad = 1 AND serial = 1")).toString(),
              QStringLiteral("t3"));
}

TEST_P(sale_final_batch_test, every_run_refuses_without_its_right_before_asking_and_writes_nothing) {
    // The dates run against the serials, from day(4) on invoice 1 to day(1) on invoice 4, so a
    // renumbering that slipped past the check would be seen.
    insert_documents(1, 1, 4, [](qint64 s) { return day(5 - s); }, false);
    conn().exec(QStringLiteral("UPDATE sale_book SET final = 1 WHERE no_sanad = 1 AND serial = 4"));
    // Every document of every kind with its serial, date, both flags and tag, followed by the
    // sizes of the log and the audit. The tag beside the serial is what shows a renumbering or a
    // move.
    auto state = [&] {
        QString out;
        const db::row_set r = conn().query(QStringLiteral(
            "SELECT serial, date, final, final_final, attach FROM sale_book WHERE company = 1 ORDER BY no_sanad, serial"));
        for (int i = 0; i < r.record_count(); ++i)
            for (int k = 0; k < 5; ++k) out += r.value_at(i, k).toString() + u'|';
        return out + QString::number(count(conn(), QStringLiteral("zavlin_sanad_save"))) + u'|' +
               QString::number(count(conn(), QStringLiteral("sale_carbar_control")));
    };
    const QString before = state();
    const QString no_right = QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد");
    // Each public run of the batch with arguments that would otherwise be worked on. A new run
    // belongs in this table too, so that its check of the right is covered.
    const std::vector<std::pair<const char*, std::function<void(sales::sale_final_batch&)>>> runs = {
        {"finalise by date", [&](auto& b) { b.finalise_invoices(sales::final_range::by_date, day(1), day(4), yes()); }},
        {"finalise by serial", [&](auto& b) { b.finalise_invoices(sales::final_range::by_serial, "1", "4", yes()); }},
        {"finalise returns", [&](auto& b) { b.finalise_returns(day(1), day(4), yes()); }},
        {"renumber", [&](auto& b) { b.renumber_by_date(sales::final_range::by_date, 0, day(1), day(4), yes()); }},
        {"lock", [&](auto& b) { b.lock(day(1), day(4), yes()); }},
        {"take back", [&](auto& b) {
             b.unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_date, day(1), day(4), yes());
         }},
        {"move", [&](auto& b) { b.move(false, QStringLiteral("فاكتورهاي فروش"), "3", "1", yes()); }},
    };
    for (const auto& [name, run] : runs) {
        SCOPED_TRACE(name);
        // The right is checked before the question, so asked_ must still be empty after the
        // refusal.
        asked_.clear();
        sales::sale_final_batch b = batch(false);
        EXPECT_EQ(refusal_of([&] { run(b); }), no_right);
        EXPECT_TRUE(asked_.isEmpty());
        EXPECT_EQ(state(), before);
    }
    // Taking back needs its own right: the right to change documents is not enough.
    sales::sale_invoice_context ctx = sale_test::context(conn(), nullptr);
    // From here on the clerk may change documents but holds no other right.
    ctx.rights = rights_guard({QStringLiteral("MENU_SALE_UPDATEABLE")});
    EXPECT_EQ(refusal_of([&] {
                  sales::sale_final_batch(ctx).unfinalise(sales::unfinal_kind::invoices, sales::final_range::by_date,
                                                          day(1), day(4), yes());
              }),
              no_right);
    EXPECT_EQ(state(), before);
    // Moving needs its menu item's right beside the right to change documents.
    asked_.clear();
    // The same clerk may not move an invoice, and he is told so before any question is put to him.
    EXPECT_EQ(refusal_of([&] { sales::sale_final_batch(ctx).move(false, QStringLiteral("فاكتورهاي فروش"), "3", "1", yes()); }),
              no_right);
    EXPECT_TRUE(asked_.isEmpty());
    EXPECT_EQ(state(), before);
    // With the right the same renumbering goes ahead.
    EXPECT_TRUE(sales::sale_final_batch(ctx).renumber_by_date(sales::final_range::by_date, 0, day(1), day(4), yes()));
    // Shows that state() does notice a run that works, so the equal states above were not equal
    // merely because the comparison is blind.
    EXPECT_NE(state(), before);
}

// Creates the parameterised tests for both databases; without it the TEST_P bodies above would
// have no backend to run on.
ZAVLIN_BOTH_BACKENDS(sale_final_batch_test);

}  // namespace

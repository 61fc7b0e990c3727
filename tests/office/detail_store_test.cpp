// The detail forms' store on SQLite and PostgreSQL with two users: what opening an item reads
// and logs (fields, files, pages, history with note marks), and what an answer writes (the
// answered rows, the answer message, the referrals onwards with their numbers, the notes, the
// per-file answers and referred files of e-mails and faxes, the workflow's reply files, the
// payslip's seen answer), with the refusals that write nothing.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "../masterdata/masterdata_fixture.h"
#include "library/refusal.h"
#include "office/details/detail_store.h"
#include "office_fixture.h"
#include "platform/db/row_set.h"
#include "test_db.h"

using masterdata_test::count;
using namespace office;
using office_test::receiver;
using office_test::sender;

namespace {

// Persian text in this file is compared character by character with what the store returns, so the
// literals are decoded explicitly as UTF-8; reading the bytes as Latin-1 would turn each Persian
// letter into two characters and no comparison would match.
QString u(const char* s) {
    return QString::fromUtf8(s);
}

// Fixture for the tests below. Each test gets a fresh object, and with it a fresh temporary
// folder; rows are added by the test itself or by internal_letter(), so a test that needs the
// letter has to call that first.
class detail_store_test : public test_db::backend_test {
protected:
    void SetUp() override {
        test_db::backend_test::SetUp();
        // A skip or a fatal failure inside the base SetUp() ends that function alone, not this
        // one. Without this return the table setup would go on using the connection of a backend
        // that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        office_test::prepare(conn());
        QStringList more{QStringLiteral("dabir_sanad"), QStringLiteral("data_wav"),        QStringLiteral("data_sign"),
                         QStringLiteral("pictures"),    QStringLiteral("dabir_auto_email"), QStringLiteral("dabir_auto_fax"),
                         QStringLiteral("file_person")};
        // Tables that already exist are taken off the list, so create_tables() is asked just for
        // the absent ones and the list may overlap with what prepare() made.
        more.removeIf([this](const QString& t) { return conn().table_exists(t); });
        masterdata_test::create_tables(conn(), more);
    }
    // Builds a store the way a form would for one item: which screen, which document (sanad),
    // which inbox row and which referral row. The screen name must be one detail_kind_of() knows.
    // The item's title is a fixed text that differs from the subjects the tests insert, so a
    // subject found in fields() has come from the database.
    detail_store store(const char* screen, qint64 sanad, qint64 inbox, int radif, bool answerable = true,
                       const QString& user = receiver) {
        const detail_kind* k = detail_kind_of(QString::fromLatin1(screen));
        EXPECT_NE(k, nullptr);
        return detail_store(office_test::context(conn(), user, 2), *k,
                            detail_item{sanad, inbox, radif, u("موضوع نامه"), sender, answerable, false});
    }
    // Runs check() without saving and gives the refusal's text, or an empty string when the answer
    // is let through. Exceptions of other types are not caught here and fail the test.
    QString refusal_of(const detail_store& s, const detail_answer& a) {
        try {
            s.check(a);
        } catch (const refusal& r) {
            return r.message();
        }
        return {};
    }
    // An internal letter 125 referred to the receiver as row 3 of its referrals, inbox 500.
    void internal_letter() {
        // The letter is stored with no_sanad 3 and centre code 7; the centre's name sits in its
        // own table under the same company, which is what lets fields() turn the code into a name.
        conn().exec(QStringLiteral("INSERT INTO dabir_sanad (daftar_num, no_sanad, company, mozoh, nameh_num, center, batel) "
                                   "VALUES (125, 3, 1, 'قرارداد', 'ن-12', '7', 0)"));
        conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('7', 'مرکز تهران', 1)"));
        // Referral rows 0 to 3: the first three are answered and carry inbox numbers 400 to 402,
        // row 3 goes to the receiver with an empty answer and inbox 500. The row number also ends
        // the day, so row 1 is dated 1403/05/11.
        for (int r = 0; r <= 3; ++r)
            conn().exec(QStringLiteral("INSERT INTO dabir_arja_int (daftar_num, radif, company, mahal, faras, pasokh, inbox, "
                                       "zaman_arja) VALUES (125, ?, 1, ?, ?, ?, ?, ?)"),
                        {r, r == 3 ? receiver : QStringLiteral("x%1").arg(r), sender, r == 3 ? QString("") : u("ديده شد"),
                         r == 3 ? 500 : 400 + r, QStringLiteral("1403/05/1%1  10:00:00").arg(r)});
        // This is the one row internal_letter() puts in dabir_inbox; numbers 400 to 402 stand just
        // in the referral table. Tests rely on it twice: a refused answer must leave a count of 1,
        // and the next inbox number after 500 is 501.
        office_test::add_inbox(conn(), 500, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("3"), {}, 125);
    }
    // Writes a file into the test's temporary folder and returns its path. The QFile is closed
    // when the function returns, so the bytes are on disk before the caller hands the path to the
    // store. Using a name again replaces the earlier content.
    QString file(const QString& name, const QByteArray& data) {
        const QString p = dir_.filePath(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return p;
    }
    // Removed with its contents when the fixture object is destroyed. Tests also use its own path
    // as an example of a path that names a folder and not a file.
    QTemporaryDir dir_;
};

TEST_P(detail_store_test, opening_a_letter_logs_the_viewing_and_reads_its_fields_pages_files_and_marked_history) {
    internal_letter();
    // The scanned pages go under no_sanad 24 although the letter itself is 3; the attached files
    // and the notes below use 3. Page numbers start at 1, and each page's bytes contain its number
    // so that a wrong page shows.
    for (int p = 1; p <= 3; ++p)
        conn().exec(QStringLiteral("INSERT INTO pictures (company, sanad, no_sanad, radif, picture) VALUES (1, 125, 24, ?, ?)"),
                    {p, QByteArray("page") + QByteArray::number(p)});
    // Row 1 is inserted before row 0 on purpose: files() has to return them by radif, which the
    // check on files[0] below proves, and not in the order of insertion.
    conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, \"attach\") VALUES "
                               "(1, 125, 3, 1, 'b', 'b.pdf', 'دوم'), (1, 125, 3, 0, 'a', 'a.pdf', 'اول')"));
    // The answer to referral 1 carries a voice note; an empty signature note is no note.
    conn().exec(QStringLiteral("INSERT INTO data_wav (company, sanad, no_sanad, \"no\", radif, data) VALUES (1, 125, 3, 2, 1, ?)"),
                {QByteArray("RIFF")});
    conn().exec(QStringLiteral("INSERT INTO data_sign (company, sanad, no_sanad, \"no\", radif, data) VALUES (1, 125, 3, 2, 2, ?)"),
                {QByteArray()});
    detail_store s = store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3);
    s.log_seen();
    // The log line is the screen's own wording with the register number 125 and the sender's name
    // at the end. The double blank before the number is part of the stored text.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"attach\" FROM dabir_carbar_control WHERE amal = ?"), {u("رويت")}).toString(),
              u(" نامه داخلي به شماره رديف دفتر  125 ارجاع شده از ") + sender);
    const auto f = s.fields();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->value(QStringLiteral("mmozoh")), u("قرارداد"));
    // The letter row holds just the code 7; the name comes from the centre table.
    EXPECT_EQ(f->value(QStringLiteral("center_list")), u("مرکز تهران"));
    EXPECT_EQ(f->value(QStringLiteral("mbatel")), QStringLiteral("0"));
    EXPECT_EQ(s.page_count(), 3);
    // page() gives the page number together with the bytes, so a caller can tell which page it
    // really got.
    EXPECT_EQ(s.page(2, false)->second, QByteArray("page2"));
    // A missing page gives the last one only when asked to.
    EXPECT_FALSE(s.page(5, false).has_value());
    // With the second argument true, asking for page 5 of 3 yields page 3, and the returned number
    // says so.
    EXPECT_EQ(s.page(5, true)->first, 3);
    const auto files = s.files();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].title, u("اول"));
    // file_data() takes no_sanad and then radif, so (3, 1) is the second file of the list, the one
    // holding 'b'. A radif that does not exist gives an empty optional, not an exception.
    EXPECT_EQ(s.file_data(3, 1)->first, QByteArray("b"));
    EXPECT_FALSE(s.file_data(3, 9).has_value());
    // One screen kind can list several histories; the first one is read here, for register number
    // 125. It returns the four referrals in radif order, so the index equals the row number.
    const auto history = s.history(detail_kind_of(QStringLiteral("dabir_auto_sanad_nameh_int_arja"))->history[0], 125);
    ASSERT_EQ(history.size(), 4u);
    EXPECT_EQ(history[1].pasokh, u("ديده شد"));
    EXPECT_EQ(history[1].date, QStringLiteral("1403/05/11  10:00:00"));
    EXPECT_TRUE(history[1].voice);
    // Row 1 has a voice note and no signature row at all, row 2 has a signature row with zero
    // bytes. Both must read as unsigned: the mark depends on there being content, not on the row
    // being there.
    EXPECT_FALSE(history[1].sign);
    EXPECT_FALSE(history[2].sign);  // stored empty
    // Without the item row nothing is found, and no marks are read under 0.
    EXPECT_FALSE(store("dabir_auto_sanad_nameh_in", 125, 500, 3).fields().has_value());
}

// The names of a letter are those of the active company; a centre or project code that reads as
// zero is no centre or project.
TEST_P(detail_store_test, letter_names_come_from_the_active_company_only) {
    // The four codes cover four cases: centre 8 exists just in company 2, project 00 exists in the
    // right company but reads as zero, person P1 belongs to company 2, and person P2 exists in
    // both companies.
    conn().exec(QStringLiteral("INSERT INTO dabir_sanad (daftar_num, no_sanad, company, mozoh, center, projeh, faras, gir) "
                               "VALUES (126, 1, 1, 'وارده', '8', '00', 'P1', 'P2')"));
    conn().exec(QStringLiteral("INSERT INTO center (center_code, center_name, company) VALUES ('8', 'مرکز ديگر', 2)"));
    // This project row matches the letter's code and company exactly, so an empty projeh_list can
    // have no other cause than the zero code.
    conn().exec(QStringLiteral("INSERT INTO projeh (projeh_code, projeh_name, company) VALUES ('00', 'پروژه صفر', 1)"));
    conn().exec(QStringLiteral("INSERT INTO file_person (serial, family, name, laghab, company) VALUES "
                               "('P1', 'شرکت', 'ديگر', '', 2), ('P2', 'احمدي', 'علي', '', 1), ('P2', 'غريبه', 'ب', '', 2)"));
    const auto f = store("dabir_auto_sanad_nameh_in", 126, 500, 3).fields();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->value(QStringLiteral("center_list")), QString());
    EXPECT_EQ(f->value(QStringLiteral("projeh_list")), QString());
    EXPECT_EQ(f->value(QStringLiteral("faras_list")), QString());
    // The name is joined from family, name and laghab with a blank between them. P2's laghab is
    // empty, which leaves the blank at the end. The P2 of company 2 has another name and would
    // show here if the company were not part of the lookup.
    EXPECT_EQ(f->value(QStringLiteral("gir_list")), u("احمدي علي "));
}

TEST_P(detail_store_test, the_history_right_of_the_profile_decides_and_no_profile_leaves_it_open) {
    // The right is read from the user's profile row, in the column that belongs to this screen. No
    // letter is needed for it, so internal_letter() is not called.
    conn().exec(QStringLiteral("UPDATE dabir_adari SET arja_nameh_int = 0 WHERE name = ?"), {receiver});
    EXPECT_EQ(store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3).history_right(), std::optional<bool>(false));
    conn().exec(QStringLiteral("UPDATE dabir_adari SET arja_nameh_int = 1 WHERE name = ?"), {receiver});
    EXPECT_EQ(store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3).history_right(), std::optional<bool>(true));
    conn().exec(QStringLiteral("DELETE FROM dabir_adari WHERE name = ?"), {receiver});
    // Three states have to stay apart: false for 0, true for 1, and an empty optional when the
    // user has no profile row. Treating the last one as false would close the history to users
    // without a profile.
    EXPECT_FALSE(store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3).history_right().has_value());
}

TEST_P(detail_store_test, an_answer_refers_on_with_numbers_after_the_largest_and_stores_its_notes) {
    internal_letter();
    // An older message to the sender, below the item's own number 500; new numbers have to follow
    // the largest one in the table.
    office_test::add_inbox(conn(), 499, QStringLiteral("1403/05/19"), sender, receiver, QStringLiteral("0"));
    detail_store s = store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3);
    detail_answer a;
    // The blanks around the text are there to be removed: save() returns the trimmed answer, and
    // the same trimmed text is expected in the referral row, the inbox row and the answer message.
    a.text = u(" انجام شد ");
    a.register_number = QStringLiteral("125");
    // Each row gives priority, recipient and action in this order. The first row names just the
    // recipient, so priority and action must be filled with defaults; the second gives all three.
    a.rows = {{{}, sender, {}}, {u("فوري"), QStringLiteral("x1"), u("جهت اقدام")}};
    a.voice_path = file(QStringLiteral("1.wav"), "RIFFwave");
    a.sign_path = file(QStringLiteral("2.bmp"), "BMsign");
    EXPECT_EQ(s.save(a), u("انجام شد"));

    const db::row_set answered = conn().query(QStringLiteral(
        "SELECT pasokh, return_date, person_pasokh FROM dabir_arja_int WHERE company = 1 AND daftar_num = 125 AND inbox = 500"));
    // Answering writes to two places that must agree: the referral row, together with the return
    // date and the name of the person answering, and the pasokh of the item's own inbox row.
    EXPECT_EQ(answered.value_at(0, 0).toString(), u("انجام شد"));
    EXPECT_EQ(answered.value_at(0, 1).toString(), QStringLiteral("1403/05/20"));
    EXPECT_EQ(answered.value_at(0, 2).toString(), receiver);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 500")).toString(), u("انجام شد"));
    // The answer message takes 501; the new referrals rows 4 and 5 with inbox rows 502 and 503.
    const db::row_set message = conn().query(
        QStringLiteral("SELECT girandeh, \"no\", olaviat, aghdam, pasokh2, mozoh FROM dabir_inbox WHERE serial = 501"));
    ASSERT_EQ(message.record_count(), 1);
    EXPECT_EQ(message.value_at(0, 0).toString(), sender);
    // Answer messages carry "no" 0, which sets them apart from referrals, whose "no" is the kind
    // of the item. Other tests find the message by this value. trimmed() keeps blank padding from
    // affecting the comparison.
    EXPECT_EQ(message.value_at(0, 1).toString().trimmed(), QStringLiteral("0"));
    EXPECT_EQ(message.value_at(0, 2).toString(), u("فوري"));
    EXPECT_EQ(message.value_at(0, 3).toString(), u("نامه داخلي به رديف دفتر 125 پاسخ داده شد "));
    EXPECT_EQ(message.value_at(0, 4).toString(), u("انجام شد"));
    // The join runs over the inbox number, so a referral written without its inbox row, or with
    // another number, would drop out and the count of 2 would fail.
    const db::row_set refs = conn().query(QStringLiteral(
        "SELECT a.radif, a.mahal, a.aghdam, a.olaviat, a.inbox, i.\"no\", i.status, i.radif, i.sanad FROM dabir_arja_int a "
        "JOIN dabir_inbox i ON i.serial = a.inbox WHERE a.daftar_num = 125 AND a.radif > 3 ORDER BY a.radif"));
    ASSERT_EQ(refs.record_count(), 2);
    EXPECT_EQ(refs.value_at(0, 0).toInt(), 4);
    // The first row came without action and priority, so these two values are the defaults the
    // store fills in.
    EXPECT_EQ(refs.value_at(0, 2).toString(), u("ارسال جهت اطلاع"));
    EXPECT_EQ(refs.value_at(0, 3).toString(), u("عادي"));
    EXPECT_EQ(refs.value_at(0, 4).toLongLong(), 502);
    EXPECT_EQ(refs.value_at(0, 5).toString().trimmed(), QStringLiteral("3"));
    EXPECT_EQ(refs.value_at(0, 6).toString().trimmed(), QStringLiteral("1"));
    EXPECT_EQ(refs.value_at(1, 0).toInt(), 5);
    EXPECT_EQ(refs.value_at(1, 4).toLongLong(), 503);
    // The inbox row repeats the referral's radif. That pair of inbox number and radif is what
    // opens the item for the next recipient, so the two tables must not drift apart.
    EXPECT_EQ(refs.value_at(1, 7).toInt(), 5);
    // The notes, read by the client from its own files, under the answered row's number.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT data FROM data_wav WHERE sanad = 125 AND no_sanad = 3 AND \"no\" = 2 AND "
                                           "radif = 3"))
                  .toByteArray(),
              QByteArray("RIFFwave"));
    EXPECT_EQ(count(conn(), QStringLiteral("data_sign"), QStringLiteral("sanad = 125 AND radif = 3")), 1);
    // Each onward referral leaves its own log line, hence two for two rows, while the answer
    // itself is logged once with the same description as the viewing.
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ?"), {u("ارجاع مجدد")}), 2);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"attach\" FROM dabir_carbar_control WHERE amal = ?"), {u("پاسخ ارجاع")})
                  .toString(),
              u(" نامه داخلي به شماره رديف دفتر  125 ارجاع شده از ") + sender);
    // The marks of the history now show the answer's notes.
    const auto history = s.history(s.kind().history[0], 125);
    // The same store object reads the history again after saving. Index 3 is the answered row,
    // because the histories start at row 0 and the new referrals follow at 4 and 5.
    EXPECT_TRUE(history[3].voice && history[3].sign);
}

TEST_P(detail_store_test, a_note_path_that_names_no_file_keeps_the_earlier_note) {
    internal_letter();
    // An existing note under the answered row's key (no 2, radif 3), so that a save which deleted
    // or blanked the old note before looking at the path would be caught.
    conn().exec(QStringLiteral("INSERT INTO data_wav (company, sanad, no_sanad, \"no\", radif, data) VALUES (1, 125, 3, 2, 3, ?)"),
                {QByteArray("earlier")});
    detail_answer a;
    a.text = u("باشد");
    a.voice_path = dir_.path();  // a folder
    a.sign_path = dir_.filePath(QStringLiteral("missing.bmp"));
    // The save has to succeed: a path that is a folder or does not exist counts as no note given,
    // and the answer is stored without one. The unreadable file in the next test is a different
    // case.
    store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3).save(a);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT data FROM data_wav WHERE sanad = 125 AND radif = 3")).toByteArray(),
              QByteArray("earlier"));
    EXPECT_EQ(count(conn(), QStringLiteral("data_sign")), 0);
}

// A recorded note that is a file but cannot be read fails the whole answer: nothing is written,
// so the form keeps its files and the clerk can try again.
TEST_P(detail_store_test, a_note_file_that_cannot_be_read_fails_the_answer_and_writes_nothing) {
    internal_letter();
    conn().exec(QStringLiteral("INSERT INTO data_wav (company, sanad, no_sanad, \"no\", radif, data) VALUES (1, 125, 3, 2, 3, ?)"),
                {QByteArray("earlier")});
    // A file whose reading fails, whoever runs the test.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    // Makes sure the path counts as a usable note. If it did not, it would be passed over like the
    // folder in the previous test, and the failure while reading would never be reached.
    ASSERT_TRUE(note_file_usable(unreadable));
    // Voice and signature take turns as the failing file. The second round starts from the same
    // rows because the first must have written nothing, so leftovers of the first round would show
    // up here too.
    for (const bool voice : {true, false}) {
        SCOPED_TRACE(voice ? "voice" : "signature");
        detail_answer a;
        a.text = u("باشد");
        (voice ? a.voice_path : a.sign_path) = unreadable;
        EXPECT_ANY_THROW(store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3).save(a));
        // The answer text itself was valid, so finding it still empty shows that it does not get
        // stored ahead of the notes. coalesce() lets NULL and an empty string count alike as
        // unanswered.
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT coalesce(pasokh, '') FROM dabir_arja_int WHERE company = 1 AND"
                                               " daftar_num = 125 AND inbox = 500"))
                      .toString()
                      .trimmed(),
                  QString());
        EXPECT_EQ(conn().scalar(QStringLiteral("SELECT data FROM data_wav WHERE sanad = 125 AND radif = 3")).toByteArray(),
                  QByteArray("earlier"));
        EXPECT_EQ(count(conn(), QStringLiteral("data_sign")), 0);
        EXPECT_EQ(count(conn(), QStringLiteral("dabir_carbar_control"), QStringLiteral("amal = ?"), {u("پاسخ ارجاع")}), 0);
    }
}

TEST_P(detail_store_test, refusals_come_in_order_and_write_nothing) {
    internal_letter();
    detail_store s = store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3);
    detail_answer a;
    // A default answer has no text at all, which is the first refusal.
    EXPECT_EQ(refusal_of(s, a), u(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست"));
    a.text = QStringLiteral("   ");  // blanks pass, and are stored as an empty answer
    EXPECT_EQ(refusal_of(s, a), QString());
    // A cancelled document can no longer be referred on, so the flag is tested together with a
    // complete referral row; the message speaks of the referral, not of the answer.
    a.cancelled = true;
    a.rows = {{{}, sender, {}}};
    EXPECT_EQ(refusal_of(s, a), u("سند باطل شده است ....  امکان ارجاع مجدد آن وجود ندارد "));
    a.cancelled = false;
    a.rows = {{{}, sender, {}}, {{}, {}, u("جهت اقدام")}, {{}, sender, {}}};
    EXPECT_EQ(refusal_of(s, a), u("خطا در خط 2\r گيرنده بايد وارد گردد "));
    // save() has to apply the same rules itself, without relying on the caller having called
    // check(). The one inbox row left is the one from internal_letter().
    EXPECT_THROW(s.save(a), refusal);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), 1);
    // The file kinds end the empty-answer message with one more blank; a payslip wants its mark.
    detail_store mail = store("dabir_auto_sanad_email", 40, 600, 0);
    EXPECT_EQ(refusal_of(mail, {}), u(" متن پاسخ وارد نشده است ....  ثبت امكان پذير نيست "));
    detail_answer m;
    m.text = u("ok");
    m.rows = {{{}, sender, {}}};
    // An item_file starts with its radif and ends with its answer; the flag after it says whether
    // the file is chosen for referral. Here a recipient is given but no file is chosen, so there
    // would be nothing to send on.
    m.files = {{item_file{2, {}, {}, {}}, false}};
    EXPECT_EQ(refusal_of(mail, m), u(" انتخابي صورت نگرفته است براي ارجاع مجدد بايد رديفي انتخاب گردد "));
    EXPECT_EQ(refusal_of(store("dabir_auto_sanad_fish", 1, 700, 0), {}), u(" رويت نشده است ....  ثبت امكان پذير نيست"));
    // The workflow's reply files: a folder, a missing file, a file without remark.
    detail_store work = store("dabir_auto_sanad_car", 9, 800, 0);
    detail_answer w;
    w.text = u("ok");
    // From here on the answer text is valid, so the refusals come from the reply files. Each entry
    // is a path and a remark.
    w.reply_files = {{dir_.path(), u("x")}};
    EXPECT_EQ(refusal_of(work, w), u("خطا در خط 1\r  لطفا فايلي را مشخص نماييد .... "));
    // The first entry is in order, so the line number 2 in the message shows that the entries are
    // checked one by one and the faulty one is named.
    w.reply_files = {{file(QStringLiteral("r.txt"), "r"), u("x")}, {dir_.filePath(QStringLiteral("none.txt")), u("y")}};
    EXPECT_EQ(refusal_of(work, w), u("خطا در خط 2\r  مسير بطور صحيح مشخص نشده است "));
    // A missing folder is a wrong path before it is a folder.
    w.reply_files = {{dir_.filePath(QStringLiteral("gone")) + QLatin1Char('/'), u("y")}};
    EXPECT_EQ(refusal_of(work, w), u("خطا در خط 1\r  مسير بطور صحيح مشخص نشده است "));
    // A blank path gets its own message, different from the one for a path that leads nowhere.
    w.reply_files = {{QStringLiteral(" "), u("y")}};
    EXPECT_EQ(refusal_of(work, w), u("خطا در خط 1\r  مسير مشخص نشده است ...."));
    // Blanks are not enough as a remark, unlike the answer text above, where they pass.
    w.reply_files = {{file(QStringLiteral("r.txt"), "r"), QStringLiteral(" ")}};
    EXPECT_EQ(refusal_of(work, w), u("خطا در خط 1\r توضيحات فايل ارسالي بايد وارد گردد "));
}

// The answer columns hold 500 characters: a longer answer is refused before anything is written,
// and one of exactly 500 is stored whole in the answered row, the inbox row and the answer message.
TEST_P(detail_store_test, a_long_answer_is_stored_whole_or_refused_never_cut_short) {
    internal_letter();
    const QString refused = u(" متن پاسخ بيشتر از 500 حرف است ....  ثبت امكان پذير نيست");
    // Exactly 500 characters, the last one different from the other 499. Losing the end of the
    // text therefore changes its last letter as well as its length.
    const QString full = QString(499, QChar(0x0628)) + u("ت");
    detail_store s = store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3);
    detail_answer a;
    // 504 characters as typed: two blanks, the 500, one more letter and a blank. Trimmed it is
    // 501, one over the limit.
    a.text = u("  ") + full + u("ب ");
    EXPECT_EQ(refusal_of(s, a), refused);
    EXPECT_THROW(s.save(a), refusal);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), 1);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT coalesce(pasokh, '') FROM dabir_inbox WHERE serial = 500")).toString(),
              QString());

    // 503 characters as typed but 500 after trimming, and accepted: the limit applies to the
    // trimmed text, the one that is stored.
    a.text = u("  ") + full + u(" ");
    EXPECT_EQ(s.save(a), full);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_arja_int WHERE company = 1 AND daftar_num = 125 AND "
                                           "inbox = 500"))
                  .toString(),
              full);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 500")).toString(), full);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh2 FROM dabir_inbox WHERE serial = 501")).toString(), full);

    // The payslip's answer, and an e-mail's answer typed for one of its files.
    office_test::add_inbox(conn(), 960, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("11"), {}, 5);
    detail_store slip = store("dabir_auto_sanad_fish", 5, 960, 0);
    detail_answer seen;
    // The payslip writes its answer by a different route, just to its inbox row, so the limit is
    // tested there separately.
    seen.text = full + u("ب");
    EXPECT_EQ(refusal_of(slip, seen), refused);
    EXPECT_THROW(slip.save(seen), refusal);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT coalesce(pasokh, '') FROM dabir_inbox WHERE serial = 960")).toString(),
              QString());
    detail_answer m;
    m.text = u("ok");
    m.files = {{item_file{1, {}, {}, {}}, false}, {item_file{3, {}, {}, full + u("ب")}, true}};
    EXPECT_EQ(refusal_of(store("dabir_auto_sanad_email", 40, 600, 0), m), u("خطا در خط 2\r") + refused);
}

TEST_P(detail_store_test, an_email_shows_only_its_referred_files_and_refers_on_the_chosen_ones_with_answers) {
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_email (serial, company, mozoh) VALUES (40, 1, 'پيشنهاد')"));
    // The e-mail has five files, 0 to 4, but just two of them were referred to this user. files()
    // has to leave out the other three.
    for (int r = 0; r < 5; ++r)
        conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, \"attach\") VALUES "
                                   "(1, 40, 10, ?, 'x', 'f.pdf', ?)"),
                    {r, QStringLiteral("file %1").arg(r)});
    // Files 1 and 3 came with inbox 600, file 3 already answered.
    for (int r : {3, 1})
        conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja_radif (daftar_num, company, radif, \"no\", pasokh, inbox) VALUES "
                                   "(40, 1, ?, 10, ?, 600)"),
                    {r, r == 3 ? u("قبول") : QString("")});
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", mahal, inbox) VALUES "
                               "(40, 1, 0, 10, ?, 600)"),
                {receiver});
    office_test::add_inbox(conn(), 600, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("10"), {}, 40);
    detail_store s = store("dabir_auto_sanad_email", 40, 600, 0);
    const auto files = s.files();
    ASSERT_EQ(files.size(), 2u);
    // The referred rows were inserted as 3 and then 1, yet the list comes by radif. The answer
    // already given to file 3 comes along, so the form can show it.
    EXPECT_EQ(files[0].radif, 1);
    EXPECT_EQ(files[0].answer, QString());
    EXPECT_EQ(files[1].radif, 3);
    EXPECT_EQ(files[1].answer, u("قبول"));

    detail_answer a;
    a.text = u("بررسي شد");
    a.rows = {{{}, sender, {}}, {{}, receiver, {}}};
    item_file one = files[0], three = files[1];
    one.answer = u("رد");
    three.answer = u("قبول شد");
    // Both files get an answer but just the second is chosen. The two things are independent:
    // answers are stored for both, while only file 3 travels on with the new referrals.
    a.files = {{one, false}, {three, true}};
    s.save(a);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_auto_arja_radif WHERE inbox = 600 AND radif = 1")).toString(),
              u("رد"));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_auto_arja_radif WHERE inbox = 600 AND radif = 3")).toString(),
              u("قبول شد"));
    // Two new referrals, one chosen file each; the next recipient sees exactly that file.
    const db::row_set carried = conn().query(
        QStringLiteral("SELECT inbox, radif FROM dabir_auto_arja_radif WHERE inbox <> 600 ORDER BY inbox"));
    // One chosen file times two recipients gives two rows. If file 1 were carried as well there
    // would be four.
    ASSERT_EQ(carried.record_count(), 2);
    EXPECT_EQ(carried.value_at(0, 1).toInt(), 3);
    // Ordered by inbox number, the first row belongs to the first recipient, the sender. That
    // number is used next to open the item as that user.
    const qint64 next = carried.value_at(0, 0).toLongLong();
    // Opens the item as the next recipient sees it: other user, new inbox number, and referral row
    // 1, since the seeded referral was row 0.
    detail_store onward(office_test::context(conn(), sender, 1), *detail_kind_of(QStringLiteral("dabir_auto_sanad_email")),
                        detail_item{40, next, 1, u("پيشنهاد"), receiver, true, false});
    ASSERT_EQ(onward.files().size(), 1u);
    EXPECT_EQ(onward.files()[0].title, QStringLiteral("file 3"));
    // The sender also received a referral, so the answer message is picked out by its "no" of 0.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT aghdam FROM dabir_inbox WHERE girandeh = ? AND \"no\" = '0'"), {sender})
                  .toString(),
              u("فايل مديريت ايميل به شماره سريال  40 پاسخ داده شد "));
}

TEST_P(detail_store_test, workflow_reply_files_follow_the_largest_number_and_the_draft_refers_with_its_two_kinds) {
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_car (serial, company, mozoh, \"attach\") VALUES (9, 1, 'درخواست', 'متن')"));
    // The workflow's reply files lie under no_sanad 6 while its referral has kind 5. An old one
    // with number 7 is there although 0 to 6 are free, so new files must get 8 and 9: counting the
    // rows would give 1 or 2.
    conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path, \"attach\") VALUES "
                               "(1, 9, 6, 7, 'old', 'o.txt', 'قبلي')"));
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", mahal, inbox) VALUES "
                               "(9, 1, 0, 5, ?, 800)"),
                {receiver});
    office_test::add_inbox(conn(), 800, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("5"), {}, 9);
    detail_store s = store("dabir_auto_sanad_car", 9, 800, 0);
    detail_answer a;
    a.text = u("پيوست شد");
    a.remarks = u("متن");
    a.reply_files = {{file(QStringLiteral("a.txt"), "A"), u("يک")}, {file(QStringLiteral("b.txt"), "B"), u("دو")}};
    s.save(a);
    const db::row_set stored = conn().query(QStringLiteral(
        "SELECT radif, data, \"attach\" FROM data_public WHERE sanad = 9 AND no_sanad = 6 AND radif > 7 ORDER BY radif"));
    ASSERT_EQ(stored.record_count(), 2);
    EXPECT_EQ(stored.value_at(0, 0).toInt(), 8);
    EXPECT_EQ(stored.value_at(1, 0).toInt(), 9);
    EXPECT_EQ(stored.value_at(1, 1).toByteArray(), QByteArray("B"));
    // The earlier file stays and the two new ones are added to it.
    EXPECT_EQ(s.reply_files().size(), 3u);
    // The remarks of the answer are worked into this message, which carries no serial number,
    // unlike the e-mail's. No referral rows were given, so a single message with "no" 0 exists.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT aghdam FROM dabir_inbox WHERE \"no\" = '0'")).toString(),
              u("فايل گردش کار با توضيحات متن پاسخ داده شد "));
    // The answered referral names who answered, on every table an answer updates.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT person_pasokh FROM dabir_auto_arja WHERE daftar_num = 9 AND inbox = 800"))
                  .toString(),
              receiver);

    // The letter draft: its referral rows kind 11, their inbox rows kind 12, its document stored back.
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", mahal, inbox) VALUES "
                               "(30, 1, 0, 11, ?, 900)"),
                {receiver});
    // The body of the draft is itself a row of data_public, under the draft's kind 11 with radif
    // 0. letter_body() reads it and save() replaces it.
    conn().exec(QStringLiteral("INSERT INTO data_public (company, sanad, no_sanad, radif, data, path) VALUES "
                               "(1, 30, 11, 0, 'old body', 'x.ole')"));
    office_test::add_inbox(conn(), 900, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("12"), {}, 30);
    detail_store draft = store("dabir_auto_sanad_nameh", 30, 900, 0);
    EXPECT_EQ(draft.letter_body(), std::optional<QByteArray>(QByteArray("old body")));
    detail_answer d;
    d.text = u("تاييد");
    d.rows = {{{}, sender, u("امضا")}};
    // The edited document gone before the save: refused, and nothing of the answer is written.
    d.letter_body_path = dir_.filePath(QStringLiteral("gone.doc"));
    // Caught by hand so that the message, which contains the path, can be compared. The
    // ADD_FAILURE line is reached just when save() returns without throwing.
    try {
        draft.save(d);
        ADD_FAILURE() << "an unreadable draft was saved";
    } catch (const refusal& r) {
        EXPECT_EQ(r.message(), u(" فايل متن نامه ") + d.letter_body_path + u(" قابل خواندن نيست ....  ثبت امكان پذير نيست "));
    }
    EXPECT_EQ(draft.letter_body(), std::optional<QByteArray>(QByteArray("old body")));
    // Only the seeded referral is there: neither the onward referral nor the answer may be written
    // when the body cannot be read, or the draft would count as answered with its old text.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM dabir_auto_arja WHERE daftar_num = 30")).toInt(), 1);
    EXPECT_TRUE(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_auto_arja WHERE daftar_num = 30 AND inbox = 900"))
                    .toString()
                    .trimmed()
                    .isEmpty());
    // The same answer is saved again with a readable file. It must go through, which also shows
    // that the refused attempt has not used up the item's single answer.
    d.letter_body_path = file(QStringLiteral("letter.doc"), "new body");
    draft.save(d);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT COUNT(*) FROM dabir_auto_arja WHERE daftar_num = 30 AND \"no\" = 11 AND "
                                           "radif = 1")).toInt(),
              1);
    // The referral row says kind 11 and its inbox row 12. Both numbers are checked, because
    // writing the same one to both tables is the easy mistake here.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"no\" FROM dabir_inbox WHERE girandeh = ? AND sanad = 30 AND radif = 1"),
                            {sender})
                  .toString()
                  .trimmed(),
              QStringLiteral("12"));
    EXPECT_EQ(draft.letter_body(), std::optional<QByteArray>(QByteArray("new body")));
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_auto_arja WHERE daftar_num = 30 AND inbox = 900")).toString(),
              u("تاييد"));
}

TEST_P(detail_store_test, an_archive_row_without_action_is_passed_over_and_a_payslip_answer_only_marks_its_row) {
    conn().exec(QStringLiteral("INSERT INTO dabir_sanad (daftar_num, no_sanad, company, name_gir, mozoh) VALUES (77, 4, 1, 'قراردادها', 'بايگاني')"));
    conn().exec(QStringLiteral("INSERT INTO dabir_auto_arja (daftar_num, company, radif, \"no\", mahal, inbox) VALUES "
                               "(77, 1, 0, 4, ?, 950)"),
                {receiver});
    office_test::add_inbox(conn(), 950, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("4"), {}, 77);
    detail_answer a;
    a.text = u("ok");
    a.register_number = QStringLiteral("77");
    a.title = u("قراردادها");
    a.subject = u("بايگاني");
    // On this screen a row without an action is skipped, whereas the internal letter fills in a
    // default. Of the two rows one is sent, so with the seeded referral the count below is 2.
    a.rows = {{{}, sender, {}}, {{}, sender, u("جهت اقدام")}};
    store("dabir_auto_sanad_baygan", 77, 950, 0).save(a);
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_auto_arja"), QStringLiteral("daftar_num = 77 AND \"no\" = 4")), 2);
    // The message is put together from the register number, title and subject given in the answer,
    // which is why the test sets them to the same values as the stored row.
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT aghdam FROM dabir_inbox WHERE \"no\" = '0'")).toString(),
              u("فايل بايگاني و آرشيو به شماره سريال 77 با عنوان قراردادها با موضوع بايگاني پاسخ داده شد "));

    office_test::add_inbox(conn(), 960, QStringLiteral("1403/05/20"), receiver, sender, QStringLiteral("11"), {}, 5);
    // Counted after the payslip's own row was added, so an equal count afterwards means that the
    // answer sent no message and no referral.
    const int before = count(conn(), QStringLiteral("dabir_inbox"));
    detail_answer seen;
    seen.text = u("رويت شد");
    store("dabir_auto_sanad_fish", 5, 960, 0).save(seen);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 960")).toString(), u("رويت شد"));
    EXPECT_EQ(count(conn(), QStringLiteral("dabir_inbox")), before);
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT \"attach\" FROM dabir_carbar_control WHERE amal = ?"), {u("رويت شد")}).toString(),
              u(" فيش حقوق  فرستاده شده از ") + sender);
}

// Only the user the item went to, or the user that user's profile names as substitute, answers
// it, and only once: anyone else, or a second answer, is refused and writes nothing.
TEST_P(detail_store_test, an_item_is_answered_only_by_its_addressee_or_substitute_and_only_once) {
    internal_letter();
    detail_answer a;
    a.text = u("انجام شد");
    a.register_number = QStringLiteral("125");
    // Each call opens the same item anew for the given user and tries to answer it. An empty
    // result means the answer was stored.
    auto answer_as = [&](const QString& user) -> QString {
        try {
            store("dabir_auto_sanad_nameh_int_arja", 125, 500, 3, true, user).save(a);
        } catch (const refusal& r) {
            return r.message();
        }
        return {};
    };
    // Packs three counts into one number to compare before and after: inbox rows times 100,
    // answered referrals times 10, log rows times 1. A stored answer here adds one inbox row and
    // one answered referral, so it raises the number by at least 110.
    auto written = [&] {
        return count(conn(), QStringLiteral("dabir_inbox")) * 100 +
               count(conn(), QStringLiteral("dabir_arja_int"), QStringLiteral("pasokh = ?"), {u("انجام شد")}) * 10 +
               count(conn(), QStringLiteral("dabir_carbar_control"));
    };
    const QString refused = u(" اين ارجاع به شما نيست و يا قبلا پاسخ داده شده است ") + QStringLiteral("\r\r") +
                            u("  ثبت امكان پذير نيست");
    const int before = written();
    // x1 stands in the letter's referral history as the recipient of row 1, but inbox 500 did not
    // go to that user. Having been part of the chain does not give the right to answer.
    EXPECT_EQ(answer_as(QStringLiteral("x1")), refused);
    EXPECT_EQ(written(), before);
    // The receiver's profile names the sender as substitute.
    conn().exec(QStringLiteral("UPDATE dabir_adari SET person_add = ? WHERE name = ?"), {sender, receiver});
    EXPECT_EQ(answer_as(sender), QString());
    EXPECT_EQ(conn().scalar(QStringLiteral("SELECT pasokh FROM dabir_inbox WHERE serial = 500")).toString(), u("انجام شد"));
    const int answered = written();
    // This is the true addressee, refused because the substitute has already answered. The single
    // answer belongs to the item, not to each person entitled to it.
    EXPECT_EQ(answer_as(receiver), refused);
    EXPECT_EQ(written(), answered);
}

// Whichever table holds the answered row (a letter's referral or copy, a file's referral), the
// answer names who gave it.
TEST_P(detail_store_test, the_answered_row_of_every_table_names_who_answered) {
    // One line per table that can hold the answered row. The internal letter's referral table is
    // missing because an earlier test already checks person_pasokh there.
    struct form_case {
        const char* screen;
        const char* table;
        int kind;  // `no` of the row; -1: the table has none
        const char* inbox_kind;
    };
    const form_case cases[] = {
        {"dabir_auto_sanad_nameh_in", "dabir_arja", -1, "1"},
        {"dabir_auto_sanad_nameh_out", "dabir_copy", -1, "2"},
        {"dabir_auto_sanad_nameh_int_copy", "dabir_copy_int", -1, "3"},
        {"dabir_auto_sanad_baygan", "dabir_auto_arja", 4, "4"},
    };
    qint64 inbox = 600;
    for (const form_case& c : cases) {
        SCOPED_TRACE(c.screen);
        ++inbox;
        // A table name cannot be bound as a parameter, so it is put into the statement with arg();
        // the values are still bound.
        const QString table = QString::fromLatin1(c.table);
        // The insert differs because the letter tables have no "no" column, and naming it would be
        // an error there.
        if (c.kind >= 0)
            conn().exec(QStringLiteral("INSERT INTO %1 (daftar_num, company, radif, \"no\", mahal, inbox) VALUES (40, 1, 0, ?, ?, ?)")
                            .arg(table),
                        {c.kind, receiver, inbox});
        else
            conn().exec(QStringLiteral("INSERT INTO %1 (daftar_num, company, radif, mahal, inbox) VALUES (40, 1, 0, ?, ?)").arg(table),
                        {receiver, inbox});
        office_test::add_inbox(conn(), inbox, QStringLiteral("1403/05/20"), receiver, sender, QString::fromLatin1(c.inbox_kind),
                               {}, 40);
        detail_answer a;
        a.text = u("ديده شد");
        // No document with number 40 was inserted, just the referral or copy and its inbox row:
        // saving an answer depends on these two.
        store(c.screen, 40, inbox, 0).save(a);
        const db::row_set row = conn().query(
            QStringLiteral("SELECT pasokh, person_pasokh FROM %1 WHERE daftar_num = 40 AND inbox = ?").arg(table), {inbox});
        ASSERT_EQ(row.record_count(), 1);
        EXPECT_EQ(row.value_at(0, 0).toString(), u("ديده شد"));
        EXPECT_EQ(row.value_at(0, 1).toString(), receiver);
    }
}

// TEST_P only defines the test bodies; they run once the suite is instantiated with its
// parameters, which here are the two databases.
ZAVLIN_BOTH_BACKENDS(detail_store_test);

}  // namespace

/*
 * Builds the SMS screen's three tabs (settings, sending, log) and runs what their buttons ask for.
 * Loading copies the company's stored settings into the boxes and puts handed-over recipients into
 * the grid; sending turns the grid into sms_recipient rows, picks a route from the chosen method's
 * text and marks rows that were not sent. Delivery and storage are done by other functions, which
 * get the connection, company and user from current_session(). The pages are built before load()
 * because it writes to their widgets, and the settings are saved when the screen closes.
 */
#include "office/messaging/sms_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/record_screen.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/persons/person_recipients.h"
#include "office/messaging/account_rights.h"
#include "office/messaging/message_log.h"
#include "office/messaging/recipient_file_actions.h"
#include "office/messaging/sms_store.h"
#include "office/office_store.h"
#include "platform/db/connection.h"
#include "platform/db/row_set.h"
#include "platform/io/gsm_modem.h"
#include "platform/io/secret_box.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "shell/recipient_list.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

const char* const confirm_text = " آيا شما مطمئن هستيد ..... ادامه ";
const char* const send_failed = " اشکالي در ارسال اس ام اس وجود دارد ";

// Shows the busy cursor while a long action runs.
struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    // As a destructor this also runs on an early return or an exception, so the busy cursor cannot
    // stay behind.
    ~busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Prepares handed-over recipients for the grid: rows without a number go, exact repeats go, and
// the rest is sorted by name. A repeat must agree in text, number and name, so one number with two
// different texts stays twice and gets both messages.
std::vector<sms_recipient> sms_handover_rows(std::vector<sms_recipient> rows) {
    std::vector<sms_recipient> out;
    for (sms_recipient& r : rows) {
        if (r.tel.trimmed().isEmpty()) continue;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const sms_recipient& o) {
            return o.subject == r.subject && o.tel == r.tel && o.person_name == r.person_name;
        });
        // `r` is moved from only after the comparison above has finished with it; `rows` is this
        // function's own copy, so the caller loses nothing.
        if (!seen) out.push_back(std::move(r));
    }
    // Stable, so several messages for one person keep the order in which they were handed over.
    std::stable_sort(out.begin(), out.end(),
                     [](const sms_recipient& a, const sms_recipient& b) { return a.person_name < b.person_name; });
    return out;
}

sms_form::sms_form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("sms_form"));
    setWindowTitle(u("فرم ارسال اس ام اس"));
    // An accepted close deletes the form. closeEvent relies on ignoring the event to keep it
    // alive.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    v->addWidget(tabs_);
    auto* settings = new QWidget(tabs_);
    auto* sending = new QWidget(tabs_);
    auto* reports = new QWidget(tabs_);
    tabs_->addTab(settings, u("تنظيمات"));
    tabs_->addTab(sending, u("ارسال اس ام اس"));
    tabs_->addTab(reports, u("گزارشات"));
    build_settings_page(settings);
    build_send_page(sending);
    build_log_page(reports);
    // Guarded, so that a database error while loading is dealt with there and does not escape from
    // the constructor.
    guarded(this, QStringLiteral("load"), [this] { load(); });
}

// Defined here because destroying `modem_` needs the complete gsm_modem type, which this source
// includes.
sms_form::~sms_form() = default;

// Builds the method box, the sample text, five check boxes and the pages of `pages_`. The page
// order carries meaning: choose_box uses the index directly, and save_settings stores the index
// plus one.
void sms_form::build_settings_page(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* form = new QFormLayout;
    method_ = new QComboBox(page);
    method_->setObjectName(QStringLiteral("mselect_sms"));
    method_->addItems(sms_methods());
    // Starts with no method chosen. A stored method that is not in the list leaves it so after
    // loading, and send() then asks for one.
    method_->setCurrentIndex(-1);
    method_->setStyleSheet(QStringLiteral("QComboBox { background: rgb(255, 192, 192); }"));
    form->addRow(u("انتخاب روش ارسال اس ام اس"), method_);
    sample_ = widgets::text_box(page, "msubject", 200);
    form->addRow(u("متن نمونه"), sample_);
    v->addLayout(form);
    auto* boxes = new QGridLayout;
    const char* captions[5] = {"از طريق مودم Gsm روش اول", "از طريق مودم Gsm روش دوم", "از طريق مودم Gsm روش سوم",
                               "از طريق سامانه Persian", "از طريق سامانه Iran sms"};
    for (int i = 0; i < 5; ++i) {
        select_[i] = new QCheckBox(QString::fromUtf8(captions[i]), page);
        select_[i]->setObjectName(QStringLiteral("select%1").arg(i + 1));
        // Three boxes to a row: the fifth, i = 4, lands in row 1, column 1.
        boxes->addWidget(select_[i], i / 3, i % 3);
        // `clicked` comes from the user only, not from setChecked, so choose_box can set all five
        // boxes without calling itself again.
        connect(select_[i], &QCheckBox::clicked, this, [this, i](bool) { choose_box(i); });
    }
    v->addLayout(boxes);

    pages_ = new QTabWidget(page);
    pages_->setObjectName(QStringLiteral("SSTab2"));
    v->addWidget(pages_, 1);
    // Method one: the GSM component, which this system has no counterpart of.
    auto* one = new QWidget(pages_);
    auto* f1 = new QFormLayout(one);
    mode_ = new QComboBox(one);
    mode_->setObjectName(QStringLiteral("mMode"));
    // These texts are what is stored and looked up again by load(), so a renamed entry would no
    // longer be found for a company that saved the old one.
    mode_->addItems({QStringLiteral("Serial"), QStringLiteral("Infrared"), QStringLiteral("Bluetooth"), QStringLiteral("Usb mode")});
    protocol_ = new QComboBox(one);
    protocol_->setObjectName(QStringLiteral("mProtocol"));
    protocol_->addItems({QStringLiteral("AT Command"), QStringLiteral("Nokia Command"), QStringLiteral("Nokia FBUS"),
                         QStringLiteral("Nokia MBUS")});
    parameter_ = widgets::text_box(one, "mParameter", 30);
    f1->addRow(QStringLiteral("Mode"), mode_);
    f1->addRow(QStringLiteral("Protocol"), protocol_);
    f1->addRow(QStringLiteral("Parameter"), parameter_);
    for (const char* name : {"txManufacture1", "txModel1", "txIMEI1", "txNetwork1"}) {
        QLineEdit* e = widgets::read_only_box(one, name, 100);
        // The label comes from the object name: "txModel1" loses its first two characters and its
        // last one and becomes "Model".
        f1->addRow(QString::fromLatin1(name).mid(2).chopped(1), e);
    }
    auto* row1 = new QHBoxLayout;
    QPushButton* connect1 = widgets::push_button(one, "cmdConnect1", u("ايجاد ارتباط"));
    QPushButton* disconnect1 = widgets::push_button(one, "cmdDisconnect1", u("قطع ارتباط"));
    row1->addWidget(connect1);
    row1->addWidget(disconnect1);
    f1->addRow(row1);
    const auto no_component = [this] {
        active_prompts().message(this, u(" ارسال از طريق روش اول در اين سيستم امكان پذير نيست .... از روش دوم استفاده نماييد "));
    };
    connect(connect1, &QPushButton::clicked, this, no_component);
    // There is no connection to end here; the handler only empties the four boxes and sets the two
    // buttons back.
    connect(disconnect1, &QPushButton::clicked, this, [this, connect1, disconnect1] {
        for (const char* name : {"txManufacture1", "txModel1", "txIMEI1", "txNetwork1"})
            if (auto* e = findChild<QLineEdit*>(QString::fromLatin1(name))) e->clear();
        connect1->setEnabled(true);
        disconnect1->setEnabled(false);
    });
    pages_->addTab(one, u("Gsm روش اول"));
    // Method two: AT commands on a serial port.
    auto* two = new QWidget(pages_);
    auto* f2 = new QFormLayout(two);
    port_ = widgets::text_box(two, "mport", 10);
    f2->addRow(u("شماره پورت"), port_);
    QPushButton* open = widgets::push_button(two, "SSCommand1", u("ايجاد ارتباط"));
    f2->addRow(open);
    connect(open, &QPushButton::clicked, this, [this] { open_port(); });
    pages_->addTab(two, u("Gsm روش دوم"));
    // An empty page, since this method has no settings of its own. It must stay to hold index 2,
    // or the internet page would move and the stored page numbers would point to the wrong tab.
    pages_->addTab(new QWidget(pages_), u("Gsm روش سوم"));
    // The web service.
    auto* four = new QTabWidget(pages_);
    four->setObjectName(QStringLiteral("SSTab3"));
    auto* persian = new QWidget(four);
    auto* f4 = new QFormLayout(persian);
    user_ = widgets::text_box(persian, "mcarbar1", 50);
    password_ = widgets::text_box(persian, "vittahdxu2", 50);
    password_->setEchoMode(QLineEdit::Password);
    f4->addRow(u("نام کاربري"), user_);
    f4->addRow(u("رمز عبور"), password_);
    four->addTab(persian, QStringLiteral("Persian"));
    // The other services have pages of their own; nothing of them is kept and nothing is sent
    // through them (the send says so).
    for (const char* service : {"ArianSMS", "PayamakPars", "Payamresun", "RightSMS", "PanaSMS", "IranSMSPanel"}) {
        auto* other = new QWidget(four);
        auto* fo = new QFormLayout(other);
        fo->addRow(u("نام کاربري"), widgets::text_box(other, "", 50));
        QLineEdit* secret = widgets::text_box(other, "", 50);
        secret->setEchoMode(QLineEdit::Password);
        fo->addRow(u("رمز عبور"), secret);
        fo->addRow(u("شماره خط"), widgets::text_box(other, "", 20));
        four->addTab(other, QString::fromLatin1(service));
    }
    pages_->addTab(four, u("اينترنت"));
}

// Builds the recipients grid and its buttons. The column names are the keys by which recipients(),
// copy_sample() and the list-file functions read and write cells.
void sms_form::build_send_page(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* caption = new QLabel(u("فقط شرکتهايي که داراي شماره موبايل هستند ليست شده است"), page);
    v->addWidget(caption);
    grid_ = new widgets::data_grid(page);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    // add_recipient fills a row by position, so this order (text, number, name, `radif`) must
    // change together with it.
    grid_->set_columns({widgets::make_column("subject", "متن ارسالي", 360),
                        widgets::make_column("tel", "شماره موبايل", 140),
                        widgets::make_column("person_name", "نام", 220), widgets::make_column("radif", "رديف", 60)});
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    grid_->set_enter_as_tab(true);
    v->addWidget(grid_, 1);
    auto* row = new QVBoxLayout;
    QPushButton* copy =
        widgets::push_button(page, "SSCommand2", u("متن ارسالي بخش تنظيمات به متن ارسالي ليست شرکتها کپي ميگردد"));
    QPushButton* add =
        widgets::push_button(page, "SSCommand3", u("متن ارسالي بخش تنظيمات به متن ارسالي ليست شرکتها اضافه ميگردد"));
    QPushButton* send_button = widgets::push_button(page, "m_calc", u("ارسال اس ام اس"));
    auto* files = new QHBoxLayout;
    auto* path = widgets::read_only_box(page, "mfile_file", 500);
    QPushButton* find = widgets::push_button(page, "find", u("انتخاب فايل"));
    QPushButton* save_list = widgets::push_button(page, "update", u("ذخيره بصورت XML"));
    files->addWidget(path, 1);
    files->addWidget(find);
    files->addWidget(save_list);
    v->addLayout(files);
    // The first "tel" is the field name in the file, the second the grid column. `kind` is
    // captured by value below because it ends with this function while the buttons live on.
    const list_file_kind kind{QStringLiteral("SMS_file"), QStringLiteral("tel"), QStringLiteral("tel"), QStringLiteral("subject")};
    connect(save_list, &QPushButton::clicked, this, [this, kind] { save_recipient_list(this, grid_, kind); });
    connect(find, &QPushButton::clicked, this, [this, path, kind] {
        // The fields change places here: a listed_recipient has the name before the address, an
        // sms_recipient the number before the name.
        load_recipient_list(this, path, kind, [this](const listed_recipient& r) { add_recipient({r.subject, r.address, r.person_name}); });
    });
    row->addWidget(copy);
    row->addWidget(add);
    row->addWidget(send_button);
    v->addLayout(row);
    connect(copy, &QPushButton::clicked, this, [this] { copy_sample(false); });
    connect(add, &QPushButton::clicked, this, [this] { copy_sample(true); });
    connect(send_button, &QPushButton::clicked, this, [this] { send(); });
}

// Builds the date range, the user box and the read-only log grid. The show button is guarded at
// its connection, while delete_log() guards itself after its question.
void sms_form::build_log_page(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    from_ = new widgets::jalali_date_edit(page);
    from_->setObjectName(QStringLiteral("mdate1"));
    to_ = new widgets::jalali_date_edit(page);
    to_->setObjectName(QStringLiteral("mdate2"));
    check_date_on_leave(from_, this);
    check_date_on_leave(to_, this);
    log_user_ = log_user_box(page);
    row->addWidget(new QLabel(u("از تاريخ"), page));
    row->addWidget(from_);
    row->addWidget(new QLabel(u("تا"), page));
    row->addWidget(to_);
    row->addWidget(new QLabel(u("نام كاربر"), page));
    row->addWidget(log_user_, 1);
    QPushButton* show = widgets::push_button(page, "m_calc1", u("محاسبه"));
    QPushButton* remove = widgets::push_button(page, "m_delete", u("حذف اطلاعات"));
    row->addWidget(show);
    row->addWidget(remove);
    v->addLayout(row);
    log_ = new widgets::data_grid(page);
    log_->setObjectName(QStringLiteral("SSDBGrid2"));
    log_->set_columns({widgets::make_column("attach", "توضيح", 520), widgets::make_column("serial", "serial", 60),
                       widgets::make_column("name", "نام كاربر", 140),
                       widgets::make_column("date", "تاريخ / ساعت", 170)});
    log_->set_read_only(true);
    v->addWidget(log_, 1);
    connect(show, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_calc1"), [this] { show_log(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_log(); });
}

// Read from the session at each call and not kept in the form, so a log row gets the company and
// user that are current when the action starts.
sms_sender sms_form::sender() const {
    const session_state& s = current_session();
    sms_sender w;
    w.conn = s.conn;
    w.company = s.company;
    w.user_serial = s.user_serial;
    w.user_name = s.user_name;
    return w;
}

// Fills the screen in two independent parts: the stored settings, which need a connection, and the
// recipients waiting for this screen, which are shown without one too.
void sms_form::load() {
    session_state& s = current_session();
    from_->set_date_text(s.today);
    to_->set_date_text(s.today);
    if (s.conn) {
        fill_log_users(log_user_, message_log_users(*s.conn, s.company));
        const sms_settings st = load_sms_settings(*s.conn, s.company);
        // findText gives -1 for a text that is not listed, which leaves the box without a choice
        // and raises no error. The same holds for the two boxes below.
        method_->setCurrentIndex(method_->findText(st.select_sms));
        mode_->setCurrentIndex(mode_->findText(st.mode));
        protocol_->setCurrentIndex(protocol_->findText(st.protocol));
        parameter_->setText(st.parameter.isEmpty() ? QStringLiteral("COM3, 9600") : st.parameter);
        port_->setText(st.port);
        user_->setText(st.carbar1);
        // The stored password is never shown: the box takes only a new one.
        password_->clear();
        password_->setPlaceholderText(st.password_stored ? u("(ذخيره شده)") : QString());
        sample_->setText(st.subject);
        // The stored number counts pages from 1, and 0 is treated as the first: 0 and 1 both
        // choose box 0, and 4 chooses box 3. A number outside 0 to 4 leaves boxes and page as they
        // are.
        if (st.no_sms >= 0 && st.no_sms <= 4) choose_box(st.no_sms == 0 ? 0 : static_cast<int>(st.no_sms) - 1);
        // Set only once every setting has been read. save_settings tests it, so a load that failed
        // halfway cannot overwrite the stored settings with empty boxes.
        loaded_ = true;
    }
    // The recipients handed over by the toolbar or a person screen.
    std::vector<sms_recipient> handed;
    // Two sources feed the same list, and the filtering below covers both, so a person handed over
    // by each with the same text appears once.
    if (auto rows = take_recipients(recipient_kind::sms))
        for (const recipient_row& r : *rows) handed.push_back({r.subject, r.mobile, r.name});
    for (const auto& r : masterdata::persons::recipient_handover::instance().take(masterdata::persons::channel::sms))
        handed.push_back({r.subject, r.address, r.name});
    // Numbering follows the filtering and sorting, so the grid shows 1, 2, 3 without gaps.
    int radif = 0;
    for (const sms_recipient& r : sms_handover_rows(std::move(handed))) add_recipient(r, QString::number(++radif));
}

// Makes the five boxes act as one choice; clicking the checked box leaves it checked. Boxes 0 to 3
// open the page with the same index, while the fifth has no page and leaves the current one
// showing.
void sms_form::choose_box(int which) {
    for (int i = 0; i < 5; ++i) select_[i]->setChecked(i == which);
    if (which < 4) pages_->setCurrentIndex(which);
}

// Entirely empty grid rows are left out, so an index into the result can be smaller than the grid
// row it came from. send() repeats this same test to find its way back, and the two must stay
// alike.
std::vector<sms_recipient> sms_form::recipients() const {
    std::vector<sms_recipient> out;
    for (int i = 0; i < grid_->row_count(); ++i) {
        const sms_recipient r{grid_->text(i, QStringLiteral("subject")), grid_->text(i, QStringLiteral("tel")),
                              grid_->text(i, QStringLiteral("person_name"))};
        if (r.subject.isEmpty() && r.tel.isEmpty() && r.person_name.isEmpty()) continue;
        out.push_back(r);
    }
    return out;
}

void sms_form::add_recipient(const sms_recipient& r, const QString& radif) {
    grid_->add_row({r.subject, r.tel, r.person_name, radif});
}

// Writes the sample into the grid's rows, replacing their text or adding to it. With sample
// "Sale", a row "Hello" becomes "Hello Sale" when adding and "Sale" when copying. An empty row
// gets " Sale", whose leading space the sending functions trim.
void sms_form::copy_sample(bool add) {
    if (!active_prompts().yes_no(this, u(confirm_text))) return;
    const QString sample = sample_->text().trimmed();
    for (int i = 0; i < grid_->row_count(); ++i)
        grid_->set_text(i, QStringLiteral("subject"),
                        add ? grid_->text(i, QStringLiteral("subject")) + QLatin1Char(' ') + sample : sample);
    grid_->set_current(0, QStringLiteral("subject"));
}

// The modem object is created at the first attempt and kept for later ones. A port opened here
// stays open for send(), which never opens one itself, until closeEvent closes it.
void sms_form::open_port() {
    if (!modem_) modem_ = std::make_unique<io::gsm_modem>();
    if (modem_->open(port_->text(), true))
        active_prompts().notice(this, u(" ارتباط ايجاد گرديد "));
    else
        active_prompts().notice(this, u(" ارتباط ايجاد نگرديد "));
}

// Takes a copy of the rows, checks rows and method, asks the user, then delivers by the chosen
// route inside guarded(). Three variables carry the result out: `run` says which rows were not
// sent, `failed` asks for the failure notice, and `outcome` holds the text of a good end. Marks
// and notices come after the guarded part, when the busy cursor is gone.
void sms_form::send() {
    const std::vector<sms_recipient> rows = recipients();
    if (rows.empty()) {
        active_prompts().message(this, u(" ليست شماره موبايلها خالي ميباشد .... ارسال امكان پذير نيست "));
        return;
    }
    if (method_->currentText().trimmed().isEmpty()) {
        active_prompts().message(this, u(" يکي از روشهاي ارسال بايد انتخاب گردد .... ارسال امكان پذير نيست "));
        return;
    }
    if (!active_prompts().yes_no(this, u(confirm_text))) return;
    // Clears the marks of an earlier attempt, so that those left at the end belong to this run.
    for (int i = 0; i < grid_->row_count(); ++i) grid_->highlight_row(i, false);
    QString outcome;
    bool failed = false;
    sms_run run;
    // A failure inside a delivery (the modem refusing, a file or a log row that cannot be
    // written, the service unreachable) ends the run with the send failure message; the rows
    // delivered before it stay sent and logged.
    auto deliver = [&](const std::function<void()>& delivery) {
        try {
            delivery();
        } catch (const refusal&) {
            // A refusal passes through to guarded() with its own message and is not reduced to the
            // general failure notice.
            throw;
        } catch (const std::exception&) {
            failed = true;
        }
        return !failed;
    };
    // `ran` is false when guarded() stopped an exception. Then no rows are marked.
    const bool ran = guarded(this, QStringLiteral("m_calc"), [&] {
        busy b;
        session_state& s = current_session();
        if (!s.conn) throw std::runtime_error("no connection");
        // Read once from the server, so all log rows of one run carry the same stamp whatever the
        // workstation's clock says.
        const QString stamp = server_now_jalali(*s.conn);
        switch (sms_method_of(method_->currentText())) {
        case sms_method::component:
        case sms_method::web_unsupported:
            outcome = u(" ارسال از طريق اين روش در اين سيستم امكان پذير نيست ");
            return;
        case sms_method::at_commands:
            // The user must have opened the port on the settings page first; otherwise the send
            // ends with the failure notice and no message is tried.
            if (!modem_ || !modem_->is_open()) {
                failed = true;
                return;
            }
            if (!deliver([&] { run = sms_send_at_commands(*modem_, sender(), stamp, rows); })) return;
            break;
        case sms_method::modem_file: {
            if (s.export_folder.trimmed().isEmpty()) {
                failed = true;
                return;
            }
            QString path;
            if (!deliver([&] { path = sms_write_modem_file(s.export_folder, s.user_serial, rows); })) return;
            outcome = u(" فايل ") + path + u(" براي ارسال از طريق برنامه خارجي مودم ايجاد گرديد ");
            // Returns past the all_sent() test on purpose: `run` is still empty and would count as
            // fully sent, and the text about the created file would be replaced by the one for
            // sent messages.
            return;
        }
        case sms_method::web_persian: {
            // The account as the boxes hold it; the password box shows no stored password, so
            // while it is left empty the stored one goes.
            const QString user = user_->text().trimmed();
            QString password = password_->text().trimmed();
            // The key and the stored password are read only when needed, so a typed password works
            // without them. This read stands outside `deliver`, so its error goes to guarded() and
            // not to the general failure notice.
            if (password.isEmpty())
                password = sms_account_password(*s.conn, s.company, installation_key(s.program_folder));
            if (!deliver([&] { run = sms_send_web(persian_sms_service(s.program_folder), user, password, sender(), stamp, rows); }))
                return;
            break;
        }
        // Not reached from the box: it holds only entries of sms_methods(), and a blank choice was
        // turned away above.
        case sms_method::none: return;
        }
        // A partly delivered run counts as failed too: with 9 of 10 rows sent the user gets the
        // failure notice, and the marked row shows what is left.
        failed = !run.all_sent();
        if (!failed) outcome = u(" ارسال انجام شد ");
    });
    // Rows that did not go out stay marked, so they can be sent again.
    int shown = 0;
    // `shown` counts the rows that recipients() kept, which is how `not_sent` is numbered. With
    // grid rows A, empty, B and `not_sent` = {1}, the mark goes to grid row 2, which is B;
    // comparing `i` would mark the empty row.
    for (int i = 0; i < grid_->row_count() && ran; ++i) {
        const sms_recipient r{grid_->text(i, QStringLiteral("subject")), grid_->text(i, QStringLiteral("tel")),
                              grid_->text(i, QStringLiteral("person_name"))};
        if (r.subject.isEmpty() && r.tel.isEmpty() && r.person_name.isEmpty()) continue;
        if (std::find(run.not_sent.begin(), run.not_sent.end(), shown) != run.not_sent.end()) grid_->highlight_row(i);
        ++shown;
    }
    // An exception that guarded() handled leaves `failed` false and `outcome` empty, so no second
    // notice follows.
    if (failed) active_prompts().notice(this, u(send_failed));
    else if (!outcome.isEmpty()) active_prompts().notice(this, outcome);
}

void sms_form::show_log() {
    busy b;
    session_state& s = current_session();
    if (!s.conn) return;
    // 0 asks for every user and -1 for none, so a mistyped name shows an empty log and not the
    // whole one.
    const int user = log_user_serial(log_user_);
    db::row_set rows = sms_log(*s.conn, s.company, from_->date_text(), to_->date_text(), user);
    // The log shows its rows in its saved layout again.
    use_saved_grid_layout(s.layout_report_folder, log_, QStringLiteral("sms_form1.grd"));
    log_->fill(rows);
}

// Asks first, then checks the right, deletes, and shows the log again. The right is tested here
// for a plain notice, and the guard is also handed on to delete_sms_log.
void sms_form::delete_log() {
    if (!active_prompts().yes_no(this, u(" اسناد بطور كامل حذف ميگردند ..... ادامه"))) return;
    guarded(this, QStringLiteral("m_delete"), [this] {
        session_state& s = current_session();
        if (!s.conn) return;
        if (!s.has_right(QStringLiteral("MENU_AMKAN_SMS"))) {
            active_prompts().notice(this, u(" امکان دسترسي نداريد "));
            return;
        }
        delete_sms_log(sender(), server_now_jalali(*s.conn), rights_guard::of(s));
        // Reads from the database again, so the grid shows what the log now holds before the user
        // is told that the rows are gone.
        show_log();
        active_prompts().notice(this, u(" اسناد حذف شدند "));
    });
}

// Collects the boxes into an sms_settings and stores them for the company. It returns quietly
// without a connection, after an incomplete load or without the right, and closeEvent then lets
// the screen close.
void sms_form::save_settings() {
    session_state& s = current_session();
    // A user who may not send messages keeps nothing of the screen (and is not kept on it).
    if (!s.conn || !loaded_ || !s.has_right(QStringLiteral("MENU_AMKAN_SMS"))) return;
    sms_settings st;
    st.mode = mode_->currentText().trimmed();
    st.protocol = protocol_->currentText().trimmed();
    st.parameter = parameter_->text().trimmed();
    st.port = port_->text().trimmed();
    st.carbar1 = user_->text().trimmed();
    st.password1 = password_->text().trimmed();
    st.subject = sample_->text().trimmed();
    // Stores the open page counted from 1: the internet page, index 3, is kept as 4, and load()
    // takes the one off again.
    st.no_sms = pages_->currentIndex() + 1;
    // Left untrimmed, unlike the other texts, because load() and sms_method_of look for the exact
    // entry.
    st.select_sms = method_->currentText();
    // The key is read only for a new password, so that a client without the company's key can
    // still keep the other settings.
    const QByteArray key = st.password1.isEmpty() ? QByteArray() : installation_key(s.program_folder);
    save_sms_settings(*s.conn, s.company, st, key, rights_guard::of(s));
    // Emptied only after a successful save. If the save throws, the typed password stays in the
    // box for another try.
    password_->clear();
}

void sms_form::closeEvent(QCloseEvent* e) {
    // A refused save (a new password that cannot be protected, a user without the right to
    // send messages) keeps the screen open, so that nothing typed is lost without a word.
    if (!guarded(this, QStringLiteral("close"), [this] { save_settings(); })) {
        e->ignore();
        return;
    }
    // The port is released only once the settings are saved; a refused close returns above, so the
    // user can go on sending over the open connection.
    if (modem_) modem_->close();
    e->accept();
}

}  // namespace office

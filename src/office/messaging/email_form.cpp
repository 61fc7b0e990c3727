#include "office/messaging/email_form.h"
#include "library/path_rules.h"
#include "library/find_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "library/jalali_calendar.h"
#include "library/screen_guard.h"
#include "library/record_screen.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/persons/person_recipients.h"
#include "office/messaging/account_rights.h"
#include "office/messaging/mail_send.h"
#include "office/messaging/recipient_file_actions.h"
#include "platform/db/connection.h"
#include "platform/io/secret_box.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "shell/recipient_list.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

const char* const confirm_text = " آيا شما مطمئن هستيد ..... ادامه ";

struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

email_form::email_form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("email_form"));
    setWindowTitle(u("فرم ارسال ايميل"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    v->addWidget(tabs);

    // Settings: the account panel and the composing panel.
    auto* settings = new QWidget(tabs);
    auto* sv = new QHBoxLayout(settings);
    auto* account = new QGroupBox(settings);
    auto* af = new QFormLayout(account);
    display_name_ = widgets::text_box(account, QStringLiteral("mdisplay_name"), 64);
    address_ = widgets::text_box(account, QStringLiteral("mmail_address"), 64);
    server_ = widgets::text_box(account, QStringLiteral("mmail_server"), 64);
    user_ = widgets::text_box(account, QStringLiteral("muser_name"), 64);
    password_ = widgets::text_box(account, QStringLiteral("mpass_word"), 64);
    password_->setEchoMode(QLineEdit::Password);
    port_ = widgets::text_box(account, QStringLiteral("mmail_port"), 3);
    ssl_ = widgets::check_box(account, "mssl", u("سرور نيازمند ارتباط امن از نوع SSL ميباشد"));
    af->addRow(u("نام فرستنده"), display_name_);
    af->addRow(u("آدرس ايميل فرستنده"), address_);
    af->addRow(u("سرور SMTP"), server_);
    af->addRow(u("نام کاربري"), user_);
    af->addRow(u("کلمه عبور"), password_);
    af->addRow(QStringLiteral("SMTP Port"), port_);
    af->addRow(ssl_);
    QPushButton* save_general = widgets::push_button(account, "update1", u("ذخيره در تنظيمات عمومي"));
    QPushButton* save_personal = widgets::push_button(account, "update2", u("ذخيره در تنظيمات شخصي "));
    QPushButton* drop_personal = widgets::push_button(account, "mdelete2", u("حذف تنظيمات شخصي "));
    af->addRow(save_general);
    af->addRow(save_personal);
    af->addRow(drop_personal);
    sv->addWidget(account);
    auto* compose = new QGroupBox(settings);
    auto* cf = new QFormLayout(compose);
    subject_ = widgets::text_box(compose, QStringLiteral("msubject"), 64);
    body_ = new QTextEdit(compose);
    body_->setObjectName(QStringLiteral("mbody"));
    body_->setAcceptRichText(false);
    cf->addRow(QStringLiteral("Subject"), subject_);
    cf->addRow(QStringLiteral("Body"), body_);
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        attach_[i] = widgets::text_box(compose, QStringLiteral("mfile_attach%1").arg(i + 1), 200);
        auto* pick = new QPushButton(u("انتخاب"), compose);
        pick->setObjectName(QStringLiteral("mfind%1").arg(i + 1));
        row->addWidget(attach_[i], 1);
        row->addWidget(pick);
        cf->addRow(i == 0 ? QStringLiteral("Files attach") : QString(), row);
        connect(pick, &QPushButton::clicked, this, [this, i] { pick_attachment(i); });
    }
    format_[0] = widgets::check_box(compose, "mtext", u("Text"));
    format_[1] = widgets::check_box(compose, "mhtml", u("HTML"));
    auto* formats = new QHBoxLayout;
    formats->addWidget(format_[0]);
    formats->addWidget(format_[1]);
    cf->addRow(formats);
    sv->addWidget(compose, 1);
    tabs->addTab(settings, u("تنظيمات"));

    // Sending.
    auto* sending = new QWidget(tabs);
    auto* nv = new QVBoxLayout(sending);
    nv->addWidget(new QLabel(u("فقط شرکتهايي که داراي آدرس ايميل هستند ليست شده است"), sending));
    grid_ = new widgets::data_grid(sending);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column("email", "آدرس ايميل", 300),
                        widgets::make_column("person_name", "نام", 260), widgets::make_column("radif", "رديف", 60)});
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    grid_->set_enter_as_tab(true);
    nv->addWidget(grid_, 1);
    auto* fields = new QGroupBox(u("انتخاب کنيد .. آدرس ايميل به کدام يک از موارد ذيل منتقل گردد"), sending);
    auto* ff = new QFormLayout(fields);
    const char* names[3] = {"mTO", "mCC", "mBCC"};
    const char* captions[3] = {"TO", "CC", "BCC"};
    const char* texts[3] = {"mto_text", "mcc_text", "mbcc_text"};
    for (int i = 0; i < 3; ++i) {
        field_[i] = widgets::check_box(fields, names[i], u(captions[i]));
        field_text_[i] = widgets::text_box(fields, QString::fromLatin1(texts[i]), 200);
        ff->addRow(field_[i], field_text_[i]);
    }
    nv->addWidget(fields);
    QPushButton* send_button = widgets::push_button(sending, "m_calc", u("ارسال ايميل"));
    auto* files = new QHBoxLayout;
    auto* path = widgets::read_only_box(sending, QStringLiteral("mfile_file"), 500);
    path->hide();  // it only holds the path of the list file loaded
    QPushButton* find = widgets::push_button(sending, "find", u("انتخاب فايل"));
    QPushButton* save_list = widgets::push_button(sending, "update", u("ذخيره بصورت XML"));
    files->addWidget(send_button);
    files->addWidget(path, 1);
    files->addWidget(find);
    files->addWidget(save_list);
    nv->addLayout(files);
    const list_file_kind kind{QStringLiteral("email_file"), QStringLiteral("email"), QStringLiteral("email"), QString()};
    connect(save_list, &QPushButton::clicked, this, [this, kind] { save_recipient_list(this, grid_, kind); });
    connect(find, &QPushButton::clicked, this, [this, path, kind] {
        load_recipient_list(this, path, kind, [this](const listed_recipient& r) { add_recipient(r.address, r.person_name); });
    });
    tabs->addTab(sending, u("ارسال ايميل"));

    // The archive.
    auto* reports = new QWidget(tabs);
    auto* rv = new QVBoxLayout(reports);
    auto* choices = new QHBoxLayout;
    list_[0] = widgets::check_box(reports, "moutbox", u("OUT BOX"));
    list_[1] = widgets::check_box(reports, "msent", u("ارسال شده"));
    list_[2] = widgets::check_box(reports, "munsent", u("ارسال نشده"));
    for (QCheckBox* b : list_) choices->addWidget(b);
    QPushButton* show = widgets::push_button(reports, "m_calc1", u("محاسبه"));
    QPushButton* remove = widgets::push_button(reports, "m_delete", u("حذف اطلاعات"));
    choices->addWidget(show);
    choices->addWidget(remove);
    rv->addLayout(choices);
    archive_ = new widgets::data_grid(reports);
    archive_->setObjectName(QStringLiteral("SSDBGrid2"));
    archive_->set_shows_position(true);  // the main window's record boxes follow its row
    std::vector<widgets::grid_column> cols;
    for (const char* c : {"send_request_date", "sent_date", "sent_status", "recipients", "copy_recipients",
                          "blind_copy_recipients", "subject", "body", "body_format", "file_attachments"})
        cols.push_back(widgets::make_column(c, c, 150));
    archive_->set_columns(cols);
    archive_->set_read_only(true);
    rv->addWidget(archive_, 1);
    tabs->addTab(reports, u("گزارشات"));

    for (int i = 0; i < 3; ++i) {
        connect(field_[i], &QCheckBox::clicked, this, [this, i] { exclusive(field_, 3, field_[i]); });
        connect(list_[i], &QCheckBox::clicked, this, [this, i] { exclusive(list_, 3, list_[i]); });
    }
    for (int i = 0; i < 2; ++i) connect(format_[i], &QCheckBox::clicked, this, [this, i] { exclusive(format_, 2, format_[i]); });
    connect(save_general, &QPushButton::clicked, this, [this] { save_settings(false); });
    connect(save_personal, &QPushButton::clicked, this, [this] { save_settings(true); });
    connect(drop_personal, &QPushButton::clicked, this, [this] { delete_personal(); });
    connect(send_button, &QPushButton::clicked, this, [this] { send(); });
    connect(show, &QPushButton::clicked, this, [this] { show_list(); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_archive(); });

    exclusive(field_, 3, field_[0]);
    exclusive(list_, 3, list_[0]);
    exclusive(format_, 2, format_[0]);
    guarded(this, QStringLiteral("load"), [this] {
        session_state& s = current_session();
        if (s.conn)
            fill(load_mail_settings(*s.conn, s.company, s.user_serial));
        // The recipients handed over, distinct, with an address, in name order.
        std::vector<std::pair<QString, QString>> handed;
        if (auto rows = take_recipients(recipient_kind::mail))
            for (const recipient_row& r : *rows) handed.emplace_back(r.name, r.e_mail);
        for (const auto& r :
             masterdata::persons::recipient_handover::instance().take(masterdata::persons::channel::email))
            handed.emplace_back(r.name, r.address);
        std::stable_sort(handed.begin(), handed.end());
        handed.erase(std::unique(handed.begin(), handed.end()), handed.end());
        int radif = 0;
        for (const auto& [name, email] : handed)
            if (!email.trimmed().isEmpty()) add_recipient(email, name, QString::number(++radif));
    });
}

void email_form::exclusive(QCheckBox* const* group, int count, QCheckBox* clicked) {
    for (int i = 0; i < count; ++i) group[i]->setChecked(group[i] == clicked);
    if (group == field_)
        for (int i = 0; i < 3; ++i) field_text_[i]->setEnabled(field_[i] != clicked);
}

mail_settings email_form::boxes() const {
    mail_settings s;
    s.display_name = display_name_->text();
    s.mail_address = address_->text();
    s.mail_server = server_->text();
    s.user_name = user_->text();
    s.pass_word = password_->text();
    s.password_stored = password_stored_;
    s.mail_port = port_->text();
    s.ssl = ssl_->isChecked();
    s.file_attach1 = attach_[0]->text();
    s.file_attach2 = attach_[1]->text();
    s.file_attach3 = attach_[2]->text();
    s.subject = subject_->text();
    s.body = body_->toPlainText();
    return s;
}

void email_form::fill(const mail_settings& s) {
    display_name_->setText(s.display_name);
    address_->setText(s.mail_address);
    server_->setText(s.mail_server);
    user_->setText(s.user_name);
    // The stored password is never shown: the box takes only a new one.
    password_->clear();
    password_stored_ = s.password_stored;
    password_->setPlaceholderText(s.password_stored ? u("(ذخيره شده)") : QString());
    port_->setText(s.mail_port);
    ssl_->setChecked(s.ssl);
    attach_[0]->setText(s.file_attach1);
    attach_[1]->setText(s.file_attach2);
    attach_[2]->setText(s.file_attach3);
    subject_->setText(s.subject);
    body_->setPlainText(s.body);
}

void email_form::pick_attachment(int slot) {
    session_state& s = current_session();
    const QString path = choose_file(this, s, make_filter_entry({}, QStringLiteral("All files (*.*)")));
    if (path.isEmpty()) return;
    attach_[slot]->setText(path);
    picked_[slot] = QFileInfo(path).fileName();
}

void email_form::add_recipient(const QString& email, const QString& name, const QString& radif) {
    grid_->add_row({email, name, radif});
}

void email_form::save_settings(bool personal) {
    guarded(this, personal ? QStringLiteral("update2") : QStringLiteral("update1"), [this, personal] {
        const mail_settings s = boxes();
        check_mail_account(s);
        if (!active_prompts().yes_no(this, u(confirm_text))) return;
        session_state& ss = current_session();
        const QByteArray key = s.pass_word.trimmed().isEmpty() ? QByteArray() : installation_key(ss.program_folder);
        if (personal)
            save_personal_mail_settings(*ss.conn, ss.company, ss.user_serial, s, key);
        else
            save_company_mail_settings(*ss.conn, ss.company, s, key, rights_guard::of(ss));
        fill(load_mail_settings(*ss.conn, ss.company, ss.user_serial));
        active_prompts().notice(this, u(" ذخيره انجام گرديد "));
    });
}

void email_form::delete_personal() {
    if (!active_prompts().yes_no(this, u(confirm_text))) return;
    guarded(this, QStringLiteral("mdelete2"), [this] {
        session_state& s = current_session();
        delete_personal_mail_settings(*s.conn, s.company, s.user_serial);
        active_prompts().notice(this, u(" حذف انجام گرديد "));
    });
}

void email_form::send() {
    mail_send_request r;
    for (int i = 0; i < grid_->row_count(); ++i)
        if (!grid_->text(i, QStringLiteral("email")).trimmed().isEmpty()) r.addresses << grid_->text(i, QStringLiteral("email"));
    grid_->set_current(0, QStringLiteral("email"));
    r.field = field_[1]->isChecked() ? mail_field::cc : field_[2]->isChecked() ? mail_field::bcc : mail_field::to;
    r.to_text = field_text_[0]->text();
    r.cc_text = field_text_[1]->text();
    r.bcc_text = field_text_[2]->text();
    r.subject = subject_->text();
    r.body = body_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    r.text_format = format_[0]->isChecked();
    for (int i = 0; i < 3; ++i)
        if (!picked_[i].isEmpty()) r.attachments << attach_[i]->text().trimmed();
    bool sent = false;
    bool tried = false;
    guarded(this, QStringLiteral("m_calc"), [&] {
        check_mail_send(r, format_[0]->isChecked() || format_[1]->isChecked(),
                        field_[0]->isChecked() || field_[1]->isChecked() || field_[2]->isChecked());
        // Mail goes out only through the stored account, never through what the boxes hold.
        session_state& s = current_session();
        const mail_settings account = mail_account(*s.conn, s.company, s.user_serial, installation_key(s.program_folder));
        check_mail_account(account);
        check_mail_attachments(r);
        if (!active_prompts().yes_no(this, u(confirm_text))) return;
        busy b;
        tried = true;
        // A company whose mail server has a certificate of its own names it in messaging.ini.
        const QString ca_file = QSettings(QDir(s.program_folder).filePath(QStringLiteral("messaging.ini")),
                                          QSettings::IniFormat)
                                    .value(QStringLiteral("mail/ca_file"))
                                    .toString();
        sent = send_email(*s.conn, s.company, account, r, ca_file).sent;
    });
    if (tried) active_prompts().notice(this, sent ? u(" ارسال گرديد ") : u(" اشکالي در ارسال ايميل وجود دارد "));
}

void email_form::show_list() {
    guarded(this, QStringLiteral("m_calc1"), [this] {
        session_state& s = current_session();
        // Mail goes out at once from this client: nothing waits in an outbox.
        if (list_[0]->isChecked()) {
            archive_->clear_rows();
            return;
        }
        const db::row_set rows =
            mail_archive(*s.conn, s.company, list_[1]->isChecked() ? QStringLiteral("sent") : QStringLiteral("failed"));
        take_saved_grid_layout(s.layout_report_folder, archive_, QStringLiteral("email_form1.grd"));
        archive_->fill(rows);
    });
}

void email_form::delete_archive() {
    if (!active_prompts().yes_no(this, u(" اسناد بطور كامل حذف ميگردند ..... ادامه"))) return;
    guarded(this, QStringLiteral("m_delete"), [this] {
        session_state& s = current_session();
        if (!s.has_right(QStringLiteral("MENU_AMKAN_EMAIL"))) {
            active_prompts().notice(this, u(" امکان دسترسي نداريد "));
            return;
        }
        delete_mail_archive(*s.conn, s.company, s.user_serial, s.user_name, server_now_jalali(*s.conn),
                            rights_guard::of(s));
        active_prompts().notice(this, u(" اسناد حذف شدند "));
    });
}

}  // namespace office

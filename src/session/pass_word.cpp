#include "session/pass_word.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/key_filter_rules.h"
#include "library/jalali_calendar.h"
#include "library/user_prompts.h"
#include "platform/db/db_error.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/named_controls.h"
#include "session/carbar.h"
#include "session/company.h"
#include "session/session_prompts.h"
#include "session/session_widgets.h"

namespace session {

namespace {
const QString light_yellow = QStringLiteral("background-color: #FFFFC0;");
const QString white = QStringLiteral("background-color: white;");
}  // namespace

pass_word::pass_word(session_state& state, login_context& ctx, const QString& program_folder, QWidget* parent)
    : QDialog(parent), state_(state), ctx_(ctx), program_folder_(program_folder) {
    setObjectName(QStringLiteral("pass_word"));
    setWindowTitle(QStringLiteral("فرم ورود به سيستم"));
    setLayoutDirection(Qt::RightToLeft);
    setModal(true);
    short_date = [] { return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat); };

    auto make_label = [this](const char* name, const QString& text) {
        auto* l = widgets::caption_label(this, name, text);
        l->setStyleSheet(QStringLiteral("background-color: rgb(228, 238, 211); color: black;"));
        return l;
    };
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::StyledPanel);
    Label1 = make_label("Label1", QStringLiteral("نام سرور"));
    Label2 = make_label("Label2", QStringLiteral("سال مالي"));
    ServerName = new QComboBox(Picture1);
    ServerName->setObjectName(QStringLiteral("ServerName"));
    // The server is one of those SERVER.txt offers; a name typed here could point the login,
    // and the password typed after it, at any machine.
    ServerName->setEditable(false);
    daftar = new QComboBox(Picture1);
    daftar->setObjectName(QStringLiteral("daftar"));
    daftar->setEditable(true);
    auto* g1 = new QGridLayout(Picture1);
    g1->addWidget(Label1, 0, 0);
    g1->addWidget(ServerName, 0, 1);
    g1->addWidget(Label2, 1, 0);
    g1->addWidget(daftar, 1, 1);

    Picture2 = new QFrame(this);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setFrameShape(QFrame::StyledPanel);
    Label5 = make_label("Label5", QStringLiteral("نام كاربر"));
    Label3 = make_label("Label3", QStringLiteral("رمز عبور"));
    Label4 = make_label("Label4", QStringLiteral("نام شركت"));
    user_name = new QLineEdit(Picture2);
    user_name->setObjectName(QStringLiteral("user_name"));
    password = new QLineEdit(Picture2);
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);
    list_company = new QComboBox(Picture2);
    list_company->setObjectName(QStringLiteral("list_company"));
    show_companies_in_two_columns(list_company);
    list_company->setEditable(true);
    auto* g2 = new QGridLayout(Picture2);
    g2->addWidget(Label5, 0, 0);
    g2->addWidget(user_name, 0, 1);
    g2->addWidget(Label3, 1, 0);
    g2->addWidget(password, 1, 1);
    g2->addWidget(Label4, 2, 0);
    g2->addWidget(list_company, 2, 1);

    // The two buttons are their pictures alone.
    ok = widgets::list_button(this, "ok", {"ok", 1}, QString());
    ok->setAutoDefault(false);
    anseraf = widgets::list_button(this, "anseraf", {"ok", 2}, QString());
    anseraf->setAutoDefault(false);
    // The keyboard check's box: this platform gives no way to read what a key types in another
    // layout without sending keystrokes, so the box stays hidden and the check records nothing.
    farsi_saz1 = new QLineEdit(this);
    farsi_saz1->setObjectName(QStringLiteral("farsi_saz1"));
    farsi_saz1->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(anseraf);
    auto* v = new QVBoxLayout(this);
    v->addWidget(Picture1);
    v->addWidget(Picture2);
    v->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &pass_word::press_ok);
    connect(anseraf, &QPushButton::clicked, this, &pass_word::end_program);
    for (QWidget* w : {static_cast<QWidget*>(ServerName), static_cast<QWidget*>(daftar), static_cast<QWidget*>(user_name),
                       static_cast<QWidget*>(password), static_cast<QWidget*>(list_company)})
        w->installEventFilter(this);
    if (list_company->lineEdit()) list_company->lineEdit()->installEventFilter(this);
    if (daftar->lineEdit()) daftar->lineEdit()->installEventFilter(this);
}

bool pass_word::load() {
    state_.zoom = 12;
    state_.program_folder = program_folder_;
    if (const auto code = single_company(program_folder_)) {
        single_company_ = true;
        single_company_code_ = *code;
        Label4->hide();
        list_company->hide();
    }
    auto config = read_server_file(program_folder_);
    if (!config) {
        // A program folder without SERVER.txt is a new installation: it starts on the embedded
        // store in this folder and this Solar Hijri year, and the login leads into the first run.
        const QDate today = QDate::currentDate();
        const int year = gregorian_to_jalali(today.year(), today.month(), today.day()).year;
        if (write_first_server_file(program_folder_, year)) config = read_server_file(program_folder_);
    }
    if (!config) {
        active_prompts().message(this, messages::server_file_missing(program_folder_));
        return false;
    }
    server_timeout_text_ = config->timeout_text;
    // Legacy Windows font resources are not part of this platform; nothing is removed.
    ServerName->clear();
    // The box shows each server by its caption and hands on the name SERVER.txt gives it.
    for (const QString& server : config->servers) ServerName->addItem(server_caption(server), server);
    daftar->clear();
    daftar->addItems(config->years);
    // A first part that did not enter its list leaves the box empty.
    ServerName->setCurrentIndex(config->first_server_shown ? 0 : -1);
    daftar->setCurrentIndex(config->first_year_shown ? 0 : -1);
    service_ = std::make_unique<login_service>(state_, ctx_, program_folder_, db::load_db_settings(program_folder_));
    service_->ask_admin_with([this](const QString& why) { return prompts().ask_admin_login(this, why); });
    // The user part waits for the server: it takes no typing until the server step has connected.
    Picture2->setEnabled(false);
    ServerName->setFocus();
    return true;
}

bool pass_word::in_user_step() const {
    return !Picture1->isEnabled();
}

void pass_word::end_program() {
    logged_in_ = false;
    ended_ = true;
    done(QDialog::Rejected);
}

void pass_word::press_ok() {
    try {
        const QString today = short_date ? short_date() : QString();
        if (!date_format_ok(today)) {
            active_prompts().message(this, messages::date_format(today));
            return;
        }
        if (!counter_.press()) {
            refused_ = true;
            end_program();
            return;
        }
        // One step per press: the server step while the server part is open, else the user step.
        if (Picture1->isEnabled())
            server_step();
        else
            user_step();
    } catch (const db::db_error& e) {
        refused_ = true;
        ok->setEnabled(true);
        active_prompts().message(this, e.message());
    } catch (const std::exception&) {
        refused_ = true;
        ok->setEnabled(true);
        active_prompts().message(this, QStringLiteral("خطاي پيش بيني نشده در ورود به سيستم"));
    }
}

void pass_word::server_step() {
    const QString message =
        service_->server_step(ServerName->currentData().toString(), daftar->currentText(), server_timeout_text_);
    if (!message.isEmpty()) {
        refused_ = true;
        active_prompts().message(this, message);
        ServerName->setFocus();
        return;
    }
    Picture1->setEnabled(false);
    Picture1->setStyleSheet(white);
    ServerName->setStyleSheet(white);
    daftar->setStyleSheet(white);
    Picture2->setEnabled(true);
    user_name->setFocus();
    fill_companies();
    user_name->setStyleSheet(light_yellow);
    password->setStyleSheet(light_yellow);
    list_company->setStyleSheet(light_yellow);
}

void pass_word::fill_companies() {
    fill_company_list(list_company, service_->companies());
    list_company->setCurrentIndex(list_company->count() > 0 ? 0 : -1);
}

int pass_word::typed_company() const {
    const QString typed = list_company->currentText().trimmed();
    if (typed.isEmpty()) return -1;
    // The chosen row first: two companies may share a name.
    if (const int current = list_company->currentIndex(); current >= 0 && list_company->itemText(current).trimmed() == typed)
        return current;
    for (int i = 0; i < list_company->count(); ++i)
        if (list_company->itemText(i).trimmed() == typed) return i;
    return -1;
}

void pass_word::user_step() {
    user_name->setStyleSheet(light_yellow);
    password->setStyleSheet(light_yellow);
    list_company->setStyleSheet(light_yellow);
    ok->setEnabled(false);
    int company = 0;
    if (single_company_) {
        company = single_company_code_;
    } else if (const int i = typed_company(); i >= 0) {
        // The company named in the box, also when typed and not chosen from the list.
        list_company->setCurrentIndex(i);
        company = list_company->itemData(i).toInt();
    }
    const QString keyboard = keyboard_check_result(farsi_saz1->text());
    const auto r = service_->user_step(user_name->text(), password->text(), company, keyboard);
    using outcome = login_service::user_result::outcome;
    if (r.what == outcome::first_run) {
        // No user can be found on a database without companies or users: the refusal, then the
        // first-run screens.
        active_prompts().message(this, r.message);
        password->setFocus();
        ok->setEnabled(true);
        run_first_run_screens(r.show_company_screen, r.show_users_screen);
        // The company made on the first run is offered at once, so that its first user can log
        // in without the program being started again.
        fill_companies();
        user_name->setFocus();
        return;
    }
    if (r.what == outcome::wrong_password || r.what == outcome::locked) {
        refused_ = true;
        active_prompts().message(this, r.message);
        password->setFocus();
        ok->setEnabled(true);
        return;
    }
    if (r.what == outcome::disabled) {
        refused_ = true;
        active_prompts().notice(this, r.message);
        ok->setEnabled(true);
        return;
    }
    logged_in_ = true;
    ok->setEnabled(true);
    accept();
}

void pass_word::run_first_run_screens(bool company_screen, bool users_screen) {
    // No user has logged in yet: the screens work as the first administrator, with no rights
    // check, because the database has nobody who could hold the rights.
    if (company_screen) {
        session::company screen(state_, true, this);
        prompts().run_modal(&screen);
    }
    if (users_screen) {
        session::carbar screen(state_, true, this);
        prompts().run_modal(&screen);
    }
}

void pass_word::closeEvent(QCloseEvent* e) {
    // Only cancel or a successful login take the dialog away.
    if (result() == QDialog::Accepted || logged_in_) {
        e->accept();
        return;
    }
    e->ignore();
}

void pass_word::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;  // Escape does not close the login
    QDialog::keyPressEvent(e);
}

bool pass_word::eventFilter(QObject* watched, QEvent* e) {
    const bool in_company = watched == list_company || watched == list_company->lineEdit();
    const bool in_year = watched == daftar || watched == daftar->lineEdit();
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (enter && watched == user_name) {
            password->setFocus();
            return true;
        }
        if (enter && watched == password) {
            if (list_company->isVisible())
                list_company->setFocus();
            else
                ok->setFocus();
            return true;
        }
        // Enter on the chosen company goes on with the login, as in the year box.
        if (enter && in_company) {
            press_ok();
            return true;
        }
        // Enter on the server list is no key: kept from the dialog's default button.
        if (enter && watched == ServerName) return true;
        if (in_year) {
            if (enter) {
                press_ok();
                QApplication::beep();
                return true;
            }
            const QString t = k->text();
            const bool allowed = k->key() == Qt::Key_Backspace || (t.size() == 1 && number_key_allowed(t[0].unicode())) ||
                                 t.isEmpty();
            if (!allowed) {
                QApplication::beep();
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusOut && watched == list_company &&
               static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {  // dropping the list down is no leave
        // A company's name typed in full makes its row the current one, as choosing it would; any
        // other text is not the current row's name and is refused.
        if (const int i = typed_company(); i >= 0) list_company->setCurrentIndex(i);
        const QString typed = list_company->currentText().trimmed();
        if (!typed.isEmpty() && typed != list_company->itemText(list_company->currentIndex()).trimmed()) {
            active_prompts().message(this, messages::invalid_code());
            list_company->setFocus();
        }
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace session

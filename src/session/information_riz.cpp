#include "session/information_riz.h"
#include "platform/widgets/button_pictures.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/db_error.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/widgets_style.h"
#include "platform/widgets/input_rules.h"
#include "session/own_data_store.h"
#include "session/session_prompts.h"

namespace session {

namespace {
constexpr int max_old_password_misses = 3;
}  // namespace

information_riz::information_riz(session_state& state, login_context& ctx, QWidget* parent)
    : QDialog(parent), state_(state), ctx_(ctx) {
    setObjectName(QStringLiteral("information_riz"));
    setWindowTitle(QStringLiteral("تصحيح اطلاعات كاربري"));
    setLayoutDirection(Qt::RightToLeft);
    set_placement(this, {.own_place = true});  // see showEvent
    auto box = [this](const char* name) {
        auto* e = widgets::text_box(this, name);
        e->setEchoMode(QLineEdit::Password);
        return e;
    };
    password = box("password");
    password1 = box("password1");
    password2 = box("password2");
    for (QLineEdit* e : {password, password1, password2}) widgets::align_left_while_focused(e);
    auto check = [this](const char* name, const QString& text) { return widgets::check_box(this, name, text); };
    message_carbar = check("message_carbar", QStringLiteral("كاربر فعال پيغام پذير باشد"));
    mbackground1 = check("mbackground1", QStringLiteral("تصوير پشت زمينه براي كاربر فعال پاک گردد"));
    mbackground2 = check("mbackground2", QStringLiteral("تصوير ولمور به عنوان پشت زمينه كاربر فعال قرار گيرد"));
    mbackground3 = check("mbackground3", QStringLiteral("تصوير پشت زمينه براي كاربر فعال ثابت بماند"));
    // The three background boxes are one choice; none ticked is allowed.
    for (QCheckBox* c : {mbackground1, mbackground2, mbackground3})
        connect(c, &QCheckBox::toggled, this, [this, c](bool on) {
            if (!on) return;
            for (QCheckBox* other : {mbackground1, mbackground2, mbackground3})
                if (other != c) other->setChecked(false);
        });
    // Confirm and cancel are their pictures alone.
    QPushButton* ok = widgets::list_button(this, "ok", {"ok", 1}, QString());
    QPushButton* anseraf = widgets::list_button(this, "anseraf", {"ok", 2}, QString());
    auto* form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("تغيير رمز عبور كاربر"), this));
    form->addRow(QStringLiteral("رمز عبور قديمي"), password);
    form->addRow(QStringLiteral("رمز عبور جديد"), password1);
    form->addRow(QStringLiteral("تكرار رمز عبور جديد"), password2);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    for (QCheckBox* c : {message_carbar, mbackground1, mbackground2, mbackground3}) v->addWidget(c);
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(anseraf);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &information_riz::press_ok);
    connect(anseraf, &QPushButton::clicked, this, &QDialog::reject);
    if (!state_.conn) return;
    try {
        if (const auto d = own_data_store::load(*state_.conn, state_.company, state_.user_serial)) {
            message_carbar->setChecked(d->message == 1);
            if (d->background == 1) mbackground1->setChecked(true);
            if (d->background == 2) mbackground2->setChecked(true);
            if (d->background == 3) mbackground3->setChecked(true);
        }
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
}

void information_riz::press_ok() {
    if (!state_.conn) return;
    try {
        own_data_input in;
        in.old_password = password->text();
        // Without the old password the new ones are not taken: their boxes are emptied.
        if (in.old_password.isEmpty()) {
            password1->clear();
            password2->clear();
        }
        in.new_password = password1->text();
        in.new_password_again = password2->text();
        in.message = message_carbar->isChecked();
        in.background = mbackground1->isChecked()   ? 1
                        : mbackground2->isChecked() ? 2
                        : mbackground3->isChecked() ? 3
                                                    : 0;
        // After three wrong guesses of the old password in this session no password is checked any
        // more: reopening the screen gives no fresh guesses; a new sign-in is counted by the login.
        if (!in.old_password.isEmpty() && state_.old_password_misses >= max_old_password_misses) {
            active_prompts().message(this, QStringLiteral(" كلمه عبور صحيح وارد نشده است "));
            reject();
            return;
        }
        int flag = ctx_.background_set;
        const auto refusal = own_data_store::save(*state_.conn, state_.company, state_.user_serial, in, flag,
                                                  {state_.user_serial, state_.user_name, state_.company});
        if (refusal) {
            active_prompts().message(this, refusal->message());
            focus_control(this, refusal->focus());
            // Guesses of the old password are limited as at the login; a slip in the new
            // password is no guess and leaves the screen open as every refusal does.
            if (own_data_store::is_wrong_password(*refusal) &&
                ++state_.old_password_misses >= max_old_password_misses)
                reject();
            return;
        }
        ctx_.background_set = flag;
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
        accept();
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
}

// At 100 twips from the left edge, down by a fifth of the height left free under it.
void information_riz::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect a = s->availableGeometry();
    move(a.x() + widgets::widgets_style::twips_to_pixels(100, this), a.y() + std::max(0, (a.height() - height()) / 5));
}

}  // namespace session

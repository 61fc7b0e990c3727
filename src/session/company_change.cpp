/*
 * Lets the user switch the active company or the fiscal year through two dialogs built the same
 * way. Each constructor checks the right and the connection, builds the controls and, unless
 * refused, creates the login service and then the period change that is given it. Confirming
 * passes the wanted company and the password to the period change, whose result supplies the
 * notices, the message and the decision to close. A refused dialog has neither object: it tells
 * the user so when shown and then closes. In the year dialog, leaving the year box refills the
 * company list.
 */
#include "session/company_change.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/db_error.h"
#include "platform/widgets/input_rules.h"
#include "session/login_rules.h"
#include "session/session_prompts.h"
#include "platform/widgets/button_pictures.h"
#include "session/session_widgets.h"

namespace session {

namespace {
// The parent owns the new widget, so callers keep a plain pointer and do not delete it.
template <class T>
T* named(QWidget* parent, const char* name) {
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The confirm and close buttons of the change screens are the pictures of the `ok` list alone;
// help is the help picture of the icons.
void picture_buttons(QWidget* screen, QPushButton*& ok, QPushButton*& anseraf) {
    ok = widgets::list_button(screen, "ok", {"ok", 1}, QString());
    anseraf = widgets::list_button(screen, "anseraf", {"ok", 2}, QString());
}

QPushButton* help_button(QWidget* screen) {
    return widgets::list_button(screen, "help", {"main_icon", 15}, QString());
}

// Runs `left` when the box loses the focus to another control (not to its own open list).
class on_leaving : public QObject {
public:
    // The box is the parent, so the filter is deleted with it and the caller need not keep the
    // pointer.
    on_leaving(QWidget* box, std::function<void()> left) : QObject(box), left_(std::move(left)) {
        box->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // Opening its own list takes the focus from a combo box with PopupFocusReason; without
        // this test each opening would count as leaving. Returning false lets the box handle the
        // event as well.
        if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) left_();
        return false;
    }

private:
    std::function<void()> left_;
};

// The message follows the notices, and the company box takes the focus only together with a
// message.
void show_result(QWidget* parent, const period_change::result& r, QComboBox* company) {
    // The notices of one press, one after the other: each window is closed before the next opens.
    for (const QString& notice : r.notices) active_prompts().notice(parent, notice);
    if (!r.message.isEmpty()) {
        active_prompts().message(parent, r.message);
        if (r.focus_company) company->setFocus();
    }
}
}  // namespace

namespace {

// Enter in a box of the change screens moves the focus to the next control named, when it is
// visible; it never presses a button by itself.
class enter_moves_focus : public QObject {
public:
    // The filter belongs to `from` but merely points at `to`, which must therefore live as long.
    // Here both are children of the same dialog.
    enter_moves_focus(QWidget* from, QWidget* to) : QObject(from), to_(to) { from->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            // Key_Return is the main key and Key_Enter the one on the keypad. isVisibleTo() tells
            // whether the target is hidden within its window, whether or not the window itself is
            // on screen.
            const int key = static_cast<QKeyEvent*>(e)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && to_->isVisibleTo(to_->window())) {
                to_->setFocus();
                // Consumes the key, which would otherwise travel on to QDialog and press its
                // default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QWidget* to_;
};

}  // namespace

company_change::company_change(session_state& state, login_context& ctx, QWidget* parent)
    : QDialog(parent), state_(state), ctx_(ctx) {
    setObjectName(QStringLiteral("company_change"));
    setWindowTitle(QStringLiteral(" تغيير شركت فعال & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    set_window_colour(this, QColor(228, 238, 211));
    // A missing connection is refused like a missing right, since the company list below is read
    // through ctx_.conn.
    refused_ = !state_.has_right(QStringLiteral("MENU_AMKAN_COMPANY_CHANGE")) || !ctx_.conn;
    mcompany_old = named<QLineEdit>(this, "mcompany_old");
    mcompany_old->setReadOnly(true);
    list_company = named<QComboBox>(this, "list_company");
    show_companies_in_two_columns(list_company);
    // A company is typed or picked; a typed name that is no company is refused when the box is left.
    list_company->setEditable(true);
    require_in_list(list_company, this, messages::invalid_code());
    mpassword = named<QLineEdit>(this, "mpassword");
    mpassword->setEchoMode(QLineEdit::Password);
    picture_buttons(this, ok, anseraf);
    QPushButton* help = help_button(this);
    // In a QDialog an auto-default button can become the one that Enter presses, so close and help
    // are taken out of that.
    for (QPushButton* b : {anseraf, help}) b->setAutoDefault(false);
    // Enter goes from the company to the password and from there to the confirm button, which then
    // has to be pressed separately.
    new enter_moves_focus(list_company, mpassword);
    new enter_moves_focus(mpassword, ok);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("شركت جاري"), mcompany_old);
    form->addRow(QStringLiteral("شركت مورد نظر"), list_company);
    form->addRow(QStringLiteral("رمز عبور"), mpassword);
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(anseraf);
    row->addWidget(help);
    connect(help, &QPushButton::clicked, this, [this] {
        open_help(this, state_, QStringLiteral("تغيير شركت فعال & امكانات"), QStringLiteral("company_change"));
    });
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &company_change::press_ok);
    connect(anseraf, &QPushButton::clicked, this, &QDialog::reject);
    // The controls exist even in a refused dialog, but service_ and change_ stay null, so a method
    // that uses change_ has to rule that case out first.
    if (refused_) return;
    service_ = std::make_unique<login_service>(state_, ctx_, state_.program_folder,
                                               db::load_db_settings(state_.program_folder));
    // Takes *service_, so the service is created first. The members are declared in the same
    // order, which destroys change_ before the service.
    change_ = std::make_unique<period_change>(*service_, state_, ctx_);
    // When the list cannot be read, the message is shown and the dialog stays open with the
    // current company's name already in place.
    try {
        mcompany_old->setText(state_.company_name);
        fill_company_list(list_company, company_store::list(*ctx_.conn));  // no company chosen yet
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
}

void company_change::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (refused_) {
        active_prompts().message(this, no_right_message());
        // Left to the event loop, so that the dialog closes after its show event is finished and
        // not in the middle of it.
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

void company_change::press_ok() {
    // change_ is null in a refused dialog, and this method is public and can be called without the
    // button.
    if (refused_) return;
    try {
        // Code 0 stands for no row selected. The text is passed along with the code because the
        // box can also be typed in.
        const int code = list_company->currentIndex() >= 0 ? list_company->currentData().toInt() : 0;
        const auto r = change_->change_company(code, list_company->currentText(), mpassword->text());
        show_result(this, r, list_company);
        // done closes the dialog as accepted and close_dialog closes it as rejected; with neither
        // it stays open for another try.
        if (r.done) {
            accept();
        } else if (r.close_dialog) {
            reject();
        }
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
}

new_daftar::new_daftar(session_state& state, login_context& ctx, QWidget* parent)
    : QDialog(parent), state_(state), ctx_(ctx) {
    setObjectName(QStringLiteral("new_daftar"));
    setWindowTitle(QStringLiteral("فرم تغيير سال مالي & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    set_window_colour(this, QColor(228, 238, 211));
    refused_ = !state_.has_right(QStringLiteral("MENU_AMKAN_NEW_DAFTAR")) || !ctx_.conn;
    mnew_year = named<QComboBox>(this, "mnew_year");  // picked from the list, never typed
    widgets::drop_typed_keys(mnew_year);
    mpassword = named<QLineEdit>(this, "mpassword");
    mpassword->setEchoMode(QLineEdit::Password);
    list_company = named<QComboBox>(this, "list_company");
    show_companies_in_two_columns(list_company);
    // As on the company change: a company is typed or picked, a name that is none is refused on leaving.
    list_company->setEditable(true);
    require_in_list(list_company, this, messages::invalid_code());
    mactive_year = named<QLineEdit>(this, "mactive_year");
    mactive_year->setReadOnly(true);
    mactive_company_name = named<QLineEdit>(this, "mactive_company_name");
    mactive_company_name->setReadOnly(true);
    QPushButton* anseraf = nullptr;
    picture_buttons(this, ok, anseraf);
    QPushButton* help = help_button(this);
    for (QPushButton* b : {anseraf, help}) b->setAutoDefault(false);
    // Enter follows year, password, company and confirm. The year precedes the company because
    // leaving the year box refills the company list and clears the choice.
    new enter_moves_focus(mnew_year, mpassword);
    new enter_moves_focus(mpassword, list_company);
    new enter_moves_focus(list_company, ok);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("سال مالي جاري"), mactive_year);
    form->addRow(QStringLiteral("شركت جاري"), mactive_company_name);
    form->addRow(QStringLiteral("سال مورد نظر"), mnew_year);
    form->addRow(QStringLiteral("شركت مورد نظر"), list_company);
    form->addRow(QStringLiteral("رمز عبور"), mpassword);
    auto* row = new QHBoxLayout;
    row->addWidget(ok);
    row->addWidget(anseraf);
    row->addWidget(help);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &new_daftar::press_ok);
    connect(anseraf, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        open_help(this, state_, QStringLiteral("فرم تغيير سال مالي & امكانات"), QStringLiteral("new_daftar"));
    });
    // The companies are those of the year in the box once the box is left.
    new on_leaving(mnew_year, [this] { fill_companies(); });
    // The filter on the year box is in place even when the dialog is refused, which is why
    // fill_companies() tests change_ itself.
    if (refused_) return;
    service_ = std::make_unique<login_service>(state_, ctx_, state_.program_folder,
                                               db::load_db_settings(state_.program_folder));
    change_ = std::make_unique<period_change>(*service_, state_, ctx_);
    // Both boxes are set from the session before the queries, so they are filled even when the
    // database fails.
    mactive_year->setText(QString::number(state_.fiscal_year));
    mactive_company_name->setText(state_.company_name);
    try {
        // addItems() on an empty combo box makes the first year current before the next line
        // clears it; the blocker keeps both changes from being signalled.
        const QSignalBlocker block(mnew_year);
        mnew_year->addItems(change_->years());
        // No year is chosen at the start, so the list below is not narrowed to a year until one is
        // picked and the box is left.
        mnew_year->setCurrentIndex(-1);
        const std::vector<company_entry> companies = company_store::list(*ctx_.conn);
        // The company's name as it is stored now: it may have been renamed since the sign-in.
        for (const company_entry& e : companies)
            if (e.serial == state_.company) mactive_company_name->setText(e.name);
        fill_company_list(list_company, companies);
        // findData() gives -1 when the active company is not listed, and then no company is
        // selected.
        list_company->setCurrentIndex(list_company->findData(state_.company));
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
}

void new_daftar::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (refused_) {
        active_prompts().message(this, no_right_message());
        QTimer::singleShot(0, this, &QDialog::reject);
    }
}

// Runs each time the year box is left, even with the same year, so a company chosen earlier has to
// be chosen again. With no year picked the list stays as it is.
void new_daftar::fill_companies() {
    // The list is emptied and filled with the year's companies, none of them chosen.
    if (!change_ || mnew_year->currentText().trimmed().isEmpty()) return;
    fill_company_list(list_company, change_->companies_of_year(year_of(mnew_year->currentText())));
}

void new_daftar::press_ok() {
    if (refused_) return;
    try {
        const int code = list_company->currentIndex() >= 0 ? list_company->currentData().toInt() : 0;
        // The active company and year are passed as the read-only boxes show them, next to the
        // wanted ones.
        const auto r = change_->change_year(mnew_year->currentText(), code, list_company->currentText(),
                                            mpassword->text(), mactive_company_name->text(), mactive_year->text());
        show_result(this, r, list_company);
        // After any other result the dialog stays open with the entries kept.
        if (r.done) accept();
    } catch (const db::db_error& e) {
        active_prompts().message(this, e.message());
    }
}

}  // namespace session

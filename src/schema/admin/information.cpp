/*
 * Builds a dialog of three tabs that shows the session's details and starts maintenance work on
 * the open database. Part of the company tab stays hidden until check_password accepts the service
 * code; the actions behind those controls test unlocked_ and the administrator's right again
 * before they ask for confirmation. Work that may take long runs between begin_busy and end_busy,
 * and its errors are thrown on to the surrounding guarded call. The first weekday is saved when
 * its list loses the focus, the zoom factor once, when the window closes.
 */
#include "schema/admin/information.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/io/secret_box.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/named_controls.h"
#include "schema/admin/admin_prompts.h"
#include "schema/admin/help_installation.h"
#include "schema/admin/information_database.h"
#include "schema/admin/maintenance_store.h"
#include "schema/admin/service_code.h"
#include "schema/reporting_views.h"
#include "schema/schema_sequence.h"
#include "session/audit_log.h"
#include "session/server_config.h"
#include "shell/screen_registry.h"
#include "shell/shell_state.h"

namespace schema::admin {

namespace {

const QString source_name = QStringLiteral("information");
// The two questions differ only in their first letter, alef without and with madda; each prompt
// below uses one or the other. br puts an empty line between a warning and the question after it.
const QString sure = QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه ");
const QString sure2 = QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ");
const QString br = QStringLiteral("\r\r");

// The box is read-only, not disabled, so its text can still be selected and copied. The object
// name is what finds the control from outside.
QLineEdit* info_box(const QString& name, const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

// The user's serial, name and company in the order audit_actor takes them; run_typed_command
// passes the result on with the command.
session::audit_actor actor_of(const session_state& s) {
    return {s.user_serial, s.user_name, s.company};
}

}  // namespace

information::information(session_state& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("information"));
    setWindowTitle(QStringLiteral("اطلاعات سيستمي"));
    // Its top edge at a seventh of the height left free.
    set_placement(this, {7});
    setLayoutDirection(Qt::RightToLeft);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    tabs_->addTab(user_tab(), QStringLiteral("اطلاعات كاربري"));
    tabs_->addTab(company_tab(), QStringLiteral("اطلاعات شركتي"));
    tabs_->addTab(folders_tab(), QStringLiteral("مسيرهاي پيش فرض"));

    // The close picture alone, without a tip.
    auto* ansaraf = widgets::list_button(this, "ansaraf", {"ok", 2}, QString());
    // reject() ends in done(), so closing by this button saves the zoom factor too.
    connect(ansaraf, &QPushButton::clicked, this, &QDialog::reject);
    auto* label8 =
        new QLabel(QStringLiteral(" امشبي را که درآنيم غنيمت شمريم   شايد اي جان نرسيديم به فرداي دگر "), this);
    label8->setObjectName(QStringLiteral("Label8"));
    QFont bold = label8->font();
    bold.setBold(true);
    label8->setFont(bold);

    auto* root = new QVBoxLayout(this);
    root->addWidget(tabs_, 1);
    root->addWidget(label8);
    root->addWidget(ansaraf, 0, Qt::AlignLeft);
    resize(620, 460);
}

QPushButton* information::button(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = widgets::push_button(parent, name, caption);
    return b;
}

// The page is made without a parent; addTab in the constructor takes ownership of it. The values
// are read once, while the page is built, and are not refreshed later.
QWidget* information::user_tab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    const shell_state& shell = shell_session();
    form->addRow(QStringLiteral("شماره نسخه"), info_box(QStringLiteral("mversion"), QStringLiteral("2312"), page));
    form->addRow(
        QStringLiteral("نام بانك اطلاعاتي"),
        info_box(QStringLiteral("mdatabase"), QStringLiteral(" ACCOUNT") + QString::number(s_.fiscal_year), page));
    form->addRow(QStringLiteral("شركت فعال"), info_box(QStringLiteral("mcompany"), s_.company_name, page));
    form->addRow(QStringLiteral(" كد شركت فعال"),
                 info_box(QStringLiteral("mcompany_code"), QString::number(s_.company), page));
    form->addRow(QStringLiteral("كاربر فعال"), info_box(QStringLiteral("mcarbar"), s_.user_name, page));
    form->addRow(QStringLiteral("زمان انتظار اتصال"), info_box(QStringLiteral("mtimeout"), shell.login_timeout, page));
    form->addRow(QStringLiteral("نام سرور"), info_box(QStringLiteral("mserver"), session::server_caption(shell.login_server), page));

    mweek_ = new QComboBox(page);
    mweek_->setObjectName(QStringLiteral("mweek"));
    mweek_->addItems(weekday_names());
    // The stored number becomes a weekday name and then its place in the list. A name that is not
    // in the list gives -1, which leaves the box without a choice; without a connection the first
    // name added stays selected.
    guarded(this, source_name, [this] {
        if (s_.conn) mweek_->setCurrentIndex(weekday_names().indexOf(weekday_name(read_first_day_year(*s_.conn))));
    });
    // eventFilter sees this list lose the focus and calls save_first_day; there is no save button
    // for it.
    mweek_->installEventFilter(this);
    widgets::pick_only(mweek_);
    form->addRow(QStringLiteral("اولين روز سال"), mweek_);

    auto* own = button(QStringLiteral("SSDBCommand1"), QStringLiteral("اطلاعات كاربري"), page);
    connect(own, &QPushButton::clicked, this, [this] {
        guarded(this, source_name, [this] {
            // The unique_ptr deletes the screen as soon as it has been closed, although this
            // window is its parent; without it, each opening would leave one more child behind. A
            // result that is null or not a dialog is not opened.
            std::unique_ptr<QWidget> w(screen_registry::create(QStringLiteral("information_riz"), this));
            if (auto* d = qobject_cast<QDialog*>(w.get())) prompts().open_modal(d);
        });
    });
    form->addRow(QString(), own);
    return page;
}

QWidget* information::company_tab() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Fills the grid in two columns, in the order of the calls; row counts cells, not rows. The
    // fifth widget comes with row 4 and goes to grid row 2, column 0. The order of the calls below
    // is therefore the layout, and a widget put in between shifts those after it.
    auto place = [&](QWidget* w) {
        grid->addWidget(w, row / 2, row % 2);
        ++row;
    };

    auto* code = button(QStringLiteral("SSDBCommand2"), QStringLiteral("رمز عبور شركت"), page);
    connect(code, &QPushButton::clicked, this, [this] { show_password_box(); });
    place(code);
    mpassword_ = new QLineEdit(page);
    mpassword_->setObjectName(QStringLiteral("mpassword"));
    mpassword_->setEchoMode(QLineEdit::Password);
    mpassword_->hide();
    // Leaving the box is what submits the code: eventFilter calls check_password on its focus-out.
    mpassword_->installEventFilter(this);
    place(mpassword_);

    auto* dbinfo = button(QStringLiteral("SSDBCommand3"), QStringLiteral("اطلاعات database"), page);
    connect(dbinfo, &QPushButton::clicked, this, [this] { open_database_info(); });
    place(dbinfo);
    auto* help = button(QStringLiteral("SSDBCommand5"), QStringLiteral("نصب راهنماي سيستم"), page);
    connect(help, &QPushButton::clicked, this, [this] { install_help(); });
    place(help);
    auto* remote = button(QStringLiteral("SSDBCommand10"), QStringLiteral("Download 'Any Desk' Softtware"), page);
    connect(remote, &QPushButton::clicked, this, [this] { open_remote_support(); });
    place(remote);
    auto* rebuild_button = button(QStringLiteral("SSDBCommand12"), QStringLiteral("بروز رساني بانک اطلاعاتي"), page);
    connect(rebuild_button, &QPushButton::clicked, this, [this] { rebuild(); });
    place(rebuild_button);

    auto* to_persian = button(QStringLiteral("SSDBCommand6"), QStringLiteral("حذف تاثير فارسي ساز ويندوز "), page);
    connect(to_persian, &QPushButton::clicked, this, [this] { letters(false); });
    auto* to_arabic = button(QStringLiteral("SSDBCommand7"), QStringLiteral("اعمال تاثير فارسي ساز ويندوز"), page);
    connect(to_arabic, &QPushButton::clicked, this, [this] { letters(true); });
    auto* tabs = button(QStringLiteral("SSDBCommand13"), QStringLiteral("Delete TAB"), page);
    connect(tabs, &QPushButton::clicked, this, [this] { delete_tabs(); });
    auto* views = button(QStringLiteral("SSDBCommand9"), QStringLiteral("Create View"), page);
    connect(views, &QPushButton::clicked, this, [this] { publish_views(); });
    auto* build_ids = button(QStringLiteral("build_rowguid"), QStringLiteral("Build Row Guid"), page);
    connect(build_ids, &QPushButton::clicked, this, [this] { row_identifiers(true); });
    auto* delete_ids = button(QStringLiteral("delete_rowguid"), QStringLiteral("Delete Row Guid"), page);
    connect(delete_ids, &QPushButton::clicked, this, [this] { row_identifiers(false); });
    auto* move = button(QStringLiteral("sale_move"), QStringLiteral("انتقال اطلاعات فروش"), page);
    connect(move, &QPushButton::clicked, this, [this] { move_sales_returns(); });
    text_sql_ = new QLineEdit(page);
    text_sql_->setObjectName(QStringLiteral("text_sql"));
    auto* send = button(QStringLiteral("SSCommand1"), QStringLiteral("ارسال"), page);
    connect(send, &QPushButton::clicked, this, [this] { run_typed_command(); });
    // The order here sets the places in the grid, whatever the order of creation above. Six cells
    // are taken by now, so to_persian lands in grid row 3, column 0. The widgets are kept in
    // service_only_ for check_password to show; a new service control belongs in this list, or it
    // is visible from the start.
    for (QWidget* w : std::initializer_list<QWidget*>{to_persian, to_arabic, tabs, build_ids, delete_ids, views, move,
                                                      text_sql_, send}) {
        place(w);
        w->hide();
        service_only_ << w;
    }
    // The empty row below the last widget takes the spare height, so the buttons stay together at
    // the top. After 15 widgets the last one is in row 14 / 2 = 7, and the stretch goes to row 15
    // / 2 + 1 = 8.
    grid->setRowStretch(row / 2 + 1, 1);
    return page;
}

QWidget* information::folders_tab() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("تاريخ سرور/روز"), info_box(QStringLiteral("mtoday"), s_.today, page));
    // A list of one column, captioned.
    auto* zoom = new widgets::lookup_combo(page);
    mzarib_resize_ = zoom;
    mzarib_resize_->setObjectName(QStringLiteral("mzarib_resize"));
    widgets::pick_only(zoom);
    zoom->set_columns({widgets::make_column("zarib", QStringLiteral("ضريب بزرگنمايي"), 110)});
    zoom->set_display_column(QStringLiteral("zarib"));
    // The column takes the list's width whenever the list opens.
    zoom->set_box_wide_columns({QStringLiteral("zarib")});
    std::vector<QVector<QVariant>> factors;
    // The session's factor is turned into text because the rows hold text too: a zoom of 50 is
    // looked up as "50".
    const QString current = QString::number(s_.zoom);
    for (const char* f : {"12", "25", "50", "75"}) factors.push_back({QString::fromLatin1(f)});
    zoom->set_rows(db::row_set({QStringLiteral("zarib")}, std::move(factors)));
    // A zoom factor that is not one of the four (0, none) is shown as the box's text until the
    // user chooses.
    if (!zoom->select_value(current)) zoom->setEditText(current);
    form->addRow(QStringLiteral("بزرگنمايي"), mzarib_resize_);
    mlayout_report_ = info_box(QStringLiteral("mlayout_report"), s_.layout_report_folder, page);
    form->addRow(QStringLiteral("Layout Report"), mlayout_report_);
    form->addRow(QStringLiteral("Layout Print"),
                 info_box(QStringLiteral("mlayout_print"), s_.layout_print_folder, page));
    form->addRow(QStringLiteral("Backup Place"), info_box(QStringLiteral("mbackup_place"), s_.backup_folder, page));
    form->addRow(QStringLiteral("Export Place"), info_box(QStringLiteral("mexport_place"), s_.export_folder, page));
    auto* del = button(QStringLiteral("SSDBCommand11"),
                       QStringLiteral("حذف تمامي الگوهاي گزارشات و فرمهاي ورود اطلاعات روي صفحه  "), page);
    connect(del, &QPushButton::clicked, this, [this] { delete_layouts(); });
    form->addRow(QString(), del);
    return page;
}

// Both saves hang on the focus leaving the control. The event is then handed to the base class, so
// the control still handles its own focus-out.
bool information::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusOut) {
        if (watched == mpassword_) check_password();
        if (watched == mweek_) save_first_day();
    }
    return QDialog::eventFilter(watched, e);
}

// True means both the right and an open connection, and the callers rely on the second when they
// use *s_.conn without another test. The notice is given here, so a caller only has to return.
bool information::require_administrator() {
    if (is_administrator(s_) && s_.conn) return true;
    active_prompts().notice(this, no_right_text());
    return false;
}

void information::show_password_box() {
    mpassword_->clear();
    mpassword_->show();
    mpassword_->setFocus();
}

// Runs at each focus-out of the code box. The text is taken and cleared before the box is hidden,
// so a further focus-out caused by the hiding finds a hidden or an empty box and checks nothing.
void information::check_password() {
    if (mpassword_->isHidden()) return;
    const QString typed = mpassword_->text();
    mpassword_->clear();
    mpassword_->hide();
    guarded(this, source_name, [&] {
        // Leaving the box empty, or with blanks alone, ends before check() is called, so it is not
        // passed on as an attempt.
        if (typed.trimmed().isEmpty()) return;
        service_code code(s_.program_folder);
        switch (code.check(typed, s_, s_.conn)) {
            case service_code_result::accepted:
                // Showing the controls is not enough by itself: their actions test unlocked_, so
                // it has to be set together with them.
                unlocked_ = true;
                for (QWidget* w : service_only_) w->show();
                break;
            case service_code_result::no_right:
                active_prompts().notice(this, no_right_text());
                break;
            case service_code_result::locked:
                active_prompts().message(this, QStringLiteral(" تعداد دفعات مجاز ورود رمز به پايان رسيده است "));
                break;
            // A wrong code gets no message. The box is already gone and has to be opened again by
            // its button for another try.
            case service_code_result::wrong:
                break;
        }
    });
}

void information::open_database_info() {
    guarded(this, source_name, [this] {
        information_database screen(s_, this);
        prompts().open_modal(&screen);
    });
}

void information::open_remote_support() {
    guarded(this, source_name, [this] {
        // The program folder's setting takes precedence; the address given here is the default
        // passed along with it.
        const QString address = maintenance_setting(s_.program_folder, QStringLiteral("remote_support_url"),
                                                    QStringLiteral("https://anydesk.com/download"));
        const QUrl url(address);
        // Only a secure web address is opened; nothing is downloaded or run.
        if (!url.isValid() || url.scheme() != QStringLiteral("https") || !QDesktopServices::openUrl(url))
            active_prompts().message(this, QStringLiteral(" آدرس دريافت برنامه باز نشد "));
    });
}

void information::rebuild() {
    guarded(this, source_name, [this] {
        // Rebuilding the schema is an administration action, whoever sees the button.
        if (!require_administrator()) return;
        if (!active_prompts().yes_no(this, QStringLiteral("\r") + sure)) return;
        // Begun only after the right and the answer are settled, so the early returns above need
        // no end_busy.
        begin_busy();
        try {
            // The progress values are ignored. Each report only lets the event loop run, so that
            // the window keeps being repainted during the sequence.
            schema::run_sequence(
                *s_.conn, schema::caller::rebuild, [](const QString&, int, int) { QCoreApplication::processEvents(); },
                s_.company);
        } catch (...) {
            // The busy state ends on this path too, before the error travels on to guarded;
            // otherwise the window would stay busy after a failure. The other actions below that
            // use begin_busy follow the same pattern.
            end_busy();
            throw;
        }
        end_busy();
        active_prompts().notice(this, QStringLiteral(" انجام گرديد "));
    });
}

void information::install_help() {
    guarded(this, source_name, [this] {
        // The help database serves every user of the server: an administrator installs it.
        if (!require_administrator()) return;
        // Made with its tables, it needs no word: the help screens find it from now on.
        if (install_help_database(*s_.conn, rights_guard::of(s_)) == help_install::already)
            active_prompts().message(this, QStringLiteral(" راهنماي سيستم نصب شده ميباشد "));
    });
}

void information::publish_views() {
    guarded(this, source_name, [this] {
        if (!unlocked_ || !require_administrator()) return;
        if (!active_prompts().yes_no(this, sure2)) return;
        QString password;
        try {
            // Read before the busy state begins, so a secret that cannot be read needs no
            // end_busy. The error goes on as a refusal with the same message.
            password = reporting_password(s_.program_folder);
        } catch (const io::secret_error& e) {
            throw refusal(e.message());
        }
        begin_busy();
        // Declared outside the try block because the message is shown after end_busy, once the
        // work is over.
        schema::views_outcome outcome;
        try {
            outcome = schema::publish_reporting_views(*s_.conn, password);
        } catch (...) {
            end_busy();
            throw;
        }
        end_busy();
        // The views built are a notice; a refusal (the reporting login at work) is a message.
        if (outcome.message.isEmpty()) return;
        if (outcome.done)
            active_prompts().notice(this, outcome.message);
        else
            active_prompts().message(this, outcome.message);
    });
}

// Serves two buttons: SSDBCommand6 calls it with false, SSDBCommand7 with true. Only the direction
// handed to convert_letters differs; the checks, the question and the closing notice are shared.
void information::letters(bool to_arabic) {
    guarded(this, source_name, [&] {
        if (!unlocked_ || !require_administrator()) return;
        if (!active_prompts().yes_no(
                this, QStringLiteral(" لطفا از اين كليد بدون هماهنگي با شركت کوروند استفاده نكنيد ") + br + sure2))
            return;
        begin_busy();
        try {
            convert_letters(*s_.conn, to_arabic, s_.company);
        } catch (...) {
            end_busy();
            throw;
        }
        end_busy();
        active_prompts().notice(this, QStringLiteral(" بروز آوري انجام گرديد "));
    });
}

void information::delete_tabs() {
    guarded(this, source_name, [this] {
        if (!unlocked_ || !require_administrator()) return;
        if (!active_prompts().yes_no(
                this, QStringLiteral(" لطفا از اين كليد بدون هماهنگي با شركت کوروند استفاده نكنيد ") + br + sure2))
            return;
        begin_busy();
        try {
            // Unlike convert_letters, this takes no company number, only the connection.
            remove_tabs(*s_.conn);
        } catch (...) {
            end_busy();
            throw;
        }
        end_busy();
        active_prompts().notice(this, QStringLiteral(" بروز آوري انجام گرديد "));
    });
}

void information::run_typed_command() {
    guarded(this, source_name, [this] {
        const QString sql = text_sql_->text().trimmed();
        // An empty command ends here quietly, before the right is checked or a question is asked.
        if (sql.isEmpty()) return;
        if (!unlocked_ || !require_administrator()) return;
        if (!active_prompts().yes_no(this,
                                     QStringLiteral(" دستور وارد شده روي بانک اطلاعاتي اجرا ميگردد ") + br + sure2))
            return;
        // The qualified name is needed: inside the class the bare name finds this member function,
        // which takes no arguments. The rights and the actor go along with the text of the
        // command.
        const int changed = schema::admin::run_typed_command(*s_.conn, rights_guard::of(s_), sql, actor_of(s_));
        active_prompts().message(
            this, QStringLiteral(" دستور اجرا شد ، تعداد رديفهاي تغيير يافته : ") + QString::number(changed));
    });
}

void information::row_identifiers(bool build) {
    guarded(this, source_name, [&] {
        if (!unlocked_ || !require_administrator()) return;
        const QString question =
            build ? QStringLiteral(
                        " فقط براي آنهايي که ستون روگايد را ندارند و پريمري کي هم ندارند رو گايد با پريمري کي "
                        "ايجاد ميگردد ") +
                        br + sure
                  : QStringLiteral("\r") + sure;
        if (!active_prompts().yes_no(this, question)) return;
        begin_busy();
        // A negative count is the answer that a local database has no use for the column. Zero and
        // above count as success, and the number itself is not shown.
        int changed = 0;
        try {
            changed = build ? build_row_identifiers(*s_.conn) : remove_row_identifiers(*s_.conn);
        } catch (...) {
            end_busy();
            throw;
        }
        end_busy();
        if (changed < 0)
            active_prompts().message(
                this, QStringLiteral(" بانک اطلاعاتي محلي در تکثير اطلاعات شرکت ندارد و به اين ستون نيازي ندارد "));
        else
            active_prompts().message(this, build ? QStringLiteral(" ايجاد گرديد ") : QStringLiteral(" حذف گرديد "));
    });
}

void information::move_sales_returns() {
    guarded(this, source_name, [this] {
        if (!unlocked_ || !require_administrator()) return;
        if (!active_prompts().yes_no(this, QStringLiteral(" انتقال بدون بازگشت ميباشد ") + br + sure2)) return;
        // The whole move is one transaction: the invoice being moved is shown on the window's
        // caption instead of a message that would hold the transaction open.
        const QString caption = windowTitle();
        begin_busy();
        try {
            // The title is put together from the saved caption each time, so invoice 1206 replaces
            // 1205 instead of being added after it. The callback holds caption by reference, which
            // works because it is called only while move_returned_lines runs. Handling events here
            // lets the new title appear.
            move_returned_lines(*s_.conn, s_.company, [this, &caption](qint64 invoice) {
                setWindowTitle(caption + QStringLiteral(" - ") + QString::number(invoice));
                QCoreApplication::processEvents();
            });
        } catch (...) {
            setWindowTitle(caption);
            end_busy();
            throw;
        }
        // The plain title is put back on success as on failure, or the last invoice number would
        // stay in it.
        setWindowTitle(caption);
        end_busy();
        active_prompts().notice(this, QStringLiteral(" انجام شد "));
    });
}

void information::delete_layouts() {
    guarded(this, source_name, [this] {
        if (!active_prompts().yes_no_big(
                this, QStringLiteral(" توجه داشته باشيد با تاييد اين فرم تمامي الگوهاي گزارشات و الگوهاي فرمهاي "
                                     "ورود اطلاعات روي صفحه حذف ميگردند") +
                          br + QStringLiteral(" حتما قبل از تاييد با شركت کوروند هماهنگي هاي لازم را انجام دهيد ") +
                          QStringLiteral("\r\r\r") + sure2))
            return;
        if (!active_prompts().yes_no(
                this, QStringLiteral(" ممكن است اين مسير ، مسير عمومي بوده و چندين كاربر از آن استفاده نمايند اين "
                                     "مسئله را بررسي نماييد ") +
                          br + sure2))
            return;
        // The folder comes from the read-only box on the folders tab, that is, from the session's
        // report layout folder as it was when the window was built.
        const QString folder = mlayout_report_->text().trimmed();
        const QDir dir(folder);
        // The test for an empty folder matters: a QDir made from an empty path means the current
        // working directory, whose files would be deleted instead. Only files are listed, hidden
        // ones included; subfolders and their contents stay.
        const QStringList files = folder.isEmpty() ? QStringList() : dir.entryList(QDir::Files | QDir::Hidden);
        if (files.isEmpty()) {
            active_prompts().message(this, QStringLiteral(" در مسير مشخص شده فايلي وجود ندارد "));
            return;
        }
        // A file that cannot be removed does not stop the loop. Of five files with one in use,
        // four are deleted and the fifth is named in the message.
        QStringList kept;
        for (const QString& f : files)
            if (!QFile::remove(dir.filePath(f))) kept << f;
        if (!kept.isEmpty()) {
            active_prompts().message(this,
                                     QStringLiteral(" اين فايلها حذف نشدند : ") + kept.join(QStringLiteral(" ، ")));
            return;
        }
        active_prompts().message(this, QStringLiteral(" عمل حذف انجام گرديد "));
    });
}

void information::save_first_day() {
    guarded(this, source_name, [this] {
        // The reverse of the reading in user_tab: the chosen name is turned back into the
        // weekday's number. It is written at each focus-out, whether the choice has changed or
        // not.
        if (s_.conn) write_first_day_year(*s_.conn, weekday_number(mweek_->currentText()));
    });
}

void information::save_zoom() {
    if (zoom_saved_) return;
    // Set before the work, because one closing can pass through both closeEvent and done. A failed
    // write is therefore reported once and not tried again by the second call.
    zoom_saved_ = true;
    guarded(this, source_name, [this] {
        bool ok = false;
        const int zoom = mzarib_resize_->currentText().toInt(&ok);
        // Text that is not a whole number changes neither the database nor the session. A factor
        // outside the list still passes: a zoom of 0 is shown as "0", read as 0 and written back
        // unchanged.
        if (!ok) return;
        // The database comes first, so a write that throws leaves the session with its old factor.
        // Without a connection only the session takes the new one.
        if (s_.conn) write_zoom(*s_.conn, s_.user_serial, zoom);
        s_.zoom = zoom;
    });
}

// Accepting, rejecting and the Escape key end here. The zoom is saved before the base class hides
// the dialog, so a message about a failure still appears over an open window.
void information::done(int r) {
    save_zoom();
    QDialog::done(r);
}

// The title bar's close button comes this way. For a visible dialog the base class then calls
// reject(), which reaches done(); zoom_saved_ turns that second save into nothing.
void information::closeEvent(QCloseEvent* e) {
    save_zoom();
    QDialog::closeEvent(e);
}


}  // namespace schema::admin

#include "schema/admin/backup_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "library/error_report.h"
#include "library/help_system.h"
#include "library/jalali_calendar.h"
#include "library/screen_guard.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "library/work_progress.h"
#include "platform/db/connection.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/input_rules.h"
#include "platform/widgets/named_controls.h"
#include "schema/admin/admin_prompts.h"
#include "schema/admin/backup_naming_rules.h"
#include "schema/admin/database_backup.h"
#include "schema/admin/maintenance_store.h"
#include "schema/admin/service_code.h"
#include "session/audit_log.h"
#include "shell/shell_state.h"

namespace schema::admin {

namespace {
const QString screen_caption = QStringLiteral("پشتيباني اطلاعات & امكانات");

QLabel* make_label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = widgets::caption_label(parent, name, text);
    l->setWordWrap(true);
    return l;
}
}  // namespace

backup_system::backup_system(session_state& s, QWidget* parent, QTime now) : QDialog(parent), s_(s) {
    setObjectName(QStringLiteral("BACKUP_system"));
    setWindowTitle(screen_caption);
    // Centred both ways once enlarged.
    set_placement(this, {2, true});
    setLayoutDirection(Qt::RightToLeft);

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    // The two lists take no typing: a value is chosen from the list.
    mnumber_ = new QComboBox(this);
    mnumber_->setObjectName(QStringLiteral("mnumber"));
    mnumber_->addItem(QString());
    for (int i = 1; i <= 10; ++i) mnumber_->addItem(QString::number(i));
    mclock_ = new QComboBox(this);
    mclock_->setObjectName(QStringLiteral("mclock"));
    mclock_->addItem(QString());
    for (int i = 1; i <= 23; ++i) mclock_->addItem(QString::number(i));
    mclock_->addItem(QStringLiteral("0"));
    mclock_->installEventFilter(this);
    widgets::pick_only(mnumber_);
    widgets::pick_only(mclock_);
    with_compress_ = new QCheckBox(QStringLiteral("با فشرده سازي"), this);
    with_compress_->setObjectName(QStringLiteral("with_compress"));

    // Pictures alone, the confirm and close pictures of the main window's button list, without tips.
    command1_ = widgets::list_button(this, "Command1", {"ok", 1}, QString());
    command2_ = widgets::list_button(this, "Command2", {"ok", 2}, QString());
    mdelete_ = new QPushButton(QStringLiteral("حذف کليه رديفهاي اطلاعات ثبت "), this);
    mdelete_->setObjectName(QStringLiteral("MDELETE"));
    help_ = new QPushButton(QStringLiteral("راهنماي نرم افزار"), this);
    help_->setObjectName(QStringLiteral("help"));
    widgets::keep_caption_alone(help_);

    label5_ = make_label(QStringLiteral("Label5"), QStringLiteral("حتما Backup بگيريد"), this);
    label5_->hide();
    label4_ = make_label(
        QStringLiteral("Label4"),
        QStringLiteral("در صورتي كه مايليد اين فرم راس ساعت مشخصي روي صفحه ظاهر گردد  ساعت آن را مشخص نماييد "), this);
    label7_ = make_label(
        QStringLiteral("Label7"),
        QStringLiteral("قطعه بندي فايل پشتيبان براي سهولت در ارسال از طريق ميل استفاده ميگردد در صورت نياز ، "
                       "تعداد قطعه را مشخص نماييد تا فايل پشتيبان بصورت خودکار قطعه بندي گردد  "),
        this);
    label1_ = make_label(QStringLiteral("Label1"), QString(), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("مسير"), text1_);
    form->addRow(QStringLiteral("نام فايل"), text2_);
    form->addRow(QStringLiteral("تعداد قطعه"), mnumber_);
    form->addRow(QStringLiteral("ساعت"), mclock_);
    form->addRow(QString(), with_compress_);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {command1_, mdelete_, help_, command2_}) buttons->addWidget(b);
    // Two panels: the boxes of the backup, and the explanations of the hour and the pieces.
    auto* panel1 = new QFrame(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    panel1->setFrameShape(QFrame::StyledPanel);
    panel1->setLayout(form);
    auto* panel2 = new QFrame(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    panel2->setFrameShape(QFrame::StyledPanel);
    auto* notes = new QVBoxLayout(panel2);
    notes->addWidget(label4_);
    notes->addWidget(label7_);
    auto* root = new QVBoxLayout(this);
    root->addWidget(label5_);
    root->addWidget(panel1);
    root->addWidget(panel2);
    root->addWidget(label1_);
    root->addLayout(buttons);
    setStyleSheet(
        QStringLiteral("QDialog { background-color: white; } QFrame#Panel1, QFrame#Panel2, QLabel#Label1 "
                       "{ background-color: rgb(199, 223, 165); }"));

    connect(command1_, &QPushButton::clicked, this, [this] { make_backup(); });
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(mdelete_, &QPushButton::clicked, this, [this] { purge_action_logs(); });
    connect(help_, &QPushButton::clicked, this, [this] { open_help(); });
    load(now);
}

void backup_system::load(const QTime& now) {
    with_compress_->setChecked(true);
    mnumber_->setCurrentIndex(0);
    mclock_->setCurrentIndex(0);
    guarded(this, QStringLiteral("BACKUP_system"), [&] {
        QString today = s_.today;
        if (s_.conn) {
            const QString hour = read_backup_hour(*s_.conn);
            const int at = mclock_->findText(hour);
            if (at >= 0) mclock_->setCurrentIndex(at);
            today = server_now_jalali(*s_.conn).left(10);
        }
        label5_->setVisible(backup_reminder_due(mclock_->currentText(), now));
        text2_->setText(default_backup_name(s_.fiscal_year, today, now));
    });
    text1_->setText(QDir::toNativeSeparators(default_backup_folder(s_.backup_folder, s_.program_folder)));
    label1_->setText(QStringLiteral(" توجه داشته باشيد فقط اطلاعات سال مالي ") + QString::number(s_.fiscal_year) +
                     QStringLiteral(" با تمامي اطلاعات شركتهايي كه در آن تعريف شده كپي برداري ميگردد "));
}

bool backup_system::eventFilter(QObject* watched, QEvent* e) {
    if (watched == mclock_ && e->type() == QEvent::FocusOut) save_backup_hour();
    return QDialog::eventFilter(watched, e);
}

void backup_system::make_backup() {
    const QString folder = text1_->text().trimmed();
    const QString name = text2_->text().trimmed();
    if (folder.isEmpty()) {
        active_prompts().message(this, QStringLiteral(" مسير مشخص نشده است "));
        text1_->setFocus();
        return;
    }
    if (const QString problem = file_name_problem(name); !problem.isEmpty()) {
        active_prompts().message(this, problem);
        text2_->setFocus();
        return;
    }
    if (!s_.has_right(QStringLiteral("MENU_AMKAN_BACKUP"))) {
        active_prompts().notice(this, no_right_text());
        return;
    }
    if (!s_.conn) return;
    if (!active_prompts().yes_no(
            this, QStringLiteral(" مسير انتخاب شده بايد بر روي سرور مركزي وجود داشته باشد امكان چک نمودن مسير "
                                 "با نرم افزار وجود ندارد ..... ادامه ")))
        return;
    if (!active_prompts().yes_no(
            this, QStringLiteral(" انجام عمل پپشتيباني ممكن است وقت گير باشد آيا شما مطمئن هستيد ..... ادامه ")))
        return;

    backup_request request;
    request.files = backup_file_paths(QDir::fromNativeSeparators(folder), name, piece_count(mnumber_->currentText()));
    request.compress = with_compress_->isChecked();
    for (const QString& f : request.files) {
        if (QFileInfo::exists(f)) {
            // An earlier backup of the same name is replaced only when the user says so.
            if (!active_prompts().yes_no(this, QStringLiteral(" فايل پشتيبان با اين نام در مسير مشخص شده وجود دارد ") +
                                                   QStringLiteral("\r\r") +
                                                   QStringLiteral(" فايل قبلي جايگزين گردد ؟ ")))
                return;
            request.overwrite = true;
            break;
        }
    }
    begin_busy();
    // Stopped from its progress window, the backup leaves no file under its names. The window
    // is gone before the result is said.
    bool ran = false;
    try {
        ran = library::run_with_progress(
            this, QStringLiteral(" پشتيباني از اطلاعات "), [&](const library::progress_report& stop_report) {
                // The database gives its free space back first, so that the backup holds no empty pages.
                shrink_database(*s_.conn);
                request.created = server_now_jalali(*s_.conn);
                if (const int seconds = backup_timeout_seconds(s_.program_folder); seconds > 0)
                    request.deadline = QDeadlineTimer(std::chrono::seconds(seconds));
                backup_database(*s_.conn, request,
                                [&stop_report](const QString&, int percent) { stop_report(percent, 100); });
                session::write_audit(
                    *s_.conn, session::audit_actor{s_.user_serial, s_.user_name, s_.company},
                    QStringLiteral("پشتيباني"),
                    QStringLiteral(" پشتيباني از اطلاعات در محل ") + folder + QStringLiteral(" با نام ") + name);
            });
    } catch (...) {
        end_busy();
        const error_info e = error_from_exception(std::current_exception(), QStringLiteral("BACKUP_system"));
        active_prompts().message_big(
            this, QStringLiteral(" اشكالي در اجراي عمل پشتيباني وجود دارد لطفا مسير مورد نظر را چک نماييد ") +
                      QStringLiteral("\r") + error_number_text(e.number) + QStringLiteral("  ") + e.source +
                      QStringLiteral("    ") + e.description);
        return;
    }
    end_busy();
    if (!ran) {
        active_prompts().message(this, QStringLiteral(" عمل پشتيباني متوقف گرديد و هيچ فايلي ذخيره نشد "));
        return;
    }
    active_prompts().message(this, QStringLiteral(" عمل پشتيباني از اطلاعات انجام گرديد "));
}

void backup_system::save_backup_hour() {
    guarded(this, QStringLiteral("BACKUP_system"), [this] {
        const QString hour = backup_hour_text(mclock_->currentText());
        if (hour != mclock_->currentText()) mclock_->setCurrentIndex(mclock_->findText(hour));
        if (!s_.conn) return;
        write_backup_hour(*s_.conn, rights_guard::of(s_), hour);
        shell_session().auto_backup_clock = hour;
    });
}

void backup_system::purge_action_logs() {
    guarded(this, QStringLiteral("BACKUP_system"), [this] {
        // Emptying the action logs of every company is an administration action.
        if (!is_administrator(s_)) {
            active_prompts().notice(this, no_right_text());
            return;
        }
        if (!s_.conn) return;
        const QString br = QStringLiteral("\r\r");
        if (!active_prompts().yes_no(
                this, QStringLiteral("کليه رديفهاي مربوط به اطلاعات ثبت در کليه سيستمها حسابداري مالي ، انبارداري و "
                                     "فروش ..... و در کليه شرکتهاي موجود در سال مالي جاري حذف ميگردند ") +
                          br + QStringLiteral("حتما قبل از تاييد عمل حذف فايل پشتيبان تهيه نماييد ") + br +
                          QStringLiteral("آيا شما مطمئن هستيد ")))
            return;
        begin_busy();
        try {
            schema::admin::purge_action_logs(*s_.conn, rights_guard::of(s_),
                                             session::audit_actor{s_.user_serial, s_.user_name, s_.company});
        } catch (...) {
            end_busy();
            throw;
        }
        end_busy();
        active_prompts().notice(this, QStringLiteral(" حذف اطلاعات انجام گرديد "));
    });
}

void backup_system::open_help() {
    guarded(this, QStringLiteral("BACKUP_system"), [this] {
        s_.help_caption = screen_caption;
        s_.help_name = QStringLiteral("BACKUP_system");
        help_system h(this, s_.conn);
        prompts().open_modal(&h);
    });
}


}  // namespace schema::admin

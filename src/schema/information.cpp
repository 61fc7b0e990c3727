#include "schema/information.h"

#include "library/error_handler.h"
#include "library/msg_box.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "schema/information_database.h"
#include "schema/maintenance_store.h"
#include "schema/reporting_views.h"
#include "schema/schema_screen_support.h"
#include "schema/schema_sequence.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QStringList week_days{QStringLiteral("شنبه"),      QStringLiteral("يکشنبه"),   QStringLiteral("دو شنبه"),
                            QStringLiteral("سه شنبه"),   QStringLiteral("چهار شنبه"), QStringLiteral("پنج شنبه"),
                            QStringLiteral("جمعه")};
const QString sure = QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه ");
constexpr int max_code_attempts = 3;

QLineEdit* read_only(QWidget* parent, const char* name, const QString& text) {
    auto* e = new QLineEdit(text, parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    return e;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QString settings_value(const QString& key, const QString& fallback) {
    QSettings s(QDir(current_session().program_folder).filePath(QStringLiteral("maintenance.ini")), QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

}  // namespace

information::information(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("information"));
    setWindowTitle(QStringLiteral("اطلاعات سيستمي"));
    setLayoutDirection(Qt::RightToLeft);
    const session_state& s = current_session();

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));

    // First tab: the session.
    auto* tab1 = new QWidget;
    auto* f1 = new QFormLayout(tab1);
    f1->addRow(QStringLiteral("شماره نسخه"), read_only(tab1, "mversion", QStringLiteral("2312")));
    f1->addRow(QStringLiteral("نام بانك اطلاعاتي"), read_only(tab1, "mdatabase", QStringLiteral(" ACCOUNT") + QString::number(s.fiscal_year)));
    f1->addRow(QStringLiteral("شركت فعال"), read_only(tab1, "mcompany", s.company_name));
    f1->addRow(QStringLiteral(" كد شركت فعال"), read_only(tab1, "mcompany_code", QString::number(s.company)));
    f1->addRow(QStringLiteral("كاربر فعال"), read_only(tab1, "mcarbar", s.user_name));
    f1->addRow(QStringLiteral("زمان انتظار اتصال"),
               read_only(tab1, "mtimeout", s.conn ? QString::number(s.conn->params().timeout_seconds) : QString()));
    f1->addRow(QStringLiteral("نام سرور"), read_only(tab1, "mserver", s.server_name));
    mweek_ = new QComboBox(tab1);
    mweek_->setObjectName(QStringLiteral("mweek"));
    mweek_->addItems(week_days);
    f1->addRow(QStringLiteral("اولين روز سال"), mweek_);
    tabs_->addTab(tab1, QStringLiteral("اطلاعات كاربري"));

    // Second tab: maintenance.
    auto* tab2 = new QWidget;
    auto* v2 = new QVBoxLayout(tab2);
    auto* code_button = button(tab2, "SSDBCommand2", QStringLiteral("رمز عبور شركت"));
    mpassword_ = new QLineEdit(tab2);
    mpassword_->setObjectName(QStringLiteral("mpassword"));
    mpassword_->setEchoMode(QLineEdit::Password);
    mpassword_->hide();
    auto* db_info = button(tab2, "SSDBCommand3", QStringLiteral("اطلاعات database"));
    auto* help_db = button(tab2, "SSDBCommand5", QStringLiteral("نصب راهنماي سيستم"));
    auto* remote = button(tab2, "SSDBCommand10", QStringLiteral("Download 'Any Desk' Softtware"));
    auto* rebuild_button = button(tab2, "SSDBCommand12", QStringLiteral("بروز رساني بانک اطلاعاتي"));
    auto* to_persian = button(tab2, "SSDBCommand6", QStringLiteral("حذف تاثير فارسي ساز ويندوز "));
    auto* to_arabic = button(tab2, "SSDBCommand7", QStringLiteral("اعمال تاثير فارسي ساز ويندوز"));
    auto* tabs_button = button(tab2, "SSDBCommand13", QStringLiteral("Delete TAB"));
    auto* views = button(tab2, "SSDBCommand9", QStringLiteral("Create View"));
    text_sql_ = new QLineEdit(tab2);
    text_sql_->setObjectName(QStringLiteral("text_sql"));
    auto* send = button(tab2, "SSCommand1", QStringLiteral("ارسال"));
    for (QWidget* w : {static_cast<QWidget*>(code_button), static_cast<QWidget*>(mpassword_), static_cast<QWidget*>(db_info),
                       static_cast<QWidget*>(help_db), static_cast<QWidget*>(remote), static_cast<QWidget*>(rebuild_button),
                       static_cast<QWidget*>(to_persian), static_cast<QWidget*>(to_arabic), static_cast<QWidget*>(tabs_button),
                       static_cast<QWidget*>(views), static_cast<QWidget*>(text_sql_), static_cast<QWidget*>(send)})
        v2->addWidget(w);
    service_widgets_ = {to_persian, to_arabic, tabs_button, views, text_sql_, send};
    for (QWidget* w : service_widgets_) w->hide();
    tabs_->addTab(tab2, QStringLiteral("اطلاعات شركتي"));

    // Third tab: folders and zoom.
    auto* tab3 = new QWidget;
    auto* f3 = new QFormLayout(tab3);
    f3->addRow(QStringLiteral("تاريخ سرور/روز"), read_only(tab3, "mtoday", s.today));
    mzarib_resize_ = new QComboBox(tab3);
    mzarib_resize_->setObjectName(QStringLiteral("mzarib_resize"));
    mzarib_resize_->addItems({QStringLiteral("12"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75")});
    mzarib_resize_->setCurrentIndex(qMax(0, mzarib_resize_->findText(QString::number(s.zoom))));
    f3->addRow(QStringLiteral("بزرگنمايي"), mzarib_resize_);
    f3->addRow(QStringLiteral("Layout Report"), read_only(tab3, "mlayout_report", s.layout_report_folder));
    f3->addRow(QStringLiteral("Layout Print"), read_only(tab3, "mlayout_print", s.layout_print_folder));
    f3->addRow(QStringLiteral("Backup Place"), read_only(tab3, "mbackup_place", s.backup_folder));
    f3->addRow(QStringLiteral("Export Place"), read_only(tab3, "mexport_place", s.export_folder));
    auto* layouts = button(tab3, "SSDBCommand11",
                           QStringLiteral("حذف تمامي الگوهاي گزارشات و فرمهاي ورود اطلاعات روي صفحه  "));
    f3->addRow(layouts);
    tabs_->addTab(tab3, QStringLiteral("مسيرهاي پيش فرض"));

    auto* close = button(this, "ansaraf", QStringLiteral("خروج"));
    auto* verse = new QLabel(QStringLiteral(" امشبي را که درآنيم غنيمت شمريم   شايد اي جان نرسيديم به فرداي دگر "), this);
    verse->setObjectName(QStringLiteral("Label8"));
    QFont bold = verse->font();
    bold.setBold(true);
    verse->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(verse);
    layout->addWidget(close);

    run_guarded(QStringLiteral("information"), [&] {
        if (s.conn) mweek_->setCurrentIndex(schema::read_first_day_year(*s.conn) - 1);
    });

    auto guarded = [this](void (information::*action)()) {
        return [this, action] { run_guarded(QStringLiteral("information"), [&] { (this->*action)(); }); };
    };
    connect(mweek_, &QComboBox::activated, this, [this] {
        run_guarded(QStringLiteral("information"), [&] {
            if (db::connection* c = current_session().conn) schema::save_first_day_year(*c, mweek_->currentIndex() + 1);
        });
    });
    connect(code_button, &QPushButton::clicked, this, [this] {
        code_box_open_ = true;
        mpassword_->clear();
        mpassword_->show();
        mpassword_->setFocus();
    });
    connect(mpassword_, &QLineEdit::editingFinished, this, guarded(&information::check_service_code));
    connect(db_info, &QPushButton::clicked, this, [this] { show_form(new information_database(this)); });
    connect(help_db, &QPushButton::clicked, this, [] {
        // The help is part of the program itself: nothing to install.
        show_msg(QStringLiteral(" راهنماي سيستم نصب شده ميباشد "));
    });
    connect(remote, &QPushButton::clicked, this, [] {
        QDesktopServices::openUrl(QUrl(settings_value(QStringLiteral("support/remote_download_url"),
                                                      QStringLiteral("https://anydesk.com/download"))));
    });
    connect(rebuild_button, &QPushButton::clicked, this, guarded(&information::rebuild));
    connect(views, &QPushButton::clicked, this, guarded(&information::create_views));
    connect(to_persian, &QPushButton::clicked, this, [this] { run_guarded(QStringLiteral("information"), [&] { convert_letters(true); }); });
    connect(to_arabic, &QPushButton::clicked, this, [this] { run_guarded(QStringLiteral("information"), [&] { convert_letters(false); }); });
    connect(tabs_button, &QPushButton::clicked, this, guarded(&information::delete_tabs));
    connect(send, &QPushButton::clicked, this, guarded(&information::send_sql));
    connect(layouts, &QPushButton::clicked, this, guarded(&information::delete_layouts));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void information::done(int r) {
    // Closing stores the zoom factor on every row of the user, as shown.
    run_guarded(QStringLiteral("information"), [&] {
        session_state& s = current_session();
        const int zoom = mzarib_resize_->currentText().toInt();
        if (s.conn) schema::save_zoom(*s.conn, s.user_serial, zoom);
        s.zoom = zoom;
    });
    QDialog::done(r);
}

void information::unlock_maintenance() {
    unlocked_ = true;
    for (QWidget* w : service_widgets_) w->show();
}

void information::check_service_code() {
    if (!code_box_open_) return;  // editingFinished comes again when the hidden box loses focus
    code_box_open_ = false;
    const QString typed = mpassword_->text();
    mpassword_->hide();
    mpassword_->clear();
    if (typed.trimmed().isEmpty() || failed_codes_ >= max_code_attempts) return;
    session_state& s = current_session();
    const bool match = schema::service_code_matches(s.program_folder, typed);
    const session_state& ss = s;
    const bool admin = ss.has_right(QStringLiteral("MENU_AMKAN_CARBAR")) || ss.has_right(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    if (s.conn) {
        db::transaction tx(*s.conn);
        schema::write_audit(*s.conn, schema::session_audit(), QStringLiteral("کد خدمات"),
                            match ? (admin ? QStringLiteral(" ورود کد خدمات ") : QStringLiteral(" کد خدمات بدون مجوز مديريت "))
                                  : QStringLiteral(" کد خدمات نادرست "));
        tx.commit();
    }
    if (!match) {
        ++failed_codes_;
        return;
    }
    if (admin) unlock_maintenance();
}

void information::rebuild() {
    if (!schema::check_admin_right()) return;
    if (!ask_yesno(QStringLiteral("\r") + sure)) return;
    session_state& s = current_session();
    if (!s.conn) return;
    begin_busy();
    try {
        schema::run_sequence(*s.conn, schema::caller::rebuild, [](const QString&, int, int) { wait_seconds(0); }, s.company);
    } catch (...) {
        end_busy();
        throw;
    }
    end_busy();
    show_msg(QStringLiteral(" انجام گرديد "));
}

void information::create_views() {
    if (!unlocked_ || !schema::check_admin_right()) return;
    if (!ask_yesno(QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    session_state& s = current_session();
    if (!s.conn) return;
    const schema::views_outcome o =
        schema::publish_reporting_views(*s.conn, settings_value(QStringLiteral("reporting/user_view_password"), QString()));
    show_msg(o.message);
}

void information::convert_letters(bool to_persian) {
    if (!unlocked_ || !schema::check_admin_right()) return;
    if (!ask_yesno(QStringLiteral(" لطفا از اين كليد بدون هماهنگي با شركت کوروند استفاده نكنيد ") + QStringLiteral("\r\r") +
                   QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")))
        return;
    session_state& s = current_session();
    if (!s.conn) return;
    begin_busy();
    int n = 0;
    try {
        n = schema::convert_letter_forms(*s.conn, to_persian ? schema::letter_form::to_persian : schema::letter_form::to_arabic,
                                         s.company, [](int, int) { wait_seconds(0); });
        db::transaction tx(*s.conn);
        schema::write_audit(*s.conn, schema::session_audit(), QStringLiteral("اصلاح"),
                            (to_persian ? QStringLiteral(" حذف تاثير فارسي ساز: ") : QStringLiteral(" اعمال تاثير فارسي ساز: ")) +
                                QString::number(n));
        tx.commit();
    } catch (...) {
        end_busy();
        throw;
    }
    end_busy();
    show_msg(QStringLiteral(" بروز آوري انجام گرديد "));
}

void information::delete_tabs() {
    if (!unlocked_ || !schema::check_admin_right()) return;
    if (!ask_yesno(QStringLiteral(" لطفا از اين كليد بدون هماهنگي با شركت کوروند استفاده نكنيد ") + QStringLiteral("\r\r") +
                   QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")))
        return;
    session_state& s = current_session();
    if (!s.conn) return;
    begin_busy();
    try {
        const int n = schema::remove_tabs(*s.conn, [](int, int) { wait_seconds(0); });
        db::transaction tx(*s.conn);
        schema::write_audit(*s.conn, schema::session_audit(), QStringLiteral("اصلاح"), QStringLiteral(" Delete TAB: %1").arg(n));
        tx.commit();
    } catch (...) {
        end_busy();
        throw;
    }
    end_busy();
    show_msg(QStringLiteral(" بروز آوري انجام گرديد "));
}

void information::send_sql() {
    if (!unlocked_ || !schema::check_admin_right()) return;
    const QString statement = text_sql_->text().trimmed();
    if (statement.isEmpty()) return;
    if (!ask_yesno(statement + QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    session_state& s = current_session();
    if (!s.conn) return;
    const int n = schema::run_admin_sql(*s.conn, statement, schema::session_audit());
    show_msg(QStringLiteral(" دستور اجرا شد؛ تعداد رديفهاي تغيير يافته: %1 ").arg(n));
}

void information::delete_layouts() {
    if (!ask_yesno_big(QStringLiteral(" توجه داشته باشيد با تاييد اين فرم تمامي الگوهاي گزارشات و الگوهاي فرمهاي ورود اطلاعات روي صفحه حذف ميگردند") +
                       QStringLiteral("\r\r") + QStringLiteral(" حتما قبل از تاييد با شركت کوروند هماهنگي هاي لازم را انجام دهيد ") +
                       QStringLiteral("\r\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")))
        return;
    if (!ask_yesno(QStringLiteral(" ممكن است اين مسير ، مسير عمومي بوده و چندين كاربر از آن استفاده نمايند اين مسئله را بررسي نماييد ") +
                   QStringLiteral("\r\r") + QStringLiteral(" آيا شما مطمئن هستيد ..... ادامه ")))
        return;
    const int n = schema::delete_layout_files(current_session().layout_report_folder);
    show_msg(n < 0 ? QStringLiteral(" در مسير مشخص شده فايلي وجود ندارد ") : QStringLiteral(" عمل حذف انجام گرديد "));
}

#include "schema/backup_system.h"

#include "library/error_handler.h"
#include "library/msg_box.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "schema/database_backup.h"
#include "schema/schema_screen_support.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

BACKUP_system::BACKUP_system(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BACKUP_system"));
    setWindowTitle(QStringLiteral("پشتيباني اطلاعات & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    const session_state& s = current_session();

    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text2_ = new QLineEdit(this);
    text2_->setObjectName(QStringLiteral("Text2"));
    mnumber_ = new QComboBox(this);
    mnumber_->setObjectName(QStringLiteral("mnumber"));
    mnumber_->addItem(QString());
    for (int i = 1; i <= 10; ++i) mnumber_->addItem(QString::number(i));
    mclock_ = new QComboBox(this);
    mclock_->setObjectName(QStringLiteral("mclock"));
    mclock_->addItem(QString());
    for (int i = 1; i <= 23; ++i) mclock_->addItem(QString::number(i));
    mclock_->addItem(QStringLiteral("0"));
    with_compress_ = new QCheckBox(QStringLiteral("با فشرده سازي"), this);
    with_compress_->setObjectName(QStringLiteral("with_compress"));
    with_compress_->setChecked(true);
    command1_ = new QPushButton(QStringLiteral("ايجاد پشتيباني"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(QStringLiteral("خروج"), this);
    command2_->setObjectName(QStringLiteral("Command2"));
    mdelete_ = new QPushButton(QStringLiteral("حذف کليه رديفهاي اطلاعات ثبت "), this);
    mdelete_->setObjectName(QStringLiteral("MDELETE"));
    label5_ = new QLabel(QStringLiteral("حتما Backup بگيريد"), this);
    label5_->setObjectName(QStringLiteral("Label5"));
    label5_->hide();
    auto* label4 = new QLabel(
        QStringLiteral("در صورتي كه مايليد اين فرم راس ساعت مشخصي روي صفحه ظاهر گردد  ساعت آن را مشخص نماييد "), this);
    label4->setObjectName(QStringLiteral("Label4"));
    label4->setWordWrap(true);
    auto* label7 = new QLabel(QStringLiteral("قطعه بندي فايل پشتيبان براي سهولت در ارسال از طريق ميل استفاده ميگردد در صورت "
                                             "نياز ، تعداد قطعه را مشخص نماييد تا فايل پشتيبان بصورت خودکار قطعه بندي گردد  "),
                              this);
    label7->setObjectName(QStringLiteral("Label7"));
    label7->setWordWrap(true);
    label1_ = new QLabel(QStringLiteral(" توجه داشته باشيد فقط اطلاعات سال مالي ") + QString::number(s.fiscal_year) +
                             QStringLiteral(" با تمامي اطلاعات شركتهايي كه در آن تعريف شده كپي برداري ميگردد "),
                         this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progress"));
    progress_->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("مسير"), text1_);
    form->addRow(QStringLiteral("نام فايل"), text2_);
    form->addRow(QStringLiteral("تعداد قطعه"), mnumber_);
    form->addRow(QStringLiteral("ساعت"), mclock_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1_);
    buttons->addWidget(mdelete_);
    buttons->addWidget(command2_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    layout->addLayout(form);
    layout->addWidget(with_compress_);
    layout->addWidget(label7);
    layout->addWidget(label4);
    layout->addWidget(label5_);
    layout->addWidget(progress_);
    layout->addLayout(buttons);

    // Opening: the stored hour, the reminder in minute 0 of that hour, the default name and folder.
    run_guarded(QStringLiteral("BACKUP_system"), [&] {
        if (!s.conn) return;
        const QString clock = s.conn->scalar(QStringLiteral("SELECT clock_backup FROM main_setup")).toString().trimmed();
        mclock_->setCurrentIndex(qMax(0, mclock_->findText(clock)));
        if (!clock.isEmpty() && QTime::currentTime().toString(QStringLiteral("HH:mm")) ==
                                    QStringLiteral("%1:00").arg(clock.toInt(), 2, 10, QLatin1Char('0')))
            label5_->show();
    });
    text2_->setText(default_file_name());
    text1_->setText(!s.backup_folder.trimmed().isEmpty() ? s.backup_folder
                                                         : QDir(s.program_folder).filePath(QStringLiteral("back_place")));

    connect(command1_, &QPushButton::clicked, this, [this] { run_guarded(QStringLiteral("BACKUP_system"), [&] { make_backup(); }); });
    connect(command2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(mdelete_, &QPushButton::clicked, this, [this] { run_guarded(QStringLiteral("BACKUP_system"), [&] { purge(); }); });
    connect(mclock_, &QComboBox::activated, this, [this] { run_guarded(QStringLiteral("BACKUP_system"), [&] { save_clock(); }); });
}

QString BACKUP_system::default_file_name() {
    const session_state& s = current_session();
    // The embedded store and the PostgreSQL server have no instance name: the prefix is Default_.
    return schema::default_backup_name(QString(), s.fiscal_year, s.today, QTime::currentTime());
}

void BACKUP_system::make_backup() {
    session_state& s = current_session();
    if (!s.conn) return;
    schema::backup_request r;
    r.folder = text1_->text().trimmed();
    r.file_name = text2_->text().trimmed();
    r.pieces = qMax(1, mnumber_->currentText().toInt());
    r.compress = with_compress_->isChecked();
    if (r.folder.isEmpty()) {
        show_msg(QStringLiteral(" مسير مشخص نشده است "));
        text1_->setFocus();
        return;
    }
    if (r.file_name.isEmpty()) {
        show_msg(QStringLiteral(" نام فايل مشخص نشده است "));
        text2_->setFocus();
        return;
    }
    const QString problem = schema::check_backup_request(r);
    if (!problem.isEmpty()) {
        show_msg(problem);
        return;
    }
    if (!ask_yesno(QStringLiteral(" مسير انتخاب شده بايد بر روي سرور مركزي وجود داشته باشد امكان چک نمودن مسير با نرم افزار وجود ندارد ..... ادامه ")))
        return;
    if (!ask_yesno(QStringLiteral(" انجام عمل پپشتيباني ممكن است وقت گير باشد آيا شما مطمئن هستيد ..... ادامه "))) return;
    begin_busy();
    progress_->setValue(0);
    progress_->show();
    try {
        schema::make_backup(*s.conn, r, [this](qint64 done, qint64 total) {
            progress_->setValue(total > 0 ? int(done * 100 / total) : 0);
            wait_seconds(0);
        });
        db::transaction tx(*s.conn);
        schema::write_audit(*s.conn, schema::session_audit(), QStringLiteral("پشتيباني"),
                            QStringLiteral(" پشتيباني از اطلاعات در محل ") + r.folder + QStringLiteral(" با نام ") + r.file_name);
        tx.commit();
    } catch (const db::db_error& e) {
        progress_->hide();
        end_busy();
        show_msg_big(e.message() + QStringLiteral("\r") + e.native());
        return;
    } catch (...) {
        progress_->hide();
        end_busy();
        throw;
    }
    progress_->hide();
    end_busy();
    show_msg(QStringLiteral(" عمل پشتيباني از اطلاعات انجام گرديد "));
}

void BACKUP_system::save_clock() {
    session_state& s = current_session();
    if (!s.conn) return;
    QString hour = mclock_->currentText().trimmed();
    if (hour.toInt() == 0) hour = QStringLiteral("0");
    db::transaction tx(*s.conn);
    s.conn->exec(QStringLiteral("UPDATE main_setup SET clock_backup = ?"), {hour});
    tx.commit();
}

void BACKUP_system::purge() {
    session_state& s = current_session();
    if (!s.conn) return;
    // Deleting the action logs of every company is an administrator's action, and audited.
    if (!schema::check_admin_right()) return;
    if (!ask_yesno(QStringLiteral("کليه رديفهاي مربوط به اطلاعات ثبت در کليه سيستمها حسابداري مالي ، انبارداري و فروش ..... و در کليه "
                                  "شرکتهاي موجود در سال مالي جاري حذف ميگردند ") +
                   QStringLiteral("\r\r") + QStringLiteral("حتما قبل از تاييد عمل حذف فايل پشتيبان تهيه نماييد ") +
                   QStringLiteral("\r\r") + QStringLiteral("آيا شما مطمئن هستيد ")))
        return;
    begin_busy();
    try {
        db::transaction tx(*s.conn);
        const int n = schema::purge_action_logs(*s.conn);
        schema::write_audit(*s.conn, schema::session_audit(), QStringLiteral("حذف"),
                            QStringLiteral(" حذف کليه رديفهاي اطلاعات ثبت: %1 رديف").arg(n));
        tx.commit();
    } catch (...) {
        end_busy();
        throw;
    }
    end_busy();
    show_msg(QStringLiteral(" حذف اطلاعات انجام گرديد "));
}

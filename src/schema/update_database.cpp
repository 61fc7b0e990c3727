/*
 * Lists the year databases found through the session's connection and upgrades the listed ones
 * after a rights check and a confirmation. fill loads the grid once, while the dialog is built,
 * and run takes its names from that grid, so the rows are the work list and not just a display.
 * Without a connection nothing is listed or upgraded. Results come back per database and are
 * reported together at the end.
 */
#include "schema/update_database.h"

#include "library/error_handler.h"
#include "library/msg_box.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "platform/db/connection.h"
#include "schema/database_updater.h"
#include "schema/schema_screen_support.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

update_database::update_database(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("update_database"));
    setLayoutDirection(Qt::RightToLeft);
    label_ = new QLabel(QStringLiteral("\n\nبروز آوري کليه بانکهاي اطلاعاتي"), this);
    label_->setObjectName(QStringLiteral("label"));
    QFont f = label_->font();
    f.setBold(true);
    label_->setFont(f);
    grid_ = new QTableWidget(0, 1, this);
    grid_->setObjectName(QStringLiteral("SSDBGrid3"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("col1")});
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->hide();
    ok_ = new QPushButton(QStringLiteral("تاييد / قبول"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    anseraf_ = new QPushButton(QStringLiteral("انصراف / خروج"), this);
    anseraf_->setObjectName(QStringLiteral("anseraf"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok_);
    buttons->addWidget(anseraf_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(grid_);
    layout->addWidget(text1_);
    layout->addLayout(buttons);
    setStyleSheet(QStringLiteral("QDialog { background: rgb(228, 238, 211); }"));
    // run rethrows what the upgrade throws, and an exception must not leave a slot into Qt's event
    // loop, so the call is made inside run_guarded.
    connect(ok_, &QPushButton::clicked, this, [this] { run_guarded(QStringLiteral("update_database"), [&] { run(); }); });
    connect(anseraf_, &QPushButton::clicked, this, [this] {
        current_session().dialog_result = 0;
        reject();
    });
    // run sets no result and does not close the dialog, so the value stays 0 after an upgrade too.
    current_session().dialog_result = 0;
    fill();
}

void update_database::fill() {
    run_guarded(QStringLiteral("update_database"), [&] {
        const session_state& s = current_session();
        if (!s.conn) return;
        for (const QString& name : schema::list_year_databases(s.conn->params())) {
            const int row = grid_->rowCount();
            grid_->insertRow(row);
            grid_->setItem(row, 0, new QTableWidgetItem(name));
        }
    });
}

void update_database::run() {
    // Upgrading every database of the server is an administrator's action.
    if (!schema::check_admin_right()) return;
    if (!ask_yesno(QStringLiteral(" بروز آوري بانک اطلاعاتي ") + QStringLiteral("\r\r") +
                   QStringLiteral(" ايا شما مطمئن هستيد ..... ادامه ")))
        return;
    session_state& s = current_session();
    if (!s.conn) return;
    QStringList names;
    // item() returns null for a cell without an item; this works because fill sets one in each row
    // it inserts.
    for (int i = 0; i < grid_->rowCount(); ++i) names << grid_->item(i, 0)->text().trimmed();
    // From here the busy state and the progress line must be undone on both ways out: in the catch
    // before rethrowing, and after it on success. An early return in between would leave them on.
    begin_busy();
    text1_->show();
    std::vector<schema::database_outcome> outcomes;
    try {
        outcomes = schema::update_databases(
            s.conn->params(), names,
            [&](const QString& name, int, int) {
                text1_->setText(QStringLiteral(" Update ") + name);
                wait_seconds(0.1);
            },
            s.company);
    } catch (...) {
        text1_->hide();
        end_busy();
        throw;
    }
    text1_->hide();
    end_busy();
    // Success means no outcome failed, so an empty outcome list also ends in the short message.
    // Otherwise the failed messages are joined into one box.
    QStringList failures;
    for (const auto& o : outcomes)
        if (!o.ok) failures << o.message;
    if (failures.isEmpty())
        show_msg(QStringLiteral(" انجام گرديد "));
    else
        show_msg_big(failures.join(QStringLiteral("\r")));
}

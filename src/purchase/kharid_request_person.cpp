#include "purchase/kharid_request_person.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "platform/widgets/data_grid.h"
#include "purchase/kharid_request_store.h"

namespace purchase {

namespace {

QString n(const char* s) {
    return QString::fromLatin1(s);
}

}  // namespace

kharid_request_person::kharid_request_person(session_state& s, QWidget* parent) : QWidget(parent), s_(s) {
    setObjectName(n("kharid_request_person"));
    setWindowTitle(QStringLiteral("درخواست كنندگان خريد كالا & خريد "));
    setLayoutDirection(Qt::RightToLeft);
    auto* v = new QVBoxLayout(this);
    grid_ = new widgets::data_grid(this);
    grid_->setObjectName(n("SSDBGrid1"));
    widgets::grid_column name;
    name.name = n("person_name");
    name.caption = QStringLiteral("نام پرسنل");
    name.width = 360;
    grid_->set_columns({name});
    v->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    auto* add = new QPushButton(QStringLiteral("درج رديف"), this);
    add->setObjectName(n("insert_row"));
    auto* remove = new QPushButton(QStringLiteral("حذف رديف"), this);
    remove->setObjectName(n("del_row"));
    ok_ = new QPushButton(QStringLiteral("ذخيره"), this);
    ok_->setObjectName(n("ok"));
    auto* close_button = new QPushButton(QStringLiteral("انصراف"), this);
    close_button->setObjectName(n("anseraf"));
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(close_button);
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, [this] { grid_->add_row({QString()}); });
    // Selected rows go without a question of their own; nothing is stored before the save.
    connect(remove, &QPushButton::clicked, this, [this] {
        const int row = grid_->current_row();
        if (row >= 0 && row < grid_->row_count()) grid_->remove_row(row);
    });
    connect(ok_, &QPushButton::clicked, this, [this] { save(); });
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    ok_->setEnabled(s_.has_right(n("MENU_KHARID_UPDATEABLE")));
    resize(520, 560);
    guarded(this, n("load"), [this] { load(); });
}

void kharid_request_person::load() {
    if (!s_.conn) return;
    const requester_list stored = read_requesters(*s_.conn, s_.company);
    grid_->clear_rows();
    for (const QString& name : stored.names) grid_->add_row({name});
    seen_ = stored.seen;
}

bool kharid_request_person::save() {
    if (!s_.conn) return false;
    QStringList names;
    for (int r = 0; r < grid_->row_count(); ++r) names << grid_->text(r, n("person_name"));
    bool saved = false;
    guarded(this, n("ok"), [&] {
        if (!s_.has_right(n("MENU_KHARID_UPDATEABLE"))) {
            active_prompts().message(this, QStringLiteral("براي انجام اين عمل دسترسي لازم را نداريد"));
            return;
        }
        QString refused = save_requesters(*s_.conn, s_.company, s_.user_serial, s_.user_name, names, seen_);
        if (refused == masterdata::base_data::changed_meanwhile_refusal()) {
            if (!active_prompts().yes_no(this, refused)) return;
            refused = save_requesters(*s_.conn, s_.company, s_.user_serial, s_.user_name, names, seen_, true);
        }
        if (!refused.isEmpty()) {
            active_prompts().message(this, refused);
            return;
        }
        load();
        saved = true;
        active_prompts().notice(this, QStringLiteral(" ذخيره شد "));
    });
    return saved;
}

void register_kharid_request_person() {
    screen_registry::add(n("kharid_request_person"),
                         [](QWidget* p) { return new kharid_request_person(current_session(), p); });
}

}  // namespace purchase

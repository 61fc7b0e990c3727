#include "purchase/kharid_request_person.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/rights_guard.h"
#include "library/screen_guard.h"
#include "library/screen_registry.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "masterdata/base_data/list_fingerprint.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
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
    grid_->set_columns({widgets::make_column("person_name", QStringLiteral("نام پرسنل"), 360).with_max_length(50)});
    // The personnel to pick from; a name typed that no employee bears is kept as typed.
    personnel_ = new widgets::grid_drop_down(this);
    personnel_->setObjectName(n("SSDBDropDown1"));
    personnel_->set_columns({widgets::make_column("name", QStringLiteral("نام پرسنل"), 360)});
    personnel_->set_value_column(n("name"));
    grid_->attach_drop_down(n("person_name"), personnel_);
    // F9 narrows the personnel to the names holding the row's text as one piece; a blank row,
    // and leaving the list, show them all again.
    connect(grid_, &widgets::data_grid::key_down, this, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_F9 || grid_->current_row() < 0) return;
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        narrow_by_text(personnel_, n("name"),
                       editor && grid_->isAncestorOf(editor) ? editor->text()
                                                             : grid_->text(grid_->current_row(), n("person_name")));
    });
    connect(personnel_, &widgets::grid_drop_down::closed, this, [this] {
        narrow_by_text(personnel_, n("name"), {});
    });
    v->addWidget(grid_, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QStringLiteral("ذخيره"), this);
    ok_->setObjectName(n("ok"));
    auto* close_button = new QPushButton(QStringLiteral("انصراف"), this);
    close_button->setObjectName(n("anseraf"));
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(close_button);
    v->addLayout(buttons);
    // The grid itself adds a row after the last and deletes the rows chosen whole, unasked;
    // nothing is stored before the save.
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    // The user's column layout of the grid.
    if (!s_.layout_report_folder.isEmpty()) {
        const QString path = QDir(s_.layout_report_folder).filePath(n("kharid_request_person.grd"));
        if (QFileInfo::exists(path))
            grid_->load_layout(path);
        else
            grid_->save_layout(path);
    }
    connect(ok_, &QPushButton::clicked, this, [this] { save(); });
    connect(close_button, &QPushButton::clicked, this, &QWidget::close);
    ok_->setEnabled(s_.has_right(n("MENU_KHARID_UPDATEABLE")));
    resize(520, 560);
    guarded(this, n("load"), [this] { load(); });
}

void kharid_request_person::changeEvent(QEvent* e) {
    // Each activation reads the edit right again: without it the list cannot be saved.
    if (screen_activated(this, e) && !s_.has_right(n("MENU_KHARID_UPDATEABLE"))) ok_->setEnabled(false);
    QWidget::changeEvent(e);
}

void kharid_request_person::load() {
    if (!s_.conn) return;
    const requester_list stored = read_requesters(*s_.conn, s_.company);
    grid_->clear_rows();
    for (const QString& name : stored.names) grid_->add_row({name});
    seen_ = stored.seen;
    personnel_->set_rows(requester_personnel(*s_.conn, s_.company));
}

bool kharid_request_person::save() {
    if (!s_.conn) return false;
    QStringList names;
    for (int r = 0; r < grid_->row_count(); ++r) names << grid_->text(r, n("person_name"));
    bool saved = false;
    guarded(this, n("ok"), [&] {
        const rights_guard rights = rights_guard::of(s_);
        QString refused = save_requesters(*s_.conn, rights, s_.company, s_.user_serial, s_.user_name, names, seen_);
        if (refused == masterdata::base_data::changed_meanwhile_refusal()) {
            if (!active_prompts().yes_no(this, refused)) return;
            refused =
                save_requesters(*s_.conn, rights, s_.company, s_.user_serial, s_.user_name, names, seen_, true);
        }
        if (!refused.isEmpty()) {
            active_prompts().message(this, refused);
            return;
        }
        // The grid stays as typed; a later save compares with the list as now stored.
        seen_ = requesters_fingerprint(*s_.conn, s_.company);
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
